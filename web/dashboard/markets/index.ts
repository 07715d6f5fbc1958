// The page's market-session loader and the top strip's region choice.
import { apiClient } from "../../session/api";
import { createMarketStatusBarStore, createRegionsLoader } from "./regions";

/** The regions' session windows, kept a day; null when the request failed. */
export const loadMarketRegions = createRegionsLoader({ get: (path) => apiClient.get(path), now: Date.now });

export const useMarketStatusBarStore = createMarketStatusBarStore(() =>
  typeof window === "undefined" ? null : window.localStorage,
);
