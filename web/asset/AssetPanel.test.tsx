import { act, fireEvent, render, screen } from "@testing-library/react";
import type { IDockviewPanelProps } from "dockview-react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../foundation/events";
import { useAssetStore } from "../watchlists";
import { useAssetDataCache } from ".";
import AssetPanel, { type AssetTabParams } from "./AssetPanel";
import * as fetchers from "./fetchers";
import { normalizeQuote } from "./normalize";
import type { PriceBar } from "./types";

vi.mock("./chart/OwnChart", () => ({ OwnChart: () => <div data-testid="own-chart" /> }));

const BARS: PriceBar[] = [
  { time: 1_700_000_000, open: 1, high: 2, low: 1, close: 2 },
  { time: 1_700_086_400, open: 2, high: 3, low: 2, close: 3 },
];

function fakeApi() {
  const updateParameters = vi.fn();
  const api = {
    isActive: true,
    isVisible: true,
    onDidActiveChange: () => ({ dispose() {} }),
    onDidVisibilityChange: () => ({ dispose() {} }),
    updateParameters,
  };
  return api as unknown as IDockviewPanelProps<AssetTabParams>["api"] & {
    updateParameters: typeof updateParameters;
  };
}

function mount(symbol = "BTC-USD", type: "CRYPTO" | "STOCK" = "CRYPTO") {
  const api = fakeApi();
  const props = {
    api,
    params: { asset: { symbol, name: symbol, type } },
  } as unknown as IDockviewPanelProps<AssetTabParams>;
  render(<AssetPanel {...props} />);
  return api;
}

beforeEach(() => {
  vi.useFakeTimers();
  useAssetDataCache.setState({ entries: {} });
  for (const name of Object.keys(fetchers) as (keyof typeof fetchers)[]) {
    if (typeof fetchers[name] === "function") vi.spyOn(fetchers, name).mockResolvedValue(null as never);
  }
  vi.spyOn(fetchers, "fetchBars").mockResolvedValue(BARS);
  vi.spyOn(fetchers, "fetchQuote").mockResolvedValue(
    normalizeQuote("BTC-USD", "CRYPTO", { price: 64_000, todaysChange: 10, todaysChangePerc: 1 }),
  );
  vi.spyOn(fetchers, "fetchCryptoTrades").mockResolvedValue([]);
  vi.spyOn(fetchers, "fetchAssetNews").mockResolvedValue([]);
  vi.spyOn(fetchers, "fetchMarketRegions").mockResolvedValue(null);
  vi.spyOn(fetchers, "fetchCryptoSentiment").mockResolvedValue({
    totalMarketCap: 2.4e12,
    btcDominance: 54.37,
    fearGreedIndex: 62,
  });
});
afterEach(() => vi.useRealTimers());

const settle = () => act(async () => vi.advanceTimersByTimeAsync(0));

describe("asset panel", () => {
  it("shows the header, the market strip and the own chart of a crypto asset", async () => {
    mount();
    expect(screen.getByText("Loading…")).toBeInTheDocument();
    await settle();
    expect(screen.getByTestId("asset-price")).toHaveTextContent("64,000.00");
    expect(screen.getByTestId("market-strip")).toHaveTextContent("Mkt Cap $2.40T");
    expect(screen.getByTestId("market-strip")).toHaveTextContent("BTC Dom 54.4%");
    expect(screen.getByTestId("market-strip")).toHaveTextContent("Fear & Greed 62 Greed");
    expect(screen.getByTestId("own-chart")).toBeInTheDocument();
  });

  it("quote and bars both failing show the error alone; Retry shows the asset", async () => {
    vi.mocked(fetchers.fetchQuote).mockRejectedValueOnce(new Error("q"));
    vi.mocked(fetchers.fetchBars).mockRejectedValueOnce(new Error("b"));
    vi.spyOn(console, "warn").mockImplementation(() => {});
    mount();
    await settle();
    expect(screen.getByText("No live market data available for BTC-USD.")).toBeInTheDocument();
    expect(screen.queryByTestId("asset-header")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await settle();
    expect(screen.getByTestId("asset-price")).toHaveTextContent("64,000.00");
  });

  it("a failing quote shows the last bar's close, without a change", async () => {
    vi.mocked(fetchers.fetchQuote).mockRejectedValue(new Error("q"));
    mount();
    await settle();
    expect(screen.getByTestId("asset-price")).toHaveTextContent("3.00");
    expect(screen.queryByTestId("asset-change")).toBeNull();
  });

  it("a recent cache entry shows at once, with no loading state", async () => {
    useAssetDataCache.getState().mergeToCache("BTC-USD:3M", {
      quote: normalizeQuote("BTC-USD", "CRYPTO", { price: 61_000 }),
      bars: BARS,
      fetchedAt: Date.now() - 30_000,
    });
    vi.mocked(fetchers.fetchQuote).mockReturnValue(new Promise(() => {}));
    mount();
    await settle();
    expect(screen.queryByText("Loading…")).toBeNull();
    expect(screen.getByTestId("asset-price")).toHaveTextContent("61,000.00");
  });

  it("polls a crypto tab every 30 s, and a focus request for another symbol or section does nothing", async () => {
    const api = mount();
    await settle();
    expect(fetchers.fetchQuote).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTimeAsync(30_000));
    expect(fetchers.fetchQuote).toHaveBeenCalledTimes(2);
    act(() => emitAppEvent("zuvo:focus-asset-section", { symbol: "ETH-USD", section: "news" }));
    act(() => emitAppEvent("zuvo:focus-asset-section", { symbol: "btc-usd", section: "nowhere" }));
    expect(api.updateParameters).not.toHaveBeenCalled();
    act(() => emitAppEvent("zuvo:focus-asset-section", { symbol: "btc-usd", section: "chart" }));
    expect(api.updateParameters).toHaveBeenCalledWith(expect.objectContaining({ activeSection: "chart" }));
  });
});

describe("asset header", () => {
  const stockQuote = (body: Record<string, unknown>) => {
    vi.mocked(fetchers.fetchQuote).mockResolvedValue(normalizeQuote("AAPL", "STOCK", body));
  };

  it.each([
    [
      "US cents show a plain number",
      { price: 412.5, currency: "USD", quoteUnit: "US cents per bushel" },
      "412.50",
      null,
    ],
    [
      "a currency shows an amount",
      { price: 412.5, currency: "USD", change: 1, changePercent: 0.5 },
      "$412.50",
      "+1.00 (+0.50%)",
    ],
    ["a withheld change is hidden", { price: 10, change: null, changePercent: 2 }, "10.00", null],
  ])("%s", async (_name, body, price, change) => {
    stockQuote(body);
    mount("AAPL", "STOCK");
    await settle();
    expect(screen.getByTestId("asset-price")).toHaveTextContent(price);
    if (change === null) expect(screen.queryByTestId("asset-change")).toBeNull();
    else expect(screen.getByTestId("asset-change")).toHaveTextContent(change);
  });

  it.each([
    ["extended-hours", "Ext"],
    ["pre-market-open", "pre market-open"],
  ])("session %s reads %s", async (market, text) => {
    stockQuote({ price: 10 });
    vi.mocked(fetchers.fetchStockMarketStatus).mockResolvedValue({ market });
    mount("AAPL", "STOCK");
    await settle();
    expect(screen.getByTestId("session-chip")).toHaveTextContent(text);
  });

  it("a 52-week range whose high equals its low draws no bar", async () => {
    stockQuote({ price: 10, week52High: 12, week52Low: 12 });
    mount("AAPL", "STOCK");
    await settle();
    expect(screen.queryByTestId("week-range")).toBeNull();
  });

  it("the star adds a missing symbol; only a present one opens the folder menu", async () => {
    stockQuote({ price: 10 });
    const addToWatchlist = vi.fn(async () => {
      useAssetStore.setState({ watchlist: [{ symbol: "AAPL", name: "AAPL", type: "STOCK" }] });
    });
    useAssetStore.setState({ watchlist: [], folders: [], addToWatchlist });
    mount("AAPL", "STOCK");
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Add to watchlist" }));
    await settle();
    expect(addToWatchlist).toHaveBeenCalledWith(expect.objectContaining({ symbol: "AAPL", type: "STOCK" }));
    expect(screen.queryByRole("menu")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Save to folder" }));
    expect(screen.getByRole("menu")).toHaveTextContent("No folders yet");
    fireEvent.pointerDown(document.body);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it.each([
    [
      "dividends and key statistics in the key statistics' currency",
      {
        keyStats: { currency: "GBP", marketCap: 1e9 },
        company: { sector: "Tech" },
        dividends: [{ exDate: "2026-06-01", amount: 0.5, frequency: 4 }],
      },
      { stats: "£1.00B", dividends: "£0.5000", profile: true },
    ],
    [
      "no dividend list and no company record",
      { keyStats: { marketCap: 1e9 } },
      { stats: "$1.00B", dividends: null, profile: false },
    ],
  ])("a stock's fundamentals: %s", async (_name, body, expected) => {
    stockQuote({ price: 10 });
    vi.mocked(fetchers.fetchFundamentals).mockResolvedValue(body);
    mount("AAPL", "STOCK");
    await settle();
    await settle();
    expect(screen.getByTestId("key-statistics-section")).toHaveTextContent(expected.stats);
    const dividends = screen.queryByTestId("dividends-section");
    if (expected.dividends === null) expect(dividends).toBeNull();
    else expect(dividends).toHaveTextContent(expected.dividends);
    expect(screen.queryByTestId("company-profile-section") !== null).toBe(expected.profile);
  });
});
