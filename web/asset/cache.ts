// The latest answers of each asset, in memory for the page: a tab opened again within a minute
// shows them at once while it reloads, and the on-screen state reads the newest of a symbol.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { CachedAssetFields } from "./types";

export const CACHE_FRESH_MS = 60_000;

export interface AssetDataCacheEntry extends CachedAssetFields {
  /** Milliseconds since the epoch. */
  fetchedAt: number;
}

export interface AssetDataCacheState {
  entries: Readonly<Record<string, AssetDataCacheEntry>>;
  /** The entry under key while it is at most a minute old, else null. */
  getCache(key: string): AssetDataCacheEntry | null;
  /** Merges fields into the entry, creating an empty one first; `fetchedAt` moves only when given. */
  mergeToCache(key: string, partial: Partial<AssetDataCacheEntry>): void;
}

export type AssetDataCache = UseBoundStore<StoreApi<AssetDataCacheState>>;

/** The cache key of a symbol's data over a range ("AAPL:3M"). */
export const assetCacheKey = (symbol: string, range = "3M") => `${symbol}:${range}`;

export function emptyCacheEntry(now: number): AssetDataCacheEntry {
  return {
    quote: null,
    bars: [],
    fundamentals: null,
    forexQuote: null,
    news: [],
    earnings: null,
    ratings: null,
    filings: [],
    politicianTrades: [],
    technicalSummary: null,
    fetchedAt: now,
  };
}

/** The entry of the symbol with the greatest `fetchedAt` over all its ranges, whatever its age. */
export function newestEntryOf(
  entries: Readonly<Record<string, AssetDataCacheEntry>>,
  symbol: string,
): AssetDataCacheEntry | null {
  let newest: AssetDataCacheEntry | null = null;
  for (const [key, entry] of Object.entries(entries)) {
    if (key.startsWith(`${symbol}:`) && (newest === null || entry.fetchedAt > newest.fetchedAt))
      newest = entry;
  }
  return newest;
}

export function createAssetDataCache(deps: { now: () => number }): AssetDataCache {
  return create<AssetDataCacheState>()((set, get) => ({
    entries: {},
    getCache(key) {
      const entry = Object.hasOwn(get().entries, key) ? get().entries[key] : undefined;
      return entry && deps.now() - entry.fetchedAt <= CACHE_FRESH_MS ? entry : null;
    },
    mergeToCache(key, partial) {
      set((state) => {
        const base = Object.hasOwn(state.entries, key) ? state.entries[key]! : emptyCacheEntry(deps.now());
        return { entries: { ...state.entries, [key]: { ...base, ...partial } } };
      });
    },
  }));
}
