import { describe, expect, it } from "vitest";
import type { TickerItem } from "../tickerItems";
import { tickerChangeClass, tickerChangeText, tickerPriceText } from "./texts";

const item = (extra: Partial<TickerItem>): TickerItem => ({
  symbol: "X",
  realSymbol: "X",
  name: "X",
  type: "STOCK",
  priceKind: "currency",
  price: 0,
  change: 0,
  up: true,
  ...extra,
});

describe("ticker texts", () => {
  it.each([
    [{ priceKind: "index", price: 1234.5 }, "1,234.50"],
    [{ priceKind: "currency", price: 1234.5 }, "$1,234.50"],
    [{ priceKind: "currency", price: -2.5 }, "-$2.50"],
    [{ priceKind: "crypto", price: 97000 }, "$97,000.00"],
    [{ priceKind: "forex", symbol: "USD/JPY", price: 151.234 }, "151.23"],
    [{ priceKind: "forex", symbol: "EUR/USD", price: 1.08456 }, "1.0846"],
    [{ priceKind: "yield", price: 4.3 }, "4.30%"],
  ] as const)("%j prints %j", (fields, text) => {
    expect(tickerPriceText(item(fields))).toBe(text);
  });

  it.each([
    [{ priceKind: "yield", change: 0.05, up: true }, "▲ +5 bps", "up"],
    [{ change: -1.234, up: false }, "▼ -1.23%", "down"],
    [{ change: 0, up: true }, "■ +0.00%", "up"],
    [{ change: null, up: true }, "—", "flat"],
  ] as const)("the change %j prints %j", (fields, text, className) => {
    expect(tickerChangeText(item(fields))).toBe(text);
    expect(tickerChangeClass(item(fields))).toBe(className);
  });
});
