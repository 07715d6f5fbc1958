// The heat maps' service calls and shared sector entries of the page.
import { apiClient } from "../../session/api";
import { createHeatmapApi } from "./api";
import { createSectorFeeds } from "./sectorFeeds";

export const heatmapApi = createHeatmapApi((path) => apiClient.get(path));

export const sectorFeeds = createSectorFeeds({
  fetch: (market) => heatmapApi.fetchSectorHeatmap(market),
  isHidden: () => typeof document !== "undefined" && document.visibilityState === "hidden",
  setInterval: (callback, ms) => setInterval(callback, ms),
  clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
});
