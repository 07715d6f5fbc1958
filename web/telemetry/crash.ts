// Crash reporting of the page: the same crash-reporting service as the native shell, started once
// before the first render. The SDK itself is fetched once the boot screen has painted; what is
// reported before then (handed in, or thrown and not caught) waits for it. The analytics opt-out
// does not stop it.

import type { BrowserOptions, ErrorEvent, EventHint, Scope } from "@sentry/browser";
import { afterFirstPaint } from "../foundation/boot/firstPaint";
import { BuildEnv } from "../foundation/buildEnv";
import { BUILD_CHANNEL, IS_IOS, IS_WEB_BUILD } from "../foundation/platform";
import { ApiError } from "../session/api/errors";
import { type ErrorReportContexts, type ErrorReportTags, setErrorReporter } from "./errorReports";
import { type Breadcrumb, crashBreadcrumbs } from "./recorders";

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

/** The SDK's options; the SDK adds the browser-tracing integration itself. */
export type CrashOptions = Omit<BrowserOptions, "integrations">;

export function crashOptions(config: CrashConfig): CrashOptions {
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
    beforeSend: (event, hint) => {
      const kept = filterCrashEvent(event, hint, filter);
      return kept && web ? withoutPersonalData(kept) : kept;
    },
  };
}

/** What an uncaught failure is marked with, as the SDK's own handlers mark it. */
export interface UnhandledMechanism {
  handled: false;
  type: "auto.browser.global_handlers.onerror" | "auto.browser.global_handlers.onunhandledrejection";
}

export interface CrashSdk {
  init(options: CrashOptions): unknown;
  setUser(user: null): void;
  withScope(callback: (scope: Scope) => void): void;
  captureException(error: unknown, hint?: { mechanism: UnhandledMechanism }): unknown;
  /** `timestamp` in seconds, when the breadcrumb was recorded before it was handed on. */
  addBreadcrumb(breadcrumb: Breadcrumb & { timestamp?: number }): void;
}

export interface CrashReporting {
  init(): void;
  clearUser(): void;
  isStarted(): boolean;
  /** Settles once the SDK has started (true), or will not (false: no DSN, not loadable). */
  ready(): Promise<boolean>;
}

export interface CrashReportingDeps {
  config?: () => CrashConfig;
  loadSdk?: () => Promise<CrashSdk>;
  /** When to fetch the SDK: once the boot screen has painted. */
  whenToLoad?: () => Promise<void>;
  /** Where failures nobody caught are heard before the SDK listens itself. */
  page?: Pick<EventTarget, "addEventListener" | "removeEventListener">;
  warn?: (message: string) => void;
}

/** Failures kept for the SDK while it loads; a page failing in a loop keeps only the first ones. */
export const WAITING_REPORTS_KEPT = 30;

type Waiting =
  | { error: unknown; tags: ErrorReportTags; contexts?: ErrorReportContexts }
  | { error: unknown; mechanism: UnhandledMechanism };

const loadSentry = () => import("./crashSdk").then((module) => module.sentrySdk);

export function createCrashReporting({
  config = defaultCrashConfig,
  loadSdk = loadSentry,
  whenToLoad = afterFirstPaint,
  page = typeof window === "undefined" ? undefined : window,
  warn = (message) => console.warn(message),
}: CrashReportingDeps = {}): CrashReporting {
  let initialised = false;
  let started = false;
  let sdk: CrashSdk | null = null;
  let settle: (started: boolean) => void = () => {};
  const ready = new Promise<boolean>((resolve) => {
    settle = resolve;
  });

  const report = (to: CrashSdk, error: unknown, tags: ErrorReportTags, contexts?: ErrorReportContexts) => {
    to.withScope((scope) => {
      for (const [key, value] of Object.entries(tags))
        if (value !== undefined) scope.setTag(key, String(value));
      for (const [name, context] of Object.entries(contexts ?? {})) scope.setContext(name, { ...context });
      to.captureException(error);
    });
  };

  const start = (options: CrashOptions) => {
    const waiting: Waiting[] = [];
    const crumbs: (Breadcrumb & { timestamp: number })[] = [];
    const wait = (entry: Waiting) => {
      if (waiting.length < WAITING_REPORTS_KEPT) waiting.push(entry);
    };
    const onError = (event: Event) => {
      const { error, message } = event as globalThis.ErrorEvent;
      wait({
        error: error ?? new Error(message),
        mechanism: { handled: false, type: "auto.browser.global_handlers.onerror" },
      });
    };
    const onRejection = (event: Event) => {
      wait({
        error: (event as PromiseRejectionEvent).reason,
        mechanism: { handled: false, type: "auto.browser.global_handlers.onunhandledrejection" },
      });
    };
    page?.addEventListener("error", onError);
    page?.addEventListener("unhandledrejection", onRejection);
    setErrorReporter((error, tags, contexts) => wait({ error, tags, contexts }));
    crashBreadcrumbs.forwardTo((crumb) => {
      crumbs.push({ ...crumb, timestamp: Date.now() / 1000 });
      if (crumbs.length > WAITING_REPORTS_KEPT) crumbs.shift();
    });
    const stopWaiting = () => {
      page?.removeEventListener("error", onError);
      page?.removeEventListener("unhandledrejection", onRejection);
    };

    whenToLoad()
      .then(loadSdk)
      .then((loaded) => {
        // The SDK's own handlers hear every failure from here on.
        loaded.init(options);
        stopWaiting();
        sdk = loaded;
        setErrorReporter((error, tags, contexts) => report(loaded, error, tags, contexts));
        for (const crumb of crumbs.splice(0)) loaded.addBreadcrumb(crumb);
        crashBreadcrumbs.forwardTo((crumb) => loaded.addBreadcrumb(crumb));
        for (const entry of waiting.splice(0)) {
          try {
            if ("mechanism" in entry) loaded.captureException(entry.error, { mechanism: entry.mechanism });
            else report(loaded, entry.error, entry.tags, entry.contexts);
          } catch {
            // One report that fails does not keep the others back.
          }
        }
        settle(true);
      })
      .catch(() => {
        // The page runs without crash reporting.
        stopWaiting();
        started = false;
        waiting.length = 0;
        setErrorReporter(null);
        crashBreadcrumbs.forwardTo(null);
        settle(false);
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
          settle(false);
          return;
        }
        started = true;
        start(options);
      } catch {
        // The page runs without crash reporting.
        started = false;
        settle(false);
      }
    },
    clearUser() {
      // Before the SDK has started there is no user to clear.
      if (!sdk) return;
      try {
        sdk.setUser(null);
      } catch {
        // Nothing to clear.
      }
    },
    isStarted: () => started,
    ready: () => ready,
  };
}

const pageCrashReporting = createCrashReporting();

/** Starts crash reporting once per page load; a second call does nothing. */
export const initCrashReporting = (): void => pageCrashReporting.init();

/** Clears the reported user at sign-out. */
export const clearCrashReportingUser = (): void => pageCrashReporting.clearUser();
