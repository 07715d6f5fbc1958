// @vitest-environment node
// The generated worker and the real compatibility scripts, run in a worker-like global.
import { readFileSync } from "node:fs";
import { basename } from "node:path";
import vm from "node:vm";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MESSAGING_COMPAT_FILES, messagingCompatPath, messagingWorkerSource } from "./messagingWorkerBuild";

const SETTINGS = {
  FIREBASE_API_KEY: "AIzaHarnessKey",
  FIREBASE_AUTH_DOMAIN: "harness.firebaseapp.test",
  FIREBASE_PROJECT_ID: "harness",
  FIREBASE_STORAGE_BUCKET: "harness.appspot.test",
  FIREBASE_MESSAGING_SENDER_ID: "123456789",
  FIREBASE_APP_ID: "1:123456789:web:abc",
};
const ORIGIN = "https://app.test";

type Listener = (event: HarnessEvent) => void;
interface HarnessEvent {
  stopped?: boolean;
  stopImmediatePropagation(): void;
  waitUntil(promise: Promise<unknown>): void;
  [key: string]: unknown;
}
interface Shown {
  title: string;
  options: { tag?: string; body?: string; data?: unknown; [key: string]: unknown };
}
interface WindowClient {
  url: string;
  visibilityState: string;
  focus: ReturnType<typeof vi.fn>;
  postMessage: ReturnType<typeof vi.fn>;
}

function startWorker(options: { failShow?: boolean } = {}) {
  const listeners = new Map<string, Listener[]>();
  const shown: Shown[] = [];
  const windows: WindowClient[] = [];
  const openWindow = vi.fn(async (_url: string) => null);
  class ServiceWorkerRegistration {
    showNotification() {}
  }
  class PushSubscription {
    getKey() {}
  }
  const registration = {
    scope: `${ORIGIN}/`,
    showNotification: vi.fn(async (title: string, opts: Shown["options"]) => {
      if (options.failShow) throw new Error("show failed");
      const existing = shown.findIndex((entry) => entry.options.tag === opts.tag);
      if (existing >= 0) shown.splice(existing, 1);
      shown.push({ title, options: opts });
    }),
    getNotifications: async (filter: { tag?: string } = {}) =>
      shown.filter((entry) => filter.tag === undefined || entry.options.tag === filter.tag),
  };
  const context: Record<string, unknown> = {
    console,
    Date,
    setTimeout,
    clearTimeout,
    MessageChannel,
    URL,
    fetch: async () => {
      throw new Error("no network in the harness");
    },
    location: new URL(`${ORIGIN}/firebase-messaging-sw.js`),
    navigator: { userAgent: "harness" },
    ServiceWorkerGlobalScope: class {},
    ServiceWorkerRegistration,
    PushSubscription,
    PushManager: class {},
    Notification: class {},
    registration,
    clients: {
      matchAll: async () => windows,
      openWindow,
      claim: async () => {},
    },
    addEventListener(type: string, listener: Listener) {
      listeners.set(type, [...(listeners.get(type) ?? []), listener]);
    },
    importScripts(...urls: string[]) {
      for (const url of urls) {
        const file = basename(url) as (typeof MESSAGING_COMPAT_FILES)[number];
        if (!MESSAGING_COMPAT_FILES.includes(file)) throw new Error(`unexpected import ${url}`);
        vm.runInContext(readFileSync(messagingCompatPath(file), "utf8"), context, { filename: file });
      }
    },
  };
  context.self = context;
  vm.createContext(context);
  vm.runInContext(messagingWorkerSource(SETTINGS), context, { filename: "firebase-messaging-sw.js" });

  const dispatch = async (type: string, fields: Record<string, unknown>) => {
    const pending: Promise<unknown>[] = [];
    const event: HarnessEvent = {
      ...fields,
      stopImmediatePropagation() {
        event.stopped = true;
      },
      waitUntil(promise) {
        pending.push(promise);
      },
    };
    for (const listener of listeners.get(type) ?? []) {
      listener(event);
      if (event.stopped) break;
    }
    return Promise.allSettled(pending);
  };
  const push = (data: Record<string, unknown>, notification?: Record<string, string>) =>
    dispatch("push", {
      data: {
        json: () => ({ data, notification, from: SETTINGS.FIREBASE_MESSAGING_SENDER_ID, fcmMessageId: "m1" }),
      },
    });
  const click = (data: unknown) => {
    const notification = { data, close: vi.fn() };
    return { notification, settled: dispatch("notificationclick", { notification, action: "" }) };
  };
  const openPage = (url: string, reply?: (message: unknown, port: MessagePort) => void) => {
    const client: WindowClient = {
      url,
      visibilityState: "hidden",
      focus: vi.fn(async () => client),
      postMessage: vi.fn((message: unknown, transfer: MessagePort[]) => {
        const port = transfer[0];
        if (reply && port) reply(message, port);
      }),
    };
    windows.push(client);
    return client;
  };
  return {
    shown,
    openWindow,
    registration,
    push,
    click,
    openPage,
    deliverWarmAlert: context.deliverWarmAlert as (client: unknown, data: unknown) => Promise<boolean>,
  };
}

const alert = (count = "1", extra: Record<string, unknown> = {}) => ({
  type: "alert_rule_triggered",
  version: "1",
  ruleId: "rule_1",
  occurrenceId: `rule_1:${count}`,
  ...extra,
});

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-12-16T10:00:00Z") });
});
afterEach(() => {
  vi.useRealTimers();
});

describe("background pushes", () => {
  it("shows one notification per firing that names nothing of the rule", async () => {
    const worker = startWorker();
    await worker.push(alert());
    await worker.push(alert());
    expect(worker.shown).toEqual([
      {
        title: "Zuvo Terminal",
        options: {
          body: "An alert was triggered. Open Zuvo to view it.",
          icon: "/logo.svg",
          badge: "/logo.svg",
          tag: "rule_1:1",
          data: alert(),
          renotify: false,
        },
      },
    ]);
  });

  it.each([
    ["a count of 0", alert("0")],
    ["a leading zero", alert("01")],
    ["a count past the 32-bit range", alert("2147483648")],
    ["a fifth key", alert("1", { symbol: "AAPL" })],
  ])("shows nothing for %s", async (_case, data) => {
    const worker = startWorker();
    await worker.push(data);
    expect(worker.shown).toEqual([]);
  });

  it("accepts the largest count", async () => {
    const worker = startWorker();
    await worker.push(alert("2147483647"));
    expect(worker.shown.map((entry) => entry.options.tag)).toEqual(["rule_1:2147483647"]);
  });

  it("after five minutes shows a firing again only once its notification is gone", async () => {
    const worker = startWorker();
    await worker.push(alert());
    vi.advanceTimersByTime(300_001);
    await worker.push(alert());
    expect(worker.registration.showNotification).toHaveBeenCalledTimes(1);
    worker.shown.length = 0;
    vi.advanceTimersByTime(299_999);
    await worker.push(alert());
    expect(worker.registration.showNotification).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(2);
    await worker.push(alert());
    expect(worker.registration.showNotification).toHaveBeenCalledTimes(2);
  });

  it("forgets the oldest key past 128", async () => {
    const worker = startWorker();
    for (let count = 1; count <= 129; count += 1) await worker.push(alert(String(count)));
    worker.shown.length = 0;
    await worker.push(alert("2"));
    await worker.push(alert("1"));
    expect(worker.shown.map((entry) => entry.options.tag)).toEqual(["rule_1:1"]);
  });

  it("forgets the key of a failed show so that a repeat tries again", async () => {
    const worker = startWorker({ failShow: true });
    const [first] = await worker.push(alert());
    expect(first?.status).toBe("rejected");
    await worker.push(alert());
    expect(worker.registration.showNotification).toHaveBeenCalledTimes(2);
  });

  it("shows other pushes under their collapse key, one per key", async () => {
    const worker = startWorker();
    await worker.push({ collapseKey: "brief", title: "Morning brief" });
    await worker.push({ collapseKey: "brief", body: "Updated" });
    await worker.push({ title: "Hello" });
    expect(worker.shown.map(({ title, options }) => [title, options.tag, options.body])).toEqual([
      ["Zuvo Terminal", "brief", "Updated"],
      ["Hello", "zuvo-push", ""],
    ]);
  });

  it("takes title and body from the notification before the data", async () => {
    const worker = startWorker();
    await worker.push({ title: "Data title", body: "Data body" }, { title: "Shown title", body: "" });
    // The SDK displays a notification part itself; ours is the one under the default tag.
    const ours = worker.shown.find((entry) => entry.options.tag === "zuvo-push");
    expect([ours?.title, ours?.options.body]).toEqual(["Shown title", "Data body"]);
  });
});

describe("notification clicks", () => {
  it("opens the terminal with the alert in the address when no page is open", async () => {
    const worker = startWorker();
    const { notification, settled } = worker.click(alert());
    await settled;
    expect(notification.close).toHaveBeenCalled();
    expect(worker.openWindow).toHaveBeenCalledWith(`${ORIGIN}/?zuvo_alert=rule_1&zuvo_occurrence=rule_1%3A1`);
  });

  it("hands the alert to the open page and brings it to the front, answered or not", async () => {
    const worker = startWorker();
    worker.openPage(`${ORIGIN}/settings`);
    const page = worker.openPage(`${ORIGIN}/?tab=1`);
    const { settled } = worker.click(alert());
    await vi.advanceTimersByTimeAsync(750);
    await settled;
    expect(page.postMessage).toHaveBeenCalledWith({ type: "zuvo:alert-rule-open", data: alert() }, [
      expect.any(Object),
    ]);
    expect(page.focus).toHaveBeenCalled();
    expect(worker.openWindow).not.toHaveBeenCalled();
  });

  it("never follows an address a push carried", async () => {
    const worker = startWorker();
    const { settled } = worker.click({
      type: "news",
      link: "https://elsewhere.test/",
      url: "https://x.test",
    });
    await settled;
    expect(worker.openWindow).toHaveBeenCalledWith(`${ORIGIN}/`);
  });

  it("leaves invalid alerts and the SDK's own notifications alone", async () => {
    const worker = startWorker();
    const invalid = worker.click(alert("0"));
    const sdk = worker.click({ FCM_MSG: { data: {} } });
    await Promise.all([invalid.settled, sdk.settled]);
    expect(invalid.notification.close).not.toHaveBeenCalled();
    expect(worker.openWindow).not.toHaveBeenCalled();
  });
});

describe("deliverWarmAlert", () => {
  it.each([
    ["accepted", "zuvo:alert-rule-accepted", true],
    ["another reply", "zuvo:nope", false],
  ])("resolves for %s", async (_case, answer, expected) => {
    const worker = startWorker();
    let portUsed: MessagePort | null = null;
    const page = worker.openPage(`${ORIGIN}/`, (_message, port) => {
      portUsed = port;
      port.postMessage(answer);
    });
    await expect(worker.deliverWarmAlert(page, alert())).resolves.toBe(expected);
    expect(portUsed).not.toBeNull();
  });

  it("gives up after 750 ms without an answer, and when posting fails", async () => {
    const worker = startWorker();
    const silent = worker.openPage(`${ORIGIN}/`);
    const pending = worker.deliverWarmAlert(silent, alert());
    let result: boolean | null = null;
    void pending.then((value) => {
      result = value;
    });
    await vi.advanceTimersByTimeAsync(749);
    expect(result).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(result).toBe(false);
    const broken = {
      postMessage: () => {
        throw new Error("gone");
      },
    };
    await expect(worker.deliverWarmAlert(broken, alert())).resolves.toBe(false);
  });
});
