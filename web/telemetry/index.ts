// The usage tracker of the page and the envelope helpers other modules use.

import { useConnectivityStore } from "../foundation/connectivity";
import { analyticsDeviceProperties, classifyWindow } from "../foundation/device";
import { IS_WEB_BUILD } from "../foundation/platform";
import { API_BASE_URL, authHooks, getHttpFetch } from "../session/api";
import {
  APP_VERSION,
  buildEnvelope,
  CHANNEL,
  defaultIdSource,
  getOrCreateDeviceId,
  IOS_DEVICE,
  newEventId,
  PLATFORM,
  SESSION_ID,
} from "./envelope";
import { NO_MIRRORS } from "./mirrors";
import type { Metadata } from "./scrub";
import { createSessionPing } from "./sessionPing";
import { createAnalyticsTracker } from "./tracker";

function baseMetadata(): Metadata {
  const deviceId = getOrCreateDeviceId();
  return {
    app: "zuvo",
    platform: PLATFORM,
    ...(IOS_DEVICE ? { device: IOS_DEVICE } : {}),
    app_version: APP_VERSION,
    channel: CHANNEL,
    sessionId: SESSION_ID,
    ...(deviceId ? { deviceId } : {}),
    ...(IS_WEB_BUILD && typeof window !== "undefined"
      ? analyticsDeviceProperties(classifyWindow(window))
      : {}),
  };
}

const ids = defaultIdSource();

/** The one tracker of the page. */
export const analytics = createAnalyticsTracker({
  transport: getHttpFetch,
  baseUrl: API_BASE_URL,
  accessToken: () => authHooks().getAccessToken(),
  storage: () => (typeof window === "undefined" ? null : window.localStorage),
  connectivity: {
    isOnline: () => useConnectivityStore.getState().isOnline,
    onOnline: (listener) =>
      useConnectivityStore.subscribe((state, previous) => {
        if (state.isOnline && !previous.isOnline) listener();
      }),
  },
  baseMetadata,
  envelope: buildEnvelope,
  mirrors: NO_MIRRORS,
  newId: () => newEventId(ids),
});

const sessionPing = createSessionPing({
  transport: getHttpFetch,
  baseUrl: API_BASE_URL,
  deviceId: getOrCreateDeviceId,
  platform: PLATFORM,
  accessToken: async () => authHooks().getAccessToken(),
});

/** Pings the service now and every five minutes; returns the stop function. */
export const startSessionPing = (): (() => void) => sessionPing.startSessionPing();
export const pingSession = (): Promise<void> => sessionPing.pingSession();

export {
  ANALYTICS_BATCH_SIZE,
  ANALYTICS_BUFFER_MAX,
  ANALYTICS_EVENT_PATH,
  ANALYTICS_FLUSH_DELAY_MS,
  ANALYTICS_META_MAX_CHARS,
  ANALYTICS_OPT_OUT_KEY,
  ANALYTICS_OPT_OUT_PATH,
  type AnalyticsTier,
  DEVICE_ID_KEY,
  SIDE_CHANNEL_EVENTS,
} from "./constants";
export {
  type AnalyticsPlatform,
  APP_VERSION,
  buildEnvelope,
  getOrCreateDeviceId,
  IOS_DEVICE,
  PLATFORM,
  SESSION_ID,
} from "./envelope";
export { type ErrorReporter, type ErrorReportTags, reportError, setErrorReporter } from "./errorReports";
export type { TelemetryMirrors } from "./mirrors";
export {
  holdingsCountBucket,
  portfolioSummaryProps,
  secFilingOpenedProps,
  type WidgetInteraction,
  widgetInteractionProps,
} from "./props";
export { type Breadcrumb, type CloudEvent, cloudAnalytics, crashBreadcrumbs } from "./recorders";
export { bucketMs, clampMeta, type Metadata, scrubPiiClient } from "./scrub";
export type { SessionSummary } from "./sessionSummary";
export type { AnalyticsEvent, AnalyticsTracker } from "./tracker";
