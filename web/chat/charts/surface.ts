// Where an inline chart is drawn: a small surface over the chart library that takes whole drawings
// (candles, volume and lines, or percentage lines). Components get the factory from a context, so
// tests count the surfaces made and removed without a canvas.
import {
  CandlestickSeries,
  createChart,
  HistogramSeries,
  type IChartApi,
  type ISeriesApi,
  LineSeries,
  LineStyle,
  type SeriesType,
  type UTCTimestamp,
} from "lightweight-charts";
import { createContext, type RefObject, useCallback, useContext, useEffect, useRef, useState } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { CHART_COLORS, CHART_THEME } from "../../foundation/format/constants";
import { getLocale } from "../../foundation/i18n";
import { followSize, wholeSize } from "./sizes";
import type { Candle, LinePoint } from "./transforms";

export interface LineSpec {
  name: string;
  color: string;
  data: LinePoint[];
  /** Overlays share the price scale; oscillators go on their own "indicators" scale. */
  scale: "price" | "indicators";
}

export interface PriceDrawing {
  candles: Candle[];
  volumes: (LinePoint & { color: string })[];
  lines: LineSpec[];
}

export interface PercentDrawing {
  series: { symbol: string; color: string; points: LinePoint[] }[];
}

export interface ChartSurface {
  drawPrice(drawing: PriceDrawing): void;
  drawPercent(drawing: PercentDrawing): void;
  remove(): void;
}

export type ChartFactory = (container: HTMLElement) => ChartSurface;

const at = (time: number) => time as UTCTimestamp;
const percentLabel = (v: number) => (v === 0 ? "0%" : `${v.toFixed(Math.abs(v) < 10 ? 2 : 1)}%`);

/** The chart library's surface: fitted content, no scrolling or zooming, width from the container. */
export const lightweightChartFactory: ChartFactory = (container) => {
  const size = wholeSize(container);
  const chart: IChartApi = createChart(container, {
    ...CHART_THEME,
    layout: { ...CHART_THEME.layout, background: { ...CHART_THEME.layout.background } },
    ...size,
    handleScroll: false,
    handleScale: false,
    localization: { locale: intlLocaleTag(getLocale()) ?? "en-US" },
  } as Parameters<typeof createChart>[1]);
  const unfollow = followSize(container, size, (next) => chart.resize(next.width, next.height));
  let drawn: ISeriesApi<SeriesType>[] = [];
  const clear = () => {
    for (const series of drawn) chart.removeSeries(series);
    drawn = [];
  };
  return {
    drawPrice({ candles, volumes, lines }) {
      clear();
      const candleSeries = chart.addSeries(CandlestickSeries, {
        upColor: CHART_COLORS.green,
        downColor: CHART_COLORS.red,
        wickUpColor: CHART_COLORS.green,
        wickDownColor: CHART_COLORS.red,
        borderVisible: false,
      });
      candleSeries.setData(candles.map((c) => ({ ...c, time: at(c.time) })));
      drawn.push(candleSeries);
      if (volumes.length > 0) {
        const volume = chart.addSeries(HistogramSeries, {
          priceScaleId: "volume",
          priceFormat: { type: "volume" },
        });
        chart.priceScale("volume").applyOptions({ scaleMargins: { top: 0.7, bottom: 0 } });
        volume.setData(volumes.map((v) => ({ ...v, time: at(v.time) })));
        drawn.push(volume);
      }
      for (const line of lines) {
        const series = chart.addSeries(LineSeries, {
          color: line.color,
          lineWidth: 1,
          priceLineVisible: false,
          lastValueVisible: false,
          ...(line.scale === "indicators" ? { priceScaleId: "indicators" } : {}),
        });
        series.setData(line.data.map((p) => ({ ...p, time: at(p.time) })));
        drawn.push(series);
      }
      chart.timeScale().fitContent();
    },
    drawPercent({ series }) {
      clear();
      series.forEach((s, index) => {
        const line = chart.addSeries(LineSeries, {
          color: s.color,
          lineWidth: 2,
          priceLineVisible: false,
          priceFormat: { type: "custom", formatter: percentLabel, minMove: 0.01 },
        });
        line.setData(s.points.map((p) => ({ ...p, time: at(p.time) })));
        if (index === 0) {
          line.createPriceLine({
            price: 0,
            color: CHART_COLORS.fgDim,
            lineWidth: 1,
            lineStyle: LineStyle.Dashed,
            axisLabelVisible: false,
          });
        }
        drawn.push(line);
      });
      chart.timeScale().fitContent();
    },
    remove: () => {
      unfollow();
      chart.remove();
    },
  };
};

export const ChartFactoryContext = createContext<ChartFactory>(lightweightChartFactory);

/**
 * Hands a failure from an effect (the chart library throws there, not in render) to the nearest
 * error boundary by throwing it in the next render.
 */
export function useBoundaryFailure(): (error: unknown) => void {
  const [, setState] = useState<undefined>();
  return useCallback((error: unknown) => {
    setState(() => {
      throw error;
    });
  }, []);
}

/**
 * A surface on the returned element for as long as the component is mounted, drawing `drawing`
 * whenever it changes. A surface that fails to be made or to draw goes to the error boundary.
 */
export function useChartSurface<D>(
  drawing: D,
  draw: (surface: ChartSurface, drawing: D) => void,
): RefObject<HTMLDivElement | null> {
  const factory = useContext(ChartFactoryContext);
  const box = useRef<HTMLDivElement>(null);
  const surface = useRef<ChartSurface | null>(null);
  const drawWith = useRef(draw);
  drawWith.current = draw;
  const fail = useBoundaryFailure();
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    try {
      surface.current = factory(el);
    } catch (error) {
      fail(error);
      return;
    }
    return () => {
      surface.current?.remove();
      surface.current = null;
    };
  }, [factory, fail]);
  useEffect(() => {
    if (!surface.current) return;
    try {
      drawWith.current(surface.current, drawing);
    } catch (error) {
      fail(error);
    }
  }, [drawing, fail]);
  return box;
}
