// @vitest-environment node
import { describe, expect, it } from "vitest";
import { extractMentionedTickers, relatesToContext, tickerRoot } from "./tickers";

describe("ticker mentions against the tab's chips", () => {
  it.each([
    ["What is the RSI of AAPL?", ["NVDA"], ["AAPL"], false],
    ["WHAT IS GOING ON WITH APPLE TODAY", ["AAPL"], ["AAPL"], true],
    ["WHAT ABOUT NVDA AND AMD TODAY", ["AAPL"], ["AMD"], false],
    ["compare msft and nvda", ["NVDA"], ["MSFT", "NVDA"], true],
    ["is gold a hedge?", ["NVDA"], [], true],
    ["Is Gold a hedge?", ["NVDA"], ["GC"], false],
    ["GOLD vs silver", ["GC=F"], ["GOLD", "GC"], true],
    ["How is BTC-USD doing", ["BTC-USD"], ["BTC"], true],
    ["BTC price?", ["BTC-USD"], ["BTC"], true],
    ["NVDA vs AMD", ["NVDA"], ["NVDA", "AMD"], true],
    ["How is AMD doing?", ["NVDA"], ["AMD"], false],
    ["¿Cómo va el oro hoy?", ["NVDA"], ["GC"], false],
    // Accented letters belong to their word: no ticker hides inside a Spanish word.
    ["¿Qué pasará mañana con la acción?", ["NVDA"], [], true],
    ["¿Sube el PETRÓLEO esta semana?", ["NVDA"], ["CL"], false],
    ["¿Sube el PETRÓLEO esta semana?", ["CL=F"], ["CL"], true],
    ["¿Qué opinas de ÁMDX?", ["NVDA"], [], true],
    ["NVDA2 and 3msft", ["AAPL"], [], true],
    ["¿Y Apple, señor?", ["NVDA"], ["AAPL"], false],
    ["Tell me about the market", ["NVDA"], [], true],
    ["anything", [], [], true],
  ])("%s with %j", (text, chips, mentioned, relates) => {
    expect(extractMentionedTickers(text)).toEqual(mentioned);
    expect(relatesToContext(text, chips)).toBe(relates);
  });

  it("cuts symbols to their root", () => {
    expect(tickerRoot("gc=f")).toBe("GC");
    expect(tickerRoot("BRK.B")).toBe("BRK");
    expect(tickerRoot("btc-usd")).toBe("BTC");
  });
});
