// The numbers behind the quote tiles: a tile's price and change, where a marker sits on a range
// bar, the VIX reading and the VIX term ratio, the US market phase and how fresh a time is.
import { snapshotChange, snapshotPrice } from "../helpers";
import type { IndexQuote, MarketSnapshot } from "../types";

const num = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;

/** A marker's place on a bar in percent, kept inside the bar's ends. */
export const clampMarker = (percent: number) => Math.min(98, Math.max(2, percent));

export interface TileQuote {
  price: number;
  change: number | null;
  percent: number | null;
  week52High: number | null;
  week52Low: number | null;
}

/** The price and change of a tile: the global index's own figures, else the snapshot's. */
export function tileQuote(snapshot: MarketSnapshot | undefined, global: IndexQuote | undefined): TileQuote {
  const computed = snapshotChange(snapshot);
  const extra = (snapshot ?? {}) as Record<string, unknown>;
  return {
    price: num(global?.price) ?? snapshotPrice(snapshot),
    change: global ? num(global.change) : (computed?.change ?? null),
    percent: global ? num(global.changePercent) : (computed?.percent ?? null),
    week52High: num(global?.week52High) ?? num(extra.week52High),
    week52Low: num(global?.week52Low) ?? num(extra.week52Low),
  };
}

/** Where the price sits in its 52-week range, in percent of the bar. */
export function rangeMarker(price: number, low: number, high: number): number {
  const span = high - low;
  return clampMarker(span === 0 ? 50 : ((price - low) / span) * 100);
}

/** A yield's change in basis points: "+5 bps". */
export function basisPoints(change: number): string {
  return `${change >= 0 ? "+" : "-"}${Math.round(Math.abs(change) * 100)} bps`;
}

export type VixWord = "extremeGreed" | "greed" | "neutral" | "fear" | "extremeFear";

export function vixSentiment(level: number): VixWord {
  if (level < 12) return "extremeGreed";
  if (level < 20) return "greed";
  if (level < 30) return "neutral";
  if (level < 40) return "fear";
  return "extremeFear";
}

export const vixMarker = (level: number) => clampMarker((level / 80) * 100);

export type VixTerm = "contango" | "backwardation" | "flat";

/** VIX over VIX3M, 2 decimals, and what the curve's shape is; null without a VIX3M above 0. */
export function vixTerm(vix: number, vix3m: number | null): { ratio: number; term: VixTerm } | null {
  if (vix3m === null || !(vix3m > 0)) return null;
  const ratio = Math.round((vix / vix3m) * 100) / 100;
  return { ratio, term: ratio < 0.95 ? "contango" : ratio > 1.05 ? "backwardation" : "flat" };
}

export type UsMarketPhase = "open" | "pre" | "after" | "closed";

const lower = (value: unknown) => (typeof value === "string" ? value.toLowerCase() : "");

/** The US session the overview's market status describes. */
export function usMarketPhase(marketStatus: unknown): UsMarketPhase {
  const status =
    typeof marketStatus === "object" && marketStatus !== null
      ? (marketStatus as Record<string, unknown>)
      : {};
  const words = [lower(status.status), lower(status.market)];
  const exchanges =
    typeof status.exchanges === "object" && status.exchanges !== null
      ? (status.exchanges as Record<string, unknown>)
      : {};
  if (
    status.isOpen === true ||
    words.includes("open") ||
    [exchanges.nyse, exchanges.nasdaq].map(lower).includes("open")
  )
    return "open";
  if (status.earlyHours === true || words.some((w) => ["pre", "pre-market", "premarket"].includes(w)))
    return "pre";
  if (status.afterHours === true || words.some((w) => ["after", "after-hours", "afterhours"].includes(w)))
    return "after";
  return "closed";
}

export type Freshness = "fresh" | "ok" | "stale";

export function freshness(ageMs: number): Freshness {
  if (ageMs < 120_000) return "fresh";
  if (ageMs < 900_000) return "ok";
  return "stale";
}
