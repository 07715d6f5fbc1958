// The market dashboard: its page-wide data store, refresh timers and service calls, and what
// other modules use of it.
import { translate } from "../foundation/i18n";
import { API_BASE_URL, apiClient } from "../session/api";
import { defaultTransport } from "../session/api/transport";
import { createDashboardApi } from "./api";
import { createMoversCache } from "./moversCache";
import { createOutlookStream } from "./outlookStream";
import { createDashboardPoller, pollingHook } from "./polling";
import { createDashboardStore } from "./store";

/** The dashboard's service calls of the page. */
export const dashboardApi = createDashboardApi({
  get: (path) => apiClient.get(path),
  movers: createMoversCache({
    storage: () => (typeof window === "undefined" ? null : window.localStorage),
    now: Date.now,
  }),
  now: Date.now,
});

const store = createDashboardStore({
  fetchMarketOverview: dashboardApi.fetchMarketOverview,
  fetchDashboardPrices: dashboardApi.fetchDashboardPrices,
  fetchSnapshots: dashboardApi.fetchSnapshots,
  failedText: () => translate("dashboard.error.loadFailed"),
});

/** The dashboard's market data of the page. */
export const useDashboardStore = store.useDashboardStore;

const poller = createDashboardPoller({
  fetchPrices: () => useDashboardStore.getState().fetchPrices(),
  fetchDashboard: () => useDashboardStore.getState().fetchDashboard(),
  isHidden: () => typeof document !== "undefined" && document.visibilityState === "hidden",
  setInterval: (callback, ms) => setInterval(callback, ms),
  clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
});

/** Keeps the page's refresh timers running while the calling component is mounted. */
export const useDashboardPolling: () => void = pollingHook(poller);

/** The daily market-outlook stream; returns its abort handle. */
export const streamMarketOutlook = createOutlookStream({
  resolveFetch: () => defaultTransport.resolve(),
  apiOrigin: API_BASE_URL,
});

export {
  breadthSentiment,
  breadthSignal,
  compareNullsLast,
  normalizeCryptoSentiment,
  snapshotChange,
  snapshotPrice,
  toFearGreed,
  toSectorRows,
  validBreadth,
} from "./helpers";
export { INTL_REGION_LABELS, INTL_REGIONS, INTL_STOCKS, type IntlRegion, type IntlStock } from "./intlStocks";
export {
  decorateRegionalCodes,
  listingBadge,
  listingDescriptor,
  normalizeListingSymbol,
  type ShortNameLookup,
} from "./listing";
export { logDebug, logError, logWarn } from "./log";
export { type SentimentWord, sentimentWord } from "./sentiment";
export type { DashboardState } from "./store";
export type { DashboardPrices, MarketOverview, MarketSnapshot } from "./types";
