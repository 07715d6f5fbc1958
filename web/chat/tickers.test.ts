import { describe, expect, it } from "vitest";
import { extractMentionedTickers, relatesToContext, tickerRoot } from "./tickers";

describe("extractMentionedTickers", () => {
  it.each([
    ["What is the RSI of AAPL?", ["AAPL"]],
    ["WHAT IS GOING ON WITH APPLE TODAY", ["AAPL"]],
    ["compare msft and nvda", ["MSFT", "NVDA"]],
    ["is gold a hedge?", []],
    ["Is Gold a hedge?", ["GC"]],
    ["GOLD vs silver", ["GOLD", "GC"]],
    ["How is BTC-USD doing", ["BTC"]],
    ["¿Cómo va el oro hoy?", ["GC"]],
    ["Tell me about the market", []],
  ])("%s", (text, expected) => {
    expect(extractMentionedTickers(text)).toEqual(expected);
  });
});

describe("relatesToContext", () => {
  it.each([
    ["BTC price?", ["BTC-USD"], true],
    ["NVDA vs AMD", ["NVDA"], true],
    ["How is AMD doing?", ["NVDA"], false],
    ["What about MSFT?", ["NVDA"], false],
    ["Compare NVDA and MSFT", ["NVDA"], true],
    ["How is it doing?", ["NVDA"], true],
    ["anything", [], true],
  ])("%s with %j", (text, symbols, expected) => {
    expect(relatesToContext(text, symbols)).toBe(expected);
  });

  it("cuts symbols to their root", () => {
    expect(tickerRoot("gc=f")).toBe("GC");
    expect(tickerRoot("BRK.B")).toBe("BRK");
  });
});
