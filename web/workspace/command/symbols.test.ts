// @vitest-environment node
import { inferAssetType, normalizeSymbol } from "./symbols";

describe("normalizeSymbol", () => {
  it.each([
    ["s&p", "^GSPC"],
    [" aapl ", "AAPL"],
    ["eurusd=x", "EURUSD"],
    ["coca cola", "KO"],
    ["bitcoin", "BTC-USD"],
    ["gold", "GC=F"],
    ["brk.b", "BRK.B"],
    ["toString", "TOSTRING"],
  ])("%s → %s", (input, expected) => {
    expect(normalizeSymbol(input)).toBe(expected);
  });
});

describe("inferAssetType", () => {
  it.each([
    ["EURUSD", "FOREX"],
    ["GBPJPY=X", "FOREX"],
    ["GC=F", "COMMODITY"],
    ["gold", "COMMODITY"],
    ["BTC-USD", "CRYPTO"],
    ["ETH-USDT", "CRYPTO"],
    ["btc", "CRYPTO"],
    ["^GSPC", "STOCK"],
    ["AAPL", "STOCK"],
    ["GOOGLE", "FOREX"],
  ])("%s → %s", (symbol, expected) => {
    expect(inferAssetType(symbol)).toBe(expected);
  });
});
