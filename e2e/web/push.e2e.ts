// Push in the web build in Chromium against the stand-in and its emulation of the messaging cloud:
// only the browser's own push subscription is replaced (it needs the browser maker's push service);
// the SDK, the workers and the notifications are real. Pushes reach the worker in the SDK's wire form
// through the DevTools push delivery.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { DEMO_EMAIL } from "../../standin/routes/authData";
import { DEFAULT_CA_DIR, WEB_ORIGIN } from "../../standin/server";
import { jsonCall } from "../../standin/testing";
import {
  demoPassword,
  newPage,
  screenshot,
  signInWithEmail,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";
import {
  deliverPush,
  messagingWorker,
  registrationAtRoot,
  replaceBrowserSubscription,
  until,
} from "./pushBrowser";

let env: WebE2E;
let tracked: TrackedPage;
let userId = "";
let accessToken = "";
const EMAIL = DEMO_EMAIL;

const ca = () => readFileSync(join(DEFAULT_CA_DIR, "ca.pem"));
const control = async <T>(name: string) =>
  (await jsonCall(env.standin.url, ca(), `/__standin/${name}`)).json as T;
const deviceTokens = async () =>
  (await control<Record<string, Array<{ token: string; platform: string }>>>("device-tokens"))[userId] ?? [];

let registrationId = "";
const ALERT = { type: "alert_rule_triggered", version: "1", ruleId: "r1", occurrenceId: "r1:1" };

before(async () => {
  env = await startWebE2E();
  const login = await jsonCall(env.standin.url, ca(), "/auth/login", {
    method: "POST",
    body: { email: EMAIL, password: demoPassword(env.dataDir) },
  });
  const session = login.json as { accessToken: string; user: { id: string } };
  userId = session.user.id;
  accessToken = session.accessToken;
  tracked = await newPage(env.browser);
  await tracked.context.grantPermissions(["notifications"], { origin: WEB_ORIGIN });
  await replaceBrowserSubscription(tracked.context);
  // The user's consent, as the settings would have stored it.
  await tracked.context.addInitScript(
    ([key]) => localStorage.setItem(key as string, "true"),
    [`zuvo:web-push:v1:${encodeURIComponent(userId)}`],
  );
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

test("a granted user with consent registers the device, platform web", async () => {
  const { page } = tracked;
  await page.goto("/");
  await signInWithEmail(page, EMAIL, demoPassword(env.dataDir));
  for (let attempt = 0; attempt < 100 && (await deviceTokens()).length === 0; attempt++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const tokens = await deviceTokens();
  assert.equal(tokens.length, 1, JSON.stringify(tracked.errors));
  assert.equal(tokens[0]?.platform, "web");
  const registrations = await control<Array<{ token: string; endpoint: string }>>("messaging-registrations");
  assert.deepEqual(
    registrations.map((entry) => [entry.token, entry.endpoint]),
    [[tokens[0]?.token, "https://push.test/e2e-endpoint"]],
  );
  void accessToken;
});

test("a foreground alert push polls the rules once and shows no card", async () => {
  const { page } = tracked;
  await messagingWorker(tracked.context);
  registrationId = await registrationAtRoot(page);
  const polls = () => env.standin.log().filter((r) => r.method === "GET" && r.path === "/alert-rules").length;
  const before = polls();
  await deliverPush(page, registrationId, ALERT);
  for (let attempt = 0; attempt < 50 && polls() === before; attempt++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.equal(polls(), before + 1);
  assert.equal(await page.getByTestId("push-card").count(), 0);
  await screenshot(page, "push-foreground-alert");
});

test("with no page of the terminal open an alert shows one notification naming nothing, sent twice still one", async () => {
  const { page } = tracked;
  await page.goto("about:blank");
  const alert = { ...ALERT, occurrenceId: "r1:2" };
  await deliverPush(page, registrationId, alert);
  await deliverPush(page, registrationId, alert);
  await deliverPush(page, registrationId, { ...alert, symbol: "AAPL" });
  await page.goto("/");
  await page.getByTestId("workspace-frame").waitFor();
  const shown = () =>
    page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration("/");
      const list = (await registration?.getNotifications()) ?? [];
      return list.map((notification) => [notification.title, notification.body, notification.tag]);
    });
  await until(async () => (await shown()).length > 0, "the notification");
  assert.deepEqual(await shown(), [
    ["Zuvo Terminal", "An alert was triggered. Open Zuvo to view it.", "r1:2"],
  ]);
});

test("the worker's hand-off of an alert the user clicked opens the drawer", async () => {
  const { page } = tracked;
  const created = await jsonCall(env.standin.url, ca(), "/alert-rules", {
    method: "POST",
    token: accessToken,
    body: { symbol: "MSFT", operator: "GT", threshold: 1_000_000, message: "hand-off" },
  });
  const ruleId = (created.json as { rule: { id: string } }).rule.id;
  // The test before has just loaded the page again: let it finish signing in and loading, so that
  // the worker's short wait for the acknowledgement measures the hand-off, not a busy boot.
  await page.getByTestId("explorer").waitFor();
  await page.waitForLoadState("networkidle");
  const worker = await messagingWorker(tracked.context);
  const accepted = await worker.evaluate(
    async (data) => {
      const scope = self as unknown as {
        clients: { matchAll(options: object): Promise<unknown[]> };
        deliverWarmAlert(client: unknown, data: unknown): Promise<boolean>;
      };
      const [client] = await scope.clients.matchAll({ type: "window", includeUncontrolled: true });
      return scope.deliverWarmAlert(client, data);
    },
    { ...ALERT, ruleId, occurrenceId: `${ruleId}:1` },
  );
  assert.equal(accepted, true);
  await page.getByTestId("alerts-drawer").waitFor();
  await screenshot(page, "push-hand-off-drawer");
});

test("a launch address with an alert of this user opens the drawer; an invalid one only leaves the address", async () => {
  const { page } = tracked;
  const created = await jsonCall(env.standin.url, ca(), "/alert-rules", {
    method: "POST",
    token: accessToken,
    body: { symbol: "AMD", operator: "GT", threshold: 1_000_000, message: "launch" },
  });
  const ruleId = (created.json as { rule: { id: string } }).rule.id;
  await page.goto(`/?zuvo_alert=${ruleId}&zuvo_occurrence=${ruleId}%3A0&keep=1`);
  await page.getByTestId("workspace-frame").waitFor();
  await page.waitForFunction(() => !location.search.includes("zuvo_"));
  assert.equal(new URL(page.url()).search, "?keep=1");
  await page.waitForLoadState("networkidle");
  assert.equal(await page.getByTestId("alerts-drawer").count(), 0);
  await page.goto(`/?zuvo_alert=${ruleId}&zuvo_occurrence=${ruleId}%3A3`);
  await page.getByTestId("alerts-drawer").waitFor();
  assert.equal(new URL(page.url()).search, "");
});

test("signing out deletes the device token with the access token of the moment", async () => {
  const { page } = tracked;
  // A fresh page load registers again; sign-out comes once that registration has posted its token.
  const posts = () =>
    env.standin.log().filter((r) => r.method === "POST" && r.path === "/users/me/device-tokens");
  const postsBefore = posts().length;
  await page.reload();
  await until(() => posts().length > postsBefore, "the new page's token post");
  const lastPosted = () => JSON.parse(posts().at(-1)?.body ?? "{}") as { token: string };
  assert.ok(lastPosted().token);
  const deletes = () =>
    env.standin.log().filter((r) => r.method === "DELETE" && r.path === "/users/me/device-tokens");
  // Other deletions belong to registrations replaced when the access token was renewed, which a
  // loaded machine may see at any point: the sign-out's is the one of the token registered last.
  const earlier = deletes().length;
  // The explorer's own button: other buttons' names contain "settings" too ("Dashboard settings").
  await page.getByTestId("explorer").getByRole("button", { name: "Settings" }).click();
  await page.getByTestId("settings-logout").getByRole("button", { name: "Log Out" }).click();
  const token = lastPosted();
  await page.getByRole("dialog").getByRole("button", { name: "Log Out" }).click();
  const signOutDeletion = () =>
    deletes()
      .slice(earlier)
      .find((r) => (JSON.parse(r.body ?? "{}") as { token?: string }).token === token.token);
  await until(() => signOutDeletion() !== undefined, "the deletion of the token registered last");
  const request = signOutDeletion();
  assert.match(String(request?.headers.authorization), /^Bearer .+/);
  // Tokens of this browser's earlier page loads are not this sign-out's to remove.
  assert.ok(
    !(await deviceTokens()).some((entry) => entry.token === token.token),
    "the token is still stored",
  );
});
