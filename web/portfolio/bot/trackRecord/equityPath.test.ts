// @vitest-environment node
import { describe, expect, it } from "vitest";
import { equityPaths, FALLING_COLOR, RISING_COLOR } from "./equityPath";

describe("track record equity path", () => {
  it("has no path for fewer than two points", () => {
    expect(equityPaths([])).toBeNull();
    expect(equityPaths([{ cumulativeReturnPct: 0.1, benchmarkReturnPct: 0 }])).toBeNull();
    expect(equityPaths(undefined)).toBeNull();
  });

  it("scales both series together: lo over the portfolio and the benchmark", () => {
    // Values 100, 110 (portfolio) and 90, 100 (benchmark): lo 90, range 20.
    const paths = equityPaths([
      { cumulativeReturnPct: 0, benchmarkReturnPct: -0.1 },
      { cumulativeReturnPct: 0.1, benchmarkReturnPct: 0 },
    ])!;
    expect(paths.line).toBe("M0.0,48.0 L600.0,4.0");
    expect(paths.benchmark).toEqual(["M0.0,92.0 L600.0,48.0"]);
    expect(paths.area).toBe("M0.0,48.0 L600.0,4.0 L600.0,96.0 L0.0,96.0 Z");
    expect(paths.color).toBe(RISING_COLOR);
  });

  it("breaks the benchmark where a value is missing and draws a flat curve mid-box", () => {
    const paths = equityPaths([
      { cumulativeReturnPct: 0, benchmarkReturnPct: 0 },
      { cumulativeReturnPct: 0, benchmarkReturnPct: 0 },
      { cumulativeReturnPct: 0, benchmarkReturnPct: null },
      { cumulativeReturnPct: 0 },
      { cumulativeReturnPct: 0, benchmarkReturnPct: 0 },
      { cumulativeReturnPct: 0, benchmarkReturnPct: 0 },
    ])!;
    expect(paths.benchmark).toEqual(["M0.0,92.0 L120.0,92.0", "M480.0,92.0 L600.0,92.0"]);
    expect(paths.line.split(" ")).toHaveLength(6);
  });

  it("draws a portfolio that ends below its start in rose", () => {
    const paths = equityPaths([
      { cumulativeReturnPct: 0.02, benchmarkReturnPct: null },
      { cumulativeReturnPct: 0.05, benchmarkReturnPct: null },
      { cumulativeReturnPct: -0.03, benchmarkReturnPct: null },
    ])!;
    expect(paths.color).toBe(FALLING_COLOR);
    expect(paths.benchmark).toEqual([]);
    expect(paths.line).toBe("M0.0,37.0 L300.0,4.0 L600.0,92.0");
  });
});
