// The data of one open asset tab: its first load (from the cache when it is recent), the silent
// reloads that never blank what is shown, and the per-dataset load states. One store per mounted
// view, created with its readers; `dispose` stops its timers and drops every late answer.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { CryptoSentiment } from "../dashboard/helpers";
import { normalizeSymbol } from "../workspace";
import { type AssetDataCache, type AssetDataCacheEntry, assetCacheKey, emptyCacheEntry } from "./cache";
import { normalizeQuote, quoteFromBars } from "./normalize";
import type { ObservationFeed } from "./research/feedStore";
import type { AssetRef, AssetType, BarRange, CachedAssetFields, PriceBar, QuoteSnapshot } from "./types";

export const DATASET_KEYS = [
  "technical",
  "orderBook",
  "marketData",
  "news",
  "fundamentals",
  "earnings",
  "ratings",
  "filings",
  "politician",
  "marketStructure",
  "commodity",
] as const;
export type DatasetKey = (typeof DATASET_KEYS)[number];

export interface DatasetLoadState {
  loading: boolean;
  error: boolean;
}

/** Delay of the stock's secondary reads after the quote. */
export const STOCK_SECONDARY_DELAY_MS = 350;
/** Delay of the news after the quote. */
export const NEWS_DELAY_MS = 450;

export interface AssetViewData extends CachedAssetFields {
  orderBook: unknown;
  marketData: unknown;
  commodityStatistics: unknown;
  relatedCommodities: unknown;
  seasonality: unknown;
  marketStructure: unknown;
  cryptoTrades: unknown[];
  cryptoSentiment: CryptoSentiment | null;
  forexStatus: unknown;
  /** The stock market's session word for the header's chip. */
  stockMarketStatus: string | null;
}

export interface AssetViewState extends AssetViewData {
  loading: boolean;
  error: string | null;
  datasets: Record<DatasetKey, DatasetLoadState>;
  /** When the last main load finished (ms), 0 before. */
  lastLoadAt: number;
  loadInProgress: boolean;
  /** Runs the main load; a call while one runs does nothing. */
  load(options?: { silent?: boolean }): Promise<void>;
}

/** The readers the view uses (the module's fetchers in the page, fakes in tests). */
export interface AssetViewFetchers {
  fetchQuote(symbol: string, type: AssetType): Promise<QuoteSnapshot>;
  fetchBars(symbol: string, type: AssetType, range: BarRange): Promise<PriceBar[]>;
  fetchFundamentals(symbol: string): Promise<unknown>;
  fetchEarnings(symbol: string, token?: ObservedRead): Promise<unknown>;
  fetchRatings(symbol: string): Promise<unknown>;
  fetchFilings(symbol: string, limit?: number, token?: ObservedRead): Promise<unknown[]>;
  fetchPoliticianTrades(symbol: string, limit?: number): Promise<unknown[]>;
  fetchStockMarketStatus(): Promise<unknown>;
  fetchForexQuote(symbol: string): Promise<unknown>;
  fetchForexStatus(): Promise<unknown>;
  fetchOrderBook(symbol: string, limit?: number): Promise<unknown>;
  fetchCryptoMarketData(symbol: string): Promise<unknown>;
  fetchCryptoTrades(symbol: string, limit?: number): Promise<unknown[]>;
  fetchCryptoSentiment(): Promise<CryptoSentiment | null>;
  fetchCommodityStatistics(symbol: string): Promise<unknown>;
  fetchRelatedCommodities(symbol: string): Promise<unknown>;
  fetchCommoditySeasonality(symbol: string, years?: number): Promise<unknown>;
  fetchTechnicalSummary(symbol: string, type: AssetType): Promise<unknown>;
  fetchMarketStructure(symbol: string, type: AssetType): Promise<unknown>;
  fetchAssetNews(symbol: string, limit?: number): Promise<unknown[]>;
}

/** The scope check of an observed read: throws once the read's research scope is no longer current. */
export interface ObservedRead {
  assertScope(): void;
}

export interface AssetViewDeps {
  /** The tab's asset; a `price` above 0 on it is shown until the first answer. */
  asset: AssetRef & { price?: unknown };
  fetchers: AssetViewFetchers;
  cache: AssetDataCache;
  /** The texts of the full-view failures. */
  text(
    key: "asset.panel.state.noLiveData" | "asset.panel.state.loadFailed",
    params?: { symbol: string },
  ): string;
  warn(message: string, cause: unknown): void;
  /** The research observation samples of a stock's filings and earnings reads. */
  observations?: ObservationFeed;
  now?: () => number;
  setTimeout?: (callback: () => void, ms: number) => unknown;
  clearTimeout?: (handle: unknown) => void;
}

export type AssetViewStore = UseBoundStore<StoreApi<AssetViewState>>;

export interface AssetViewHandle {
  useAssetView: AssetViewStore;
  dispose(): void;
}

const idle = (): Record<DatasetKey, DatasetLoadState> =>
  Object.fromEntries(DATASET_KEYS.map((key) => [key, { loading: false, error: false }])) as Record<
    DatasetKey,
    DatasetLoadState
  >;

export function emptyViewData(): AssetViewData {
  const { fetchedAt: _at, ...cached } = emptyCacheEntry(0);
  return {
    ...cached,
    orderBook: null,
    marketData: null,
    commodityStatistics: null,
    relatedCommodities: null,
    seasonality: null,
    marketStructure: null,
    cryptoTrades: [],
    cryptoSentiment: null,
    forexStatus: null,
    stockMarketStatus: null,
  };
}

/** The datasets a first load marks as loading, by asset type. */
export function datasetsLoadingFor(type: AssetType): DatasetKey[] {
  const common: DatasetKey[] = ["technical", "marketStructure", "news"];
  if (type === "STOCK") return [...common, "fundamentals", "earnings", "ratings", "filings", "politician"];
  if (type === "CRYPTO") return [...common, "orderBook", "marketData"];
  if (type === "COMMODITY") return [...common, "commodity"];
  return common;
}

/** The cached fields the view shows, those that hold something. */
const CACHED_FIELDS = [
  "quote",
  "bars",
  "fundamentals",
  "forexQuote",
  "news",
  "earnings",
  "ratings",
  "filings",
  "politicianTrades",
  "technicalSummary",
] as const satisfies readonly (keyof AssetDataCacheEntry & keyof AssetViewData)[];

function nonEmptyFields(entry: AssetDataCacheEntry): Partial<AssetViewData> {
  const out: Partial<AssetViewData> = {};
  for (const field of CACHED_FIELDS) {
    const value = entry[field];
    if (value === null || (Array.isArray(value) && value.length === 0)) continue;
    Object.assign(out, { [field]: value });
  }
  return out;
}

/** One bar at the quote's time, so a quote without bars still has a price on the time axis. */
function syntheticBar(quote: QuoteSnapshot): PriceBar {
  const p = quote.price;
  return {
    time: Math.floor(quote.timestamp / 1000),
    open: p,
    high: p,
    low: p,
    close: p,
    volume: quote.volume || 0,
  };
}

const marketWord = (status: unknown): string | null => {
  if (typeof status !== "object" || status === null) return null;
  const s = status as { market?: unknown; status?: unknown };
  const word = s.market ?? s.status;
  return typeof word === "string" && word !== "" ? word : null;
};

export function createAssetViewStore(deps: AssetViewDeps): AssetViewHandle {
  const { asset, fetchers: f, cache } = deps;
  const { symbol, type } = asset;
  const now = deps.now ?? Date.now;
  const later = deps.setTimeout ?? ((callback, ms) => setTimeout(callback, ms));
  const cancel = deps.clearTimeout ?? ((handle) => clearTimeout(handle as ReturnType<typeof setTimeout>));
  // Keyed by the symbol as the dock normalises it, so every way of opening the asset shares one entry.
  const cacheKey = assetCacheKey(normalizeSymbol(symbol));
  const timers = new Set<unknown>();
  let disposed = false;

  const useAssetView: AssetViewStore = create<AssetViewState>()((set, get) => {
    const setDataset = (key: DatasetKey, state: DatasetLoadState) =>
      set((s) => ({ datasets: { ...s.datasets, [key]: state } }));

    const delay = (ms: number, run: () => void) => {
      const handle = later(() => {
        timers.delete(handle);
        if (!disposed) run();
      }, ms);
      timers.add(handle);
    };

    /** One dataset's read: shown and cached on success, its state in error only for a load that is not silent. */
    async function loadDataset<T>(
      key: DatasetKey | null,
      read: () => Promise<T>,
      apply: (value: T) => Partial<AssetViewData>,
      silent: boolean,
      cacheField?: keyof AssetDataCacheEntry,
      observed?: { settled(value: T): void; failed(): void },
    ): Promise<void> {
      if (key && !silent) setDataset(key, { loading: true, error: false });
      try {
        const value = await read();
        if (disposed) return;
        set(apply(value));
        observed?.settled(value);
        if (key) setDataset(key, { loading: false, error: false });
        if (cacheField) cache.getState().mergeToCache(cacheKey, { [cacheField]: value });
      } catch {
        if (!disposed) observed?.failed();
        if (disposed || !key) return;
        const before = get().datasets[key];
        setDataset(key, silent ? { loading: false, error: before.error } : { loading: false, error: true });
      }
    }

    function loadByType(quiet: boolean): void {
      const dataset = <T>(
        key: DatasetKey | null,
        read: () => Promise<T>,
        apply: (value: T) => Partial<AssetViewData>,
        cacheField?: keyof AssetDataCacheEntry,
      ) => void loadDataset(key, read, apply, quiet, cacheField);
      // A filings or earnings read whose answer may become an observation sample.
      const observed = <T>(
        key: "filings" | "earnings",
        read: (...token: [ObservedRead?]) => Promise<T>,
        apply: (value: T) => Partial<AssetViewData>,
      ) => {
        const feed = deps.observations;
        if (!feed) return dataset(key, () => read(), apply, key);
        const token = feed.begin(key);
        void loadDataset(key, () => read({ assertScope: feed.scopeCheck(token) }), apply, quiet, key, {
          settled: (value) => feed.settle(key, token, value),
          failed: () => feed.fail(key, token),
        });
      };
      // A read whose failure shows as empty in a load that is not silent, and keeps what is shown otherwise.
      const emptyOnFailure = <T>(
        read: () => Promise<T>,
        apply: (value: T | null) => Partial<AssetViewData>,
      ) =>
        void read().then(
          (value) => !disposed && set(apply(value)),
          () => !disposed && !quiet && set(apply(null)),
        );

      switch (type) {
        case "STOCK":
          dataset(
            "fundamentals",
            () => f.fetchFundamentals(symbol),
            (v) => ({ fundamentals: v }),
            "fundamentals",
          );
          delay(STOCK_SECONDARY_DELAY_MS, () => {
            observed(
              "earnings",
              (...token) => f.fetchEarnings(symbol, ...token),
              (v) => ({ earnings: v }),
            );
            dataset(
              "ratings",
              () => f.fetchRatings(symbol),
              (v) => ({ ratings: v }),
              "ratings",
            );
            observed(
              "filings",
              (...token) => f.fetchFilings(symbol, 20, ...token),
              (v) => ({ filings: v }),
            );
            dataset(
              "politician",
              () => f.fetchPoliticianTrades(symbol),
              (v) => ({ politicianTrades: v }),
              "politicianTrades",
            );
          });
          f.fetchStockMarketStatus().then(
            (status) => !disposed && set({ stockMarketStatus: marketWord(status) }),
            () => {},
          );
          break;
        case "FOREX":
          emptyOnFailure(
            () => f.fetchForexQuote(symbol),
            (v) => {
              if (v !== null) cache.getState().mergeToCache(cacheKey, { forexQuote: v });
              return { forexQuote: v };
            },
          );
          dataset(
            null,
            () => f.fetchForexStatus(),
            (v) => ({ forexStatus: v }),
          );
          break;
        case "CRYPTO":
          dataset(
            "orderBook",
            () => f.fetchOrderBook(symbol),
            (v) => ({ orderBook: v }),
          );
          dataset(
            "marketData",
            () => f.fetchCryptoMarketData(symbol),
            (v) => ({ marketData: v }),
          );
          emptyOnFailure(
            () => f.fetchCryptoTrades(symbol, 15),
            (v) => ({ cryptoTrades: v ?? [] }),
          );
          emptyOnFailure(
            () => f.fetchCryptoSentiment(),
            (v) => ({ cryptoSentiment: v }),
          );
          break;
        case "COMMODITY": {
          if (!quiet) setDataset("commodity", { loading: true, error: false });
          const orNull = (read: Promise<unknown>) => read.catch(() => null);
          void Promise.all([
            orNull(f.fetchCommodityStatistics(symbol)),
            orNull(f.fetchRelatedCommodities(symbol)),
            orNull(f.fetchCommoditySeasonality(symbol)),
          ]).then(([statistics, related, seasonality]) => {
            if (disposed) return;
            if (statistics === null && related === null && seasonality === null) {
              if (!quiet) setDataset("commodity", { loading: false, error: true });
              else setDataset("commodity", { ...get().datasets.commodity, loading: false });
              return;
            }
            set({ commodityStatistics: statistics, relatedCommodities: related, seasonality });
            setDataset("commodity", { loading: false, error: false });
          });
          break;
        }
      }
      dataset(
        "technical",
        () => f.fetchTechnicalSummary(symbol, type),
        (v) => ({ technicalSummary: v }),
        "technicalSummary",
      );
      dataset(
        "marketStructure",
        () => f.fetchMarketStructure(symbol, type),
        (v) => ({ marketStructure: v }),
      );
      delay(NEWS_DELAY_MS, () =>
        dataset(
          "news",
          () => f.fetchAssetNews(symbol, 10),
          (v) => ({ news: v }),
          "news",
        ),
      );
    }

    async function load(options: { silent?: boolean } = {}): Promise<void> {
      const silent = options.silent === true;
      if (get().loadInProgress || disposed) return;
      set({ loadInProgress: true });
      let fromCache = false;
      if (!silent) {
        const cached = cache.getState().getCache(cacheKey);
        if (cached && (cached.quote !== null || cached.bars.length > 0)) {
          set({ ...nonEmptyFields(cached), loading: false, error: null });
          deps.observations?.dropAll();
          fromCache = true;
        }
      }
      const shown = () => get().quote !== null || get().bars.length > 0;
      const quiet = silent || fromCache;
      const provisional = !fromCache && !shown() && typeof asset.price === "number" && asset.price > 0;
      if (!quiet) {
        const datasets = idle();
        for (const key of datasetsLoadingFor(type)) datasets[key] = { loading: true, error: false };
        set({ ...emptyViewData(), datasets, loading: true, error: null });
      }
      if (provisional) {
        // The tab's own record, with its time and price context ignored: they describe another moment.
        const { timestamp: _t, priceContext: _p, ...fields } = asset as unknown as Record<string, unknown>;
        set({ quote: normalizeQuote(symbol, "STOCK", fields) });
      }
      try {
        const [quoteResult, barsResult] = await Promise.allSettled([
          f.fetchQuote(symbol, type),
          f.fetchBars(symbol, type, "3M"),
        ]);
        if (disposed) return;
        const answered = quoteResult.status === "fulfilled" ? quoteResult.value : null;
        const fetchedBars = barsResult.status === "fulfilled" ? barsResult.value : [];
        const priced = answered !== null && answered.price > 0 ? answered : null;
        if (priced === null && fetchedBars.length === 0) {
          if (shown()) return;
          const cause = quoteResult.status === "rejected" ? quoteResult.reason : barsResult;
          deps.warn(`[AssetPanel] ${symbol} load failed:`, cause);
          throw new Error(deps.text("asset.panel.state.noLiveData", { symbol }));
        }
        const quote = quoteFromBars(symbol, answered, fetchedBars);
        const bars =
          fetchedBars.length === 0 && quote !== null && quote.price > 0 && quote.timestamp > 0
            ? [syntheticBar(quote)]
            : fetchedBars;
        set({ quote, bars });
        loadByType(quiet);
        const at = now();
        cache.getState().mergeToCache(cacheKey, { quote, bars: fetchedBars, fetchedAt: at });
        set({ lastLoadAt: at });
      } catch (error) {
        if (disposed || quiet) return;
        const message =
          error instanceof Error && error.message ? error.message : deps.text("asset.panel.state.loadFailed");
        set({ error: message });
      } finally {
        if (!disposed) set(silent ? { loadInProgress: false } : { loadInProgress: false, loading: false });
      }
    }

    return {
      ...emptyViewData(),
      loading: false,
      error: null,
      datasets: idle(),
      lastLoadAt: 0,
      loadInProgress: false,
      load,
    };
  });

  return {
    useAssetView,
    dispose() {
      disposed = true;
      deps.observations?.newGeneration();
      for (const handle of timers) cancel(handle);
      timers.clear();
    },
  };
}
