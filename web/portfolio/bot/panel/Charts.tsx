// The NAV chart (against the benchmark, with its period buttons) and the drawdown chart.
import {
  AreaSeries,
  ColorType,
  createChart,
  type IChartApi,
  type ISeriesApi,
  LineSeries,
  LineStyle,
  type LogicalRange,
} from "lightweight-charts";
import { Loader2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { CHART_COLORS, CHART_THEME, intlLocaleTag } from "../../../foundation/format";
import { getLocale, useT } from "../../../foundation/i18n";
import { type DatePoint, resizeChartToContainer } from "../../chartData";
import { formatSignedPercent } from "../format";
import { drawdownSeries, maxDrawdownPercent, navSeries } from "../series";
import { BOT_PERIODS, type BotPeriod, DEFAULT_BOT_PERIOD } from "../types";
import { useBotActions, useBotStore } from "./context";

/** Lets the drawdown chart follow the NAV chart's visible range. */
export interface RangeLink {
  listeners: Set<(range: LogicalRange | null) => void>;
}

export const createRangeLink = (): RangeLink => ({ listeners: new Set() });

/** A chart in the shared theme that keeps its container's size; removed on unmount. */
function useChart(box: React.RefObject<HTMLDivElement | null>, setup: (chart: IChartApi) => () => void) {
  const setupRef = useRef(setup);
  useEffect(() => {
    const container = box.current;
    if (!container) return;
    const chart = createChart(container, {
      ...CHART_THEME,
      layout: {
        ...CHART_THEME.layout,
        background: { type: ColorType.Solid, color: CHART_THEME.layout.background.color },
        attributionLogo: false,
      },
      grid: { vertLines: { visible: false }, horzLines: { color: "rgba(39, 39, 45, 0.4)" } },
      // The window's own language can be one Intl refuses ("C"); the chart would then draw nothing.
      localization: { locale: intlLocaleTag(getLocale()) ?? "en-US" },
      handleScroll: false,
      handleScale: false,
    });
    resizeChartToContainer(chart, container);
    const observer =
      typeof ResizeObserver === "undefined"
        ? null
        : new ResizeObserver(() => resizeChartToContainer(chart, container));
    observer?.observe(container);
    const teardown = setupRef.current(chart);
    return () => {
      teardown();
      observer?.disconnect();
      chart.remove();
    };
  }, [box]);
}

const toData = (points: readonly DatePoint[]) => points.map((p) => ({ time: p.time, value: p.value }));

export function usePeriod(): BotPeriod {
  const id = useBotStore((s) => s.activePortfolioId);
  return useBotStore((s) => (id ? s.performancePeriodById[id] : undefined)) ?? DEFAULT_BOT_PERIOD;
}

export function NavChart({ height, rangeLink }: { height?: number; rangeLink?: RangeLink }) {
  const t = useT();
  const { loadPerformance } = useBotActions();
  const id = useBotStore((s) => s.activePortfolioId);
  const performance = useBotStore((s) => (id ? s.performanceById[id] : undefined));
  const loading = useBotStore((s) => s.loading.performance);
  const stored = usePeriod();
  // A period just chosen counts at once; the stored one follows when its answer arrives.
  const [chosen, setChosen] = useState<{ id: string; period: BotPeriod } | null>(null);
  const period = chosen && chosen.id === id ? chosen.period : stored;
  const box = useRef<HTMLDivElement>(null);
  const series = useRef<{ chart: IChartApi; nav: ISeriesApi<"Area">; benchmark: ISeriesApi<"Line"> } | null>(
    null,
  );

  useEffect(() => {
    if (id) void loadPerformance(id, period);
  }, [id, period, loadPerformance]);

  useChart(box, (chart) => {
    const nav = chart.addSeries(AreaSeries, {
      lineColor: CHART_COLORS.gold,
      lineWidth: 2,
      topColor: "rgba(212, 168, 71, 0.18)",
      bottomColor: "rgba(212, 168, 71, 0)",
      title: t("botPortfolio.chart.nav"),
    });
    const benchmark = chart.addSeries(LineSeries, {
      color: CHART_COLORS.neutral,
      lineWidth: 1,
      lineStyle: LineStyle.Dashed,
      title: t("botPortfolio.chart.benchmark"),
    });
    series.current = { chart, nav, benchmark };
    const forward = (range: LogicalRange | null) => {
      for (const listener of rangeLink?.listeners ?? []) listener(range);
    };
    chart.timeScale().subscribeVisibleLogicalRangeChange(forward);
    return () => {
      chart.timeScale().unsubscribeVisibleLogicalRangeChange(forward);
      series.current = null;
    };
  });

  useEffect(() => {
    const current = series.current;
    if (!current) return;
    const { nav, benchmark } = navSeries(performance);
    current.nav.setData(toData(nav));
    current.benchmark.setData(toData(benchmark));
    current.chart.timeScale().fitContent();
  }, [performance]);

  return (
    <div
      data-testid="nav-chart"
      className="flex min-h-0 flex-col gap-1"
      style={height ? { height } : { flex: 1 }}
    >
      <div className="flex items-center gap-3 text-[10px] text-zinc-400">
        <span className="flex items-center gap-1">
          <span className="h-0.5 w-3 bg-[#d4a847]" />
          {t("botPortfolio.chart.nav")}
        </span>
        <span className="flex items-center gap-1">
          <span className="h-0 w-3 border-t border-dashed border-slate-400" />
          {t("botPortfolio.chart.benchmark")}
        </span>
        {loading ? <span className="text-zinc-500">{t("botPortfolio.chart.refreshing")}</span> : null}
        <div className="ml-auto flex gap-0.5">
          {BOT_PERIODS.map((p) => (
            <button
              key={p}
              type="button"
              aria-pressed={p === period}
              onClick={() => id && setChosen({ id, period: p })}
              className={`rounded px-1.5 py-0.5 font-mono ${p === period ? "bg-[#d4a847]/20 text-[#d4a847]" : "text-zinc-500 hover:text-zinc-200"}`}
            >
              {p}
            </button>
          ))}
        </div>
      </div>
      <div ref={box} className="min-h-0 flex-1" />
    </div>
  );
}

const timeText = new Intl.DateTimeFormat(undefined, { dateStyle: "medium" });

export function DrawdownChart({ rangeLink }: { rangeLink?: RangeLink }) {
  const t = useT();
  const id = useBotStore((s) => s.activePortfolioId);
  const performance = useBotStore((s) => (id ? s.performanceById[id] : undefined));
  const loading = useBotStore((s) => s.loading.performance);
  const error = useBotStore((s) => (id ? (s.errors[`performance:${id}`] ?? null) : null));
  const box = useRef<HTMLDivElement>(null);
  const series = useRef<{ chart: IChartApi; area: ISeriesApi<"Area"> } | null>(null);
  const points = drawdownSeries(performance);
  const last = points[points.length - 1];

  useChart(box, (chart) => {
    const area = chart.addSeries(AreaSeries, {
      lineColor: CHART_COLORS.red,
      lineWidth: 1,
      topColor: "rgba(239,68,68,0)",
      bottomColor: "rgba(239,68,68,0.22)",
      title: t("botPortfolio.chart.drawdownSeries"),
    });
    series.current = { chart, area };
    const follow = (range: LogicalRange | null) => {
      if (range) chart.timeScale().setVisibleLogicalRange(range);
    };
    rangeLink?.listeners.add(follow);
    return () => {
      rangeLink?.listeners.delete(follow);
      series.current = null;
    };
  });

  useEffect(() => {
    const current = series.current;
    if (!current) return;
    current.area.setData(toData(drawdownSeries(performance)));
    current.chart.timeScale().fitContent();
  }, [performance]);

  return (
    <div data-testid="drawdown-chart" className="flex flex-col gap-1" style={{ height: 140 }}>
      <div className="flex items-center gap-2 text-[10px] text-zinc-400">
        <span className="font-semibold text-zinc-200">{t("botPortfolio.chart.drawdown")}</span>
        {points.length > 0 ? (
          <>
            <span className="text-red-400">
              {t("botPortfolio.chart.max", { value: formatSignedPercent(maxDrawdownPercent(performance)) })}
            </span>
            {last ? (
              <span>{t("botPortfolio.chart.asOf", { time: timeText.format(Date.parse(last.time)) })}</span>
            ) : null}
          </>
        ) : null}
      </div>
      <div className="relative min-h-0 flex-1">
        <div ref={box} className="absolute inset-0" />
        {points.length === 0 ? (
          <div className="absolute inset-0 flex items-center justify-center gap-1 bg-zinc-950 text-xs text-zinc-500">
            {loading ? (
              <>
                <Loader2 aria-hidden="true" size={12} className="animate-spin" />
                {t("botPortfolio.chart.loadingDrawdown")}
              </>
            ) : error ? (
              <span className="text-red-400">{error}</span>
            ) : (
              t("botPortfolio.chart.noDrawdown")
            )}
          </div>
        ) : null}
      </div>
    </div>
  );
}
