import { describe, expect, it } from "vitest";
import type { PriceBar } from "../types";
import {
  biasReasonOf,
  breakMarkers,
  listedStructure,
  MAX_PRICE_LINES,
  type MarketStructure,
  parseMarketStructure,
  planPriceLines,
} from "./structure";

const DAY = 86_400;
const day = (n: number) => new Date(n * DAY * 1000).toISOString().slice(0, 10);

describe("bias reasons", () => {
  it.each([
    ["Higher highs and higher lows — classic uptrend structure", { kind: "known", key: "uptrend" }],
    ["Recent trend reversal (bearish) detected", { kind: "known", key: "bearishReversal" }],
    ["Recent structure break indicates bullish trend", { kind: "known", key: "bullishBreak" }],
    [
      "Insufficient price history (12 candles available, need 50)",
      { kind: "insufficient", count: 12, need: 50 },
    ],
    [
      "Insufficient price history (1 candle available, need 30) for this symbol",
      { kind: "insufficient", count: 1, need: 30 },
    ],
    [
      "higher highs and higher lows — classic uptrend structure",
      { kind: "raw", text: "higher highs and higher lows — classic uptrend structure" },
    ],
    ["Something new", { kind: "raw", text: "Something new" }],
  ])("%j", (reason, expected) => {
    expect(biasReasonOf(reason)).toEqual(expected);
  });
});

describe("parsing", () => {
  it("non-lists are empty, items without a price dropped, an unknown bias neutral", () => {
    const parsed = parseMarketStructure({
      bias: "sideways",
      fairValueGaps: "none",
      structureBreaks: { price: 1 },
      swingHighs: [{ price: 5, strength: "major" }, { price: "6" }, null],
      previousLevels: { previousDayHigh: 3 },
    });
    expect(parsed).toMatchObject({
      bias: "neutral",
      fairValueGaps: [],
      structureBreaks: [],
      swingHighs: [{ price: 5, major: true, date: null }],
      previousLevels: { previousDayHigh: 3, previousDayLow: null },
    });
    expect(parseMarketStructure([1])).toBeNull();
  });
});

function structure(overrides: Partial<MarketStructure> = {}): MarketStructure {
  return {
    bias: "bullish",
    biasReason: null,
    currentPrice: 100,
    fairValueGaps: [],
    structureBreaks: [],
    swingHighs: [],
    swingLows: [],
    previousLevels: {
      previousDayHigh: null,
      previousDayLow: null,
      previousWeekHigh: null,
      previousWeekLow: null,
    },
    orderBlocks: [],
    liquidityLevels: [],
    ...overrides,
  };
}

describe("what the section lists", () => {
  it("hides items before the first bar and filled gaps, and keeps the last three", () => {
    const gap = (d: number, filled = false) => ({
      type: "bullish" as const,
      lowPrice: d,
      highPrice: d + 1,
      midpoint: d + 0.5,
      percentFromCurrent: 1,
      date: day(d),
      filled,
    });
    const listed = listedStructure(
      structure({
        fairValueGaps: [gap(5), gap(12), gap(13, true), gap(14), gap(15), gap(16, true)],
        swingHighs: [10, 11, 12, 13, 14].map((d) => ({ price: d, date: day(d), major: false })),
      }),
      10 * DAY,
    );
    expect(listed.gaps.map((g) => g.lowPrice)).toEqual([12, 14, 15]);
    expect(listed.highs.map((h) => h.price)).toEqual([12, 13, 14]);
    const all = listedStructure(structure({ fairValueGaps: [gap(5), gap(6, true)] }), null);
    expect(all.gaps.map((g) => g.lowPrice)).toEqual([5]);
  });
});

describe("structure chart plan", () => {
  const swings = (count: number, major: boolean, base: number) =>
    Array.from({ length: count }, (_, i) => ({ price: base + i, date: null, major }));

  it("previous levels come first and the plan stops at 14 lines", () => {
    const lines = planPriceLines(
      structure({
        previousLevels: {
          previousDayHigh: 110,
          previousDayLow: 90,
          previousWeekHigh: 120,
          previousWeekLow: 0,
        },
        swingHighs: [...swings(4, false, 130), ...swings(4, true, 140)],
        swingLows: swings(6, true, 60),
        liquidityLevels: [{ level: 95, swept: true }],
      }),
      100,
    );
    expect(lines).toHaveLength(MAX_PRICE_LINES);
    expect(lines.slice(0, 3).map((l) => l.title)).toEqual(["PDH", "PDL", "PWH"]);
    // Major highs before minor ones, then the lows until the plan is full; no liquidity line fits.
    expect(lines.slice(3, 8).map((l) => l.title)).toEqual([
      "SH 140.00",
      "SH 141.00",
      "SH 142.00",
      "SH 143.00",
      "SH 130.00",
    ]);
    expect(lines.filter((l) => l.title.startsWith("SL"))).toHaveLength(14 - 3 - 8);
    expect(lines.some((l) => l.title.startsWith("LIQ"))).toBe(false);
    expect(lines.find((l) => l.title === "SH 130.00")).toMatchObject({ lineWidth: 1, axisLabel: false });
  });

  it("a gap or block is two lines and is left out when only one would fit", () => {
    const gap = {
      type: "bearish" as const,
      lowPrice: 8,
      highPrice: 9,
      midpoint: 8.5,
      percentFromCurrent: -15,
      date: null,
      filled: false,
    };
    const lines = planPriceLines(
      structure({
        swingHighs: swings(13, true, 200),
        fairValueGaps: [gap],
        liquidityLevels: [{ level: 5, swept: false }],
      }),
      10,
    );
    expect(lines).toHaveLength(14);
    expect(lines.at(-1)?.title).toBe("LIQ");
    const room = planPriceLines(
      structure({
        fairValueGaps: [gap],
        orderBlocks: [{ type: "bullish", top: 3, bottom: 2, mitigated: false }],
      }),
      10,
    );
    expect(room.map((l) => [l.title, l.style])).toEqual([
      ["FVG ↓ (-15.0%)", "dotted"],
      ["", "dotted"],
      ["OB ↑", "solid"],
      ["", "dotted"],
    ]);
    expect(room[0]?.price).toBe(8);
    expect(
      planPriceLines(structure({ swingLows: [{ price: 2.5, date: null, major: true }] }), 10)[0]?.title,
    ).toBe("SL 2.5000");
  });

  it("a break gets a marker on the nearest bar only within three days", () => {
    const bars: PriceBar[] = [10, 11, 30].map((d) => ({ time: d * DAY, open: 1, high: 1, low: 1, close: 1 }));
    const markers = breakMarkers(
      [
        { type: "CHoCH", direction: "bearish", price: 1, date: day(33) },
        { type: "BOS", direction: "bullish", price: 1, date: day(12) },
        { type: "BOS", direction: "bullish", price: 1, date: day(20) },
        { type: "BOS", direction: "bearish", price: 1, date: day(34) },
      ],
      bars,
    );
    expect(markers).toEqual([
      { time: 11 * DAY, position: "belowBar", shape: "arrowUp", color: expect.any(String), text: "BOS" },
      { time: 30 * DAY, position: "aboveBar", shape: "arrowDown", color: expect.any(String), text: "CHoCH" },
    ]);
  });
});
