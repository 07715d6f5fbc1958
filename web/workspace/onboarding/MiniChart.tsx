// A small line chart of a drawn series, for the introduction's carousel and the desk preview.
import { ColorType, createChart, type ISeriesApi, LineSeries, type UTCTimestamp } from "lightweight-charts";
import { useEffect, useRef } from "react";
import { CHART_COLORS } from "../../foundation/format/constants";
import type { SeriesPoint } from "./series";

const FONT_SIZE = 11;
/** Scale labels this close to the last value's label (in font sizes) are left out. */
const LABEL_CLEARANCE = 1.4;

export function MiniChart({
  points,
  up,
  height,
  hideCrowdedLabels = false,
  testId,
}: {
  points: readonly SeriesPoint[];
  up: boolean;
  height: number;
  hideCrowdedLabels?: boolean;
  testId?: string;
}) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const container = box.current;
    if (!container || points.length === 0) return;
    let series: ISeriesApi<"Line"> | null = null;
    const last = points[points.length - 1]?.value ?? 0;
    const format = (price: number) => {
      if (hideCrowdedLabels && series && price !== last) {
        const at = series.priceToCoordinate(price);
        const lastAt = series.priceToCoordinate(last);
        if (at !== null && lastAt !== null && Math.abs(at - lastAt) < LABEL_CLEARANCE * FONT_SIZE) return "";
      }
      return price.toFixed(2);
    };
    const chart = createChart(container, {
      autoSize: true,
      layout: {
        background: { type: ColorType.Solid, color: "transparent" },
        textColor: CHART_COLORS.fgMuted,
        fontSize: FONT_SIZE,
      },
      grid: { vertLines: { visible: false }, horzLines: { color: "rgba(42, 46, 57, 0.4)" } },
      timeScale: { visible: false },
      rightPriceScale: { borderVisible: false },
      crosshair: { vertLine: { visible: false }, horzLine: { visible: false } },
      handleScroll: false,
      handleScale: false,
      localization: { locale: "en-US", priceFormatter: format },
    });
    series = chart.addSeries(LineSeries, { color: up ? CHART_COLORS.green : CHART_COLORS.red, lineWidth: 2 });
    series.setData(points.map((p) => ({ time: p.time as UTCTimestamp, value: p.value })));
    chart.timeScale().fitContent();
    return () => chart.remove();
  }, [points, up, hideCrowdedLabels]);
  return <div ref={box} data-testid={testId} style={{ height }} className="w-full" />;
}
