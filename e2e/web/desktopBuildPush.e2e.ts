// The desktop build's page (dist/) in Chromium with desktop push switched on: it registers the
// push-messaging worker itself as "desktop_web", and a foreground brief shows as a card whose click
// opens the dashboard.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { DEMO_EMAIL } from "../../standin/routes/authData";
import { DEFAULT_CA_DIR, WEB_ORIGIN } from "../../standin/server";
import { jsonCall } from "../../standin/testing";
import {
  demoPassword,
  newPage,
  REPO_ROOT,
  screenshot,
  signInWithEmail,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";
import { deliverPush, registrationAtRoot, replaceBrowserSubscription, until } from "./pushBrowser";

let env: WebE2E;
let tracked: TrackedPage;

const ca = () => readFileSync(join(DEFAULT_CA_DIR, "ca.pem"));
const allDeviceTokens = async () =>
  Object.values(
    (await jsonCall(env.standin.url, ca(), "/__standin/device-tokens")).json as Record<
      string,
      Array<{ token: string; platform: string }>
    >,
  ).flat();

before(async () => {
  env = await startWebE2E({ root: resolve(REPO_ROOT, "dist") });
  tracked = await newPage(env.browser);
  await tracked.context.grantPermissions(["notifications"], { origin: WEB_ORIGIN });
  await replaceBrowserSubscription(tracked.context);
  await tracked.context.addInitScript(() => localStorage.setItem("zuvo:desktop-push-enabled", "true"));
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

test("with desktop push on, the page registers the push worker itself as desktop_web", async () => {
  const { page } = tracked;
  await page.goto("/");
  await signInWithEmail(page, DEMO_EMAIL, demoPassword(env.dataDir));
  await until(async () => (await allDeviceTokens()).length > 0, "the device token");
  assert.deepEqual(
    (await allDeviceTokens()).map((entry) => entry.platform),
    ["desktop_web"],
  );
  const script = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration("/");
    return registration?.active?.scriptURL ?? "";
  });
  assert.equal(script, `${WEB_ORIGIN}/firebase-messaging-sw.js`);
});

test("a foreground brief shows as a card; its click opens the dashboard", async () => {
  const { page } = tracked;
  const registrationId = await registrationAtRoot(page);
  await deliverPush(page, registrationId, {
    type: "morning_brief",
    title: "Morning brief",
    body: "Your brief is ready",
  });
  const card = page.getByTestId("push-card");
  await card.waitFor();
  assert.match(
    (await card.textContent()) ?? "",
    /Morning brief.*Your brief is ready.*Brief.*Click to open dashboard/,
  );
  await screenshot(page, "push-brief-card");
  await card.click();
  await card.waitFor({ state: "detached" });
  await page.getByTestId("dashboard-panel").waitFor();
});
