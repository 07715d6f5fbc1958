// The alert composer, drawer and fired-alerts widget in Chromium against the stand-in: a composer
// opened by the in-page request with a prefill creates a rule the drawer lists; the service's
// refusal shows its own text; the inbox's "Mark all read" posts once and clears the badge; rules
// fired while the page was closed are listed by the dashboard after a reload.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { DEFAULT_CA_DIR } from "../../standin/server";
import { jsonCall } from "../../standin/testing";
import { newPage, openSignIn, screenshot, startWebE2E, type TrackedPage, type WebE2E } from "./harness";

let env: WebE2E;
let tracked: TrackedPage;
const EMAIL = `drawer-${Date.now()}@example.com`;

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
  await signUp(tracked.page);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const requests = (method: string, path: string) =>
  env.standin.log().filter((r) => r.method === method && r.path === path);

async function signUp(page: Page): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByTestId("login-to-register").click();
  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  await form.getByLabel("Email").fill(EMAIL);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();
  await page.getByTestId("workspace-frame").waitFor();
}

test("a composer opened with a prefill creates a rule that the drawer lists", async () => {
  const { page } = tracked;
  // A string, not a function: the test's compiler would add helpers the page does not have. The
  // threshold is one the stand-in's AMD path never reaches, so the rule never fires into the list of
  // the last test.
  await page.evaluate(`window.dispatchEvent(new CustomEvent("zuvo:open-alert-composer", {
    detail: { symbol: "amd", operator: "CHANGE_GT", threshold: 14.5, message: "rotate out" },
  }))`);
  const composer = page.getByTestId("alert-composer");
  await composer.getByLabel("Percent threshold").waitFor();
  assert.equal(await composer.getByLabel("Symbol").inputValue(), "AMD");
  assert.equal(
    await composer.getByTestId("alert-composer-preview").textContent(),
    "Alert when AMD day change > 14.5% — rotate out",
  );
  await composer.getByText(/^\d+\/\d+ active rules$/).waitFor();
  await screenshot(page, "alert-composer-prefilled");
  await composer.getByRole("button", { name: "Create alert" }).click();
  await composer.waitFor({ state: "detached" });
  assert.equal(requests("POST", "/alert-rules").length, 1);
  assert.deepEqual(JSON.parse(requests("POST", "/alert-rules")[0]!.body), {
    symbol: "AMD",
    operator: "CHANGE_GT",
    threshold: 14.5,
    message: "rotate out",
    deliverPush: true,
    deliverEmail: false,
  });

  await page.getByTestId("alerts-bell").click();
  const drawer = page.getByLabel("Alerts panel");
  const row = drawer.getByTestId("alert-rule-row").filter({ hasText: "AMD" });
  await row.getByText("Alert when AMD day change > 14.5% — rotate out").waitFor();
  await row.getByText("Active").waitFor();
  await screenshot(page, "alerts-drawer-rules");
});

test("the service's refusal of a rule shows its own text", async () => {
  const { page } = tracked;
  env.standin.script({
    method: "POST",
    path: "/alert-rules",
    status: 403,
    body: { message: "Alert limit reached: at most 10 alert rules", statusCode: 403 },
    times: 1,
  });
  const drawer = page.getByLabel("Alerts panel");
  await drawer.getByRole("button", { name: "New alert" }).click();
  const composer = page.getByTestId("alert-composer");
  await composer.getByLabel("Symbol").fill("tsla");
  await composer.getByLabel("Price threshold").fill("150");
  await composer.getByRole("button", { name: "Create alert" }).click();
  const refusal = composer.getByRole("alert");
  await refusal.waitFor();
  assert.equal(await refusal.textContent(), "Alert limit reached: at most 10 alert rules");
  await screenshot(page, "alert-composer-refused");
  await composer.getByRole("button", { name: "Cancel" }).click();
  await composer.waitFor({ state: "detached" });
});

test("the inbox's Mark all read posts once and clears the badge", async () => {
  const { page } = tracked;
  const drawer = page.getByLabel("Alerts panel");
  await drawer.getByRole("tab", { name: "Inbox" }).click();
  await drawer.getByTestId("inbox-item").first().waitFor();
  assert.equal(await drawer.getByTestId("inbox-item").count(), 5);
  assert.equal(await drawer.getByTestId("alerts-drawer-badge").textContent(), "3");
  await screenshot(page, "alerts-drawer-inbox");
  await drawer.getByRole("button", { name: "Mark all read" }).click();
  await drawer.getByTestId("alerts-drawer-badge").waitFor({ state: "detached" });
  assert.equal(await drawer.locator("[data-unread]").count(), 0);
  assert.equal(requests("POST", "/notifications/inbox/read").length, 1);
  assert.deepEqual(JSON.parse(requests("POST", "/notifications/inbox/read")[0]!.body), { all: true });
  await drawer.getByRole("button", { name: "Close" }).first().click();
  await drawer.waitFor({ state: "detached" });
});

test("rules fired while the page was closed are listed after a reload", async () => {
  const { page, errors } = tracked;
  const ca = readFileSync(join(DEFAULT_CA_DIR, "ca.pem"));
  const seeded = await jsonCall(env.standin.url, ca, "/__standin/alerts/seed-fired", {
    method: "POST",
    body: { email: EMAIL },
  });
  assert.equal(seeded.status, 200);
  // The previous visit was two days ago; the fresh start reads it before it is rewritten.
  await page.evaluate(
    `localStorage.setItem("zuvo:last-app-open-ts", ${JSON.stringify(new Date(Date.now() - 2 * 86_400_000).toISOString())})`,
  );
  await page.reload();
  const widget = page.getByTestId("triggered-alerts-today");
  await widget.scrollIntoViewIfNeeded();
  await widget.getByTestId("fired-row").first().waitFor();
  const rows = await widget.getByTestId("fired-row").allTextContents();
  assert.equal(rows.length, 4);
  assert.equal(await widget.getByTestId("fired-count").textContent(), "4");
  // Two fired a minute ago, then yesterday's; the one whose time does not parse sorts by its id.
  const symbols = rows.map((text) => /Alert when (\S+)/.exec(text)?.[1]);
  assert.deepEqual(new Set(symbols), new Set(["META", "AMZN", "AMD", "NFLX"]));
  assert.ok(rows.find((text) => text.includes("NFLX"))?.endsWith("—"));
  assert.ok(rows.find((text) => text.includes("AMD"))?.endsWith("1d ago"));
  await screenshot(page, "triggered-alerts-widget");
  await widget.getByTestId("fired-row").first().click();
  await page.getByLabel("Alerts panel").waitFor();
  assert.deepEqual(
    errors.filter((line) => !line.includes("favicon") && !line.includes("403")),
    [],
  );
});
