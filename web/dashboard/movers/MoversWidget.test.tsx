// The movers widget on a fake clock: the two-minute refresh that skips hidden ticks, a failed
// refresh that keeps the rows, and the 52-week fallback of a European exchange.
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { MoversApi } from "./logic";
import { MOVERS_REFRESH_MS } from "./logic";
import { MoversWidget } from "./MoversWidget";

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
});
