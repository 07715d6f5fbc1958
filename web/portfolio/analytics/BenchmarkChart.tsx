// The manual portfolio against its benchmark, both indexed to 100: the portfolio line is cleaned
// of implausible points, the benchmark drawn as sent.
import { useMemo } from "react";
import { formatNumber } from "../../foundation/format";
import { CHART_COLORS } from "../../foundation/format/constants";
import { useT } from "../../foundation/i18n";
import { filterIndexedOutliers, normalizeDateSeries } from "../chartData";
import type { RiskMetrics } from "../types";
import { type SeriesSpec, usePortfolioChart } from "./chart";
import { benchmarkDifference } from "./risk";

export function BenchmarkChart({ metrics }: { metrics: RiskMetrics }) {
  const t = useT();
  const rows = metrics.benchmarkComparison;
  const data = useMemo(
    () => [
      filterIndexedOutliers(normalizeDateSeries(rows, "date", "portfolioReturn")),
      normalizeDateSeries(rows, "date", "benchmarkReturn"),
    ],
    [rows],
  );
  if (data[0]!.length === 0 || data[1]!.length === 0) return null;
  const symbol = metrics.riskContext?.benchmarkSymbol;
  const benchmark = typeof symbol === "string" && symbol ? symbol : t("portfolio.charts.benchmark");
  const difference = benchmarkDifference(rows);
  return (
    <div data-testid="benchmark-chart" className="px-4">
      <div className="mb-1 flex items-center gap-3 text-xs">
        <h3 className="font-medium text-zinc-300">{t("portfolio.charts.vsBenchmark", { benchmark })}</h3>
        {difference !== null && (
          <span className={difference >= 0 ? "text-green-400" : "text-red-400"}>
            {t(difference >= 0 ? "portfolio.charts.outperformance" : "portfolio.charts.underperformance", {
              pct: `${difference >= 0 ? "+" : "−"}${formatNumber(Math.abs(difference), 2)}%`,
            })}
          </span>
        )}
        <span className="ml-auto flex gap-3 text-[11px] text-zinc-400">
          <span className="flex items-center gap-1">
            <i className="inline-block h-2 w-2 rounded-full" style={{ background: CHART_COLORS.gold }} />
            {t("portfolio.charts.portfolio")}
          </span>
          <span className="flex items-center gap-1">
            <i className="inline-block h-2 w-2 rounded-full" style={{ background: CHART_COLORS.cyan }} />
            {benchmark}
          </span>
        </span>
      </div>
      <Lines data={data} portfolioTitle={t("portfolio.charts.portfolio")} benchmark={benchmark} />
    </div>
  );
}

function Lines({
  data,
  portfolioTitle,
  benchmark,
}: {
  data: readonly (readonly import("../chartData").DatePoint[])[];
  portfolioTitle: string;
  benchmark: string;
}) {
  const specs = useMemo<SeriesSpec[]>(
    () => [
      { kind: "line", color: CHART_COLORS.gold, title: portfolioTitle },
      { kind: "line", color: CHART_COLORS.cyan, title: benchmark },
    ],
    [portfolioTitle, benchmark],
  );
  const box = usePortfolioChart(specs, data);
  return <div ref={box} style={{ height: 200 }} />;
}
