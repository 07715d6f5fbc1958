// The tape as drawn: a prices tick keeps its elements and flashes the changed ones, a new set of
// symbols rebuilds the track, names are text, and a click opens the asset.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { useDashboardStore } from "../index";
import type { MarketOverview } from "../types";
import { TickerTape } from "./TickerTape";
import { TAPE_FLASH_MS } from "./track";

const initial = useDashboardStore.getState();

const overview = (prices: Record<string, number>, extra: Partial<MarketOverview> = {}): MarketOverview => ({
  tickerStocks: Object.fromEntries(
    Object.entries(prices).map(([symbol, p]) => [symbol, { latestTrade: { p }, prevDailyBar: { c: 100 } }]),
  ),
  ...extra,
});

const items = () => [...screen.getByTestId("ticker-tape").querySelectorAll<HTMLElement>(".tk-item")];

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  useDashboardStore.setState(initial, true);
});

describe("TickerTape", () => {
  it("updates prices in place and flashes the changed item for a second", () => {
    useDashboardStore.setState({ data: overview({ AAPL: 100, MSFT: 200 }) });
    render(<TickerTape />);
    const before = items();
    expect(before.map((el) => el.dataset.symbol)).toEqual(["AAPL", "MSFT", "AAPL", "MSFT"]);

    act(() => useDashboardStore.setState({ data: overview({ AAPL: 101, MSFT: 200 }) }));
    const after = items();
    expect(after.every((el, i) => el === before[i])).toBe(true);
    expect(after[0]?.querySelector(".tk-price")?.textContent).toBe("$101.00");
    expect(after[0]?.querySelector(".tk-chg")?.className).toBe("tk-chg up");
    expect(after.filter((el) => el.classList.contains("flash-up")).map((el) => el.dataset.symbol)).toEqual([
      "AAPL",
      "AAPL",
    ]);

    act(() => vi.advanceTimersByTime(TAPE_FLASH_MS - 1));
    expect(after[0]?.classList.contains("flash-up")).toBe(true);
    act(() => useDashboardStore.setState({ data: overview({ AAPL: 99, MSFT: 200 }) }));
    expect(after[0]?.classList.contains("flash-down")).toBe(true);
    expect(after[0]?.classList.contains("flash-up")).toBe(false);
    act(() => vi.advanceTimersByTime(TAPE_FLASH_MS - 1));
    expect(after[0]?.classList.contains("flash-down")).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(after[0]?.classList.contains("flash-down")).toBe(false);
  });

  it("rebuilds the track when the symbols change", () => {
    useDashboardStore.setState({ data: overview({ AAPL: 100 }) });
    render(<TickerTape />);
    const [first] = items();
    act(() => useDashboardStore.setState({ data: overview({ AAPL: 100, NVDA: 50 }) }));
    expect(items().map((el) => el.dataset.symbol)).toEqual(["AAPL", "NVDA", "AAPL", "NVDA"]);
    expect(items()[0]).not.toBe(first);
    expect(items().some((el) => el.classList.contains("flash-up"))).toBe(false);
  });

  it("shows a name holding markup as text", () => {
    const name = '<img src=x onerror="alert(1)">';
    useDashboardStore.setState({ data: { commodities: [{ symbol: "ZZ", name, price: 1 }] } });
    render(<TickerTape />);
    const tape = screen.getByTestId("ticker-tape");
    expect(tape.querySelector("img")).toBeNull();
    expect(tape.querySelector(".tk-sym")?.textContent).toBe(name.toUpperCase());
  });

  it("opens the asset of a clickable item, and nothing for an index", () => {
    const openAssetTab = vi.spyOn(useLayoutStore.getState(), "openAssetTab").mockImplementation(() => {});
    useDashboardStore.setState({
      data: {
        crypto: { "BTC/USDT": { price: 97000, todaysChangePerc: 1 } },
        globalMarketIndices: [{ symbol: "^VIX", price: 15, changePercent: 1 }],
      } as unknown as MarketOverview,
    });
    render(<TickerTape />);
    const [vix, btc] = items();
    expect(vix?.classList.contains("tk-clickable")).toBe(false);
    fireEvent.click(vix?.querySelector(".tk-price") as Element);
    expect(openAssetTab).not.toHaveBeenCalled();
    fireEvent.click(btc?.querySelector(".tk-sym") as Element);
    expect(openAssetTab).toHaveBeenCalledWith({ symbol: "BTC/USDT", name: "BTC", type: "CRYPTO" });
  });

  it("sets the loop's length from the track's width two frames after a rebuild", () => {
    useDashboardStore.setState({ data: overview({ AAPL: 100 }) });
    vi.spyOn(HTMLElement.prototype, "scrollWidth", "get").mockReturnValue(1000);
    render(<TickerTape />);
    const track = screen.getByTestId("ticker-tape").firstElementChild as HTMLElement;
    act(() => vi.advanceTimersToNextFrame());
    expect(track.style.animationDuration).toBe("");
    act(() => vi.advanceTimersToNextFrame());
    expect(track.style.animationDuration).toBe("10s");
  });

  it("pauses while the page is hidden", () => {
    useDashboardStore.setState({ data: overview({ AAPL: 100 }) });
    render(<TickerTape />);
    const track = screen.getByTestId("ticker-tape").firstElementChild as HTMLElement;
    expect(track.style.animationPlayState).toBe("running");
    const visibility = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    expect(track.style.animationPlayState).toBe("paused");
    visibility.mockReturnValue("visible");
    act(() => void document.dispatchEvent(new Event("visibilitychange")));
    expect(track.style.animationPlayState).toBe("running");
  });
});
