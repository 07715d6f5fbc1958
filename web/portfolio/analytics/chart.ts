// One lightweight chart per view: made once on mount with the shared theme, fitted to its
// container, its series' data replaced in place when the data change, removed on unmount.
import {
  AreaSeries,
  ColorType,
  createChart,
  type IChartApi,
  type ISeriesApi,
  LineSeries,
  type SeriesType,
} from "lightweight-charts";
import { type RefObject, useEffect, useRef } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { CHART_COLORS, CHART_THEME } from "../../foundation/format/constants";
import { getLocale } from "../../foundation/i18n";
import type { DatePoint } from "../chartData";

export const AREA_TOP = "rgba(212, 168, 71, 0.25)";
export const AREA_BOTTOM = "rgba(212, 168, 71, 0)";

export type SeriesSpec = { kind: "area"; color: string } | { kind: "line"; color: string; title: string };

function portfolioChart(container: HTMLElement): IChartApi {
  return createChart(container, {
    autoSize: true,
    layout: { ...CHART_THEME.layout, background: { type: ColorType.Solid, color: CHART_COLORS.bg } },
    grid: CHART_THEME.grid,
    crosshair: CHART_THEME.crosshair,
    rightPriceScale: CHART_THEME.rightPriceScale,
    timeScale: { ...CHART_THEME.timeScale, timeVisible: false, fixLeftEdge: true, fixRightEdge: true },
    handleScroll: false,
    handleScale: false,
    localization: { locale: intlLocaleTag(getLocale()) ?? "en-US", dateFormat: "dd MMM yyyy" },
  });
}

function addSeries(chart: IChartApi, spec: SeriesSpec): ISeriesApi<SeriesType> {
  if (spec.kind === "area") {
    return chart.addSeries(AreaSeries, {
      lineColor: spec.color,
      lineWidth: 2,
      topColor: AREA_TOP,
      bottomColor: AREA_BOTTOM,
    });
  }
  return chart.addSeries(LineSeries, { color: spec.color, lineWidth: 2, title: spec.title });
}

/**
 * Draws `data[i]` with `specs[i]` in the element of the returned ref. The specs are read once, on
 * mount; new data replace the series' points and fit the content again.
 */
export function usePortfolioChart(
  specs: readonly SeriesSpec[],
  data: readonly (readonly DatePoint[])[],
): RefObject<HTMLDivElement | null> {
  const box = useRef<HTMLDivElement>(null);
  const chartRef = useRef<{ chart: IChartApi; series: ISeriesApi<SeriesType>[] } | null>(null);
  const initialSpecs = useRef(specs);
  useEffect(() => {
    const container = box.current;
    if (!container) return;
    const chart = portfolioChart(container);
    chartRef.current = { chart, series: initialSpecs.current.map((spec) => addSeries(chart, spec)) };
    return () => {
      chartRef.current = null;
      chart.remove();
    };
  }, []);
  useEffect(() => {
    const current = chartRef.current;
    if (!current) return;
    current.series.forEach((series, i) => {
      series.setData((data[i] ?? []).map((p) => ({ time: p.time, value: p.value })));
    });
    current.chart.timeScale().fitContent();
  }, [data]);
  return box;
}
