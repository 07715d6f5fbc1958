// The dashboard's market data: the overview of the last full load with the 15 s prices merged in,
// and the international stock snapshots per region. Not persisted; it lives for the page's life.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { INTL_REGIONS, INTL_STOCKS, type IntlRegion } from "./intlStocks";
import { failureDetails, logDebug, logError, logWarn } from "./log";
import type { DashboardPrices, MarketOverview, MarketSnapshot, PerRegion } from "./types";

export const PRICES_WARN_INTERVAL_MS = 60_000;
export const INTL_REFETCH_MS = 15_000;
const SCOPE = "dashboard";

export interface DashboardState {
  data: MarketOverview | null;
  loading: boolean;
  error: string | null;
  lastUpdated: number | null;
  lastFullUpdated: number | null;
  intlStocks: PerRegion<Record<string, MarketSnapshot>>;
  intlFetchedAt: PerRegion<number | null>;
  intlLoading: PerRegion<boolean>;

  fetchDashboard: () => Promise<void>;
  fetchPrices: () => Promise<void>;
  fetchIntlStocks: (region: IntlRegion) => Promise<void>;
}

export interface DashboardStoreDeps {
  fetchMarketOverview: () => Promise<MarketOverview>;
  fetchDashboardPrices: () => Promise<DashboardPrices>;
  fetchSnapshots: (symbols: readonly string[]) => Promise<Record<string, MarketSnapshot>>;
  /** The text of a failed full load whose failure is not an error. */
  failedText: () => string;
  now?: () => number;
}

export type DashboardStore = UseBoundStore<StoreApi<DashboardState>>;

export interface DashboardStoreHandle {
  useDashboardStore: DashboardStore;
  dispose: () => void;
}

const perRegion = <T>(value: () => T): PerRegion<T> =>
  Object.fromEntries(INTL_REGIONS.map((region) => [region, value()])) as PerRegion<T>;

/** The overview with the answer's price fields in place of its own; global indices only when sent. */
export function mergePrices(data: MarketOverview, prices: DashboardPrices): MarketOverview {
  return {
    ...data,
    indices: prices.indices,
    crypto: prices.crypto,
    forex: prices.forex,
    commodities: prices.commodities,
    movers: prices.movers,
    tickerStocks: prices.tickerStocks,
    timestamp: prices.timestamp,
    globalIndices: prices.globalIndices ?? data.globalIndices,
  };
}

export function createDashboardStore(deps: DashboardStoreDeps): DashboardStoreHandle {
  const now = deps.now ?? Date.now;
  let lastPricesWarning: number | null = null;
  let disposed = false;

  const useDashboardStore = create<DashboardState>()((set, get) => ({
    data: null,
    loading: false,
    error: null,
    lastUpdated: null,
    lastFullUpdated: null,
    intlStocks: perRegion(() => ({})),
    intlFetchedAt: perRegion(() => null),
    intlLoading: perRegion(() => false),

    async fetchDashboard() {
      if (get().loading) {
        logDebug(SCOPE, "fetchDashboard skipped (already loading)");
        return;
      }
      set({ loading: true, error: null });
      logDebug(SCOPE, "market-overview request start");
      const started = now();
      try {
        const data = await deps.fetchMarketOverview();
        if (disposed) return;
        logDebug(SCOPE, "market-overview ok", { ms: Math.round(now() - started) });
        const at = now();
        set({ data, loading: false, lastUpdated: at, lastFullUpdated: at });
      } catch (error) {
        if (disposed) return;
        logError(SCOPE, "market-overview failed", failureDetails(error));
        set({ error: error instanceof Error ? error.message : deps.failedText(), loading: false });
      }
    },

    async fetchPrices() {
      if (get().data === null) return;
      try {
        const prices = await deps.fetchDashboardPrices();
        const data = get().data;
        if (disposed || data === null) return;
        set({ data: mergePrices(data, prices), lastUpdated: now() });
      } catch (error) {
        const at = now();
        if (lastPricesWarning === null || at - lastPricesWarning >= PRICES_WARN_INTERVAL_MS) {
          lastPricesWarning = at;
          logWarn(SCOPE, "prices refresh failed (will retry on next poll)", failureDetails(error));
        }
      }
    },

    async fetchIntlStocks(region) {
      const state = get();
      const fetchedAt = state.intlFetchedAt[region];
      if (state.intlLoading[region] || (fetchedAt !== null && now() - fetchedAt < INTL_REFETCH_MS)) return;
      set({ intlLoading: { ...state.intlLoading, [region]: true } });
      try {
        const snapshots = await deps.fetchSnapshots(INTL_STOCKS[region].map((entry) => entry.symbol));
        if (disposed) return;
        // Read the other regions now: a region that finished meanwhile keeps its result.
        const fresh = get();
        set({
          intlStocks: { ...fresh.intlStocks, [region]: snapshots },
          intlFetchedAt: { ...fresh.intlFetchedAt, [region]: now() },
          intlLoading: { ...fresh.intlLoading, [region]: false },
        });
      } catch (error) {
        if (disposed) return;
        logWarn(SCOPE, `intl snapshots failed region=${region}`, failureDetails(error));
        set({ intlLoading: { ...get().intlLoading, [region]: false } });
      }
    },
  }));

  return {
    useDashboardStore,
    dispose: () => {
      disposed = true;
    },
  };
}

export const selectDashboardData = (state: DashboardState) => state.data;
export const selectDashboardLoading = (state: DashboardState) => state.loading;
export const selectDashboardError = (state: DashboardState) => state.error;
export const selectLastUpdated = (state: DashboardState) => state.lastUpdated;
