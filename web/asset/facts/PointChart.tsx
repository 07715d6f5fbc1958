// Dated facts as separate points: markers at their end dates, no line between them.
import { ColorType, createChart, LineSeries } from "lightweight-charts";
import { useEffect, useRef } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { CHART_COLORS } from "../../foundation/format/constants";
import { getLocale } from "../../foundation/i18n";
import type { DatedPoint } from "./reportedFacts";

export function PointChart({ title, points }: { title: string; points: readonly DatedPoint[] }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const container = box.current;
    if (!container) return;
    const chart = createChart(container, {
      autoSize: true,
      height: 120,
      layout: {
        background: { type: ColorType.Solid, color: CHART_COLORS.bg },
        textColor: CHART_COLORS.fgMuted,
        fontSize: 10,
      },
      handleScroll: false,
      handleScale: false,
      localization: { locale: intlLocaleTag(getLocale()) ?? "en-US" },
    });
    const series = chart.addSeries(LineSeries, {
      lineVisible: false,
      pointMarkersVisible: true,
      pointMarkersRadius: 4,
      color: CHART_COLORS.gold,
    });
    series.setData(points.map((point) => ({ time: point.time, value: point.value })));
    chart.timeScale().fitContent();
    return () => chart.remove();
  }, [points]);
  return (
    <figure data-testid="fact-point-chart" className="rounded border border-stone-800 p-2">
      <figcaption className="mb-1 text-[10px] text-stone-400">{title}</figcaption>
      <div ref={box} style={{ height: 120 }} />
    </figure>
  );
}
