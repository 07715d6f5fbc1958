// Quick compare's pins, stored state, windows and return series.
import { afterEach, describe, expect, it, vi } from "vitest";
import { barsInWindow, loadCompareState, normalizePins, QUICK_COMPARE_KEY, returnSeries } from "./logic";
import { createQuickCompareStore } from "./store";

describe("pins", () => {
  it("trims, upper-cases, drops repeats, blanks and non-objects, and stops at four", () => {
    expect(
      normalizePins([
        { symbol: " aapl " },
        { symbol: "AAPL" },
        { symbol: "  " },
        7,
        { symbol: 3 },
        { symbol: "b" },
        { symbol: "c" },
        { symbol: "d" },
        { symbol: "e" },
      ]),
    ).toEqual(["AAPL", "B", "C", "D"].map((symbol) => ({ symbol, assetType: "STOCK" })));
  });

  it.each([
    ["{", { pinnedSymbols: [], mode: "return", window: "1M" }],
    ["[]", { pinnedSymbols: [], mode: "return", window: "1M" }],
    [
      JSON.stringify({
        pinnedSymbols: [{ symbol: "eth", assetType: "CRYPTO" }, { symbol: "X" }],
        mode: "candles",
        window: "YTD",
      }),
      { pinnedSymbols: [{ symbol: "ETH", assetType: "CRYPTO" }], mode: "return", window: "YTD" },
    ],
    [JSON.stringify({ mode: "price", window: "2Y" }), { pinnedSymbols: [], mode: "price", window: "1M" }],
  ])("loads %s", (text, state) => {
    expect(loadCompareState(text)).toEqual(state);
  });
});

describe("store", () => {
  const storage = () => {
    const data = new Map<string, string>();
    return {
      data,
      getItem: vi.fn((k: string) => data.get(k) ?? null),
      setItem: vi.fn((k: string, v: string) => void data.set(k, v)),
    };
  };

  it("ignores a repeat and a fifth pin, writes nothing for an absent unpin, and persists changes", () => {
    const s = storage();
    const store = createQuickCompareStore(() => s);
    store.getState().pinMany(["A", "B", "C", "D"].map((symbol) => ({ symbol, assetType: "STOCK" })));
    store.getState().pin("aapl");
    store.getState().pin("e");
    expect(store.getState().pinnedSymbols.map((p) => p.symbol)).toEqual(["A", "B", "C", "D"]);
    const writes = s.setItem.mock.calls.length;
    store.getState().unpin("zzz");
    store.getState().unpin(" ");
    store.getState().setMode("candles" as "price");
    expect(s.setItem).toHaveBeenCalledTimes(writes);
    store.getState().unpin(" b ");
    store.getState().setWindow("YTD");
    expect(JSON.parse(s.data.get(QUICK_COMPARE_KEY) ?? "")).toEqual({
      pinnedSymbols: ["A", "C", "D"].map((symbol) => ({ symbol, assetType: "STOCK" })),
      mode: "return",
      window: "YTD",
    });
    expect(createQuickCompareStore(() => s).getState().window).toBe("YTD");
    store.getState().reset();
    expect(store.getState()).toMatchObject({ pinnedSymbols: [], mode: "return", window: "1M" });
  });
});

describe("return series", () => {
  it.each([
    [
      [100, 110, 0, Number.NaN, 120],
      [0, 10, 10, 10, 20],
    ],
    [
      [0, 0, 50, 25],
      [null, null, 0, -50],
    ],
    [
      [0, Number.NaN],
      [null, null],
    ],
    [
      ["x", 10, 15],
      [null, 0, 50],
    ],
  ])("%j → %j", (closes, expected) => {
    expect(returnSeries(closes)).toEqual(expected);
  });
});

describe("window start", () => {
  const saved = process.env.TZ;
  afterEach(() => {
    process.env.TZ = saved;
  });

  it("starts YTD at 1 January local time, also on 2 January under a non-UTC zone", () => {
    process.env.TZ = "America/New_York";
    const now = new Date(2026, 0, 2, 9, 0);
    const localJan1 = new Date(2026, 0, 1, 0, 0).getTime() / 1000;
    const bars = [localJan1 - 60, localJan1, localJan1 + 3600].map((time) => ({
      time,
      open: 1,
      high: 1,
      low: 1,
      close: 1,
    }));
    expect(barsInWindow(bars, "YTD", now).map((b) => b.time)).toEqual([localJan1, localJan1 + 3600]);
    expect(
      barsInWindow(
        [{ time: Number.NaN as unknown as number, open: 1, high: 1, low: 1, close: 1 }],
        "1D",
        now,
      ),
    ).toEqual([]);
  });
});
