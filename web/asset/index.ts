// The asset view's data: the readers, the normalisers and the page's cache of recent answers.
import { createAssetDataCache } from "./cache";

/** The page's cache of the latest answers per asset. */
export const useAssetDataCache = createAssetDataCache({ now: Date.now });

export {
  type AssetDataCache,
  type AssetDataCacheEntry,
  assetCacheKey,
  CACHE_FRESH_MS,
  newestEntryOf,
} from "./cache";
export { type EarningsRow, type EarningsView, normalizeEarnings, type UpcomingEarnings } from "./earnings";
export * from "./fetchers";
export {
  BAR_TIMEFRAMES,
  currencyCodeOrUndefined,
  dedupeBars,
  describeQuoteTimestamp,
  normalizeCommoditySymbol,
  normalizeQuote,
  parsePriceContext,
  parseTimestampMs,
  type QuoteTimeDescription,
  quoteFromBars,
} from "./normalize";
export type * from "./types";
