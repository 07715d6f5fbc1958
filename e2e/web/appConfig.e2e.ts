// The service's start-up notices in Chromium: the announcement dismissed for good stays closed at
// the next start (and the dismissal reaches the service), and a forced update that cannot be
// dismissed and has no address shows the manual fallback and holds against Escape and the backdrop.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { WELCOME_ANNOUNCEMENT_ID } from "../../standin/routes/appConfig";
import {
  demoPassword,
  newPage,
  openSignIn,
  screenshot,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

async function script(body: Record<string, unknown>): Promise<void> {
  assert.equal(await control("POST", body), 204);
}

async function control(method: string, body?: Record<string, unknown>): Promise<number> {
  const action = env.standin.router.controlAction(`${method} app-config`);
  assert.ok(action, "the stand-in has the app-config control");
  return (await action(body)).status;
}

async function signInAsDemo(page: Page): Promise<void> {
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill("demo@zuvo.local");
  await page.getByLabel("Password", { exact: true }).fill(demoPassword(env.dataDir));
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("workspace-frame").waitFor();
}

const configRequests = () => env.standin.log().filter((r) => r.method === "GET" && r.path === "/app/config");

test("an announcement dismissed for good stays closed at the next start", async () => {
  const { page } = tracked;
  await script({ scenario: "ok" });
  await page.goto("/");
  await signInAsDemo(page);
  const dialog = page.getByTestId("announcement-dialog");
  await dialog.waitFor();
  await dialog.getByRole("listitem").first().waitFor();
  assert.equal(await dialog.getByRole("link", { name: "release notes" }).count(), 1);
  await screenshot(page, "app-config-announcement");

  const [first] = configRequests();
  assert.ok(first, "the page asked for its configuration");
  assert.equal(first.query.replace(/^\?/, ""), "app=zuvo_terminal&platform=web&version=0.0.0&locale=en");
  assert.equal(typeof first.headers["x-device-id"], "string");
  assert.equal(first.headers.authorization, undefined);

  const dismissal = `/app/announcement/${encodeURIComponent(WELCOME_ANNOUNCEMENT_ID)}/dismiss`;
  const posted = page.waitForResponse((r) => r.request().method() === "POST" && r.url().endsWith(dismissal));
  await dialog.getByRole("button", { name: "Dismiss" }).click();
  await dialog.waitFor({ state: "detached" });
  assert.equal((await posted).status(), 204);

  const before = configRequests().length;
  const answered = page.waitForResponse(
    (r) => r.request().method() === "GET" && r.url().includes("/app/config?"),
  );
  await page.reload();
  assert.equal((await answered).status(), 200);
  await page.getByTestId("workspace-dock").waitFor();
  assert.equal(configRequests().length, before + 1, "the next start asked again");
  // The answer is in and the dock is drawn; the dialog is not.
  assert.equal(await page.getByTestId("announcement-dialog").count(), 0);
  await screenshot(page, "app-config-announcement-gone");
});

test("a forced update without an address shows the fallback and cannot be left", async () => {
  const { page } = tracked;
  await script({ scenario: "forced-update", dismissible: false });
  await page.reload();
  const notice = page.getByTestId("full-window-notice");
  await notice.waitFor();
  await notice.getByTestId("manual-update").waitFor();
  assert.equal(await notice.getByRole("button", { name: "Update Now" }).count(), 0);
  assert.equal(await notice.getByRole("button", { name: "Later" }).count(), 0);

  await page.keyboard.press("Escape");
  await page.mouse.click(2, 2);
  await page.keyboard.press("Escape");
  assert.equal(await notice.isVisible(), true);
  const box = await notice.boundingBox();
  const viewport = page.viewportSize();
  assert.ok(box && viewport && box.width >= viewport.width - 2, "the notice covers the window");
  await screenshot(page, "app-config-forced-update-fallback");
  await control("DELETE");
});
