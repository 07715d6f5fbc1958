// @vitest-environment node
import { afterEach, describe, expect, it } from "vitest";
import {
  barWindow,
  dedupeBars,
  describeQuoteTimestamp,
  normalizeCommoditySymbol,
  normalizeQuote,
  parsePriceContext,
  parseTimestampMs,
  quoteFromBars,
} from "./normalize";
import type { AssetType, QuoteSnapshot } from "./types";

const T = Date.parse("2025-03-04T15:30:00Z");
const context = (priceKind: string, kind: string, extra: Record<string, unknown> = {}) => ({
  priceKind,
  observation: { kind, timestamp: "2025-03-04T15:30:00Z" },
  ...extra,
});

describe("normalizeQuote", () => {
  it.each<[string, AssetType, Record<string, unknown>, Partial<QuoteSnapshot>]>([
    [
      "a stock with its own change and a top-level time",
      "STOCK",
      { price: 101, change: 1, changePercent: 1, previousClose: 100, timestamp: T, currency: "USD" },
      { price: 101, change: 1, changePercent: 1, changeAvailable: true, timestamp: T, currency: "USD" },
    ],
    [
      "a stock without change fields derives one from the previous close",
      "STOCK",
      { price: 150, previousClose: 100 },
      { change: 50, changePercent: 50, changeAvailable: true },
    ],
    [
      "an explicit null withholds the change even with a previous close",
      "STOCK",
      { price: 110, previousClose: 100, change: null },
      { change: 0, changePercent: 0, changeAvailable: false },
    ],
    [
      "crypto: a null todaysChange withholds the change",
      "CRYPTO",
      { price: 50, todaysChange: null, prevDailyBar: { c: 40 }, dailyBar: { o: 41, h: 52, l: 39, v: 7 } },
      { change: 0, changePercent: 0, changeAvailable: false, previousClose: 40, open: 41, volume: 7 },
    ],
    [
      "crypto: the percent falls back to dailyChange",
      "CRYPTO",
      { price: 50, todaysChange: 2, dailyChange: 4 },
      { change: 2, changePercent: 4, changeAvailable: true },
    ],
    [
      "forex without a price context never derives from the previous close",
      "FOREX",
      { mid: 1.1, previousClose: 1 },
      { price: 1.1, change: 0, changeAvailable: false },
    ],
    [
      "forex against the previous close does",
      "FOREX",
      {
        mid: 1.1,
        previousClose: 1,
        priceContext: context("midpoint", "quote", { changeReference: "previousClose" }),
      },
      { changeAvailable: true, timestamp: T, priceKind: "midpoint" },
    ],
    [
      "a session-open reference drops the previous close",
      "STOCK",
      {
        price: 110,
        previousClose: 100,
        priceContext: context("lastTrade", "trade", { changeReference: "sessionOpen" }),
      },
      { changeAvailable: false, change: 0, previousClose: undefined },
    ],
    [
      "an unknown reference withholds the provider's change",
      "STOCK",
      {
        price: 110,
        change: 3,
        changePercent: 2,
        priceContext: context("lastTrade", "trade", { changeReference: "unknown" }),
      },
      { changeAvailable: false, change: 3 },
    ],
    [
      "a mismatched price context is dropped whole: no kind, and a stock then has no time",
      "STOCK",
      { price: 5, timestamp: T, priceContext: context("lastTrade", "bar") },
      { priceKind: undefined, timestamp: 0 },
    ],
    ["a crypto quote without a context has no time", "CRYPTO", { price: 5, timestamp: T }, { timestamp: 0 }],
    [
      "the context's feed replaces the top-level one, even when it names none",
      "STOCK",
      { price: 5, feed: "top", priceContext: context("providerPrice", "provider") },
      { feed: undefined, priceKind: "providerPrice", timestampBasis: "provider" },
    ],
    [
      "texts are trimmed and cut, currencies must be three capitals, stale only as a boolean",
      "STOCK",
      { price: 5, exchange: `  ${"X".repeat(90)} `, currency: "usd", stale: "yes", delayStatus: "delayed" },
      { exchange: "X".repeat(80), currency: undefined, stale: undefined, delayStatus: "delayed" },
    ],
    [
      "forex currency comes from quote_currency",
      "FOREX",
      { mid: 1.1, quote_currency: "USD", currency: "EUR" },
      { currency: "USD" },
    ],
    [
      "a body that is not an object is empty",
      "STOCK",
      [] as unknown as Record<string, unknown>,
      { price: 0, volume: 0, changeAvailable: false },
    ],
  ])("%s", (_name, type, body, expected) => {
    const quote = normalizeQuote("SYM", type, body);
    for (const [field, value] of Object.entries(expected)) {
      expect(quote[field as keyof QuoteSnapshot], field).toEqual(value);
    }
  });
});

describe("price context and times", () => {
  it.each([
    [
      { priceKind: "barClose", observation: { kind: "unknown", timestamp: T } },
      { priceKind: "barClose", timestampBasis: "unknown", timestamp: 0 },
    ],
    [
      {
        priceKind: "barClose",
        observation: { kind: "bar", timestamp: T },
        changeReference: "weird",
        feed: " sip ",
      },
      { priceKind: "barClose", timestampBasis: "bar", timestamp: T, feed: "sip" },
    ],
    [{ priceKind: "trade", observation: { kind: "trade" } }, undefined],
    [{ priceKind: "lastTrade", observation: "trade" }, undefined],
  ])("context %j", (value, expected) => {
    expect(parsePriceContext(value)).toEqual(expected);
  });

  it.each([
    ["2025-03-04T15:30:00Z", T],
    [T, T],
    [0, 0],
    [-5, 0],
    [8_640_000_000_000_001, 0],
    ["soon", 0],
    [null, 0],
  ])("timestamp %j is %j", (value, expected) => {
    expect(parseTimestampMs(value)).toBe(expected);
  });

  const quote = (timestamp: number, priceKind?: "barClose") =>
    ({
      symbol: "S",
      price: 1,
      change: 0,
      changePercent: 0,
      volume: 0,
      timestamp,
      changeAvailable: false,
      priceKind,
    }) as QuoteSnapshot;
  it.each([
    [quote(0), { kind: "unknown" }],
    [quote(T + 60_001), { kind: "future", iso: new Date(T + 60_001).toISOString() }],
    [quote(T + 60_000, "barClose"), { kind: "bar", date: "2025-03-04" }],
    [quote(T), { kind: "reported", iso: "2025-03-04T15:30:00.000Z" }],
  ])("describes %#", (q, expected) => {
    expect(describeQuoteTimestamp(q, T)).toEqual(expected);
  });
});

describe("bars", () => {
  it("keeps the later of two rows with one time, drops unreadable rows and sorts oldest first", () => {
    expect(
      dedupeBars([
        { time: 20, open: 1, high: 2, low: 0.5, close: 1.5 },
        { time: 10, open: 1, high: 2, low: 0.5, close: "x" },
        { date: "1970-01-01T00:00:10.900Z", open: 3, high: 4, low: 2, close: 3.5, volume: 9, vwap: 3.2 },
        { time: 20, open: 5, high: 6, low: 4, close: 5.5 },
        { time: Number.NaN, open: 1, high: 1, low: 1, close: 1 },
        "row",
      ]),
    ).toEqual([
      { time: 10, open: 3, high: 4, low: 2, close: 3.5, volume: 9, vwap: 3.2 },
      { time: 20, open: 5, high: 6, low: 4, close: 5.5 },
    ]);
  });

  it("makes a quote from the latest bar only when the quote has no price", () => {
    const bars = [
      { time: 200, open: 1, high: 3, low: 1, close: 2, volume: 5 },
      { time: 100, open: 9, high: 9, low: 9, close: 9 },
    ];
    const priced = normalizeQuote("S", "STOCK", { price: 4 });
    expect(quoteFromBars("S", priced, bars)).toBe(priced);
    expect(quoteFromBars("S", null, [])).toBeNull();
    expect(quoteFromBars("S", normalizeQuote("S", "STOCK", {}), bars)).toEqual({
      symbol: "S",
      price: 2,
      change: 0,
      changePercent: 0,
      volume: 5,
      high: 3,
      low: 1,
      open: 1,
      timestamp: 200_000,
      priceKind: "barClose",
      changeAvailable: false,
    });
  });

  it.each([
    ["gc", "GC=F"],
    [" BZ=F ", "BZ=F"],
    ["GOLDX", "GOLDX"],
  ])("commodity symbol %j becomes %j", (input, expected) => {
    expect(normalizeCommoditySymbol(input)).toBe(expected);
  });

  describe("windows in a zone east of UTC", () => {
    const zone = process.env.TZ;
    afterEach(() => {
      process.env.TZ = zone;
    });
    it.each([
      // 00:30 on 29 February in Tokyo is still 28 February in UTC.
      ["1D", "2024-02-28T15:30:00Z", "2024-02-27", "2024-02-28"],
      ["3M", "2024-02-28T15:30:00Z", "2023-11-28", "2024-02-28"],
      ["1Y", "2024-02-28T15:30:00Z", "2023-02-28", "2024-02-28"],
      // 1 April in Tokyo, 31 March in UTC: a month back is 1 March there, 29 February here.
      ["1M", "2024-03-31T15:30:00Z", "2024-02-29", "2024-03-31"],
    ] as const)("%s at %s runs from %s to %s", (range, instant, start, end) => {
      process.env.TZ = "Asia/Tokyo";
      expect(barWindow(range, new Date(instant))).toEqual({ start, end });
    });
  });
});
