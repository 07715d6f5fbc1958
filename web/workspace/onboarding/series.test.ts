import { describe, expect, it } from "vitest";
import type { TickerItem } from "../../dashboard/tickerItems";
import {
  bandRows,
  carouselSeries,
  formatBandChange,
  formatBandPrice,
  formatPreviewPrice,
  previewQuote,
  previewSeries,
  symbolHash,
} from "./series";

const live = (
  symbol: string,
  type: TickerItem["type"],
  price = 10,
  change: number | null = 1,
): TickerItem => ({
  symbol,
  realSymbol: symbol,
  name: symbol,
  type,
  priceKind: type === "FOREX" ? "forex" : "currency",
  price,
  change,
  up: (change ?? 0) >= 0,
});

describe("price texts", () => {
  it.each([
    [4.2871, "yield", "4.29%"],
    [1.08421, "forex", "1.0842"],
    [98420.4, "crypto", "98,420"],
    [11842, "index", "11,842"],
    [9999.5, "currency", "9,999.50"],
    [237.424, "currency", "237.42"],
  ] as const)("%s as %s prints %s", (price, kind, text) => {
    expect(formatBandPrice(price, kind)).toBe(text);
  });

  it.each([
    [0.62, "▲ +0.62%"],
    [-0.425, "▼ -0.42%"],
    [0, "▲ +0.00%"],
    [null, "—"],
    [Number.NaN, "—"],
  ])("change %s prints %s", (change, text) => {
    expect(formatBandChange(change)).toBe(text);
  });

  it.each([
    ["IBEX", 11842.6, "11,843"],
    ["IBEX", 9000.4, "9,000"],
    ["BTC", 98420.2, "98,420"],
    ["SPY", 584.214, "584.21"],
  ])("preview price of %s %s prints %s", (symbol, price, text) => {
    expect(formatPreviewPrice(symbol, price)).toBe(text);
  });
});

describe("drawn series", () => {
  it.each([
    ["SPY", 82332],
    ["ASML.AS", 7838191],
    // Wraps past 32 bits: a plain multiplication in doubles would drift.
    ["ITX.MC", 2124795241],
    ["Macro pulse desk", 1323111348],
  ])("hash of %s is %i", (symbol, hash) => {
    expect(symbolHash(symbol)).toBe(hash);
  });

  const end = Date.UTC(2026, 11, 16, 15, 30) / 1000;
  it.each([
    ["carousel up", carouselSeries, 31, 86_400, true, 1 - 0.012, 0.0008, 0.7, 0.0014],
    ["carousel down", carouselSeries, 31, 86_400, false, 1 + 0.008, -0.0006, 0.7, 0.0014],
    ["preview up", previewSeries, 61, 3_600, true, 1 - 0.018, 0.0012, 0.55, 0.0025],
    ["preview down", previewSeries, 61, 3_600, false, 1 + 0.012, -0.001, 0.55, 0.0025],
  ] as const)("%s: its length, start, first step and end", (_, draw, length, spacing, up, start, step, wave, amp) => {
    const price = 584.21;
    const points = draw("SPY", price, up, end);
    expect(points).toHaveLength(length);
    expect(points[0]?.value).toBeCloseTo(price * start, 9);
    const d = length - 2;
    const second = price * start + price * step + Math.sin((82332 + d) * wave) * price * amp;
    expect(points[1]?.value).toBeCloseTo(second, 9);
    expect(points[length - 1]?.value).toBe(price);
    expect(points[length - 1]!.time - points[0]!.time).toBe((length - 1) * spacing);
    expect(points[length - 1]!.time % spacing).toBe(0);
    expect(draw("SPY", price, up, end)).toEqual(points);
  });
});

describe("ticker rows", () => {
  it("groups live quotes by kind and stands in samples for a thin row", () => {
    const items = [
      ...["AAPL", "MSFT", "NVDA", "TSLA"].map((s) => live(s, "STOCK")),
      live("BTC", "CRYPTO"),
      live("EUR/USD", "FOREX"),
      live("GOLD", "COMMODITY"),
      live("ETH", "CRYPTO"),
      live("ASML.AS", "STOCK"),
      live("VIX", null),
    ];
    const rows = bandRows(items);
    expect(rows.us.example).toBe(false);
    expect(rows.us.items.map((i) => i.symbol)).toEqual(["AAPL", "MSFT", "NVDA", "TSLA", "VIX"]);
    expect(rows.fxCrypto.example).toBe(false);
    expect(rows.fxCrypto.items.map((i) => i.symbol)).toEqual(["BTC", "EUR/USD", "GOLD", "ETH"]);
    expect(rows.europe.example).toBe(true);
    expect(rows.europe.items.map((i) => i.symbol)).toEqual(["ASML.AS", "ITX.MC", "SAP.DE", "IBEX"]);
  });

  it("the quote card derives open, high and low from a live price, else uses the fallback", () => {
    const card = previewQuote("SPY", live("SPY", "STOCK", 500, 2));
    expect(card).toMatchObject({ price: 500, change: 2, open: 495, high: 503.6, low: 496.7 });
    expect(previewQuote("IBEX", undefined)).toMatchObject({ name: "IBEX 35", price: 11842, change: 0.45 });
    // A price under 1/0.012 uses the minimum range of 1.
    expect(previewQuote("X", live("X", "STOCK", 50, 0))).toMatchObject({ high: 50.6, low: 49.45 });
  });
});
