// The usage tracker of the page and the envelope helpers other modules use.

import { BuildEnv } from "../foundation/buildEnv";
import { useConnectivityStore } from "../foundation/connectivity";
import { analyticsDeviceProperties, classifyWindow } from "../foundation/device";
import {
  DEVICE_OS,
  DISTRIBUTION,
  IS_ANDROID,
  IS_IOS,
  IS_MAC,
  IS_NATIVE_SHELL,
  IS_PLAY_STORE_BUILD,
  IS_WEB_BUILD,
  IS_WINDOWS,
} from "../foundation/platform";
import { API_BASE_URL, authHooks, getSettledHttpFetch } from "../session/api";
import {
  isAnalyticsAllowed,
  onboardingFields,
  pageAcquisitionEnv,
  readAcquisition,
  registrationProperties,
} from "./acquisition";
import { type ClaimPlatform, createAttributionClaimer, createSignupReporter } from "./attribution";
import { takeAttributionToken } from "./attributionToken";
import { createCloudAnalytics, loadCloudSdk } from "./cloud";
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
import type { TelemetryMirrors } from "./mirrors";
import { createProductAnalytics, type ProductLoader } from "./product";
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

/** The platform label of product analytics. */
export function analyticsPlatform(): string {
  if (IS_IOS) return "ipados";
  if (IS_ANDROID) return "android";
  if (IS_WEB_BUILD) return "web";
  if (IS_WINDOWS) return "windows";
  if (IS_MAC) return "macos";
  return "desktop";
}

const pageWindow = (): (Window & Record<string, unknown>) | null =>
  typeof window === "undefined" ? null : (window as unknown as Window & Record<string, unknown>);

// Inside the shell the full bundle, which loads nothing from outside; elsewhere the core module.
const loadProductLibrary: ProductLoader = async () => {
  const module = IS_NATIVE_SHELL ? await import("posthog-js/full/no-external") : await import("posthog-js");
  return (key, config) => module.default.init(key, config);
};

export const productAnalytics = createProductAnalytics({
  load: loadProductLibrary,
  key: BuildEnv.POSTHOG_KEY || BuildEnv.POSTHOG_BUILTIN_KEY,
  apiHost: BuildEnv.POSTHOG_HOST,
  uiHost: BuildEnv.POSTHOG_ASSET_HOST,
  isNativeShell: IS_NATIVE_SHELL,
  isPlayStore: IS_PLAY_STORE_BUILD,
  isolated: BuildEnv.QA_ISOLATED === "true",
  storage: () => pageWindow()?.localStorage ?? null,
  sessionStorage: () => pageWindow()?.sessionStorage ?? null,
  hasWindow: () => pageWindow() !== null,
  hostName: () => pageWindow()?.location.hostname ?? "",
  platform: analyticsPlatform(),
  deviceProperties: () =>
    typeof window === "undefined" ? {} : analyticsDeviceProperties(classifyWindow(window)),
  acquisition: () => readAcquisition(),
  publish: (client) => {
    const win = pageWindow();
    if (win) win.posthog = client;
  },
});

const cloudConfigured =
  BuildEnv.FIREBASE_API_KEY &&
  BuildEnv.FIREBASE_APP_ID &&
  BuildEnv.FIREBASE_PROJECT_ID &&
  BuildEnv.FIREBASE_MEASUREMENT_ID;

/** The one cloud analytics of the page. */
export const cloudAnalytics = createCloudAnalytics({
  options: cloudConfigured
    ? {
        apiKey: BuildEnv.FIREBASE_API_KEY,
        appId: BuildEnv.FIREBASE_APP_ID,
        projectId: BuildEnv.FIREBASE_PROJECT_ID,
        measurementId: BuildEnv.FIREBASE_MEASUREMENT_ID,
        messagingSenderId: BuildEnv.FIREBASE_MESSAGING_SENDER_ID,
        authDomain: BuildEnv.FIREBASE_AUTH_DOMAIN,
        storageBucket: BuildEnv.FIREBASE_STORAGE_BUCKET,
      }
    : null,
  load: loadCloudSdk,
  storage: () => pageWindow()?.localStorage ?? null,
  flags: () => pageWindow(),
});

const mirrors: TelemetryMirrors = {
  product: {
    captureProductEvent: (event, props, setOnce) =>
      productAnalytics.captureProductEvent(event, props, setOnce),
    setProductCaptureEnabled: (enabled) => productAnalytics.setProductCaptureEnabled(enabled),
  },
  cloud: cloudAnalytics,
  attribution: {
    onboardingFields: () => (isAnalyticsAllowed() ? onboardingFields() : {}),
    registrationProperties: () => (isAnalyticsAllowed() ? registrationProperties(readAcquisition()) : null),
  },
};

// The tracker, the ping and the attribution reports all start at mount, often while the native module
// still loads: they wait for that load so that inside the shell they always travel over the native client.

/** The one tracker of the page. */
export const analytics = createAnalyticsTracker({
  transport: getSettledHttpFetch,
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
  mirrors,
  newId: () => newEventId(ids),
});

const sessionPing = createSessionPing({
  transport: getSettledHttpFetch,
  baseUrl: API_BASE_URL,
  deviceId: getOrCreateDeviceId,
  platform: PLATFORM,
  accessToken: async () => authHooks().getAccessToken(),
});

const attributionHttp = { transport: getSettledHttpFetch, baseUrl: API_BASE_URL };

/** The sign-up report the session store hands each saved session. */
export const reportSignupAttribution = createSignupReporter({
  ...attributionHttp,
  env: pageAcquisitionEnv,
  readAcquisition: () => readAcquisition(),
});

const claimPlatform = (): ClaimPlatform => (DEVICE_OS === "linux" ? "linux" : DEVICE_OS);

async function shellAppVersion(): Promise<string> {
  if (!IS_NATIVE_SHELL) return "0.0.0";
  const version = await (await import("../shell/app")).appVersion();
  return typeof version === "string" && version ? version : "0.0.0";
}

/** Claims a desktop installation's attribution after each sign-in until it succeeds once. */
export const attributionClaimer = createAttributionClaimer({
  ...attributionHttp,
  env: pageAcquisitionEnv,
  platform: claimPlatform,
  accessToken: () => authHooks().getAccessToken(),
  takeToken: takeAttributionToken,
  appVersion: shellAppVersion,
  locale: () => (typeof navigator === "undefined" ? "" : navigator.language),
  timezone: () => Intl.DateTimeFormat().resolvedOptions().timeZone,
  screen: () => (typeof screen === "undefined" ? "" : `${screen.width}x${screen.height}`),
  distribution: DISTRIBUTION,
  appInstanceId: () => cloudAnalytics.getAppInstanceId(),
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
export { type Breadcrumb, crashBreadcrumbs } from "./recorders";
export { bucketMs, clampMeta, type Metadata, scrubPiiClient } from "./scrub";
export type { SessionSummary } from "./sessionSummary";
export type { AnalyticsEvent, AnalyticsTracker } from "./tracker";
