// Push registration with the real messaging SDK: its IndexedDB in memory, its two cloud hosts and
// the service's device-token path answered by msw, a worker registration with a fixed subscription.
import "fake-indexeddb/auto";
import { initializeApp } from "firebase/app";
import { deleteToken, getMessaging, getToken, isSupported, onMessage } from "firebase/messaging";
import { delay, HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { create } from "zustand";
import { captureSessionGuard, onApiSessionReset, resetApiSession } from "../../session/api";
import { configureApiAuth } from "../../session/api/authHooks";
import { ApiClient } from "../../session/api/client";
import { RequestLimiter } from "../../session/api/limiter";
import { resetApiStateForTests } from "../../session/api/testing";
import { TransportResolver } from "../../session/api/transport";
import type { PushState } from "./pushStore";
import { createPushRegistrar, DEVICE_TOKENS_PATH } from "./registration";

const API = "https://api.test";
const PROJECT = "harness";
const INSTALLATIONS = `https://firebaseinstallations.googleapis.com/v1/projects/${PROJECT}/installations`;
const REGISTRATIONS = `https://fcmregistrations.googleapis.com/v1/projects/${PROJECT}/registrations`;
// A valid P-256 public key shape (65 bytes, base64url) is all the SDK needs of the key.
const VAPID = `B${"A".repeat(86)}`;

// What the page's worker registration and browser offer the SDK.
class FakeServiceWorkerRegistration {
  showNotification() {}
}
class FakePushSubscription {
  endpoint = "https://push.test/send/abc";
  getKey(name: string) {
    return new Uint8Array(name === "auth" ? 16 : 65).fill(7).buffer;
  }
  async unsubscribe() {
    return true;
  }
}
class FakeContainer extends EventTarget {
  registration = Object.assign(Object.create(FakeServiceWorkerRegistration.prototype), {
    scope: "https://app.test/",
    active: { scriptURL: "https://app.test/firebase-messaging-sw.js" },
    pushManager: {
      getSubscription: async () => new FakePushSubscription(),
      subscribe: async () => new FakePushSubscription(),
    },
  }) as ServiceWorkerRegistration;
  register = vi.fn(async () => this.registration);
  getRegistration = vi.fn(async () => this.registration);
  ready = Promise.resolve(this.registration);
}
const container = new FakeContainer();
vi.stubGlobal("ServiceWorkerRegistration", FakeServiceWorkerRegistration);
vi.stubGlobal("PushSubscription", FakePushSubscription);
vi.stubGlobal("PushManager", class {});
vi.stubGlobal("Notification", { permission: "granted" });
Object.defineProperty(navigator, "serviceWorker", { configurable: true, value: container });

const log: string[] = [];
let tokens = 0;
let failDelete = false;
// Holds the SDK's token request until the test has done what it does meanwhile.
let tokenGate: Promise<void> | null = null;
function holdTokenRequests(): () => void {
  let release = () => {};
  tokenGate = new Promise((resolve) => {
    release = resolve;
  });
  return () => {
    tokenGate = null;
    release();
  };
}
const server = setupServer(
  http.post(INSTALLATIONS, async () => {
    log.push("installation");
    await delay(15);
    return HttpResponse.json({
      name: `projects/${PROJECT}/installations/fid`,
      fid: "fid-1",
      refreshToken: "refresh-1",
      authToken: { token: "fis-1", expiresIn: "604800s" },
    });
  }),
  http.post(REGISTRATIONS, async () => {
    tokens += 1;
    log.push(`fcm token ${tokens}`);
    await (tokenGate ?? delay(15));
    return HttpResponse.json({ token: `fcm-${tokens}` });
  }),
  http.delete(`${REGISTRATIONS}/:token`, ({ params }) => {
    log.push(`fcm delete ${params.token}`);
    return HttpResponse.json({});
  }),
  http.post(`${API}${DEVICE_TOKENS_PATH}`, async ({ request }) => {
    const body = (await request.json()) as { token: string; platform: string };
    log.push(`post ${body.token} ${body.platform} ${request.headers.get("authorization")}`);
    return HttpResponse.json({ ok: true });
  }),
  http.delete(`${API}${DEVICE_TOKENS_PATH}`, async ({ request }) => {
    const body = (await request.json()) as { token: string };
    log.push(`delete ${body.token} ${request.headers.get("authorization")}`);
    return failDelete ? new HttpResponse(null, { status: 503 }) : new HttpResponse(null, { status: 204 });
  }),
);

let accessToken = "access-1";
let appSerial = 0;

function harness(options: { permission?: NotificationPermission } = {}) {
  appSerial += 1;
  const client = new ApiClient(API, {
    limiter: new RequestLimiter(8),
    transport: new TransportResolver(() => false),
  });
  const store = create<Pick<PushState, "registration">>()(() => ({ registration: null }));
  const cards: unknown[] = [];
  const scopes: Array<() => void> = [];
  const registrar = createPushRegistrar({
    store,
    // The real SDK, with an app of this test's own so that no earlier token is found.
    sdk: {
      getApps: () => [],
      initializeApp: (options) => initializeApp(options, `test-${appSerial}`),
      getMessaging,
      getToken,
      deleteToken,
      onMessage,
    },
    firebaseOptions: {
      apiKey: "AIzaHarness",
      projectId: PROJECT,
      appId: `1:123456789:web:${appSerial}`,
      messagingSenderId: "123456789",
    },
    vapidKey: VAPID,
    isWeb: false,
    platform: "desktop_web",
    availability: () => "available",
    isPushSupported: () => isSupported(),
    permission: () => options.permission ?? "granted",
    serviceWorker: () => container as unknown as ServiceWorkerContainer,
    captureSessionGuard: () => captureSessionGuard(),
    postDeviceToken: (body, assertScope) => {
      scopes.push(assertScope);
      return client.post(DEVICE_TOKENS_PATH, body, assertScope);
    },
    deleteDeviceToken: async (token, bearer) => {
      const response = await fetch(`${API}${DEVICE_TOKENS_PATH}`, {
        method: "DELETE",
        headers: { "Content-Type": "application/json", Authorization: `Bearer ${bearer}` },
        body: JSON.stringify({ token }),
      });
      if (!response.ok) throw new Error(`DELETE ${response.status}`);
    },
    onApiSessionReset,
  });
  const start = (owner = "u1", token = accessToken) =>
    registrar.startPushRegistration({ owner, accessToken: token, onForeground: (card) => cards.push(card) });
  return { registrar, store, cards, scopes, start, kind: () => store.getState().registration?.kind };
}

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  server.resetHandlers();
  log.length = 0;
  failDelete = false;
  tokens = 0;
});
beforeEach(() => {
  accessToken = "access-1";
  resetApiStateForTests();
  configureApiAuth({
    getAccessToken: () => accessToken,
    getRefreshToken: () => "refresh",
    onTokenRefreshed: async () => {},
    onAuthFailed: () => {},
  });
});
afterAll(() => server.close());

describe("push registration", () => {
  it("registers a granted user: SDK token, then the device token, then foreground messages", async () => {
    const push = harness();
    push.start();
    await push.registrar.whenIdle();
    expect(push.kind()).toBe("registered");
    expect(log).toEqual(["installation", "fcm token 1", "post fcm-1 desktop_web Bearer access-1"]);
    expect(container.register).not.toHaveBeenCalled();
    container.dispatchEvent(
      new MessageEvent("message", {
        data: {
          isFirebaseMessaging: true,
          messageType: "push-received",
          from: "123456789",
          notification: { title: "" },
          data: { title: "From data", type: "brief" },
        },
      }),
    );
    await vi.waitFor(() =>
      expect(push.cards).toEqual([
        { title: "From data", body: "", data: { title: "From data", type: "brief" } },
      ]),
    );
    push.registrar.dispose();
  });

  it("never asks permission: not granted is off, with no token request", async () => {
    const push = harness({ permission: "default" });
    push.start();
    await push.registrar.whenIdle();
    expect(push.kind()).toBe("off");
    expect(log).toEqual([]);
    push.registrar.dispose();
  });

  it("sign-out mid-registration ends quietly: no token posted, deleted with the outgoing token, off", async () => {
    const push = harness();
    const release = holdTokenRequests();
    push.start();
    await vi.waitFor(() => expect(log).toContain("fcm token 1"));
    accessToken = "access-at-sign-out";
    resetApiSession();
    accessToken = "";
    release();
    await push.registrar.whenIdle();
    expect(
      log.filter((line) => line.startsWith("post")),
      log.join(" / "),
    ).toEqual([]);
    expect(log).toContain("delete fcm-1 Bearer access-at-sign-out");
    expect(push.kind()).toBe("off");
    push.registrar.dispose();
  });

  it("before a sign-out, deletes the device token with the token still valid, once, and settles after it", async () => {
    const push = harness();
    push.start();
    await push.registrar.whenIdle();
    await push.registrar.releaseBeforeSignOut("access-at-sign-out");
    expect(log.filter((line) => line.startsWith("delete"))).toEqual([
      "delete fcm-1 Bearer access-at-sign-out",
    ]);
    expect(push.kind()).toBe("off");
    // The session reset that follows finds nothing left to delete.
    resetApiSession();
    await push.registrar.whenIdle();
    expect(log.filter((line) => line.startsWith("delete"))).toHaveLength(1);
    push.registrar.dispose();
  });

  it("a new access token deletes the old device token, then posts the new one", async () => {
    const push = harness();
    push.start("u1", "access-1");
    await push.registrar.whenIdle();
    accessToken = "access-2";
    push.start("u1", "access-2");
    await push.registrar.whenIdle();
    expect(push.kind()).toBe("registered");
    const service = log.filter((line) => line.startsWith("post") || line.startsWith("delete"));
    expect(service).toEqual([
      "post fcm-1 desktop_web Bearer access-1",
      "delete fcm-1 Bearer access-1",
      "post fcm-2 desktop_web Bearer access-2",
    ]);
    expect(log.indexOf("fcm delete fcm-1")).toBeLessThan(log.indexOf("fcm token 2"));
    push.registrar.dispose();
  });

  it("a failed teardown keeps the token for the retry, which then ends off", async () => {
    const push = harness();
    const cancel = push.start();
    await push.registrar.whenIdle();
    failDelete = true;
    cancel();
    await push.registrar.whenIdle();
    expect(push.kind()).toBe("disconnect_failed");
    failDelete = false;
    push.registrar.retryPushDisconnect("someone-else");
    await push.registrar.whenIdle();
    expect(push.kind()).toBe("disconnect_failed");
    push.registrar.retryPushDisconnect("u1");
    await push.registrar.whenIdle();
    expect(push.kind()).toBe("off");
    expect(log.filter((line) => line.startsWith("delete"))).toEqual([
      "delete fcm-1 Bearer access-1",
      "delete fcm-1 Bearer access-1",
    ]);
    push.registrar.dispose();
  });

  it("a failing step gives failed and removes what was made", async () => {
    server.use(http.post(`${API}${DEVICE_TOKENS_PATH}`, () => new HttpResponse(null, { status: 500 })));
    const push = harness();
    push.start();
    await push.registrar.whenIdle();
    expect(push.kind()).toBe("failed");
    expect(log).toContain("delete fcm-1 Bearer access-1");
    expect(log).toContain("fcm delete fcm-1");
    push.registrar.dispose();
  });

  it("hands the token post a check that fails once the session is superseded", async () => {
    const push = harness();
    push.start("u1");
    await push.registrar.whenIdle();
    const [check] = push.scopes;
    expect(() => check?.()).not.toThrow();
    push.start("u2");
    expect(() => check?.()).toThrow("Push session changed");
    await push.registrar.whenIdle();
    push.registrar.dispose();
  });

  it("a superseded session's token post is not sent", async () => {
    const push = harness();
    const release = holdTokenRequests();
    push.start("u1");
    await vi.waitFor(() => expect(log).toContain("fcm token 1"));
    push.start("u2");
    release();
    await push.registrar.whenIdle();
    expect(push.store.getState().registration).toEqual({ owner: "u2", kind: "registered" });
    expect(log.filter((line) => line.startsWith("post"))).toEqual(["post fcm-2 desktop_web Bearer access-1"]);
    push.registrar.dispose();
  });
});
