// @vitest-environment node
import { describe, expect, it } from "vitest";
import { reportValue, spotPrice } from "./format";
import { normalizeEnergy, storagePct, storageTone, wpsrTone } from "./normalize";

describe("normalizeEnergy", () => {
  it.each([
    [null, "Energy: payload is not an object"],
    [[], "Energy: payload is not an object"],
    [{ spots: [] }, "Energy: missing asOf"],
  ])("refuses %j", (answer, message) => {
    expect(() => normalizeEnergy(answer)).toThrow(message);
  });

  it("fills defaults, keeps only the five regions with numeric stocks, and drops a dateless report", () => {
    const out = normalizeEnergy({
      asOf: "2026-12-16T10:00:00Z",
      spots: [{ symbol: "CL", label: "WTI" }, "junk"],
      petroleum: { weekEnded: "", series: [{ id: "X" }] },
      natgas: {
        weekEnded: "2026-12-11",
        lower48: { stocks: 3600 },
        regions: [
          { id: "east", stocks: 900, fiveYearAvg: 1000 },
          { id: "alaska", stocks: 30 },
          { id: "pacific", stocks: "280" },
        ],
      },
      vendor_fallback: "yes",
    });
    expect(out.spots).toEqual([
      { symbol: "CL", label: "WTI", price: 0, changePct: 0, spark5d: [], unit: "" },
    ]);
    expect(out.petroleum).toBeNull();
    expect(out.natgas?.lower48).toEqual({ stocks: 3600, wowDelta: 0, fiveYearAvg: null });
    expect(out.natgas?.regions).toEqual([
      { id: "east", label: "east", stocks: 900, wowDelta: 0, fiveYearAvg: 1000 },
    ]);
    expect(out.vendor_fallback).toBeUndefined();
  });

  it("drops natural gas without lower-48 stocks", () => {
    expect(normalizeEnergy({ asOf: "x", natgas: { weekEnded: "d", lower48: {} } }).natgas).toBeNull();
  });
});

describe("weekly report colours", () => {
  it.each([
    ["WPULEUS3", 0.5, "good"],
    ["WPULEUS3", -0.5, "bad"],
    ["WCESTUS1", 2100, "bad"],
    ["WCESTUS1", -2100, "good"],
    ["WCESTUS1", 0, "flat"],
  ] as const)("%s changing by %d is %s", (id, delta, tone) => {
    expect(wpsrTone(id, delta)).toBe(tone);
  });

  it.each([
    [900, 1000, 90, "good"],
    [1020, 1000, 102, "bad"],
    [1005, 1000, 100.5, "flat"],
  ])("stocks %d against %d are %d%% (%s)", (stocks, avg, pct, tone) => {
    const value = storagePct(stocks, avg);
    expect(value).toBeCloseTo(pct);
    expect(storageTone(value ?? 0)).toBe(tone);
  });

  it("has no percentage without an average", () => {
    expect(storagePct(900, null)).toBeNull();
  });
});

describe("number texts", () => {
  it.each([
    [1234.567, "1,234.57"],
    [71.42, "71.42"],
    [2.8746, "2.875"],
    [0.12345, "0.1235"],
  ])("spot %d reads %s", (value, text) => {
    expect(spotPrice(value)).toBe(text);
  });

  it.each([
    [2_345_678, "2.35M"],
    [431_200, "431.2K"],
    [431.2, "431"],
    [89.44, "89.4"],
    [0.5, "0.50"],
  ])("report value %d reads %s", (value, text) => {
    expect(reportValue(value)).toBe(text);
  });
});
