// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FetchFn } from "../session/api";
import { X_CLIENT } from "../session/api/transport";
import { ANALYTICS_OPT_OUT_KEY } from "./constants";
import type { TelemetryMirrors } from "./mirrors";
import type { Metadata } from "./scrub";
import {
  type AnalyticsTracker,
  type AnalyticsTrackerDeps,
  createAnalyticsTracker,
  idleScheduler,
  type WireEvent,
} from "./tracker";

interface Sent {
  url: string;
  headers: Record<string, string>;
  body: { events?: WireEvent[]; optedOut?: boolean };
}

/** A transport that records every request; `fail` makes the next answers fail. */
function recordingTransport(log: string[] = []) {
  const sent: Sent[] = [];
  const failures: ("reject" | number)[] = [];
  const doFetch: FetchFn = async (url, init) => {
    const body = JSON.parse(String(init?.body));
    sent.push({ url, headers: (init?.headers ?? {}) as Record<string, string>, body });
    log.push(`post ${new URL(url).pathname} ${JSON.stringify(body.optedOut ?? body.events?.length)}`);
    const failure = failures.shift();
    if (failure === "reject") throw new TypeError("Failed to fetch");
    return new Response("{}", { status: failure ?? 200 });
  };
  return {
    sent,
    batches: () => sent.filter((s) => s.body.events).map((s) => s.body.events as WireEvent[]),
    fail: (...next: ("reject" | number)[]) => failures.push(...next),
    transport: async () => doFetch,
  };
}

function memoryStorage(log: string[] = [], initial: Record<string, string> = {}) {
  const values = new Map(Object.entries(initial));
  return {
    values,
    getItem: (key: string) => values.get(key) ?? null,
    setItem: (key: string, value: string) => {
      log.push(`storage set ${key}=${value}`);
      values.set(key, value);
    },
    removeItem: (key: string) => {
      log.push(`storage remove ${key}`);
      values.delete(key);
    },
  };
}

function recordingMirrors(log: string[]): TelemetryMirrors & { captured: string[]; logged: string[] } {
  const captured: string[] = [];
  const logged: string[] = [];
  return {
    captured,
    logged,
    product: {
      captureProductEvent: (event) => captured.push(event),
      setProductCaptureEnabled: (on) => log.push(`product capture ${on}`),
    },
    cloud: {
      logEvent: (name) => logged.push(name),
      setCollectionEnabled: (on) => log.push(`cloud collection ${on}`),
      setCrashlyticsCollectionEnabled: (on) => log.push(`crash collection ${on}`),
    },
    attribution: {
      onboardingFields: () => ({ gclid: "g-1", utm_source: "mail", step: "from-attribution" }),
      registrationProperties: () => ({ properties: { first_utm_source: "mail" }, setOnce: { a: 1 } }),
    },
  };
}

function connectivity(online = true) {
  const listeners = new Set<() => void>();
  const state = { online };
  return {
    state,
    setOnline(next: boolean) {
      const was = state.online;
      state.online = next;
      if (next && !was) for (const l of [...listeners]) l();
    },
    listeners,
    watch: {
      isOnline: () => state.online,
      onOnline: (listener: () => void) => {
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
    },
  };
}

let idCounter = 0;

function setup(
  options: {
    token?: string | null;
    online?: boolean;
    storage?: ReturnType<typeof memoryStorage> | null;
    log?: string[];
  } = {},
) {
  const log = options.log ?? [];
  const net = recordingTransport(log);
  const storage = options.storage === undefined ? memoryStorage(log) : options.storage;
  const mirrors = recordingMirrors(log);
  const online = connectivity(options.online ?? true);
  const token = { value: options.token === undefined ? null : options.token };
  const deps: AnalyticsTrackerDeps = {
    transport: net.transport,
    baseUrl: "https://api.test",
    accessToken: () => token.value,
    storage: () => storage,
    connectivity: online.watch,
    baseMetadata: () => ({ app: "zuvo", platform: "linux", sessionId: "s-1" }),
    envelope: (surface, action, meta) => ({ surface, action, ...meta }),
    mirrors,
    newId: () => `id-${++idCounter}`,
    scheduleIdle: (task) => queueMicrotask(task),
  };
  const tracker = createAnalyticsTracker(deps);
  return { tracker, net, storage, mirrors, online, token, log };
}

let current: AnalyticsTracker | null = null;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2025-03-04T05:06:07.000Z"));
});

afterEach(() => {
  current?.dispose();
  current = null;
  vi.useRealTimers();
});

const track = (tracker: AnalyticsTracker, count: number, tier: "A" | "B" | "C" = "B", name = "e") => {
  for (let i = 0; i < count; i++) tracker.track(`${name}${i}`, { i }, tier);
};

describe("batching", () => {
  it("sends a burst of 120 as 50, 50 ten seconds later, then 20", async () => {
    const { tracker, net } = setup();
    current = tracker;
    track(tracker, 120);
    await vi.advanceTimersByTimeAsync(9_999);
    expect(net.sent).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(net.batches().map((b) => b.length)).toEqual([50]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(net.batches().map((b) => b.length)).toEqual([50, 50]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(net.batches().map((b) => b.length)).toEqual([50, 50, 20]);
    const names = net
      .batches()
      .flat()
      .map((e) => e.event);
    expect(names).toEqual(Array.from({ length: 120 }, (_, i) => `e${i}`));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(net.sent).toHaveLength(3);
  });

  it("posts the envelope, an ISO time stamp and JSON, with the bearer only while signed in", async () => {
    const { tracker, net, token } = setup();
    current = tracker;
    tracker.track("app_open", { source: "boot" });
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    token.value = "access-1";
    tracker.track("second");
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);

    expect(net.sent[0]!.url).toBe("https://api.test/analytics/event");
    expect(net.sent[0]!.headers).toEqual({ "Content-Type": "application/json", "X-Client": X_CLIENT });
    expect(net.sent[1]!.headers).toEqual({
      "Content-Type": "application/json",
      "X-Client": X_CLIENT,
      Authorization: "Bearer access-1",
    });
    expect(net.sent[0]!.body.events).toEqual([
      {
        eventId: expect.stringMatching(/^id-/),
        event: "app_open",
        metadata: { app: "zuvo", platform: "linux", sessionId: "s-1", source: "boot" },
        timestamp: "2025-03-04T05:06:07.000Z",
      },
    ]);
  });

  it("flushSync sends at once and leaves nothing for the timer", async () => {
    const { tracker, net } = setup();
    current = tracker;
    track(tracker, 3);
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    expect(net.batches().map((b) => b.length)).toEqual([3]);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(net.sent).toHaveLength(1);
  });

  it("flushSync sends every batch of a full buffer at once", async () => {
    const { tracker, net } = setup();
    current = tracker;
    track(tracker, 120);
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    expect(net.batches().map((b) => b.length)).toEqual([50, 50, 20]);
  });

  it("never sends a failed batch again", async () => {
    const { tracker, net } = setup();
    current = tracker;
    net.fail("reject");
    track(tracker, 2, "B", "lost");
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    net.fail(500);
    track(tracker, 2, "B", "refused");
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    track(tracker, 2, "B", "kept");
    await vi.advanceTimersByTimeAsync(30_000);
    const sentNames = net.batches().map((b) => b.map((e) => e.event));
    expect(sentNames).toEqual([
      ["lost0", "lost1"],
      ["refused0", "refused1"],
      ["kept0", "kept1"],
    ]);
  });
});

describe("the full buffer", () => {
  it("drops the oldest summary first, and the next flush opens with the count", async () => {
    const { tracker, net } = setup();
    current = tracker;
    tracker.track("first-b", {}, "B");
    tracker.track("old-summary", {}, "C");
    track(tracker, 397, "B", "fill");
    tracker.track("new-summary", {}, "C");
    tracker.track("overflowing", {}, "B");
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    const first = net.batches()[0]!;
    expect(first[0]).toMatchObject({ event: "analytics_buffer_overflow", metadata: { dropped: 1 } });
    expect(first[1]!.event).toBe("first-b");
    expect(first[2]!.event).toBe("fill0");
    for (let i = 0; i < 8; i++) await vi.advanceTimersByTimeAsync(10_000);
    const all = net
      .batches()
      .flat()
      .map((e) => e.event);
    expect(all).toHaveLength(401);
    expect(all).not.toContain("old-summary");
    expect(all).toContain("new-summary");
    expect(all.filter((e) => e === "analytics_buffer_overflow")).toHaveLength(1);
  });

  it("drops the oldest event when there is no summary", async () => {
    const { tracker, net } = setup();
    current = tracker;
    track(tracker, 402);
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    const first = net.batches()[0]!;
    expect(first[0]).toMatchObject({ event: "analytics_buffer_overflow", metadata: { dropped: 2 } });
    expect(first[1]!.event).toBe("e2");
  });
});

describe("offline", () => {
  it("puts a due flush off until online again and loses nothing meanwhile", async () => {
    const { tracker, net, online } = setup({ online: false });
    current = tracker;
    track(tracker, 401);
    await vi.advanceTimersByTimeAsync(60_000);
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    expect(net.sent).toHaveLength(0);

    online.setOnline(true);
    await vi.advanceTimersByTimeAsync(0);
    const first = net.batches()[0]!;
    expect(first).toHaveLength(50);
    expect(first[0]).toMatchObject({ event: "analytics_buffer_overflow", metadata: { dropped: 1 } });
    expect(first[1]!.event).toBe("e1");
    for (let i = 0; i < 8; i++) await vi.advanceTimersByTimeAsync(10_000);
    expect(net.batches().flat()).toHaveLength(401);
    expect(online.listeners.size).toBe(0);
  });
});

describe("metadata", () => {
  it("removes personal values, keeps the kept words and sends unserialisable metadata as none", async () => {
    const { tracker, net } = setup();
    current = tracker;
    tracker.track("watch", { symbol: "AAPL", assetType: "STOCK", source: "asset:STOCK" });
    const cyclic: Metadata = { a: 1 };
    cyclic.self = cyclic;
    tracker.track("cyclic", cyclic);
    tracker.track("huge", { note: "x", big: "y".repeat(1_000_000), after: 1 });
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    const [watch, cyc, huge] = net.batches()[0]!;
    expect(watch!.metadata).toEqual({ app: "zuvo", platform: "linux", sessionId: "s-1", assetType: "STOCK" });
    expect(cyc!.metadata).toEqual({});
    expect(huge!.metadata).toEqual({ app: "zuvo", platform: "linux", sessionId: "s-1" });
  });

  it("puts the attribution in front of onboarding and registration events, where the event's fields win", async () => {
    const { tracker, net } = setup();
    current = tracker;
    tracker.track("onboarding_started", { step: "own" });
    tracker.track("registration_completed", { method: "email" });
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    const [onboarding, registration] = net.batches()[0]!;
    expect(Object.keys(onboarding!.metadata).slice(0, 2)).toEqual(["gclid", "utm_source"]);
    expect(onboarding!.metadata.step).toBe("own");
    expect(registration!.metadata).toMatchObject({ first_utm_source: "mail", method: "email" });
  });

  it("names emitted events by surface and action, and reach events feature_view", async () => {
    const { tracker, net } = setup();
    current = tracker;
    tracker.emit("chat", "mode_toggled", { chatMode: "deep", ticker: "NVDA" });
    tracker.emitReach("asset", { assetType: "CRYPTO" });
    tracker.flushSync();
    await vi.advanceTimersByTimeAsync(0);
    const [emitted, reach] = net.batches()[0]!;
    expect(emitted).toMatchObject({
      event: "chat.mode_toggled",
      metadata: { surface: "chat", chatMode: "deep" },
    });
    expect(emitted!.metadata).not.toHaveProperty("ticker");
    expect(reach).toMatchObject({
      event: "feature_view",
      metadata: { surface: "asset", action: "view", assetType: "CRYPTO" },
    });
  });
});

describe("mirrors", () => {
  it("copies all but summaries to product analytics and only side-channel events to the cloud, in idle time", async () => {
    const { tracker, mirrors } = setup();
    current = tracker;
    tracker.track("app_open");
    tracker.track("onboarding_step_dwell");
    tracker.emit("portfolio", "session_summary", {});
    expect(mirrors.captured).toEqual([]);
    await vi.advanceTimersByTimeAsync(0);
    expect(mirrors.captured).toEqual(["app_open", "onboarding_step_dwell"]);
    expect(mirrors.logged).toEqual(["app_open"]);
  });
});

describe("opt-out", () => {
  it("switches off in order: flag, key, product, crash and cloud collection, then tells the service", async () => {
    const log: string[] = [];
    const { tracker, net, storage } = setup({ token: "access-1", log });
    current = tracker;
    log.length = 0;
    tracker.track("before");
    tracker.setEnabled(false);
    expect(tracker.isEnabled()).toBe(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toEqual([
      `storage set ${ANALYTICS_OPT_OUT_KEY}=true`,
      "product capture false",
      "crash collection false",
      "cloud collection false",
      "post /analytics/event 1",
      "post /analytics/opt-out true",
    ]);
    expect(net.sent.map((s) => s.headers.Authorization)).toEqual(["Bearer access-1", "Bearer access-1"]);
    tracker.track("after");
    tracker.emit("settings", "changed", { key: "ai_language", value: "de" });
    await vi.advanceTimersByTimeAsync(30_000);
    // What was recorded before the switch went out at once; nothing after it ever does.
    expect(net.batches().map((batch) => batch.map((e) => e.event))).toEqual([["before"]]);

    log.length = 0;
    tracker.setEnabled(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(storage?.values.has(ANALYTICS_OPT_OUT_KEY)).toBe(false);
    expect(log.at(-1)).toBe("post /analytics/opt-out false");
  });

  it("tells the service nothing while signed out", async () => {
    const { tracker, net } = setup({ token: null });
    current = tracker;
    tracker.setEnabled(false);
    tracker.reconcileOptOutOnLogin();
    await vi.advanceTimersByTimeAsync(0);
    expect(net.sent).toEqual([]);
  });

  it("starts switched off from the stored key, records nothing and re-sends the opt-out after sign-in", async () => {
    const log: string[] = [];
    const storage = memoryStorage(log, { [ANALYTICS_OPT_OUT_KEY]: "true" });
    const { tracker, net, token } = setup({ storage, log });
    current = tracker;
    expect(tracker.isEnabled()).toBe(false);
    expect(log).toContain("crash collection false");
    tracker.track("ignored");
    tracker.emit("chat", "message_sent");
    tracker.flushSync();
    token.value = "access-2";
    log.length = 0;
    tracker.reconcileOptOutOnLogin();
    // Product analytics is switched off again for the new session, whichever sign-in made it.
    expect(log).toContain("product capture false");
    await vi.advanceTimersByTimeAsync(30_000);
    expect(net.sent.map((s) => s.body)).toEqual([{ optedOut: true }]);
    expect(net.sent[0]!.headers.Authorization).toBe("Bearer access-2");
  });

  it("counts a storage error as switched on and does not re-send for a user who never opted out", async () => {
    const broken = {
      values: new Map<string, string>(),
      getItem: () => {
        throw new Error("SecurityError");
      },
      setItem: () => {
        throw new Error("QuotaExceededError");
      },
      removeItem: () => {},
    };
    const log: string[] = [];
    const { tracker, net } = setup({ storage: broken, token: "t", log });
    current = tracker;
    expect(tracker.isEnabled()).toBe(true);
    log.length = 0;
    tracker.reconcileOptOutOnLogin();
    await vi.advanceTimersByTimeAsync(0);
    expect(net.sent).toEqual([]);
    expect(log.filter((line) => line.startsWith("product capture"))).toEqual([]);
    expect(() => tracker.setEnabled(false)).not.toThrow();
    expect(tracker.isEnabled()).toBe(false);
  });
});

describe("failures never reach the caller", () => {
  it("swallows a throwing transport, mirror and metadata provider", async () => {
    const { tracker } = createThrowing();
    current = tracker;
    expect(() => tracker.track("x", { a: 1 })).not.toThrow();
    expect(() => tracker.emit("s", "a")).not.toThrow();
    expect(() => tracker.setEnabled(false)).not.toThrow();
    await vi.advanceTimersByTimeAsync(30_000);
  });
});

function createThrowing() {
  const boom = () => {
    throw new Error("boom");
  };
  const tracker = createAnalyticsTracker({
    transport: () => Promise.reject(new Error("no transport")),
    baseUrl: "https://api.test",
    accessToken: () => "t",
    storage: boom,
    connectivity: { isOnline: () => true, onOnline: () => () => {} },
    baseMetadata: boom,
    envelope: boom,
    mirrors: {
      product: { captureProductEvent: boom, setProductCaptureEnabled: boom },
      cloud: { logEvent: boom, setCollectionEnabled: boom, setCrashlyticsCollectionEnabled: boom },
      attribution: { onboardingFields: boom, registrationProperties: boom },
    },
    newId: () => "id",
    scheduleIdle: (task) => queueMicrotask(task),
  });
  return { tracker };
}

describe("idle scheduling", () => {
  it("uses idle callbacks with a 2 s time-out, and a microtask where they do not exist", async () => {
    const g = globalThis as { requestIdleCallback?: unknown };
    const saved = g.requestIdleCallback;
    try {
      delete g.requestIdleCallback;
      const ran: string[] = [];
      idleScheduler()(() => ran.push("task"));
      expect(ran).toEqual([]);
      await Promise.resolve();
      expect(ran).toEqual(["task"]);

      const requestIdle = vi.fn((cb: () => void) => cb());
      g.requestIdleCallback = requestIdle;
      idleScheduler()(() => ran.push("idle"));
      expect(requestIdle).toHaveBeenCalledWith(expect.any(Function), { timeout: 2_000 });
      expect(ran).toEqual(["task", "idle"]);
    } finally {
      if (saved === undefined) delete g.requestIdleCallback;
      else g.requestIdleCallback = saved;
    }
  });
});
