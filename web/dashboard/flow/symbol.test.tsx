// The single-symbol widgets start on the default watchlist's first stock (else SPY), follow the
// palette's focus event for their own widget, and draw short percentages clamped to the chart.
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../../foundation/events";
import * as watchlists from "../../watchlists";
import { insiderSymbol } from "./api";
import { shortBars } from "./ShortVolume";
import { useWidgetSymbol } from "./SymbolPicker";

const list = (items: { symbol: string; assetType: string }[]) => ({
  id: "w",
  name: "Main",
  items: items.map((item, i) => ({ id: String(i), ...item })),
});

describe("useWidgetSymbol", () => {
  it.each([
    [
      [
        { symbol: "btcusd", assetType: "CRYPTO" },
        { symbol: "appl", assetType: "STOCK" },
      ],
      "AAPL",
    ],
    [[{ symbol: "ETHUSD", assetType: "CRYPTO" }], "SPY"],
  ])("starts the insider widget on the first stock of %j: %s", async (items, symbol) => {
    vi.spyOn(watchlists, "fetchDefaultWatchlist").mockResolvedValue(list(items));
    const { result } = renderHook(() => useWidgetSymbol("insider", insiderSymbol));
    await act(async () => {});
    expect(result.current.symbol).toBe(symbol);
  });

  it("keeps SPY when the watchlist cannot be read, and follows only its own focus event", async () => {
    vi.spyOn(watchlists, "fetchDefaultWatchlist").mockRejectedValue(new Error("offline"));
    const { result } = renderHook(() => useWidgetSymbol("short-volume"));
    await act(async () => {});
    expect(result.current.symbol).toBe("SPY");
    act(() => emitAppEvent("zuvo:focus-widget", { widget: "insider", symbol: "MSFT" }));
    act(() => emitAppEvent("zuvo:focus-widget", { widget: "short-volume", symbol: "   " }));
    expect(result.current.symbol).toBe("SPY");
    act(() => emitAppEvent("zuvo:focus-widget", { widget: "short-volume", symbol: "  tsla  " }));
    expect(result.current.symbol).toBe("TSLA");
  });
});

describe("useWidgetSymbol before the watchlist answers", () => {
  it.each([
    ["a typed symbol", (pick: (s: string) => void) => act(() => pick("nvda"))],
    [
      "the palette's symbol",
      () => act(() => emitAppEvent("zuvo:focus-widget", { widget: "insider", symbol: "nvda" })),
    ],
  ])("has no symbol yet, and keeps %s over the late watchlist", async (_, choose) => {
    let answer: (value: ReturnType<typeof list>) => void = () => {};
    vi.spyOn(watchlists, "fetchDefaultWatchlist").mockReturnValue(
      new Promise((resolve) => {
        answer = resolve;
      }),
    );
    const { result } = renderHook(() => useWidgetSymbol("insider", insiderSymbol));
    expect(result.current.symbol).toBeNull();
    choose(result.current.setSymbol);
    await act(async () => answer(list([{ symbol: "MSFT", assetType: "STOCK" }])));
    expect(result.current.symbol).toBe("NVDA");
    expect(result.current.watchlist).toEqual(["MSFT"]);
  });
});

describe("shortBars", () => {
  it("clamps to the inner height, marks 40 % and more, and keeps bars visible", () => {
    const bars = shortBars([
      { date: "a", totalVolume: 0, shortVolume: 0, shortPercent: 120 },
      { date: "b", totalVolume: 0, shortVolume: 0, shortPercent: 39.9 },
      { date: "c", totalVolume: 0, shortVolume: 0, shortPercent: -5 },
    ]);
    const expected = [
      [6, 88, true],
      [6 + 88 - 0.399 * 88, 0.399 * 88, false],
      [94, 0, false],
    ] as const;
    bars.forEach((bar, i) => {
      const [y, height, high] = expected[i] ?? [];
      expect(bar.y).toBeCloseTo(y ?? Number.NaN);
      expect(bar.height).toBeCloseTo(height ?? Number.NaN);
      expect(bar.high).toBe(high);
    });
    expect(bars[0]?.width).toBeCloseTo((92 / 3) * 0.8);
    expect(
      shortBars(
        Array.from({ length: 400 }, (_, i) => ({
          date: String(i),
          totalVolume: 0,
          shortVolume: 0,
          shortPercent: 1,
        })),
      )[0]?.width,
    ).toBe(0.5);
  });
});
