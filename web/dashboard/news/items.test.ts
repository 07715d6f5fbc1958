// @vitest-environment node
import { describe, expect, it } from "vitest";
import { distinctSummary, guessAssetType, newsBand, toNewsItem } from "./items";

const insights = (...sentiments: string[]) => sentiments.map((sentiment) => ({ sentiment }));

describe("a row's band", () => {
  it.each([
    [{ sentiment_band: "bearish", sentiment_score: 0.9 }, "bearish"],
    [{ sentiment_band: "positive" }, "bullish"],
    [{ sentiment_band: "negative" }, "bearish"],
    [{ sentiment_score: 0.3001 }, "bullish"],
    [{ sentiment_score: 0.3 }, "neutral"],
    [{ sentiment_score: -0.3 }, "neutral"],
    [{ sentiment_score: -0.31 }, "bearish"],
    [{ sentiment_score: "0.9", insights: insights("negative") }, "bearish"],
    [{ insights: insights("positive", "positive", "negative") }, "bullish"],
    [
      { insights: insights("positive", "positive", "positive", "negative", "negative", "negative") },
      "neutral",
    ],
    [{ insights: insights("mixed", "negative") }, "bearish"],
    [{ insights: [] }, null],
    [{}, null],
  ])("%j is %s", (item, band) => {
    expect(newsBand(item)).toBe(band);
  });
});

describe("a chip's asset type", () => {
  it.each([
    ["EURUSD", "FOREX"],
    ["usdjpy", "FOREX"],
    ["BTCUSD", "CRYPTO"],
    ["ETHUSDT", "CRYPTO"],
    ["SOLUSD", "CRYPTO"],
    ["AAPL", "STOCK"],
    ["XUSD", "STOCK"],
    ["EURXYZ", "STOCK"],
  ])("%s opens %s", (symbol, type) => {
    expect(guessAssetType(symbol)).toBe(type);
  });
});

describe("news item texts", () => {
  it("keeps three symbols and a summary only when it says more than the headline", () => {
    const item = toNewsItem(
      {
        headline: "Chips rally",
        summary: "  Chips rally ",
        source_tier: 2,
        symbols: ["A", "B", "C", "D", 5],
      },
      0,
    );
    expect(item).toMatchObject({ id: "0", sourceTier: 2, symbols: ["A", "B", "C"] });
    expect(item && distinctSummary(item)).toBeNull();
    const other = toNewsItem({ headline: "Chips rally", summary: "Led by memory" }, 1);
    expect(other && distinctSummary(other)).toBe("Led by memory");
  });
});
