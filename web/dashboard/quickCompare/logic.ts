// Quick compare's rules: the pin list, the stored state, windows and their bar ranges, and the
// return series of a pin.
import type { BarRange, PriceBar } from "../../asset/types";

export const MAX_PINS = 4;
export const QUICK_COMPARE_KEY = "zuvo:quick-compare-v1";
export const COMPARE_WINDOWS = ["1D", "5D", "1M", "3M", "YTD", "1Y"] as const;
export type CompareWindow = (typeof COMPARE_WINDOWS)[number];
export type CompareMode = "price" | "return";

export interface PinnedSymbol {
  symbol: string;
  assetType: string;
}

export interface QuickCompareData {
  pinnedSymbols: PinnedSymbol[];
  mode: CompareMode;
  window: CompareWindow;
}

export const DEFAULT_COMPARE: QuickCompareData = { pinnedSymbols: [], mode: "return", window: "1M" };

/** Objects with a text symbol, trimmed and upper-cased, no blanks or repeats, at most four. */
export function normalizePins(entries: readonly unknown[]): PinnedSymbol[] {
  const kept: PinnedSymbol[] = [];
  for (const entry of entries) {
    if (kept.length === MAX_PINS) break;
    if (typeof entry !== "object" || entry === null) continue;
    const { symbol, assetType } = entry as Record<string, unknown>;
    if (typeof symbol !== "string") continue;
    const upper = symbol.trim().toUpperCase();
    if (upper === "" || kept.some((p) => p.symbol === upper)) continue;
    kept.push({ symbol: upper, assetType: typeof assetType === "string" ? assetType : "STOCK" });
  }
  return kept;
}

export function loadCompareState(text: string | null): QuickCompareData {
  if (text === null) return { ...DEFAULT_COMPARE };
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ...DEFAULT_COMPARE };
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return { ...DEFAULT_COMPARE };
  const v = value as Record<string, unknown>;
  const pins = Array.isArray(v.pinnedSymbols)
    ? v.pinnedSymbols.filter(
        (p) =>
          typeof p === "object" &&
          p !== null &&
          typeof (p as PinnedSymbol).symbol === "string" &&
          typeof (p as PinnedSymbol).assetType === "string",
      )
    : [];
  return {
    pinnedSymbols: normalizePins(pins),
    mode: v.mode === "price" || v.mode === "return" ? v.mode : DEFAULT_COMPARE.mode,
    window: (COMPARE_WINDOWS as readonly unknown[]).includes(v.window)
      ? (v.window as CompareWindow)
      : DEFAULT_COMPARE.window,
  };
}

export const WINDOW_RANGE: Record<CompareWindow, BarRange> = {
  "1D": "1D",
  "5D": "1W",
  "1M": "1M",
  "3M": "3M",
  YTD: "1Y",
  "1Y": "1Y",
};

const DAY_MS = 86_400_000;

/** The first instant (ms) the window shows. */
export function windowStart(window: CompareWindow, now: Date): number {
  const ms = now.getTime();
  switch (window) {
    case "1D":
      return ms - DAY_MS;
    case "5D":
      return ms - 5 * DAY_MS;
    case "1M":
      return ms - 30 * DAY_MS;
    case "3M":
      return ms - 90 * DAY_MS;
    case "YTD":
      return new Date(now.getUTCFullYear(), 0, 1, 0, 0, 0, 0).getTime();
    case "1Y":
      return ms - 365 * DAY_MS;
  }
}

/** The bars at or after the window's start; a bar without a numeric time falls outside. */
export function barsInWindow(bars: readonly PriceBar[], window: CompareWindow, now: Date): PriceBar[] {
  const start = windowStart(window, now);
  return bars.filter((bar) => (typeof bar.time === "number" ? bar.time : 0) * 1000 >= start);
}

const usable = (close: unknown): close is number =>
  typeof close === "number" && Number.isFinite(close) && close !== 0;

/** Percent returns from the first usable close; bad closes carry the last good one forward. */
export function returnSeries(closes: readonly unknown[]): (number | null)[] {
  const baseIndex = closes.findIndex(usable);
  if (baseIndex < 0) return closes.map(() => null);
  const base = closes[baseIndex] as number;
  let last = base;
  return closes.map((close, i) => {
    if (i < baseIndex) return null;
    if (usable(close)) last = close;
    return ((last - base) / base) * 100;
  });
}

export const BAR_CACHE_TTL_MS = 60_000;

export function createBarCache(now: () => number) {
  const entries = new Map<string, { bars: PriceBar[]; fetchedAt: number }>();
  return {
    fresh(symbol: string, range: BarRange): PriceBar[] | null {
      const entry = entries.get(`${symbol}|${range}`);
      return entry && now() - entry.fetchedAt < BAR_CACHE_TTL_MS ? entry.bars : null;
    },
    put(symbol: string, range: BarRange, bars: PriceBar[]) {
      entries.set(`${symbol}|${range}`, { bars, fetchedAt: now() });
    },
  };
}
