// The page's options-flow feeds: one poller each, shared by every widget that shows the feed.
import { apiClient } from "../../session/api";
import {
  createFlowRequests,
  type DarkPoolResult,
  type MarketFlowResult,
  type MarketTideResult,
  type OiChangeResult,
} from "./feeds";
import { createFeedPoller, type FeedPoller } from "./poller";

export const FLOW_PERIOD_MS = 60_000;
export const OI_PERIOD_MS = 300_000;

const requests = createFlowRequests((path) => apiClient.get(path));

function pagePoller<T>(fetch: () => Promise<T>, periodMs: number, failureText: string): FeedPoller<T> {
  return createFeedPoller({
    fetch,
    periodMs,
    failureText,
    isHidden: () => typeof document !== "undefined" && document.visibilityState === "hidden",
    setInterval: (callback, ms) => setInterval(callback, ms),
    clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
  });
}

export const marketFlowPoller: FeedPoller<MarketFlowResult> = pagePoller(
  () => requests.fetchMarketFlow(),
  FLOW_PERIOD_MS,
  "Failed to load",
);
export const marketTidePoller: FeedPoller<MarketTideResult> = pagePoller(
  () => requests.fetchMarketTide(),
  FLOW_PERIOD_MS,
  "Failed to load market tide",
);
export const darkPoolPoller: FeedPoller<DarkPoolResult> = pagePoller(
  () => requests.fetchDarkPool(),
  FLOW_PERIOD_MS,
  "Failed to load dark-pool prints",
);
export const oiChangePoller: FeedPoller<OiChangeResult> = pagePoller(
  () => requests.fetchOiChange(),
  OI_PERIOD_MS,
  "Failed to load OI movers",
);

export type { DarkPoolResult, MarketFlowResult, MarketTideResult, OiChangeResult } from "./feeds";
