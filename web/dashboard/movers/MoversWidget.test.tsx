// The movers widget on a fake clock: the two-minute refresh that skips hidden ticks, a failed
// refresh that keeps the rows, the 52-week fallback of a European exchange, the closed-session
// notices of empty views and the narrow layout.
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { MoversApi } from "./logic";
import { MOVERS_REFRESH_MS } from "./logic";
import { MOVERS_NARROW_MAX_PX, MoversWidget } from "./MoversWidget";

const rows = [
  {
    symbol: "NVDA",
    price: 142,
    percent_change: 4.8,
    volume: 3e6,
    sector: "Technology",
    session: "premarket",
  },
  { symbol: "KO", price: 63, percent_change: 2.2, volume: 4e5, sector: "Consumer Defensive" },
];

function fakeApi(): MoversApi & { premarket: ReturnType<typeof vi.fn> } {
  const premarket = vi.fn(async () => ({ rows, direction: "up", window: { available_now: true } }));
  return {
    premarket,
    fetchPremarketMovers: premarket,
    fetchUnusualVolume: vi.fn(async () => ({ rows: [], multiplier: 3 })),
    fetch52wExtremes: vi.fn(async () => ({ rows: [], type: "highs" })),
    fetchStockMovers: vi.fn(async () => ({
      gainers: [{ symbol: "SAP.XETRA", price: 214, percent_change: 1.2, currency: "EUR" }],
      losers: [],
      exchange: "XETRA",
    })),
  };
}

const flush = () => act(async () => {});
const symbols = () =>
  [...screen.getByTestId("movers-table").querySelectorAll<HTMLElement>("tbody tr")].map(
    (tr) => tr.dataset.symbol,
  );

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("MoversWidget", () => {
  it("refreshes every two minutes unless hidden, and keeps its rows through a failure", async () => {
    const api = fakeApi();
    render(<MoversWidget api={api} />);
    await flush();
    expect(symbols()).toEqual(["NVDA", "KO"]);
    expect(api.premarket).toHaveBeenCalledTimes(1);

    const hidden = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    await act(async () => vi.advanceTimersByTime(MOVERS_REFRESH_MS));
    expect(api.premarket).toHaveBeenCalledTimes(1);
    hidden.mockReturnValue("visible");

    api.premarket.mockRejectedValueOnce(new Error("503"));
    await act(async () => vi.advanceTimersByTime(MOVERS_REFRESH_MS));
    expect(api.premarket).toHaveBeenCalledTimes(2);
    expect(symbols()).toEqual(["NVDA", "KO"]);
    expect(screen.getByTestId("movers-stale")).toHaveTextContent(
      "Showing last good movers snapshot. Refresh failed.",
    );
  });

  it("filters by sector on the page and sorts by a clicked column", async () => {
    const api = fakeApi();
    render(<MoversWidget api={api} />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "Symbol" }));
    expect(symbols()).toEqual(["KO", "NVDA"]);
    fireEvent.click(screen.getByTestId("sector-consumer"));
    expect(symbols()).toEqual(["KO"]);
    expect(api.premarket).toHaveBeenCalledTimes(1);
  });

  it("shows DAX daily gainers with the fallback note and no distance column", async () => {
    const api = fakeApi();
    render(<MoversWidget api={api} />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "52w Hi/Lo" }));
    fireEvent.change(screen.getByRole("combobox", { name: "Exchange" }), { target: { value: "DAX" } });
    await flush();
    expect(api.fetchStockMovers).toHaveBeenCalledWith({ limit: 30, exchange: "DAX" });
    expect(screen.getByTestId("movers-fallback")).toHaveTextContent(
      "No 52w extremes for this exchange. Showing daily gainers.",
    );
    const table = screen.getByTestId("movers-table");
    expect(within(table).queryByText(/from extreme/)).toBeNull();
    expect(symbols()).toEqual(["SAP.XETRA"]);
  });

  it("shows the error panel when the first load fails", async () => {
    const api = fakeApi();
    api.premarket.mockRejectedValueOnce("down");
    render(<MoversWidget api={api} />);
    await flush();
    expect(screen.getByTestId("movers-error")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await flush();
    expect(symbols()).toEqual(["NVDA", "KO"]);
  });

  const closed = { available_now: false, server_et: "2026-12-16T03:10:00-05:00" };
  const now = "Now: 2026-12-16T03:10:00-05:00";
  const unusualEmpty = "No stocks trading at ≥3× their 20-day average volume right now.";
  it.each([
    ["Unusual Vol", closed, ["Unusual volume opens at 09:30 ET (regular session).", now]],
    ["Unusual Vol", { available_now: true, server_et: "2026-12-16T10:10:00-05:00" }, [unusualEmpty]],
    ["Unusual Vol", undefined, [unusualEmpty]],
    ["Pre-market", closed, ["Pre-market opens at 04:00 ET on weekdays.", now]],
    [
      "Pre-market",
      { ...closed, unsupported_exchange: true },
      ["Pre-market data is US-only in v1.", "Use 52w Hi/Lo for IBEX/DAX coverage."],
    ],
    ["Pre-market", { available_now: true }, ["No pre-market movers above 2% — try lowering filters."]],
    ["52w Hi/Lo", closed, ["No 52-week extremes match the current filters."]],
  ])("an empty %s answer with the window %j says %j", async (viewName, window, lines) => {
    const api = fakeApi();
    api.premarket.mockResolvedValue({ rows: [], direction: "up", window });
    api.fetchUnusualVolume = vi.fn(async () => ({ rows: [], multiplier: 3, window }));
    api.fetch52wExtremes = vi.fn(async () => ({ rows: [], type: "highs", window }));
    render(<MoversWidget api={api} />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: viewName }));
    await flush();
    const empty = screen.getByTestId("movers-empty");
    expect([...empty.querySelectorAll("p")].map((p) => p.textContent)).toEqual(lines);
  });
});

describe("MoversWidget on narrow widths", () => {
  let resize: (width: number) => void = () => {};
  beforeEach(() => {
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(callback: ResizeObserverCallback) {
          resize = (width) =>
            act(() => callback([{ contentRect: { width } } as ResizeObserverEntry], this as never));
        }
        observe() {}
        disconnect() {}
      },
    );
  });
  afterEach(() => vi.unstubAllGlobals());

  const headers = () =>
    [...screen.getByTestId("movers-table").querySelectorAll("thead th")].map((th) => th.textContent);

  it("stacks change under price and sector under symbol, and folds the sectors behind a toggle", async () => {
    render(<MoversWidget api={fakeApi()} />);
    await flush();
    expect(headers()).toEqual(["Symbol", "Price", "%Chg ▼", "Vol", "Sector"]);
    expect(screen.queryByTestId("movers-sectors-toggle")).toBeNull();

    resize(MOVERS_NARROW_MAX_PX);
    expect(headers()).toEqual(["Symbol", "Price%Chg ▼", "Vol"]);
    const ko = screen.getByTestId("movers-table").querySelector('tr[data-symbol="KO"]') as HTMLElement;
    expect(within(ko).getByTestId("movers-sector")).toHaveTextContent("Consumer Defensive");
    expect(within(ko).getByTestId("movers-change")).toHaveTextContent("+2.20%");
    expect(screen.queryByTestId("sector-consumer")).toBeNull();

    const toggle = screen.getByTestId("movers-sectors-toggle");
    expect(toggle).toHaveTextContent(/^Sectors$/);
    fireEvent.click(toggle);
    fireEvent.click(screen.getByTestId("sector-consumer"));
    expect(toggle).toHaveTextContent("Sectors · 1");
    expect(symbols()).toEqual(["KO"]);
    fireEvent.click(toggle);
    expect(screen.queryByTestId("sector-consumer")).toBeNull();
    expect(symbols()).toEqual(["KO"]);

    fireEvent.click(screen.getByRole("button", { name: "%Chg ▼" }));
    expect(screen.getByRole("button", { name: "%Chg ▲" })).toBeInTheDocument();

    resize(MOVERS_NARROW_MAX_PX + 1);
    expect(headers()).toEqual(["Symbol", "Price", "%Chg ▲", "Vol", "Sector"]);
  });
});
