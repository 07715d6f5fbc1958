// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  breadthSentiment,
  breadthSignal,
  compareNullsLast,
  normalizeCryptoSentiment,
  snapshotChange,
  snapshotPrice,
  toFearGreed,
  toSectorRows,
  validBreadth,
} from "./helpers";

describe("snapshot price and change", () => {
  it.each([
    [{ latestTrade: { p: 5 }, dailyBar: { c: 4 } }, 5],
    [{ dailyBar: { c: 4 } }, 4],
    [{}, 0],
  ])("%j is priced %d", (snapshot, price) => {
    expect(snapshotPrice(snapshot)).toBe(price);
  });

  it("measures the change against the previous close", () => {
    expect(snapshotChange({ latestTrade: { p: 110 }, prevDailyBar: { c: 100 } })).toEqual({
      change: 10,
      percent: 10,
    });
    expect(snapshotChange({ latestTrade: { p: 110 } })).toBeNull();
  });
});

describe("breadth", () => {
  it.each([
    [{ advancers: 5, decliners: 0 }, null, "Strong Bullish"],
    [{ advancers: 0, decliners: 0 }, null, "Neutral"],
    [{ advancers: 1, decliners: 1, advanceDeclineRatio: 2 }, 2, "Bullish"],
    [{ advancers: 1, decliners: 1, advanceDeclineRatio: 2.01 }, 2.01, "Strong Bullish"],
    [{ advancers: 6, decliners: 5 }, 1.2, "Neutral"],
    [{ advancers: 4, decliners: 5 }, 0.8, "Bearish"],
    [{ advancers: 1, decliners: 2 }, 0.5, "Strong Bearish"],
  ])("%j reads ratio %s, %s", (breadth, ratio, label) => {
    expect(breadthSentiment(breadth)).toEqual({ ratio, label });
  });

  it.each([
    [
      { advancers: 3, decliners: 0 },
      { ratio: null, signal: "BULLISH" },
    ],
    [
      { advancers: 0, decliners: 0 },
      { ratio: null, signal: "NEUTRAL" },
    ],
    [
      { advancers: 3, decliners: 2, signal: "MIXED" },
      { ratio: 1.5, signal: "MIXED" },
    ],
  ])("signal of %j", (breadth, expected) => {
    expect(breadthSignal(breadth)).toEqual(expected);
  });

  it.each([
    [{ total: 10 }, true],
    [{ total: 0 }, false],
    [{ total: Number.NaN }, false],
    [null, false],
  ])("validBreadth(%j) keeps it: %s", (breadth, kept) => {
    expect(validBreadth(breadth) !== null).toBe(kept);
  });
});

describe("sector rows and ordering", () => {
  it("prefers the one-day performance, else lists sectors with a return", () => {
    expect(
      toSectorRows(
        [
          { sector: "Tech", avgChange: 1.5 },
          { sector: "X", avgChange: null },
        ],
        [],
      ),
    ).toEqual([
      { sector: "Tech", oneDay: 1.5 },
      { sector: "X", oneDay: null },
    ]);
    expect(
      toSectorRows(
        [],
        [
          { sector: "A", returns: { "1W": null, "1M": 2 } },
          { sector: "B", returns: { "1W": null } },
        ],
      ),
    ).toEqual([{ sector: "A", oneDay: null }]);
  });

  it("sorts descending with nulls last", () => {
    expect([null, 1, 3, null, 2].sort(compareNullsLast)).toEqual([3, 2, 1, null, null]);
  });
});

describe("fear and greed", () => {
  it("reads the index from a number or an object", () => {
    expect(toFearGreed({ fearGreedIndex: 40, label: "Fear", timestamp: 1 })).toMatchObject({
      fearGreedIndex: 40,
      label: "Fear",
      timestamp: 1,
    });
    expect(
      toFearGreed({
        fearGreedIndex: { value: 70, valueClassification: "Greed", timestamp: 2 },
        label: "x",
        timestamp: 1,
      }),
    ).toMatchObject({ fearGreedIndex: 70, label: "Greed", timestamp: 2 });
    expect(toFearGreed({ fearGreedIndex: "n/a" }).fearGreedIndex).toBeNull();
  });

  it("drops non-finite numbers and empty labels, and gives null when nothing is left", () => {
    expect(normalizeCryptoSentiment({ fearGreedIndex: 50, btcDominance: Number.NaN, label: "" })).toEqual({
      fearGreedIndex: 50,
    });
    expect(normalizeCryptoSentiment({ label: "Fear" })).toBeNull();
  });
});
