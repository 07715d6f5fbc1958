// What the push tests share: the browser's own push subscription replaced by a fixed one (it needs
// the browser maker's push service), the worker handle, and pushes delivered through DevTools in the
// messaging SDK's wire form.
import type { BrowserContext, Page, Worker } from "playwright-core";
import { WEB_ORIGIN } from "../../standin/server";

/** The browser's own subscription, which needs its maker's push service, is a fixed one here. */
export async function replaceBrowserSubscription(context: BrowserContext): Promise<void> {
  await context.addInitScript(`(() => {
    // The test's network namespace has loopback only, which the browser reads as offline; the
    // messaging SDK refuses to work offline.
    Object.defineProperty(Navigator.prototype, "onLine", { configurable: true, get: () => true });
    const subscription = () => {
      const value = Object.create(PushSubscription.prototype);
      Object.defineProperties(value, {
        endpoint: { value: "https://push.test/e2e-endpoint" },
        expirationTime: { value: null },
        options: { value: { userVisibleOnly: true } },
        getKey: { value: (name) => new Uint8Array(name === "auth" ? 16 : 65).fill(7).buffer },
        unsubscribe: { value: async () => true },
        toJSON: { value: () => ({ endpoint: "https://push.test/e2e-endpoint" }) },
      });
      return value;
    };
    PushManager.prototype.subscribe = async function () { return subscription(); };
    PushManager.prototype.getSubscription = async function () { return subscription(); };
  })()`);
}

export async function messagingWorker(context: BrowserContext, script = "/zuvo-sw.js"): Promise<Worker> {
  for (let attempt = 0; attempt < 100; attempt++) {
    const worker = context.serviceWorkers().find((candidate) => candidate.url().endsWith(script));
    if (worker) return worker;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`the worker ${script} never started`);
}

/** The DevTools id of the service-worker registration at "/". */
export async function registrationAtRoot(page: Page): Promise<string> {
  const session = await page.context().newCDPSession(page);
  const found = new Promise<string>((resolve) => {
    session.on("ServiceWorker.workerRegistrationUpdated", (event) => {
      const registration = event.registrations.find(
        (entry) => entry.scopeURL === `${WEB_ORIGIN}/` && !entry.isDeleted,
      );
      if (registration) resolve(registration.registrationId);
    });
  });
  await session.send("ServiceWorker.enable");
  const id = await found;
  await session.detach();
  return id;
}

/** Delivers a push in the SDK's wire form to the registration at "/" through DevTools. */
export async function deliverPush(
  page: Page,
  registrationId: string,
  data: Record<string, string>,
): Promise<void> {
  const session = await page.context().newCDPSession(page);
  await session.send("ServiceWorker.enable");
  await session.send("ServiceWorker.deliverPushMessage", {
    origin: WEB_ORIGIN,
    registrationId,
    data: JSON.stringify({ data, from: "000000000000", fcmMessageId: `e2e-${Date.now()}` }),
  });
  await session.detach();
}

/** Polls until `check` holds, for at most 30 s. */
export const until = async (check: () => Promise<boolean> | boolean, what: string) => {
  for (let attempt = 0; attempt < 300; attempt++) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
};
