// A price alert the assistant set fires on the service: the real window posts one desktop
// notification with its title and body at the notifier's first check, 30 s after sign-in (the one
// real wait of this file).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import { DEFAULT_CA_DIR, type Standin } from "../../standin/server";
import { jsonCall } from "../../standin/testing";
import type { PriceAlert } from "../../web/alerts/types";
import { signInThroughForm } from "./driver";
import { type Session, waitFor } from "./harness";
import { type NotificationRecorder, startNotificationRecorder } from "./notificationRecorder";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-price-alerts@example.com";
const PASSWORD = "desktop-price-alerts-password";
const CHECK_MS = 30_000;

describe("price-alert notifications in the desktop window", () => {
  let started: DesktopRun | undefined;
  let standin: Standin;
  let session: Session;
  let recorder: NotificationRecorder;

  const call = (path: string, options?: Parameters<typeof jsonCall>[3]) =>
    jsonCall(standin.url, readFileSync(join(DEFAULT_CA_DIR, "ca.pem")), path, options);
  const checks = () =>
    standin
      .log()
      .filter(
        (r) => r.method === "GET" && r.path === "/price-alerts" && r.query === "?status=triggered_unread",
      );

  /** The recorder, and the account's NVDA alert fired before the program starts. */
  async function prepare(on: Standin): Promise<() => Promise<void>> {
    standin = on;
    recorder = await startNotificationRecorder();
    try {
      authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD, "Price Desk");
      const login = await call("/auth/login", { method: "POST", body: { email: EMAIL, password: PASSWORD } });
      const token = (login.json as { accessToken: string }).accessToken;
      const alerts = ((await call("/price-alerts", { token })).json as { alerts: PriceAlert[] }).alerts;
      // The only one of the four that the price path could fire: fired now, it cannot fire again.
      const nvda = alerts.find((alert) => alert.symbol === "NVDA");
      assert.ok(nvda);
      const fired = await call("/__standin/price-alerts/fire", {
        method: "POST",
        body: { alertId: nvda.id },
      });
      assert.equal(fired.status, 200);
      return recorder.stop;
    } catch (error) {
      await recorder.stop();
      throw error;
    }
  }

  before(async () => {
    started = await startDesktopRun("price-alerts", { beforeProgram: prepare });
    ({ session } = started);
  });

  after(() => started?.stop());

  test("the first check, 30 s after sign-in, posts one notification with the alert's title and body", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    const [posted] = await waitFor(
      "the price-alert notification",
      async () => (recorder.notifies().length > 0 ? recorder.notifies() : undefined),
      CHECK_MS + 15_000,
    );
    // Both moments on the stand-in's clock: the page's sign-in (the last login; the first is this
    // file's own) and the check. The tour the sign-in closes afterwards takes no part in the wait.
    const signIn = standin
      .log()
      .filter((r) => r.method === "POST" && r.path === "/auth/login")
      .at(-1);
    assert.ok(signIn);
    const [check, ...more] = checks();
    assert.equal(more.length, 0, "more than one check");
    assert.ok(check && check.time - signIn.time >= CHECK_MS, "checked before the first check was due");
    assert.deepEqual(
      { appName: posted?.appName, summary: posted?.summary, body: posted?.body },
      {
        appName: "Zuvo Terminal",
        summary: "NVDA up — alert triggered",
        body: "NVDA up more than 3% on the day",
      },
    );
    await session.screenshot("price-alert-notified");
  });
});
