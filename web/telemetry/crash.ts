// Crash reporting of the page: the same crash-reporting service as the native shell, started once
// before the first render. The analytics opt-out does not stop it.

import type { ErrorEvent, EventHint } from "@sentry/browser";
import * as Sentry from "@sentry/browser";
import { BuildEnv } from "../foundation/buildEnv";
import { BUILD_CHANNEL, IS_IOS, IS_WEB_BUILD } from "../foundation/platform";
import { ApiError } from "../session/api/errors";
import { type ErrorReportContexts, type ErrorReportTags, setErrorReporter } from "./errorReports";
import { crashBreadcrumbs } from "./recorders";

export type CrashTarget = "web" | "ios" | "desktop";

export const NO_DSN_WARNING = "[Sentry] no DSN; production error reporting is disabled.";

/** Messages never reported: the shell bridge's own noise, API client 4xx and transport failures. */
export const CRASH_IGNORE_PATTERNS: readonly (string | RegExp)[] = [
  /reading 'transformCallback'/,
  /__ZUVO_INTERNALS__/,
  /^Error: (?:POST|GET|PUT|DELETE|PATCH) .* 4[0-4]\d$/,
  /error sending request for url/i,
];

export interface CrashConfig {
  target: CrashTarget;
  /** The configured DSN; empty when none. */
  dsn: string;
  /** The DSN of the desktop and iOS targets when `dsn` is empty. */
  builtInDsn: string;
  environment: string;
  release: string;
  appVersion: string;
  commitId: string;
  isDev: boolean;
  /** The configured distribution channel, when the build names one. */
  channel: string | undefined;
}

export function crashTargetFor(flags: { isWebBuild: boolean; isIos: boolean }): CrashTarget {
  if (flags.isWebBuild) return "web";
  return flags.isIos ? "ios" : "desktop";
}

export const defaultCrashConfig = (): CrashConfig => ({
  target: crashTargetFor({ isWebBuild: IS_WEB_BUILD, isIos: IS_IOS }),
  dsn: BuildEnv.SENTRY_DSN,
  builtInDsn: BuildEnv.SENTRY_BUILTIN_DSN,
  environment: BuildEnv.SENTRY_ENV,
  release: BuildEnv.SENTRY_RELEASE,
  appVersion: BuildEnv.APP_VERSION,
  commitId: BuildEnv.GIT_COMMIT_SHA,
  isDev: BuildEnv.DEV,
  channel: BUILD_CHANNEL,
});

export function crashDsn(config: CrashConfig): string {
  if (config.dsn) return config.dsn;
  return config.target === "web" ? "" : config.builtInDsn;
}

interface StatusCarrier {
  status?: unknown;
}

const LOCAL_PAGE = /^https?:\/\/(?:localhost|127\.0\.0\.1|0\.0\.0\.0)[:/]/;
const EMBED_WIDGET_FRAME = /embed-widget-.*\.js/;
const NO_CONTENT_WINDOW = /contentWindow is not available/i;

function currentLocation(): string {
  return typeof location === "undefined" ? "" : location.href;
}

/** The event to send, or null: drops noise and local pages, and names an API failure by its request. */
export function filterCrashEvent(
  event: ErrorEvent,
  hint: EventHint | undefined,
  options: { environment: string; isDev: boolean },
): ErrorEvent | null {
  const first = event.exception?.values?.[0];
  const original = hint?.originalException;
  const status = (original as StatusCarrier | null | undefined)?.status;
  if (first?.mechanism?.handled === false && typeof status === "number" && status >= 400 && status <= 499) {
    return null;
  }
  const text = first?.value ?? event.message ?? "";
  if (NO_CONTENT_WINDOW.test(text)) return null;
  const frames = event.exception?.values?.flatMap((value) => value.stacktrace?.frames ?? []) ?? [];
  if (frames.some((frame) => EMBED_WIDGET_FRAME.test(frame.filename ?? ""))) return null;
  if (options.environment === "development" || options.isDev) return null;
  if (LOCAL_PAGE.test(event.request?.url ?? currentLocation())) return null;
  if (original instanceof ApiError && first) {
    const detail = typeof original.detail === "string" ? ` ${original.detail}` : "";
    first.value = `${original.method} ${original.path}: ${original.status}${detail}`;
  }
  return event;
}

function withoutPersonalData(event: ErrorEvent): ErrorEvent {
  if (!event.user) return event;
  const { email: _email, ip_address: _ip, username: _username, ...rest } = event.user;
  return { ...event, user: rest };
}

export function crashOptions(config: CrashConfig): Sentry.BrowserOptions {
  const web = config.target === "web";
  const fallbackRelease = config.release || `zuvo-terminal@${config.appVersion}`;
  const filter = { environment: config.environment, isDev: config.isDev };
  return {
    dsn: crashDsn(config),
    environment: config.environment,
    release: web ? config.commitId || fallbackRelease : fallbackRelease,
    // The SDK's own personal-data switch: user fields such as the IP address filled in automatically.
    dataCollection: { userInfo: !web },
    tracesSampleRate: web ? 0 : 0.1,
    // The service's CORS allows no trace headers, and streamed page fetches would fail with them.
    tracePropagationTargets: [],
    initialScope: {
      tags: web
        ? { distribution_channel: config.channel ?? "web", platform: "web" }
        : { distribution_channel: config.channel ?? "direct" },
    },
    ignoreErrors: [...CRASH_IGNORE_PATTERNS],
    integrations: [Sentry.browserTracingIntegration()],
    beforeSend: (event, hint) => {
      const kept = filterCrashEvent(event, hint, filter);
      return kept && web ? withoutPersonalData(kept) : kept;
    },
  };
}

export interface CrashSdk {
  init(options: Sentry.BrowserOptions): unknown;
  setUser(user: null): void;
  withScope: typeof Sentry.withScope;
  captureException: typeof Sentry.captureException;
  addBreadcrumb: typeof Sentry.addBreadcrumb;
}

export interface CrashReporting {
  init(): void;
  clearUser(): void;
  isStarted(): boolean;
}

/**
 * The SDK calls crash reporting makes, named one by one: handing on the whole namespace would keep
 * every integration of the SDK (session replay, feedback) in the entry chunk the boot screen waits for.
 */
const SENTRY_SDK: CrashSdk = {
  init: Sentry.init,
  setUser: Sentry.setUser,
  withScope: Sentry.withScope,
  captureException: Sentry.captureException,
  addBreadcrumb: Sentry.addBreadcrumb,
};

export function createCrashReporting(
  config: () => CrashConfig = defaultCrashConfig,
  sdk: CrashSdk = SENTRY_SDK,
  warn: (message: string) => void = (message) => console.warn(message),
): CrashReporting {
  let initialised = false;
  let started = false;
  const report = (error: unknown, tags: ErrorReportTags, contexts?: ErrorReportContexts) => {
    sdk.withScope((scope) => {
      for (const [key, value] of Object.entries(tags))
        if (value !== undefined) scope.setTag(key, String(value));
      for (const [name, context] of Object.entries(contexts ?? {})) scope.setContext(name, { ...context });
      sdk.captureException(error);
    });
  };
  return {
    init() {
      if (initialised) return;
      initialised = true;
      try {
        const options = crashOptions(config());
        if (!options.dsn) {
          warn(NO_DSN_WARNING);
          return;
        }
        sdk.init(options);
        started = true;
        setErrorReporter(report);
        crashBreadcrumbs.forwardTo((crumb) => sdk.addBreadcrumb(crumb));
      } catch {
        // The page runs without crash reporting.
      }
    },
    clearUser() {
      if (!started) return;
      try {
        sdk.setUser(null);
      } catch {
        // Nothing to clear.
      }
    },
    isStarted: () => started,
  };
}

const pageCrashReporting = createCrashReporting();

/** Starts crash reporting once per page load; a second call does nothing. */
export const initCrashReporting = (): void => pageCrashReporting.init();

/** Clears the reported user at sign-out. */
export const clearCrashReportingUser = (): void => pageCrashReporting.clearUser();
