// The watchlists: the page's one asset store, its service readers, and what other modules use.
import { safeStorage } from "../chat/persistence";
import { emitAppEvent, onAppEvent } from "../foundation/events";
import { getLocale, lookupTranslation, TRANSLATIONS } from "../foundation/i18n";
import { apiClient } from "../session/api";
import { addSessionLoad } from "../session/authStore";
import { analytics } from "../telemetry";
import { onAssetTabOpened } from "../workspace";
import { createWatchlistApi } from "./api";
import { createMarketReaders } from "./search";
import { createAssetStore } from "./store";

export const watchlistApi = createWatchlistApi(apiClient);
export const marketReaders = createMarketReaders(apiClient);

const assets = createAssetStore({
  api: watchlistApi,
  market: marketReaders,
  storage: safeStorage(() => (typeof window === "undefined" ? null : window.localStorage)),
  toast: (kind, message) => emitAppEvent("zuvo:toast", { kind, message }),
  t: (key, params) => lookupTranslation(TRANSLATIONS, getLocale(), key, params),
  track: (event, properties) => analytics.track(event, properties),
});

/** The asset store of the page. */
export const useAssetStore = assets.useAssetStore;

/** Resets the store from local storage (sign-out: the account's keys are already removed). */
export const reloadAssetStoreFromStorage = assets.reloadFromStorage;

/** Replaces the restore reconciliation's warning logger; null restores the console. */
export const setReplaceWatchlistsLogger = assets.setWarnLogger;

onAppEvent("zuvo:auth-logout", () => reloadAssetStoreFromStorage());
addSessionLoad(() => void useAssetStore.getState().loadWatchlist());
onAssetTabOpened((asset) => useAssetStore.getState().addToRecentlyViewed(asset));

export const { searchAssets, fetchMovers, fetchCategoryMovers, fetchStockMovers, fetchCryptoMovers } =
  marketReaders;
export const {
  fetchAllWatchlists,
  fetchDefaultWatchlist,
  subscribeDefaultWatchlist,
  invalidateWatchlistCache,
  createWatchlist,
  renameWatchlist,
  deleteWatchlist,
  addItem,
  removeItem,
  fetchWatchlistFolders,
  saveWatchlistFolders,
} = watchlistApi;
export { CACHED_FETCH_REUSE_MS, createCachedFetcher } from "./cachedFetcher";
export { displayOrder, folderEntryCount } from "./folders";
export { toAssetQuote, toAssetRef } from "./search";
export { WATCHLIST_ACCOUNT_KEYS, WATCHLIST_STORAGE_KEYS } from "./storage";
export * from "./store";
export type * from "./types";
export { LOCAL_MAIN_ID, MOVERS_KIND } from "./types";
