// Chart series of the bot performance answer: NAV and benchmark indexed to 100, drawdown in percent.
import { type DatePoint, normalizeDateSeries } from "../chartData";
import type { BotPerformance } from "./types";

export interface NavSeries {
  nav: DatePoint[];
  benchmark: DatePoint[];
}

const indexed = (fraction: number) => 100 * (1 + fraction);

export function navSeries(performance: BotPerformance | undefined): NavSeries {
  const equity = Array.isArray(performance?.equity) ? performance.equity : [];
  const nav = equity.map((p) => ({
    asOf: p.asOf,
    value: Number.isFinite(p.cumulativeReturnPct) ? indexed(p.cumulativeReturnPct) : Number.NaN,
  }));
  const benchmark = equity
    .filter((p) => typeof p.benchmarkReturnPct === "number" && Number.isFinite(p.benchmarkReturnPct))
    .map((p) => ({ asOf: p.asOf, value: indexed(p.benchmarkReturnPct as number) }));
  return {
    nav: normalizeDateSeries(nav, "asOf", "value"),
    benchmark: normalizeDateSeries(benchmark, "asOf", "value"),
  };
}

export function drawdownSeries(performance: BotPerformance | undefined): DatePoint[] {
  const drawdown = Array.isArray(performance?.drawdown) ? performance.drawdown : [];
  return normalizeDateSeries(
    drawdown.map((p) => ({ asOf: p.asOf, value: typeof p.ddPct === "number" ? p.ddPct * 100 : Number.NaN })),
    "asOf",
    "value",
  );
}

/** The deepest drawdown in percent units (0 when none is below zero). */
export function maxDrawdownPercent(performance: BotPerformance | undefined): number {
  const drawdown = Array.isArray(performance?.drawdown) ? performance.drawdown : [];
  let deepest = 0;
  for (const p of drawdown)
    if (typeof p.ddPct === "number" && Number.isFinite(p.ddPct) && p.ddPct < deepest) deepest = p.ddPct;
  return deepest * 100;
}

/** The excess return of the last equity point, in percent units; null without one. */
export function lastVsBenchmarkPercent(performance: BotPerformance | undefined): number | null {
  const equity = Array.isArray(performance?.equity) ? performance.equity : [];
  const last = equity[equity.length - 1]?.vsBenchmarkPct;
  return typeof last === "number" && Number.isFinite(last) ? last * 100 : null;
}
