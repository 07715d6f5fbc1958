// Pure pieces of the watchlist pane: range selection over the display order and the returns of
// the performance table.
import type { PriceBar } from "../../asset/fetchers";

const DAY_S = 86_400;

export interface Selection {
  symbols: ReadonlySet<string>;
  anchor: string | null;
}

export const EMPTY_SELECTION: Selection = { symbols: new Set(), anchor: null };

/** The selection after a click with modifiers: Shift extends from the anchor, Ctrl or Cmd toggles. */
export function clickSelection(
  selection: Selection,
  order: readonly string[],
  symbol: string,
  mods: { shift: boolean; toggle: boolean },
): Selection {
  if (mods.shift) {
    const from = selection.anchor === null ? -1 : order.indexOf(selection.anchor);
    const to = order.indexOf(symbol);
    if (from < 0 || to < 0) return { symbols: new Set([symbol]), anchor: symbol };
    const [lo, hi] = from <= to ? [from, to] : [to, from];
    return { symbols: new Set([...selection.symbols, ...order.slice(lo, hi + 1)]), anchor: symbol };
  }
  const symbols = new Set(selection.symbols);
  if (symbols.has(symbol)) symbols.delete(symbol);
  else symbols.add(symbol);
  return { symbols, anchor: symbol };
}

/** Percent return over the last N days of the bars, or null. */
export function returnOverDays(bars: readonly PriceBar[], days: number): number | null {
  if (bars.length < 2) return null;
  const sorted = [...bars].sort((a, b) => a.time - b.time);
  const last = sorted[sorted.length - 1]!;
  const from = last.time - days * DAY_S;
  const start = sorted.find((b) => b.time >= from) ?? sorted[0]!;
  if (!(start.open > 0)) return null;
  return ((last.close - start.open) / start.open) * 100;
}

/** "+1.2%", "-0.4%" or "--". */
export function formatReturn(value: number | null | undefined): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return "--";
  return `${value >= 0 ? "+" : ""}${value.toFixed(1)}%`;
}

export const PERFORMANCE_MAX_ROWS = 10;
export const PERFORMANCE_DAYS = { d5: 5, m1: 30, m6: 180 } as const;
