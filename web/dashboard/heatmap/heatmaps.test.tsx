import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../session/api";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import type { Heatmap, HeatmapTileData } from "./api";
import { CryptoHeatmap } from "./CryptoHeatmap";
import { HeatmapTile } from "./HeatmapTile";
import { SectorHeatmap } from "./SectorHeatmap";
import { createSectorFeeds } from "./sectorFeeds";

vi.mock("../../chat/widgetAi", () => ({ WidgetAiMenu: () => null }));

const tile = (symbol: string, extra: Partial<HeatmapTileData> = {}): HeatmapTileData => ({
  symbol,
  name: `${symbol} Inc.`,
  sector: null,
  marketCap: 100,
  price: 12.5,
  changePct: 1.5,
  changePctIntraday: null,
  volume: 3_210_000,
  assetType: "STOCK",
  ...extra,
});

const heatmap = (extra: Partial<Heatmap> = {}): Heatmap => ({
  tiles: [tile("AAPL"), tile("MSFT", { marketCap: 50, changePct: -3 })],
  unavailable: false,
  reason: null,
  asOf: "2026-12-16T14:00:00Z",
  market: "sp500",
  marketCapProxy: null,
  tileMarketCapSource: null,
  mcapCoveragePct: null,
  ...extra,
});

describe("HeatmapTile", () => {
  it.each([
    [{ x: 0, y: 0, w: 80, h: 50 }, ["SAN", "+1.50%"]],
    [{ x: 0, y: 0, w: 40, h: 25 }, ["SAN"]],
    [{ x: 0, y: 0, w: 29, h: 25 }, []],
  ])("at %j shows %j", (box, texts) => {
    render(<HeatmapTile tile={tile("SAN.MC")} rect={{ id: "SAN.MC", value: 1, ...box }} onOpen={() => {}} />);
    const button = screen.getByTestId("heatmap-tile");
    expect([...button.children].map((child) => child.textContent)).toEqual(texts);
    expect(button.style.background).toBe("rgb(78, 201, 123)");
    expect(button.title).toBe("SAN.MC Inc. (SAN.MC) · 12.50 · +1.50%");
  });

  it("labels itself on hover and opens its asset on a click", () => {
    const onOpen = vi.fn();
    const data = tile("BTCUSD", { assetType: "CRYPTO" });
    render(
      <HeatmapTile tile={data} rect={{ id: "BTCUSD", value: 1, x: 0, y: 0, w: 90, h: 60 }} onOpen={onOpen} />,
    );
    fireEvent.mouseEnter(screen.getByTestId("heatmap-tile"));
    expect(screen.getByTestId("heatmap-tile-label")).toHaveTextContent(
      "BTCUSD Inc.BTCUSD · 12.50+1.50%Vol 3.21M",
    );
    fireEvent.click(screen.getByTestId("heatmap-tile"));
    expect(onOpen).toHaveBeenCalledWith(data);
  });
});

describe("SectorHeatmap", () => {
  let resize: (() => void) | null = null;
  beforeEach(() => {
    vi.useFakeTimers();
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(callback: () => void) {
          resize = callback;
        }
        observe() {}
        disconnect() {}
      },
    );
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(300);
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(100);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  const feedsWith = (answer: (market: string) => Promise<Heatmap>) => {
    const fetch = vi.fn(answer);
    const feeds = createSectorFeeds({
      fetch,
      isHidden: () => false,
      setInterval: (callback, ms) => setInterval(callback, ms),
      clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
    });
    return { feeds, fetch };
  };

  it("lays the tiles out in its area, again on a resize without a request, and opens a tile's asset", async () => {
    const open = vi.spyOn(useLayoutStore.getState(), "openAssetTab").mockImplementation(() => {});
    const { feeds, fetch } = feedsWith(async () =>
      heatmap({ tileMarketCapSource: "mixed", mcapCoveragePct: 83.6 }),
    );
    render(<SectorHeatmap feeds={feeds} />);
    expect(screen.getByText("Loading…")).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(0));
    const widths = () => screen.getAllByTestId("heatmap-tile").map((el) => el.style.width);
    expect(widths()).toEqual(["200px", "100px"]);
    const badge = screen.getByTestId("heatmap-source-badge");
    expect(badge).toHaveTextContent("mixed (84%)");
    expect(badge.title).toBe("84% real market cap, 16% proxy. Backfill ongoing.");
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(600);
    act(() => resize?.());
    expect(widths()).toEqual(["400px", "200px"]);
    expect(fetch).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getAllByTestId("heatmap-tile")[1] as HTMLElement);
    expect(open).toHaveBeenCalledWith({ symbol: "MSFT", name: "MSFT Inc.", type: "STOCK" });
  });

  it("switches market on a focus event naming a known one and tells an unloaded market's reason", async () => {
    const { feeds, fetch } = feedsWith(async (market) =>
      market === "ibex35" ? heatmap({ tiles: [], unavailable: true, market }) : heatmap(),
    );
    render(<SectorHeatmap feeds={feeds} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    act(() => {
      window.dispatchEvent(
        new CustomEvent("zuvo:focus-widget", { detail: { widget: "sector-heatmap", market: "nasdaq" } }),
      );
    });
    expect(fetch).toHaveBeenCalledTimes(1);
    act(() => {
      window.dispatchEvent(
        new CustomEvent("zuvo:focus-widget", { detail: { widget: "sector-heatmap", market: "ibex35" } }),
      );
    });
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(fetch).toHaveBeenLastCalledWith("ibex35");
    expect(screen.getByText("IBEX 35 constituents not loaded")).toBeInTheDocument();
    expect(screen.getByText("Try again later")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "IBEX 35" })).toHaveAttribute("aria-pressed", "true");
  });

  it("shows the error panel without tiles and fetches at once on its retry", async () => {
    const { feeds, fetch } = feedsWith(async () => {
      throw new Error("Heatmap: missing asOf");
    });
    render(<SectorHeatmap feeds={feeds} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(fetch).toHaveBeenCalledTimes(2);
  });
});

describe("CryptoHeatmap", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("refreshes every minute even while hidden and keeps its tiles when a refresh fails", async () => {
    const fetchCryptoHeatmap = vi
      .fn()
      .mockResolvedValueOnce(heatmap({ market: "crypto" }))
      .mockRejectedValueOnce(new Error("down"));
    vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    render(<CryptoHeatmap limit={500} api={{ fetchCryptoHeatmap }} />);
    expect(screen.getByText("Top 250 by market cap")).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(0));
    const field = screen.getByTestId("heatmap-field");
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(fetchCryptoHeatmap).toHaveBeenCalledTimes(2);
    expect(fetchCryptoHeatmap).toHaveBeenCalledWith(250);
    expect(screen.getByTestId("heatmap-field")).toBe(field);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("tells a rate limit on a first failed fetch, and the next minute's fetch draws the tiles", async () => {
    const fetchCryptoHeatmap = vi
      .fn()
      .mockRejectedValueOnce(new ApiError(429, "/heatmap/crypto", "GET"))
      .mockResolvedValueOnce(heatmap({ market: "crypto" }));
    render(<CryptoHeatmap api={{ fetchCryptoHeatmap }} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.getByRole("alert")).toHaveTextContent("Too many requests right now");
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(fetchCryptoHeatmap).toHaveBeenCalledTimes(2);
    expect(screen.getByTestId("heatmap-field")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each([
    [
      heatmap({ tiles: [], unavailable: true, reason: "Feed paused" }),
      ["Crypto heatmap unavailable", "Feed paused"],
    ],
    [heatmap({ tiles: [] }), ["No crypto data available"]],
  ])("tells an answer without tiles", async (answer, texts) => {
    render(<CryptoHeatmap api={{ fetchCryptoHeatmap: async () => answer }} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    for (const text of texts) expect(screen.getByText(text)).toBeInTheDocument();
  });
});
