import { describe, expect, it } from "vitest";
import {
  basisPoints,
  freshness,
  rangeMarker,
  tileQuote,
  usMarketPhase,
  vixMarker,
  vixSentiment,
  vixTerm,
} from "./math";

describe("tile math", () => {
  it("takes the global index's figures, else computes from the snapshot", () => {
    const snapshot = { latestTrade: { p: 110 }, prevDailyBar: { c: 100 }, week52High: 120, week52Low: 80 };
    expect(tileQuote(snapshot, undefined)).toEqual({
      price: 110,
      change: 10,
      percent: 10,
      week52High: 120,
      week52Low: 80,
    });
    expect(
      tileQuote(snapshot, { symbol: "DXY", price: 104, change: -0.5, changePercent: -0.48 }),
    ).toMatchObject({
      price: 104,
      change: -0.5,
      percent: -0.48,
    });
    expect(tileQuote({ dailyBar: { c: 50 } }, undefined)).toMatchObject({
      price: 50,
      change: null,
      percent: null,
    });
  });

  it.each([
    [90, 100, 200, 2],
    [150, 100, 200, 50],
    [250, 100, 200, 98],
    [100, 100, 100, 50],
  ])("price %i in %i..%i sits at %i %%", (price, low, high, at) => {
    expect(rangeMarker(price, low, high)).toBe(at);
  });

  it.each([
    [11.9, "extremeGreed"],
    [12, "greed"],
    [19.99, "greed"],
    [20, "neutral"],
    [30, "fear"],
    [40, "extremeFear"],
  ] as const)("VIX %d reads %s", (level, word) => {
    expect(vixSentiment(level)).toBe(word);
  });

  it("places the VIX marker on a 0–80 bar inside its ends", () => {
    expect([vixMarker(0.5), vixMarker(40), vixMarker(90)]).toEqual([2, 50, 98]);
  });

  it.each([
    [18.2, 19.5, { ratio: 0.93, term: "contango" }],
    [20, 20.4, { ratio: 0.98, term: "flat" }],
    [25, 23, { ratio: 1.09, term: "backwardation" }],
    [20, 0, null],
    [20, null, null],
  ])("VIX %d over VIX3M %s", (vix, vix3m, term) => {
    expect(vixTerm(vix, vix3m)).toEqual(term);
  });

  it("prints a yield change in basis points", () => {
    expect([basisPoints(0.05), basisPoints(-0.123), basisPoints(0)]).toEqual(["+5 bps", "-12 bps", "+0 bps"]);
  });

  it.each([
    [{ isOpen: true }, "open"],
    [{ exchanges: { NYSE: "x", nasdaq: "OPEN" } }, "open"],
    [{ market: "Pre-Market" }, "pre"],
    [{ earlyHours: true }, "pre"],
    [{ status: "afterhours" }, "after"],
    [{ market: "closed", afterHours: false }, "closed"],
    [null, "closed"],
  ])("market status %j is %s", (status, phase) => {
    expect(usMarketPhase(status)).toBe(phase);
  });

  it.each([
    [119_999, "fresh"],
    [120_000, "ok"],
    [899_999, "ok"],
    [900_000, "stale"],
  ])("an age of %i ms is %s", (age, word) => {
    expect(freshness(age)).toBe(word);
  });
});
