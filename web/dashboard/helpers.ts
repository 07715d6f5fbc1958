// Helpers several widgets share: the price and change of a snapshot, breadth readings, sector rows,
// a sort order with nulls last, and the fear-and-greed reading of the crypto-sentiment answer.
import type { MarketBreadth, MarketSnapshot, SectorMultiTimeframe, SectorPerformance } from "./types";

const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

/** The latest trade's price, else the daily close, else 0. */
export function snapshotPrice(snapshot: MarketSnapshot | undefined): number {
  const trade = snapshot?.latestTrade?.p;
  if (isFiniteNumber(trade)) return trade;
  const close = snapshot?.dailyBar?.c;
  return isFiniteNumber(close) ? close : 0;
}

/** The change against the previous daily close, absolute and in percent; null without that close. */
export function snapshotChange(
  snapshot: MarketSnapshot | undefined,
): { change: number; percent: number } | null {
  const previous = snapshot?.prevDailyBar?.c;
  if (!isFiniteNumber(previous) || previous === 0) return null;
  const change = snapshotPrice(snapshot) - previous;
  return { change, percent: (change / previous) * 100 };
}

/** The breadth record when its total is a finite number above 0, else null. */
export function validBreadth(breadth: MarketBreadth | null | undefined): MarketBreadth | null {
  return breadth && isFiniteNumber(breadth.total) && breadth.total > 0 ? breadth : null;
}

function counts(breadth: MarketBreadth) {
  return {
    advancers: isFiniteNumber(breadth.advancers) ? breadth.advancers : 0,
    decliners: isFiniteNumber(breadth.decliners) ? breadth.decliners : 0,
  };
}

function breadthRatio(breadth: MarketBreadth): number {
  const { advancers, decliners } = counts(breadth);
  return isFiniteNumber(breadth.advanceDeclineRatio) ? breadth.advanceDeclineRatio : advancers / decliners;
}

export type BreadthSentiment = "Strong Bullish" | "Bullish" | "Neutral" | "Bearish" | "Strong Bearish";

export function breadthSentiment(breadth: MarketBreadth): { ratio: number | null; label: BreadthSentiment } {
  const { advancers, decliners } = counts(breadth);
  if (!(decliners > 0)) return { ratio: null, label: advancers > 0 ? "Strong Bullish" : "Neutral" };
  const ratio = breadthRatio(breadth);
  let label: BreadthSentiment = "Strong Bearish";
  if (ratio > 2) label = "Strong Bullish";
  else if (ratio > 1.2) label = "Bullish";
  else if (ratio > 0.8) label = "Neutral";
  else if (ratio > 0.5) label = "Bearish";
  return { ratio, label };
}

export function breadthSignal(breadth: MarketBreadth): { ratio: number | null; signal: string | undefined } {
  const { advancers, decliners } = counts(breadth);
  if (!(decliners > 0)) return { ratio: null, signal: advancers > 0 ? "BULLISH" : "NEUTRAL" };
  return { ratio: breadthRatio(breadth), signal: breadth.signal };
}

export interface SectorRow {
  sector: string;
  oneDay: number | null;
}

export function toSectorRows(
  performance: readonly SectorPerformance[] | undefined,
  multiTimeframe: readonly SectorMultiTimeframe[] | undefined,
): SectorRow[] {
  if (performance && performance.length > 0) {
    return performance.map((entry) => ({
      sector: entry.sector,
      oneDay: isFiniteNumber(entry.avgChange) ? entry.avgChange : null,
    }));
  }
  return (multiTimeframe ?? [])
    .filter((entry) =>
      Object.values(entry.returns ?? {}).some((value) => value !== null && value !== undefined),
    )
    .map((entry) => ({ sector: entry.sector, oneDay: null }));
}

/** Descending order with nulls last; two nulls are equal. */
export function compareNullsLast(a: number | null, b: number | null): number {
  if (a === null && b === null) return 0;
  if (a === null) return 1;
  if (b === null) return -1;
  return b - a;
}

export interface FearGreed {
  fearGreedIndex: number | null;
  label: string;
  btcDominance: unknown;
  totalMarketCap: unknown;
  timestamp: unknown;
}

const record = (value: unknown): Record<string, unknown> =>
  typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};

export function toFearGreed(answer: unknown): FearGreed {
  const body = record(answer);
  const raw = body.fearGreedIndex;
  const reading = typeof raw === "object" && raw !== null ? record(raw) : null;
  const value = reading ? reading.value : raw;
  const classification = reading?.valueClassification;
  return {
    fearGreedIndex: isFiniteNumber(value) ? value : null,
    label:
      typeof classification === "string" && classification !== ""
        ? classification
        : typeof body.label === "string"
          ? body.label
          : "",
    btcDominance: body.btcDominance,
    totalMarketCap: body.totalMarketCap,
    timestamp: reading?.timestamp ?? body.timestamp,
  };
}

export interface CryptoSentiment {
  totalMarketCap?: number;
  btcDominance?: number;
  fearGreedIndex?: number;
  fearGreedLabel?: string;
}

export function normalizeCryptoSentiment(answer: unknown): CryptoSentiment | null {
  const reading = toFearGreed(answer);
  const out: CryptoSentiment = {};
  if (isFiniteNumber(reading.totalMarketCap)) out.totalMarketCap = reading.totalMarketCap;
  if (isFiniteNumber(reading.btcDominance)) out.btcDominance = reading.btcDominance;
  if (reading.fearGreedIndex !== null) out.fearGreedIndex = reading.fearGreedIndex;
  if (reading.label !== "") out.fearGreedLabel = reading.label;
  const empty =
    out.totalMarketCap === undefined && out.btcDominance === undefined && out.fearGreedIndex === undefined;
  return empty ? null : out;
}
