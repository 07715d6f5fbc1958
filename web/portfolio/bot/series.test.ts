import { describe, expect, it } from "vitest";
import { formatSignedPercent } from "./format";
import { drawdownSeries, lastVsBenchmarkPercent, maxDrawdownPercent, navSeries } from "./series";
import type { BotPerformance } from "./types";

const performance: BotPerformance = {
  equity: [
    {
      asOf: "2026-12-02T21:00:00Z",
      cumulativeReturnPct: 0.02,
      benchmarkReturnPct: null,
      vsBenchmarkPct: null,
    },
    { asOf: "2026-12-01", cumulativeReturnPct: 0, benchmarkReturnPct: 0.01, vsBenchmarkPct: -0.01 },
    { asOf: "2026-12-03", cumulativeReturnPct: -0.05, benchmarkReturnPct: 0.02, vsBenchmarkPct: -0.07 },
  ],
  drawdown: [
    { asOf: "2026-12-01", ddPct: -0.02 },
    { asOf: "2026-12-02", ddPct: -0.1 },
    { asOf: "2026-12-03", ddPct: -0.05 },
  ],
};

describe("bot performance series", () => {
  it("indexes NAV and benchmark to 100 by date, leaving out the benchmark's missing days", () => {
    const { nav, benchmark } = navSeries(performance);
    expect(nav.map((p) => [p.time, p.value])).toEqual([
      ["2026-12-01", 100],
      ["2026-12-02", 102],
      ["2026-12-03", 95],
    ]);
    expect(benchmark.map((p) => p.time)).toEqual(["2026-12-01", "2026-12-03"]);
    expect(benchmark[1]!.value).toBeCloseTo(102);
  });

  it("reads the deepest drawdown (0 when none is below zero) and the last excess return", () => {
    expect(formatSignedPercent(maxDrawdownPercent(performance))).toBe("-10.00%");
    expect(maxDrawdownPercent({ equity: [], drawdown: [{ asOf: "2026-12-01", ddPct: 0 }] })).toBe(0);
    expect(drawdownSeries(performance).map((p) => p.value)).toEqual([-2, -10, -5]);
    expect(lastVsBenchmarkPercent(performance)).toBeCloseTo(-7);
    expect(lastVsBenchmarkPercent(undefined)).toBeNull();
  });
});
