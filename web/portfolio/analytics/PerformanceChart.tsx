// The portfolio's value over the chosen timeframe, with its loading, error and empty states.
import { Loader2 } from "lucide-react";
import { useMemo } from "react";
import { CHART_COLORS } from "../../foundation/format/constants";
import { useT } from "../../foundation/i18n";
import { normalizeDateSeries } from "../chartData";
import { usePortfolio, usePortfolioActions } from "../panel/context";
import { ErrorPanel } from "../panel/states";
import type { Timeframe } from "../types";
import { type SeriesSpec, usePortfolioChart } from "./chart";

const AREA: readonly SeriesSpec[] = [{ kind: "area", color: CHART_COLORS.gold }];

export function PerformanceChart() {
  const t = useT();
  const performance = usePortfolio((s) => s.performance);
  const loading = usePortfolio((s) => s.performanceLoading);
  const error = usePortfolio((s) => s.performanceError);
  const timeframe = usePortfolio((s) => s.timeframe);
  const { setTimeframe, loadPerformance } = usePortfolioActions();
  const points = useMemo(() => normalizeDateSeries(performance?.points, "timestamp", "value"), [performance]);

  let body: React.ReactNode;
  if (points.length > 0) {
    body = (
      <div className="relative h-full">
        <Area points={points} />
        {loading && (
          <div
            data-testid="performance-spinner"
            className="absolute inset-0 flex items-center justify-center"
          >
            <Loader2 size={18} className="animate-spin text-amber-400" aria-hidden="true" />
          </div>
        )}
      </div>
    );
  } else if (loading) {
    body = <ShimmerCurve />;
  } else if (error) {
    body = <ErrorPanel onRetry={() => void loadPerformance()} />;
  } else {
    body = (
      <p className="flex h-full items-center justify-center text-xs text-zinc-500">
        {t("portfolio.charts.noHistory")}
      </p>
    );
  }

  const buttons: { value: Timeframe; label: string }[] = [
    { value: "1M", label: "1M" },
    { value: "1Y", label: "1Y" },
    { value: "ALL", label: t("portfolio.charts.all") },
  ];
  return (
    <div data-testid="performance-chart" className="flex h-[35vh] min-h-[180px] flex-col px-4">
      <div className="mb-1 flex justify-end gap-1">
        {buttons.map((b) => (
          <button
            key={b.value}
            type="button"
            aria-pressed={timeframe === b.value}
            onClick={() => void setTimeframe(b.value)}
            className={`rounded px-2 py-0.5 text-[11px] ${
              timeframe === b.value ? "bg-amber-500/20 text-amber-300" : "text-zinc-400 hover:bg-zinc-800"
            }`}
          >
            {b.label}
          </button>
        ))}
      </div>
      <div className="min-h-0 flex-1">{body}</div>
    </div>
  );
}

function Area({ points }: { points: readonly import("../chartData").DatePoint[] }) {
  const data = useMemo(() => [points], [points]);
  const box = usePortfolioChart(AREA, data);
  return <div ref={box} data-ph-mask="" className="ph-mask h-full w-full" />;
}

function ShimmerCurve() {
  return (
    <svg
      data-testid="performance-shimmer"
      aria-hidden="true"
      viewBox="0 0 200 60"
      preserveAspectRatio="none"
      className="h-full w-full animate-pulse"
    >
      <path
        d="M0 45 C 30 40, 50 20, 80 28 S 130 50, 160 22 S 190 15, 200 12"
        fill="none"
        stroke="#3f3f46"
        strokeWidth="2"
      />
    </svg>
  );
}
