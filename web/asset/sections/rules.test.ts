import { describe, expect, it } from "vitest";
import type { PriceBar } from "../types";
import { fearGreedBand } from "./CryptoSections";
import {
  converterAmount,
  converterInput,
  filingRows,
  forexPair,
  forexTrading,
  macdState,
  performanceOf,
  signalScore,
  technicalParts,
} from "./rules";

describe("technical signal", () => {
  const summary = (rsi: number, macd: number, histogram: number, position = "within") => ({
    rsi: { value: rsi, interpretation: "neutral" },
    sma: { sma20: 100, sma50: 90, sma200: 80 },
    macd: { value: macd, signal: 0, histogram },
    bbands: { upper: 120, middle: 100, lower: 80, position },
  });

  it.each([
    ["all bullish inside the bands", summary(50, 1, 1), 110, 5, 0, "bullish"],
    ["RSI 72, below SMA 200 only, MACD negative", summary(72, -1, -1), 85, 1.5, 4.5, "bearish"],
    ["a lead of exactly 1 is neutral", summary(50, -1, 1, "below_lower"), 85, 3.5, 2.5, "neutral"],
    ["oversold below the lower band", summary(25, -1, -1, "below_lower"), 70, 2, 5, "bearish"],
  ])("%s", (_name, input, price, bullish, bearish, signal) => {
    expect(signalScore(technicalParts(input), price)).toEqual({ bullish, bearish, signal });
  });

  it("a part without its number does not count; none at all gives no parts", () => {
    const parts = technicalParts({ rsi: { value: "72" }, macd: { histogram: 1 }, sma: {}, bbands: {} });
    expect(parts).toEqual({ rsi: null, sma: null, macd: null, bbands: null });
    expect(signalScore(parts, 100)).toEqual({ bullish: 0, bearish: 0, signal: "neutral" });
  });

  it("moving averages count only with a price above 0", () => {
    expect(signalScore(technicalParts({ sma: { sma200: 50 } }), 0).bearish).toBe(0);
    expect(signalScore(technicalParts({ sma: { sma200: 50 } }), 40).bearish).toBe(1.5);
  });

  it.each([
    [1, 1, "bullish"],
    [-1, 1, "recovering"],
    [1, -1, "weakening"],
    [-1, -1, "bearish"],
  ] as const)("MACD value %d histogram %d is %s", (value, histogram, state) => {
    expect(macdState({ value, signal: 0, histogram })).toBe(state);
  });
});

describe("performance", () => {
  const DAY = 86_400;
  // Daily bars ending at day 100; closes rise by 1 % a day with one 3 % drop on bar 10.
  const series = (count: number): PriceBar[] =>
    Array.from({ length: count }, (_, i) => {
      const close = 100 * 1.01 ** i * (i >= 10 ? 0.97 : 1);
      return { time: (100 - count + 1 + i) * DAY, open: close - 1, high: close + 2, low: close - 2, close };
    });

  it("19 bars give no volatility; 20 bars give the population deviation × √252", () => {
    expect(performanceOf(series(19), 150)?.volatility).toBeNull();
    const bars = series(20);
    const returns = bars.slice(1).map((bar, i) => bar.close / (bars[i]?.close ?? 1) - 1);
    const mean = returns.reduce((a, b) => a + b, 0) / returns.length;
    const sd = Math.sqrt(returns.reduce((a, r) => a + (r - mean) ** 2, 0) / returns.length);
    expect(performanceOf(bars, 150)?.volatility).toBeCloseTo(sd * Math.sqrt(252) * 100, 10);
    // A sample deviation would be larger by √(19/18); the figure must not be that.
    expect(performanceOf(bars, 150)?.volatility).not.toBeCloseTo(
      sd * Math.sqrt(19 / 18) * Math.sqrt(252) * 100,
      3,
    );
  });

  it("windows reach back from the last bar's time, whatever the order of the bars", () => {
    const bars = series(40).reverse();
    const perf = performanceOf(bars, 200);
    const week = perf?.rows.find((row) => row.period === "1W")?.figures;
    const sorted = series(40);
    const weekBars = sorted.slice(-8);
    expect(week?.change).toBeCloseTo(((200 - (weekBars[0]?.open ?? 0)) / (weekBars[0]?.open ?? 1)) * 100, 10);
    expect(week?.high).toBe(Math.max(...weekBars.map((b) => b.high)));
    expect(perf?.rows.find((row) => row.period === "All")?.figures?.low).toBe(sorted[0]?.low);
  });

  it("a window with one bar shows nothing; fewer than two bars or no price give no table", () => {
    const sparse: PriceBar[] = [
      { time: 0, open: 1, high: 1, low: 1, close: 1 },
      { time: 20 * DAY, open: 2, high: 2, low: 2, close: 2 },
    ];
    const rows = performanceOf(sparse, 2)?.rows;
    expect(rows?.find((r) => r.period === "1W")?.figures).toBeNull();
    expect(rows?.find((r) => r.period === "1M")?.figures?.change).toBe(100);
    expect(performanceOf(sparse.slice(0, 1), 2)).toBeNull();
    expect(performanceOf(sparse, 0)).toBeNull();
  });
});

describe("forex helpers", () => {
  it.each([
    ["USDJPY", "major"],
    ["EUR/GBP", "minor"],
    ["USD-TRY", "exotic"],
    ["GBP_ZAR", "exotic"],
  ])("%s is %s", (symbol, kind) => {
    expect(forexPair(symbol).kind).toBe(kind);
  });

  it("bid, ask and spread only for a midpoint quote with both sides above 0", () => {
    const mid = { priceContext: { priceKind: "midpoint" }, bid: 1.1, ask: 1.2, spreadPips: 2 };
    expect(forexTrading(mid)).toEqual({ label: "mid", bid: 1.1, ask: 1.2, spreadPips: 2 });
    expect(forexTrading({ ...mid, ask: 0 })).toMatchObject({ bid: null, ask: null, spreadPips: null });
    expect(forexTrading({ ...mid, spreadPips: -1 })).toMatchObject({ bid: 1.1, spreadPips: null });
    expect(forexTrading({ ...mid, priceContext: { priceKind: "barClose" } })).toEqual({
      label: "close",
      bid: null,
      ask: null,
      spreadPips: null,
    });
    expect(forexTrading(null).label).toBe("price");
  });

  it.each([
    ["1,000", "1,000", 1000],
    ["12.5", "12.5", 12.5],
    ["1e3", "13", 13],
    ["-5 USD", "5", 5],
    ["1.2.3", "1.2.3", null],
    ["", "", null],
  ])("converter input %j keeps %j and means %j", (typed, kept, amount) => {
    expect(converterInput(typed)).toBe(kept);
    expect(converterAmount(converterInput(typed))).toBe(amount);
  });
});

describe("filing rows", () => {
  const filing = (form: string, filedDate: string) => ({ form, filedDate, accessionNo: `a-${filedDate}` });

  it("four consecutive form-4 filings become one row dated from the oldest to the newest", () => {
    const rows = filingRows([
      filing("10-Q", "2026-05-10"),
      filing("4", "2026-05-08"),
      filing("4", "2026-05-07"),
      filing("4", "2026-05-03"),
      filing("4", "2026-05-01"),
      filing("8-K", "2026-04-20"),
    ]);
    expect(rows.map((r) => r.kind)).toEqual(["filing", "insider", "filing"]);
    expect(rows[1]).toMatchObject({ count: 4, from: "2026-05-01", to: "2026-05-08" });
    expect(rows[1]?.kind === "insider" && rows[1].latest.filedDate).toBe("2026-05-08");
  });

  it("two form-4 filings stay separate; only the first twelve filings are read", () => {
    const list = [filing("4", "2026-05-02"), filing("4", "2026-05-01"), filing("8-K", "2026-04-01")];
    expect(filingRows(list).map((r) => r.kind)).toEqual(["filing", "filing", "filing"]);
    const many = Array.from({ length: 11 }, (_, i) => filing("8-K", `2026-03-${10 + i}`));
    const rows = filingRows([
      ...many,
      filing("4", "2026-02-03"),
      filing("4", "2026-02-02"),
      filing("4", "2026-02-01"),
    ]);
    expect(rows).toHaveLength(12);
    expect(rows.every((r) => r.kind === "filing")).toBe(true);
  });
});

describe("crypto fear and greed bands", () => {
  it.each([
    [25, "extremeFear"],
    [26, "fear"],
    [45, "fear"],
    [55, "neutral"],
    [75, "greed"],
    [76, "extremeGreed"],
  ])("%d reads %s", (index, word) => {
    expect(fearGreedBand(index).word).toBe(word);
  });
});
