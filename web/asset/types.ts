// The shapes the asset view reads: the normalised quote, its price context and the price bars.
export type { AssetRef, AssetType } from "../workspace";

export type PriceKind = "lastTrade" | "barClose" | "midpoint" | "providerPrice";
export type TimestampBasis = "trade" | "bar" | "quote" | "provider" | "unknown";
export type ChangeReference = "previousClose" | "sessionOpen" | "rolling24h" | "unknown";
export type DelayStatus = "realTime" | "delayed" | "endOfDay";

/** How the price was observed. */
export interface PriceContext {
  priceKind: PriceKind;
  timestampBasis: TimestampBasis;
  /** Milliseconds; 0 when the basis is "unknown". */
  timestamp: number;
  feed?: string;
  changeReference?: ChangeReference;
}

/** The normalised quote of one asset. */
export interface QuoteSnapshot {
  symbol: string;
  /** 0 when the provider gave none: callers treat that as no quote. */
  price: number;
  change: number;
  /** Percent units: 1.5 means 1.5 %. */
  changePercent: number;
  volume: number;
  high?: number;
  low?: number;
  open?: number;
  previousClose?: number;
  week52High?: number;
  week52Low?: number;
  /** Milliseconds since the epoch; 0 means unknown. */
  timestamp: number;
  currency?: string;
  exchange?: string;
  feed?: string;
  quoteUnit?: string;
  stale?: boolean;
  delayStatus?: DelayStatus;
  /** False when the provider withheld the change or it could not be derived. */
  changeAvailable: boolean;
  priceKind?: PriceKind;
  timestampBasis?: TimestampBasis;
  changeReference?: ChangeReference;
}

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

/** The answers of an asset that the page-wide cache keeps besides the tab's own. */
export interface CachedAssetFields {
  quote: QuoteSnapshot | null;
  bars: PriceBar[];
  fundamentals: unknown;
  forexQuote: unknown;
  news: unknown[];
  earnings: unknown;
  ratings: unknown;
  filings: unknown[];
  politicianTrades: unknown[];
  technicalSummary: unknown;
}
