// The structure chart: the last 90 bars as candles over a volume strip, the analysis's levels as
// price lines and its breaks as markers. Rebuilt whenever the bars or the analysis change.
import {
  CandlestickSeries,
  ColorType,
  createChart,
  createSeriesMarkers,
  HistogramSeries,
  LineStyle,
  type UTCTimestamp,
} from "lightweight-charts";
import { useEffect, useRef } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { CHART_COLORS, CHART_THEME } from "../../foundation/format/constants";
import { getLocale, useT } from "../../foundation/i18n";
import type { PriceBar } from "../types";
import {
  breakMarkers,
  CHART_BARS,
  type LineStyleName,
  type MarketStructure,
  planPriceLines,
} from "./structure";

const VOLUME_UP = "rgba(34,197,94,0.15)";
const VOLUME_DOWN = "rgba(239,68,68,0.15)";
const STYLES: Readonly<Record<LineStyleName, LineStyle>> = {
  solid: LineStyle.Solid,
  dotted: LineStyle.Dotted,
  dashed: LineStyle.Dashed,
};
const LEGEND = [
  ["swing", "bg-red-400"],
  ["session", "bg-amber-300"],
  ["fvg", "bg-sky-400"],
  ["orderBlock", "bg-green-400"],
  ["liquidity", "bg-amber-500"],
] as const;

export function StructureChart({
  bars,
  structure,
}: {
  bars: readonly PriceBar[];
  structure: MarketStructure;
}) {
  const t = useT();
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const container = box.current;
    if (!container || bars.length === 0) return;
    const shown = [...bars].sort((a, b) => a.time - b.time).slice(-CHART_BARS);
    const chart = createChart(container, {
      autoSize: true,
      layout: {
        background: { type: ColorType.Solid, color: CHART_COLORS.bg },
        textColor: CHART_COLORS.fgMuted,
        fontSize: 10,
      },
      grid: { vertLines: { visible: false }, horzLines: { color: "rgba(42, 46, 57, 0.4)" } },
      timeScale: CHART_THEME.timeScale,
      rightPriceScale: CHART_THEME.rightPriceScale,
      localization: { locale: intlLocaleTag(getLocale()) ?? "en-US" },
    });
    const at = (time: number) => time as UTCTimestamp;
    const candles = chart.addSeries(CandlestickSeries, {
      upColor: CHART_COLORS.green,
      downColor: CHART_COLORS.red,
      wickUpColor: CHART_COLORS.green,
      wickDownColor: CHART_COLORS.red,
      borderVisible: false,
    });
    candles.setData(
      shown.map(({ time, open, high, low, close }) => ({ time: at(time), open, high, low, close })),
    );
    const volume = chart.addSeries(HistogramSeries, {
      priceScaleId: "volume",
      priceFormat: { type: "volume" },
    });
    chart.priceScale("volume").applyOptions({ scaleMargins: { top: 0.85, bottom: 0 } });
    volume.setData(
      shown.map((bar) => ({
        time: at(bar.time),
        value: bar.volume ?? 0,
        color: bar.close >= bar.open ? VOLUME_UP : VOLUME_DOWN,
      })),
    );
    for (const line of planPriceLines(structure, shown[shown.length - 1]?.close ?? null)) {
      candles.createPriceLine({
        price: line.price,
        color: line.color,
        lineWidth: line.lineWidth,
        lineStyle: STYLES[line.style],
        title: line.title,
        axisLabelVisible: line.axisLabel,
      });
    }
    createSeriesMarkers(
      candles,
      breakMarkers(structure.structureBreaks, shown).map((marker) => ({ ...marker, time: at(marker.time) })),
    );
    chart.timeScale().fitContent();
    return () => chart.remove();
  }, [bars, structure]);
  return (
    <div data-testid="structure-chart">
      <div className="mb-1 flex items-center justify-between">
        <h4 className="text-stone-300">{t("asset.structure.chart")}</h4>
        <ul className="flex gap-2 text-[10px] text-stone-500">
          {LEGEND.map(([key, color]) => (
            <li key={key} className="flex items-center gap-1">
              <span className={`inline-block h-0.5 w-2.5 ${color}`} />
              {t(`asset.structure.legend.${key}`)}
            </li>
          ))}
        </ul>
      </div>
      <div ref={box} data-testid="structure-chart-canvas" className="relative" style={{ height: 360 }} />
    </div>
  );
}
