// Daily bars as the own chart's series: candles, a volume strip coloured by the bar's direction
// (only bars that carry a volume) and the volume-weighted price where the bars carry one.
import type { PriceBar } from "../types";

export const VOLUME_UP = "rgba(34, 171, 148, 0.25)";
export const VOLUME_DOWN = "rgba(247, 82, 95, 0.25)";

export interface ChartSeries {
  candles: { time: number; open: number; high: number; low: number; close: number }[];
  volumes: { time: number; value: number; color: string }[];
  vwap: { time: number; value: number }[];
}

export function toChartSeries(bars: readonly PriceBar[]): ChartSeries {
  const out: ChartSeries = { candles: [], volumes: [], vwap: [] };
  for (const bar of bars) {
    const { time, open, high, low, close } = bar;
    out.candles.push({ time, open, high, low, close });
    if (bar.volume !== undefined) {
      out.volumes.push({ time, value: bar.volume, color: close >= open ? VOLUME_UP : VOLUME_DOWN });
    }
    if (bar.vwap !== undefined) out.vwap.push({ time, value: bar.vwap });
  }
  return out;
}
