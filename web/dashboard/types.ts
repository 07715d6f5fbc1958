// The shapes of the dashboard's service answers, as far as the dashboard reads them. Every field may
// be missing: a widget shows its own empty state for what is not there.
import type { IntlRegion } from "./intlStocks";

/** One instrument snapshot. */
export interface MarketSnapshot {
  latestTrade?: { p?: number; t?: string };
  dailyBar?: { o?: number; h?: number; l?: number; c?: number; v?: number };
  prevDailyBar?: { c?: number };
  currency?: string;
}

export type SnapshotMap = Record<string, MarketSnapshot>;

export interface IndexQuote {
  symbol: string;
  [field: string]: unknown;
}

export interface MarketBreadth {
  total?: number;
  advancers?: number;
  decliners?: number;
  unchanged?: number;
  advanceDeclineRatio?: number;
  signal?: string;
  marketAvgChange?: number;
  [field: string]: unknown;
}

export interface SectorPerformance {
  sector: string;
  avgChange?: number | null;
}

export interface SectorMultiTimeframe {
  sector: string;
  returns?: Record<string, number | null>;
}

/** The answer of the prices endpoint, merged into the overview every 15 s. */
export interface DashboardPrices {
  indices?: SnapshotMap;
  globalIndices?: SnapshotMap;
  crypto?: SnapshotMap;
  forex?: SnapshotMap;
  commodities?: unknown[];
  movers?: { gainers?: unknown[]; losers?: unknown[] };
  tickerStocks?: SnapshotMap;
  timestamp?: string | number;
}

/** The answer of the market-overview endpoint, kept whole. */
export interface MarketOverview extends DashboardPrices {
  globalMarketIndices?: IndexQuote[];
  marketStatus?: unknown;
  marketBreadth?: MarketBreadth;
  sectorPerformance?: SectorPerformance[];
  sectorMultiTimeframe?: SectorMultiTimeframe[];
  treasuryYields?: { yields?: unknown[]; [field: string]: unknown };
  earningsCalendar?: unknown[];
  economicCalendar?: unknown[];
  news?: unknown[];
  politicianTrades?: unknown[];
  [field: string]: unknown;
}

export type PerRegion<T> = Record<IntlRegion, T>;
