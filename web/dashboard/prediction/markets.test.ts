// @vitest-environment node
import { describe, expect, it } from "vitest";
import { categoryOf, eventUrl, filterMarkets, outcomePrices, toPredictionMarkets } from "./markets";

describe("outcomePrices", () => {
  it.each([
    ['["0.62","0.38"]', 0.62, 0.38],
    ['["0.7"]', 0.7, 0.30000000000000004],
    ['["x","y"]', 0.5, 0.5],
    ["not json", 0.5, 0.5],
    ['{"a":1}', 0.5, 0.5],
    [undefined, 0.5, 0.5],
  ])("%s gives yes %d, no %d", (text, yes, no) => {
    expect(outcomePrices(text)).toEqual({ yes, no });
  });
});

describe("categoryOf", () => {
  it.each([
    ["Will bitcoin rise after the Fed meets?", undefined, "finance"],
    ["Will Bitcoin reach $150k?", undefined, "crypto"],
    ["Who wins the Senate race?", undefined, "politics"],
    ["Will the S&P 500 close at $6,500?", undefined, "finance"],
    ["Will tokenomics change?", undefined, "crypto"],
    ["Will the stadium be full?", undefined, "other"],
    ["Will the abandoned mall reopen?", undefined, "other"],
    ["Anything", "politics", "politics"],
  ])("%s (%s) is %s", (question, given, category) => {
    expect(categoryOf(question, given)).toBe(category);
  });
});

describe("toPredictionMarkets", () => {
  const answer = [
    { id: "1", question: "Small", slug: "s", outcomePrices: '["0.2","0.8"]', volume: 10 },
    {
      id: "2",
      question: "Big",
      slug: "b",
      events: [{ slug: "big-event" }],
      outcomePrices: "bad",
      volume: "500",
    },
    { question: "No id" },
    "junk",
  ];

  it("drops unreadable markets, sorts by volume and takes the event's slug", () => {
    const markets = toPredictionMarkets(answer);
    expect(markets.map((m) => [m.id, m.eventSlug, m.yesPrice])).toEqual([
      ["2", "big-event", 0.5],
      ["1", "s", 0.2],
    ]);
  });

  it("shows the first 10 of a filter", () => {
    const many = Array.from({ length: 14 }, (_, i) => ({ id: String(i), question: `Fed ${i}`, volume: i }));
    const shown = filterMarkets(toPredictionMarkets(many), "finance");
    expect(shown).toHaveLength(10);
    expect(shown[0]?.id).toBe("13");
    expect(filterMarkets(toPredictionMarkets(many), "crypto")).toEqual([]);
  });
});

describe("eventUrl", () => {
  it.each([
    ["https://m.example/event/", "fed/march & more?", "https://m.example/event/fed%2Fmarch%20%26%20more%3F"],
    ["https://m.example/event", "a", "https://m.example/event/a"],
    ["javascript:alert(1)//", "a", null],
    ["", "a", null],
  ])("%s + %s", (base, slug, url) => {
    expect(eventUrl(base, slug)).toBe(url);
  });
});
