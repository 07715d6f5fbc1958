// Our own candlestick chart of the daily bars, drawn where the widget cannot serve.
import {
  CandlestickSeries,
  ColorType,
  createChart,
  HistogramSeries,
  LineSeries,
  LineStyle,
  type UTCTimestamp,
} from "lightweight-charts";
import { useEffect, useRef } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { CHART_COLORS, CHART_THEME } from "../../foundation/format/constants";
import { getLocale } from "../../foundation/i18n";
import type { PriceBar } from "../types";
import { toChartSeries } from "./series";

const GRID = "rgba(42, 46, 57, 0.5)";

export function OwnChart({ bars }: { bars: readonly PriceBar[] }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const container = box.current;
    if (!container) return;
    const chart = createChart(container, {
      autoSize: true,
      layout: {
        background: { type: ColorType.Solid, color: CHART_COLORS.bg },
        textColor: CHART_COLORS.fgMuted,
        fontSize: 11,
      },
      grid: { vertLines: { color: GRID }, horzLines: { color: GRID } },
      crosshair: {
        vertLine: { color: CHART_COLORS.gold, style: LineStyle.Dashed },
        horzLine: { color: CHART_COLORS.gold, style: LineStyle.Dashed },
      },
      timeScale: { ...CHART_THEME.timeScale, timeVisible: true },
      rightPriceScale: CHART_THEME.rightPriceScale,
      handleScroll: false,
      handleScale: false,
      // The chart formats dates with the browser's language by default, which may be a tag Intl
      // refuses ("C" in a bare desktop session); the interface language always works.
      localization: { locale: intlLocaleTag(getLocale()) ?? "en-US" },
    });
    const series = toChartSeries(bars);
    const at = (time: number) => time as UTCTimestamp;
    chart
      .addSeries(CandlestickSeries, {
        upColor: CHART_COLORS.green,
        downColor: CHART_COLORS.red,
        wickUpColor: CHART_COLORS.green,
        wickDownColor: CHART_COLORS.red,
        borderVisible: false,
      })
      .setData(series.candles.map((c) => ({ ...c, time: at(c.time) })));
    const volume = chart.addSeries(HistogramSeries, {
      priceScaleId: "volume",
      priceFormat: { type: "volume" },
    });
    chart.priceScale("volume").applyOptions({ scaleMargins: { top: 0.8, bottom: 0 } });
    volume.setData(series.volumes.map((v) => ({ ...v, time: at(v.time) })));
    if (series.vwap.length > 0) {
      chart
        .addSeries(LineSeries, {
          color: CHART_COLORS.neutral,
          lineWidth: 1,
          lineStyle: LineStyle.Dashed,
          title: "VWAP",
        })
        .setData(series.vwap.map((p) => ({ ...p, time: at(p.time) })));
    }
    chart.timeScale().fitContent();
    return () => chart.remove();
  }, [bars]);
  return <div ref={box} data-testid="own-chart" className="absolute inset-0" />;
}
