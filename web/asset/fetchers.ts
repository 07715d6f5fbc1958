// The asset data readers. For now the price bars only (the explorer's performance table reads
// them); the asset view adds its other readers here.
import { apiClient } from "../session/api";
import type { AssetType } from "../workspace";
import { normalizeSymbol } from "../workspace";

export interface PriceBar {
  /** Seconds since the epoch. */
  time: number;
  open: number;
  high: number;
  low: number;
  close: number;
  volume?: number;
  vwap?: number;
}

export type BarRange = "1D" | "1W" | "1M" | "3M" | "1Y" | "5Y";

type ShiftBack = { days?: number; months?: number; years?: number };

/** Per range: the stocks and crypto timeframe, the forex and commodity interval, and the start. */
export const BAR_TIMEFRAMES: Readonly<
  Record<BarRange, { timeframe: string; interval: string; back: ShiftBack }>
> = {
  "1D": { timeframe: "5Min", interval: "minute", back: { days: 1 } },
  "1W": { timeframe: "15Min", interval: "hourly", back: { days: 7 } },
  "1M": { timeframe: "1Hour", interval: "hourly", back: { months: 1 } },
  "3M": { timeframe: "1Day", interval: "daily", back: { months: 3 } },
  "1Y": { timeframe: "1Day", interval: "daily", back: { years: 1 } },
  "5Y": { timeframe: "1Day", interval: "daily", back: { years: 5 } },
};

/** "GC" -> "GC=F"; anything that is not one to four letters stays as it is (trimmed, upper-cased). */
export function normalizeCommoditySymbol(symbol: string): string {
  const s = symbol.trim().toUpperCase();
  return /^[A-Z]{1,4}$/.test(s) ? `${s}=F` : s;
}

const finite = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

/** Rows as bars: unreadable rows dropped, the later of two rows with one time kept, oldest first. */
export function dedupeBars(rows: unknown): PriceBar[] {
  if (!Array.isArray(rows)) return [];
  const byTime = new Map<number, PriceBar>();
  for (const raw of rows) {
    if (typeof raw !== "object" || raw === null) continue;
    const r = raw as Record<string, unknown>;
    const time = finite(r.time) ? r.time : Math.floor(Date.parse(String(r.date)) / 1000);
    if (!finite(time) || !finite(r.open) || !finite(r.high) || !finite(r.low) || !finite(r.close)) continue;
    const bar: PriceBar = { time, open: r.open, high: r.high, low: r.low, close: r.close };
    if (finite(r.volume)) bar.volume = r.volume;
    if (finite(r.vwap)) bar.vwap = r.vwap;
    byTime.delete(time);
    byTime.set(time, bar);
  }
  return [...byTime.values()].sort((a, b) => a.time - b.time);
}

const utcDate = (d: Date) => d.toISOString().slice(0, 10);

function startOf(range: BarRange, now: Date): Date {
  const { back } = BAR_TIMEFRAMES[range];
  const d = new Date(now);
  if (back.days) d.setDate(d.getDate() - back.days);
  if (back.months) d.setMonth(d.getMonth() - back.months);
  if (back.years) d.setFullYear(d.getFullYear() - back.years);
  return d;
}

/** The bars of an asset over a range. */
export async function fetchBars(
  symbol: string,
  type: AssetType,
  range: BarRange,
  now: Date = new Date(),
): Promise<PriceBar[]> {
  const enc = encodeURIComponent;
  const { timeframe, interval } = BAR_TIMEFRAMES[range];
  const start = utcDate(startOf(range, now));
  const end = utcDate(now);
  switch (type) {
    case "STOCK":
      return dedupeBars(
        await apiClient.get(
          `/stocks/bars?symbol=${enc(normalizeSymbol(symbol))}&timeframe=${timeframe}&range=${range}`,
        ),
      );
    case "CRYPTO":
      return dedupeBars(
        await apiClient.get(
          `/crypto/bars?symbol=${enc(symbol)}&timeframe=${timeframe}&start=${start}&end=${end}`,
        ),
      );
    case "FOREX": {
      const body = await apiClient.get<{ data?: unknown } | null>(
        `/forex/timeseries?pair=${enc(normalizeSymbol(symbol))}&interval=${interval}&start_date=${start}&end_date=${end}`,
      );
      return dedupeBars(body?.data);
    }
    case "COMMODITY": {
      const body = await apiClient.get<{ data?: unknown } | null>(
        `/commodities/timeseries?symbol=${enc(normalizeCommoditySymbol(symbol))}&interval=${interval}&start_date=${start}&end_date=${end}`,
      );
      return dedupeBars(body?.data);
    }
  }
}
