// Cloud analytics: named events, the user id and user properties through the cloud SDK, loaded
// once on first use. Where the SDK is not supported, not configured or fails, it is unavailable
// and calls are dropped; the analytics opt-out stops it.
import type { FirebaseOptions } from "firebase/app";
import { isOptedOut } from "./optOut";
import type { Metadata } from "./scrub";

const PARAM_NAME_MAX = 40;
const PARAM_VALUE_MAX = 100;

/** Null and absent values dropped, names cut to 40, texts and serialised values cut to 100. */
export function cleanEventParams(params: Metadata | undefined): Record<string, string | number | boolean> {
  const out: Record<string, string | number | boolean> = {};
  for (const [rawName, value] of Object.entries(params ?? {})) {
    if (value === null || value === undefined) continue;
    const name = rawName.slice(0, PARAM_NAME_MAX);
    if (typeof value === "string") out[name] = value.slice(0, PARAM_VALUE_MAX);
    else if (typeof value === "number" || typeof value === "boolean") out[name] = value;
    else {
      try {
        const text = JSON.stringify(value);
        if (typeof text === "string") out[name] = text.slice(0, PARAM_VALUE_MAX);
      } catch {
        // A value that cannot be serialised is left out.
      }
    }
  }
  return out;
}

/** The parts of the SDK this wrapper calls. */
export interface CloudSdk {
  getApps(): unknown[];
  initializeApp(options: FirebaseOptions): unknown;
  getAnalytics(app: unknown): unknown;
  isSupported(): Promise<boolean>;
  logEvent(analytics: unknown, name: string, params?: Record<string, unknown>): void;
  setUserId(analytics: unknown, id: string | null): void;
  setUserProperties(analytics: unknown, properties: Record<string, unknown>): void;
  setAnalyticsCollectionEnabled(analytics: unknown, enabled: boolean): void;
  getGoogleAnalyticsClientId(analytics: unknown): Promise<string>;
}

export const loadCloudSdk = async (): Promise<CloudSdk> => {
  const [app, analytics] = await Promise.all([import("firebase/app"), import("firebase/analytics")]);
  return {
    getApps: app.getApps,
    initializeApp: (options) => app.initializeApp(options),
    getAnalytics: (instance) =>
      analytics.getAnalytics(instance as Parameters<typeof analytics.getAnalytics>[0]),
    isSupported: analytics.isSupported,
    logEvent: (a, name, params) => analytics.logEvent(a as never, name, params),
    setUserId: (a, id) => analytics.setUserId(a as never, id),
    setUserProperties: (a, properties) => analytics.setUserProperties(a as never, properties),
    setAnalyticsCollectionEnabled: (a, enabled) =>
      analytics.setAnalyticsCollectionEnabled(a as never, enabled),
    getGoogleAnalyticsClientId: (a) => analytics.getGoogleAnalyticsClientId(a as never),
  };
};

export interface CloudAnalyticsDeps {
  /** The SDK configuration; null unless API key, app id, project id and measurement id are all set. */
  options: FirebaseOptions | null;
  load: () => Promise<CloudSdk>;
  storage: () => Pick<Storage, "getItem"> | null;
  /** Where the SDK's window flag lives. */
  flags: () => Record<string, unknown> | null;
}

export interface CloudAnalytics {
  init(): void;
  setCollectionEnabled(enabled: boolean): void;
  logEvent(name: string, params?: Metadata): void;
  setUserId(id: string | null): void;
  setUserProperty(name: string, value: string | null): void;
  logScreenView(screen: string): void;
  trackFirstQuery(symbol?: string, mode?: string): void;
  trackAIAnalysis(mode: string, assetType?: string, symbolCount?: number): void;
  trackViewChart(symbol: string, assetType?: string): void;
  setFirebaseUserId(id: string | null): void;
  setPlatform(platform: string): void;
  getAppInstanceId(): Promise<string | null>;
  /** Mobile Apple builds only; nothing here. */
  readonly isNativeAvailable: boolean;
  setCrashlyticsCollectionEnabled(enabled: boolean): void;
  /** True once it is known that the SDK cannot run here. */
  isUnavailable(): boolean;
}

interface Loaded {
  sdk: CloudSdk;
  analytics: unknown;
}

export function createCloudAnalytics(deps: CloudAnalyticsDeps): CloudAnalytics {
  let unavailable = false;
  let loading: Promise<Loaded | null> | null = null;
  let loaded: Loaded | null = null;

  const optedOut = (): boolean => isOptedOut(deps.storage);

  function setWindowFlag(collect: boolean): void {
    const id = deps.options?.measurementId;
    const flags = deps.flags();
    if (id && flags) flags[`ga-disable-${id}`] = !collect;
  }

  function load(): Promise<Loaded | null> {
    if (unavailable || !deps.options) {
      unavailable = true;
      return Promise.resolve(null);
    }
    const options = deps.options;
    loading ??= (async () => {
      try {
        const sdk = await deps.load();
        const app = sdk.getApps()[0] ?? sdk.initializeApp(options);
        if (optedOut()) {
          setWindowFlag(false);
          loading = null;
          return null;
        }
        if (!(await sdk.isSupported())) {
          unavailable = true;
          return null;
        }
        loaded = { sdk, analytics: sdk.getAnalytics(app) };
        return loaded;
      } catch {
        unavailable = true;
        return null;
      }
    })();
    return loading;
  }

  function use(work: (l: Loaded) => void): void {
    if (optedOut() || unavailable) return;
    void load()
      .then((l) => {
        if (l && !optedOut()) work(l);
      })
      .catch(() => {});
  }

  const logEvent = (name: string, params?: Metadata) =>
    use((l) => l.sdk.logEvent(l.analytics, name, cleanEventParams(params)));
  const setUserId = (id: string | null) => use((l) => l.sdk.setUserId(l.analytics, id));

  return {
    init() {
      if (optedOut()) {
        this.setCollectionEnabled(false);
        return;
      }
      if (!deps.options) {
        unavailable = true;
        return;
      }
      void load();
    },
    setCollectionEnabled(enabled) {
      try {
        setWindowFlag(enabled);
        if (!enabled) {
          if (loaded) loaded.sdk.setAnalyticsCollectionEnabled(loaded.analytics, false);
          return;
        }
        if (deps.options) unavailable = false;
        void load()
          .then((l) => l?.sdk.setAnalyticsCollectionEnabled(l.analytics, true))
          .catch(() => {});
      } catch {
        // Analytics never break a user action.
      }
    },
    logEvent,
    setUserId,
    setUserProperty: (name, value) => use((l) => l.sdk.setUserProperties(l.analytics, { [name]: value })),
    logScreenView: (screen) => logEvent("screen_view", { screen_name: screen }),
    trackFirstQuery: (symbol, mode) => logEvent("first_query", { symbol, mode }),
    trackAIAnalysis: (mode, assetType, symbolCount) =>
      logEvent("use_ai_analysis", { mode, asset_type: assetType, symbol_count: symbolCount }),
    trackViewChart: (symbol, assetType) => logEvent("view_chart", { symbol, asset_type: assetType }),
    setFirebaseUserId: setUserId,
    setPlatform: (platform) => use((l) => l.sdk.setUserProperties(l.analytics, { app_platform: platform })),
    async getAppInstanceId() {
      if (optedOut() || unavailable) return null;
      try {
        const l = await load();
        return l ? await l.sdk.getGoogleAnalyticsClientId(l.analytics) : null;
      } catch {
        return null;
      }
    },
    isNativeAvailable: false,
    setCrashlyticsCollectionEnabled: () => {},
    isUnavailable: () => unavailable,
  };
}
