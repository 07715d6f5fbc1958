// The build configuration, fixed when the front end is built. The build tool's own flags come
// first, then the deployment values injected by the build as one object.

export interface BuildEnvironment {
  readonly BASE_URL: string;
  readonly DEV: boolean;
  readonly MODE: string;
  readonly PROD: boolean;
  readonly SSR: boolean;
  readonly API_URL: string;
  readonly APP_VERSION: string;
  /** The maker's contact address, shown and mailed to from the settings tab. */
  readonly CONTACT_EMAIL: string;
  readonly DISTRIBUTION: string;
  readonly FIREBASE_API_KEY: string;
  readonly FIREBASE_APP_ID: string;
  readonly FIREBASE_AUTH_DOMAIN: string;
  readonly FIREBASE_MEASUREMENT_ID: string;
  readonly FIREBASE_MESSAGING_SENDER_ID: string;
  readonly FIREBASE_PROJECT_ID: string;
  readonly FIREBASE_STORAGE_BUCKET: string;
  readonly FIREBASE_VAPID_KEY: string;
  /** The providers' authorization pages and this program's client ids there (Google, Apple). */
  readonly GOOGLE_AUTHORIZE_URL: string;
  readonly GOOGLE_CLIENT_ID: string;
  readonly APPLE_AUTHORIZE_URL: string;
  readonly APPLE_CLIENT_ID: string;
  readonly GIT_COMMIT_SHA: string;
  readonly ONBOARDING_FIRST: string;
  /** The page of a prediction market's event: this base followed by the event's slug. */
  readonly PREDICTION_EVENT_BASE: string;
  readonly SENTRY_DSN: string;
  readonly SENTRY_ENV: string;
  readonly SENTRY_RELEASE: string;
  /** The DSN the desktop build reports to when SENTRY_DSN is empty. */
  readonly SENTRY_BUILTIN_DSN: string;
  /** The product-analytics ingestion host and the host of its own assets and interface. */
  readonly POSTHOG_HOST: string;
  readonly POSTHOG_ASSET_HOST: string;
  /** The product-analytics key used when POSTHOG_KEY is not set. */
  readonly POSTHOG_BUILTIN_KEY: string;
  /** The chart widget's script host, and the origins its frames come from (space-separated patterns). */
  readonly TRADINGVIEW_SCRIPT_HOST: string;
  readonly TRADINGVIEW_FRAME_SOURCES: string;
  /** Read by the platform flags; set only by builds for a channel (the web build: "web"). */
  readonly DISTRIBUTION_CHANNEL?: string;
  readonly ZUVO_SW_DISABLED?: string;
  readonly QA_ISOLATED?: string;
  readonly POSTHOG_KEY?: string;
}

const injected: Readonly<Record<string, string | undefined>> =
  typeof __ZUVO_BUILD_CONFIG__ === "undefined" ? {} : __ZUVO_BUILD_CONFIG__;

const text = (key: string): string => injected[key] ?? "";
const optional = (key: string): string | undefined => injected[key];

export const BuildEnv: BuildEnvironment = Object.freeze({
  BASE_URL: import.meta.env.BASE_URL,
  DEV: import.meta.env.DEV,
  MODE: import.meta.env.MODE,
  PROD: import.meta.env.PROD,
  SSR: import.meta.env.SSR,
  API_URL: text("API_URL").replace(/\/+$/, ""),
  APP_VERSION: text("APP_VERSION"),
  CONTACT_EMAIL: text("CONTACT_EMAIL"),
  DISTRIBUTION: text("DISTRIBUTION"),
  FIREBASE_API_KEY: text("FIREBASE_API_KEY"),
  FIREBASE_APP_ID: text("FIREBASE_APP_ID"),
  FIREBASE_AUTH_DOMAIN: text("FIREBASE_AUTH_DOMAIN"),
  FIREBASE_MEASUREMENT_ID: text("FIREBASE_MEASUREMENT_ID"),
  FIREBASE_MESSAGING_SENDER_ID: text("FIREBASE_MESSAGING_SENDER_ID"),
  FIREBASE_PROJECT_ID: text("FIREBASE_PROJECT_ID"),
  FIREBASE_STORAGE_BUCKET: text("FIREBASE_STORAGE_BUCKET"),
  FIREBASE_VAPID_KEY: text("FIREBASE_VAPID_KEY"),
  GOOGLE_AUTHORIZE_URL: text("GOOGLE_AUTHORIZE_URL"),
  GOOGLE_CLIENT_ID: text("GOOGLE_CLIENT_ID"),
  APPLE_AUTHORIZE_URL: text("APPLE_AUTHORIZE_URL"),
  APPLE_CLIENT_ID: text("APPLE_CLIENT_ID"),
  GIT_COMMIT_SHA: text("GIT_COMMIT_SHA"),
  ONBOARDING_FIRST: text("ONBOARDING_FIRST"),
  PREDICTION_EVENT_BASE: text("PREDICTION_EVENT_BASE"),
  SENTRY_DSN: text("SENTRY_DSN"),
  SENTRY_ENV: text("SENTRY_ENV"),
  SENTRY_RELEASE: text("SENTRY_RELEASE"),
  SENTRY_BUILTIN_DSN: text("SENTRY_BUILTIN_DSN"),
  POSTHOG_HOST: text("POSTHOG_HOST"),
  POSTHOG_ASSET_HOST: text("POSTHOG_ASSET_HOST"),
  POSTHOG_BUILTIN_KEY: text("POSTHOG_BUILTIN_KEY"),
  TRADINGVIEW_SCRIPT_HOST: text("TRADINGVIEW_SCRIPT_HOST"),
  TRADINGVIEW_FRAME_SOURCES: text("TRADINGVIEW_FRAME_SOURCES"),
  DISTRIBUTION_CHANNEL: optional("DISTRIBUTION_CHANNEL"),
  ZUVO_SW_DISABLED: optional("ZUVO_SW_DISABLED"),
  QA_ISOLATED: optional("QA_ISOLATED"),
  POSTHOG_KEY: optional("POSTHOG_KEY"),
});
