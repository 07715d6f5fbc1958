// The news filters: the persisted choice, whether any filter is on, and the feed and timeline
// requests they make.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { queryString } from "../api";

export const NEWS_FILTERS_KEY = "zuvo:news-filters-v1";
export const NEWS_FEED_LIMIT = 50;
export const TIMELINE_DAYS = 7;

export type SentimentFilter = "all" | "bullish" | "bearish" | "neutral";
export type SourceTier = 1 | 2 | 3;

export interface NewsFilters {
  watchlistOnly: boolean;
  sentiment: SentimentFilter;
  sourceTiers: SourceTier[];
  sectors: string[];
}

export const DEFAULT_NEWS_FILTERS: NewsFilters = {
  watchlistOnly: false,
  sentiment: "all",
  sourceTiers: [],
  sectors: [],
};

const SENTIMENTS: readonly SentimentFilter[] = ["all", "bullish", "bearish", "neutral"];
const isTier = (value: unknown): value is SourceTier => value === 1 || value === 2 || value === 3;

/** The stored filters, each field checked; unreadable JSON gives the defaults. */
export function parseNewsFilters(raw: string | null): NewsFilters {
  let stored: unknown;
  try {
    stored = raw === null ? null : JSON.parse(raw);
  } catch {
    stored = null;
  }
  if (typeof stored !== "object" || stored === null) return { ...DEFAULT_NEWS_FILTERS };
  const value = stored as Record<string, unknown>;
  return {
    watchlistOnly: typeof value.watchlistOnly === "boolean" ? value.watchlistOnly : false,
    sentiment: SENTIMENTS.find((band) => band === value.sentiment) ?? "all",
    sourceTiers: Array.isArray(value.sourceTiers) ? value.sourceTiers.filter(isTier) : [],
    sectors: Array.isArray(value.sectors)
      ? value.sectors.filter((sector): sector is string => typeof sector === "string")
      : [],
  };
}

export function filtersActive(filters: NewsFilters): boolean {
  return (
    filters.watchlistOnly ||
    filters.sentiment !== "all" ||
    filters.sourceTiers.length > 0 ||
    filters.sectors.length > 0
  );
}

export interface NewsFiltersState {
  filters: NewsFilters;
  setWatchlistOnly: (on: boolean) => void;
  setSentiment: (band: SentimentFilter) => void;
  toggleSourceTier: (tier: SourceTier) => void;
  toggleSector: (sector: string) => void;
  resetFilters: () => void;
}

export type NewsFiltersStore = UseBoundStore<StoreApi<NewsFiltersState>>;

export function createNewsFiltersStore(storage: () => Storage | null): NewsFiltersStore {
  let stored: string | null = null;
  try {
    stored = storage()?.getItem(NEWS_FILTERS_KEY) ?? null;
  } catch {
    stored = null;
  }
  return create<NewsFiltersState>()((set, get) => {
    const change = (next: Partial<NewsFilters>) => {
      const filters = { ...get().filters, ...next };
      set({ filters });
      try {
        storage()?.setItem(NEWS_FILTERS_KEY, JSON.stringify(filters));
      } catch {
        // The choice still holds for this page.
      }
    };
    return {
      filters: parseNewsFilters(stored),
      setWatchlistOnly: (watchlistOnly) => change({ watchlistOnly }),
      setSentiment: (sentiment) => change({ sentiment }),
      toggleSourceTier(tier) {
        const tiers = get().filters.sourceTiers;
        change({
          sourceTiers: tiers.includes(tier)
            ? tiers.filter((t) => t !== tier)
            : [...tiers, tier].sort((a, b) => a - b),
        });
      },
      toggleSector(sector) {
        const sectors = get().filters.sectors;
        change({
          sectors: sectors.includes(sector) ? sectors.filter((s) => s !== sector) : [...sectors, sector],
        });
      },
      resetFilters: () => change({ ...DEFAULT_NEWS_FILTERS }),
    };
  });
}

/** The score bounds a band asks for: just above 0.3 for bullish, just below -0.3 for bearish. */
export function sentimentBounds(band: SentimentFilter): { min?: number; max?: number } {
  if (band === "bullish") return { min: 0.3001 };
  if (band === "bearish") return { max: -0.3001 };
  if (band === "neutral") return { min: -0.3, max: 0.3 };
  return {};
}

const joined = (values: readonly (string | number)[]) => (values.length === 0 ? undefined : values.join(","));

export interface NewsFeedQuery {
  symbols: readonly string[];
  sentiment: SentimentFilter;
  sourceTiers: readonly SourceTier[];
  sectors: readonly string[];
  limit?: number;
  sinceHours?: number;
}

export function newsFeedPath(query: NewsFeedQuery): string {
  const bounds = sentimentBounds(query.sentiment);
  return `/news/feed${queryString([
    ["symbols", joined(query.symbols)],
    ["sentimentMin", bounds.min],
    ["sentimentMax", bounds.max],
    ["sourceTier", joined(query.sourceTiers)],
    ["sectors", joined(query.sectors)],
    ["limit", query.limit ?? NEWS_FEED_LIMIT],
    ["sinceHours", query.sinceHours],
  ])}`;
}

export function sentimentTimelinePath(symbols: readonly string[], days = TIMELINE_DAYS): string {
  return `/news/sentiment-timeline${queryString([
    ["symbols", joined(symbols)],
    ["days", days],
  ])}`;
}

export interface TimelinePoint {
  date: string;
  count: number;
  avgSentiment: number;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const finite = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

export interface NewsApi {
  fetchNewsFeed: (query: NewsFeedQuery) => Promise<unknown[]>;
  fetchSentimentTimeline: (symbols: readonly string[], days?: number) => Promise<TimelinePoint[]>;
}

export function createNewsApi(get: (path: string) => Promise<unknown>): NewsApi {
  return {
    async fetchNewsFeed(query) {
      const answer = await get(newsFeedPath(query));
      return isRecord(answer) && Array.isArray(answer.news) ? answer.news : [];
    },
    async fetchSentimentTimeline(symbols, days = TIMELINE_DAYS) {
      const answer = await get(sentimentTimelinePath(symbols, days));
      const timeline = isRecord(answer) && Array.isArray(answer.timeline) ? answer.timeline : [];
      return timeline.filter(isRecord).map((point) => ({
        date: typeof point.date === "string" ? point.date : "",
        count: finite(point.count),
        avgSentiment: finite(point.avgSentiment),
      }));
    },
  };
}
