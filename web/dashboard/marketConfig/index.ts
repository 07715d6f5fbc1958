// The page's market configuration, read through the API client and cached in the tab's session.
import { apiClient } from "../../session/api";
import { createMarketConfigStore, shortNameIn } from "./store";

export const useMarketConfigStore = createMarketConfigStore({
  get: (path) => apiClient.get(path),
  storage: () => (typeof window === "undefined" ? null : window.sessionStorage),
  now: Date.now,
});

/** The short company name of a regional listing, for the listing-symbol helpers. */
export const marketShortName = (symbol: string): string | undefined =>
  shortNameIn(useMarketConfigStore.getState().config, symbol);

export {
  DEFAULT_MARKET_CONFIG,
  MARKET_CONFIG_CACHE_KEY,
  MARKET_CONFIG_TTL_MS,
  type MarketConfig,
  type MarketConfigState,
  shortNameIn,
  type TickerRegion,
} from "./store";
