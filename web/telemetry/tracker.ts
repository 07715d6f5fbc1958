// The usage-event tracker: events get the common metadata, lose personal and financial values, wait
// in a bounded buffer and go to the service in batches. It owns its flush timer and its listener on
// the online state, and it never lets a failure reach the caller.
import type { FetchFn } from "../session/api";
import { X_CLIENT } from "../session/api/transport";
import {
  ANALYTICS_BATCH_SIZE,
  ANALYTICS_BUFFER_MAX,
  ANALYTICS_EVENT_PATH,
  ANALYTICS_FLUSH_DELAY_MS,
  ANALYTICS_IDLE_TIMEOUT_MS,
  ANALYTICS_META_MAX_CHARS,
  ANALYTICS_OPT_OUT_KEY,
  ANALYTICS_OPT_OUT_PATH,
  type AnalyticsTier,
  BUFFER_OVERFLOW_EVENT,
  SIDE_CHANNEL_EVENTS,
} from "./constants";
import type { TelemetryMirrors } from "./mirrors";
import { clampMeta, type Metadata, scrubPiiClient } from "./scrub";
import { createSessionSummaryHook, type SessionSummaryHook } from "./sessionSummary";

export interface AnalyticsEvent {
  event: string;
  metadata: Metadata;
  /** Epoch milliseconds. */
  ts: number;
  tier: AnalyticsTier;
  eventId: string;
}

/** An event as the service receives it. */
export interface WireEvent {
  eventId: string;
  event: string;
  metadata: Metadata;
  timestamp: string;
}

export interface ConnectivityWatch {
  isOnline(): boolean;
  /** Calls `listener` at every return to online; returns its remover. */
  onOnline(listener: () => void): () => void;
}

export type OptOutStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

export interface AnalyticsTrackerDeps {
  /** The transport, decided once for the page (the native HTTP commands inside the shell). */
  transport: () => Promise<FetchFn>;
  /** The service API origin. */
  baseUrl: string;
  /** The signed-in session's access token; null while signed out. */
  accessToken: () => string | null;
  storage: () => OptOutStorage | null;
  connectivity: ConnectivityWatch;
  /** The fields every event carries, before the caller's own. */
  baseMetadata: () => Metadata;
  /** The envelope of `emit` and `emitReach`. */
  envelope: (surface: string, action: string, meta: Metadata) => Metadata;
  mirrors: TelemetryMirrors;
  newId: () => string;
  now?: () => number;
  /** Runs work when the page is idle; the default is `requestIdleCallback`, else a microtask. */
  scheduleIdle?: (task: () => void) => void;
}

export interface AnalyticsTracker {
  track(event: string, metadata?: Metadata | null, tier?: AnalyticsTier): void;
  emit(surface: string, action: string, meta?: Metadata): void;
  emitReach(surface: string, props?: Metadata): void;
  setEnabled(enabled: boolean): void;
  isEnabled(): boolean;
  /** After a sign-in: a user who switched analytics off has the service told again. */
  reconcileOptOutOnLogin(): void;
  flush(): void;
  /** Flushes at once (the request is not waited for): the page is going away or out of sight. */
  flushSync(): void;
  scheduleFlush(): void;
  useSessionSummary: SessionSummaryHook;
  /** Stops the timer and the online listener; later calls do nothing. */
  dispose(): void;
}

export function idleScheduler(): (task: () => void) => void {
  const idle = (globalThis as { requestIdleCallback?: typeof requestIdleCallback }).requestIdleCallback;
  if (typeof idle === "function") {
    return (task) => {
      idle(() => task(), { timeout: ANALYTICS_IDLE_TIMEOUT_MS });
    };
  }
  return (task) => queueMicrotask(task);
}

const tierOf = (action: string): AnalyticsTier => {
  if (action === "view") return "A";
  if (action === "session_summary") return "C";
  return "B";
};

export const toWireEvent = (e: AnalyticsEvent): WireEvent => ({
  eventId: e.eventId,
  event: e.event,
  metadata: e.metadata,
  timestamp: new Date(e.ts).toISOString(),
});

function quietly(work: () => void): void {
  try {
    work();
  } catch {
    // Analytics never break what the user is doing.
  }
}

export function createAnalyticsTracker(deps: AnalyticsTrackerDeps): AnalyticsTracker {
  const now = deps.now ?? (() => Date.now());
  const idle = deps.scheduleIdle ?? idleScheduler();
  const { product, cloud, attribution } = deps.mirrors;

  let buffer: AnalyticsEvent[] = [];
  let dropped = 0;
  let disposed = false;
  let flushTimer: ReturnType<typeof setTimeout> | null = null;
  // Set from the start of a wait until the flush it leads to; each wait has its own number, so
  // an idle task of a wait that an earlier flush overtook does nothing.
  let pendingWait = 0;
  let waitCounter = 0;
  let stopWaitingForOnline: (() => void) | null = null;

  let enabled = readEnabled();
  quietly(() => cloud.setCrashlyticsCollectionEnabled(enabled));

  function readEnabled(): boolean {
    try {
      return deps.storage()?.getItem(ANALYTICS_OPT_OUT_KEY) !== "true";
    } catch {
      return true;
    }
  }

  async function post(path: string, body: unknown): Promise<void> {
    try {
      const doFetch = await deps.transport();
      // Like every request to the service, it names the client.
      const headers: Record<string, string> = { "Content-Type": "application/json", "X-Client": X_CLIENT };
      const token = deps.accessToken();
      if (token) headers.Authorization = `Bearer ${token}`;
      const response = await doFetch(`${deps.baseUrl}${path}`, {
        method: "POST",
        headers,
        body: JSON.stringify(body),
      });
      // The answer is not read.
      response.body?.cancel().catch(() => {});
    } catch {
      // A lost batch is not sent again.
    }
  }

  function cancelWait(): void {
    pendingWait = 0;
    if (flushTimer !== null) clearTimeout(flushTimer);
    flushTimer = null;
  }

  function scheduleFlush(): void {
    if (disposed || pendingWait !== 0) return;
    const wait = ++waitCounter;
    pendingWait = wait;
    flushTimer = setTimeout(() => {
      flushTimer = null;
      idle(() => {
        if (pendingWait === wait) flush();
      });
    }, ANALYTICS_FLUSH_DELAY_MS);
  }

  /** Offline: the due flush waits for the page to be online again, and nothing is lost meanwhile. */
  function deferUntilOnline(): void {
    if (stopWaitingForOnline !== null) return;
    stopWaitingForOnline = deps.connectivity.onOnline(() => {
      stopWaitingForOnline?.();
      stopWaitingForOnline = null;
      idle(flush);
    });
  }

  function flush(): void {
    quietly(() => {
      cancelWait();
      if (disposed || buffer.length === 0) return;
      if (!deps.connectivity.isOnline()) {
        deferUntilOnline();
        return;
      }
      if (dropped > 0) {
        buffer.unshift({
          event: BUFFER_OVERFLOW_EVENT,
          metadata: { dropped },
          ts: now(),
          tier: "A",
          eventId: deps.newId(),
        });
        dropped = 0;
      }
      const batch = buffer.slice(0, ANALYTICS_BATCH_SIZE);
      buffer = buffer.slice(ANALYTICS_BATCH_SIZE);
      if (buffer.length > 0) scheduleFlush();
      void post(ANALYTICS_EVENT_PATH, { events: batch.map(toWireEvent) });
    });
  }

  /** Sends every batch now (the page is going away), not one batch and a timer for the rest. */
  function flushSync(): void {
    let before = Number.POSITIVE_INFINITY;
    while (buffer.length > 0 && buffer.length < before) {
      before = buffer.length;
      flush();
    }
  }

  function makeRoom(): void {
    if (buffer.length < ANALYTICS_BUFFER_MAX) return;
    const summary = buffer.findIndex((e) => e.tier === "C");
    buffer.splice(summary >= 0 ? summary : 0, 1);
    dropped += 1;
  }

  function track(event: string, metadata?: Metadata | null, tier: AnalyticsTier = "B"): void {
    if (!enabled || disposed) return;
    quietly(() => {
      // Object.assign rather than a spread: a spread of two records of this size costs many times more.
      const merged = Object.assign({}, deps.baseMetadata(), scrubPiiClient(metadata ?? {}));
      let meta: Metadata = clampMeta(merged, ANALYTICS_META_MAX_CHARS) ?? {};
      let setOnce: Metadata | undefined;
      if (event.startsWith("onboarding_")) meta = { ...attribution.onboardingFields(), ...meta };
      if (event === "registration_completed") {
        const registration = attribution.registrationProperties();
        if (registration) {
          meta = { ...registration.properties, ...meta };
          setOnce = registration.setOnce;
        }
      }
      makeRoom();
      buffer.push({ event, metadata: meta, ts: now(), tier, eventId: deps.newId() });
      scheduleFlush();
      const copy = meta;
      if (tier !== "C") idle(() => quietly(() => product.captureProductEvent(event, copy, setOnce)));
      // Of the onboarding events only those on the side-channel list reach the cloud analytics.
      if (SIDE_CHANNEL_EVENTS.has(event)) idle(() => quietly(() => cloud.logEvent(event, copy)));
    });
  }

  function emit(surface: string, action: string, meta: Metadata = {}): void {
    if (!enabled || disposed) return;
    quietly(() => track(`${surface}.${action}`, deps.envelope(surface, action, meta), tierOf(action)));
  }

  function emitReach(surface: string, props: Metadata = {}): void {
    if (!enabled || disposed) return;
    quietly(() => track("feature_view", deps.envelope(surface, "view", props), "A"));
  }

  function sendOptOut(optedOut: boolean): void {
    if (deps.accessToken() === null) return;
    void post(ANALYTICS_OPT_OUT_PATH, { optedOut });
  }

  function setEnabled(flag: boolean): void {
    if (disposed) return;
    enabled = flag;
    quietly(() => {
      const store = deps.storage();
      if (flag) store?.removeItem(ANALYTICS_OPT_OUT_KEY);
      else store?.setItem(ANALYTICS_OPT_OUT_KEY, "true");
    });
    // What was recorded before the user said no (the opt-out's own event last) goes out now;
    // nothing recorded after it is kept.
    if (!flag) flush();
    quietly(() => product.setProductCaptureEnabled(flag));
    quietly(() => cloud.setCrashlyticsCollectionEnabled(flag));
    quietly(() => cloud.setCollectionEnabled(flag));
    quietly(() => sendOptOut(!flag));
  }

  const tracker: AnalyticsTracker = {
    track,
    emit,
    emitReach,
    setEnabled,
    isEnabled: () => enabled,
    // A user who opted out stays out of product analytics whichever way they signed in, and the
    // service hears the opt-out again for the new session.
    reconcileOptOutOnLogin: () => {
      if (enabled || disposed) return;
      quietly(() => product.setProductCaptureEnabled(false));
      quietly(() => sendOptOut(true));
    },
    flush,
    flushSync,
    scheduleFlush: () => quietly(scheduleFlush),
    // Through the tracker object, so that what a summary sends is seen where `emit` is observed.
    useSessionSummary: createSessionSummaryHook(
      (surface, action, meta) => tracker.emit(surface, action, meta),
      now,
    ),
    dispose: () => {
      disposed = true;
      cancelWait();
      stopWaitingForOnline?.();
      stopWaitingForOnline = null;
      buffer = [];
    },
  };
  return tracker;
}
