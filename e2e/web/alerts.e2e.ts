// Alert polling in Chromium against the stand-in: the signed-in page loads its rules, a rule that
// was already triggered at sign-in is not announced, a rule the stand-in fires is announced once on
// the next focus, the web build posts no desktop notification, and a blurred window polls no more.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { DEFAULT_CA_DIR } from "../../standin/server";
import { jsonCall } from "../../standin/testing";
import {
  advanceClock,
  newPage,
  openSignIn,
  screenshot,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

const EMAIL = "alerts@example.com";
const PASSWORD = "alerts-password-1";

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const ca = () => readFileSync(join(DEFAULT_CA_DIR, "ca.pem"));
const call = (path: string, options?: Parameters<typeof jsonCall>[3]) =>
  jsonCall(env.standin.url, ca(), path, options);

async function createRule(token: string, symbol: string): Promise<string> {
  const body = { symbol, operator: "GT", threshold: 1_000_000, message: `${symbol} memo` };
  const answer = await call("/alert-rules", { method: "POST", body, token });
  assert.equal(answer.status, 201);
  return (answer.json as { rule: { id: string } }).rule.id;
}

const fire = async (ruleId: string) =>
  assert.equal((await call("/__standin/alerts/fire", { method: "POST", body: { ruleId } })).status, 200);

const alertReads = (query: string) =>
  env.standin.log().filter((r) => r.method === "GET" && r.path === "/alert-rules" && r.query === query);

async function until(what: string, check: () => boolean | Promise<boolean>): Promise<void> {
  const started = Date.now();
  while (!(await check())) {
    if (Date.now() - started > 30_000) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test("a firing is announced once on the next focus, without a notification in the web build", async () => {
  const { page, errors } = tracked;
  const token = (
    (await call("/auth/register", { method: "POST", body: { email: EMAIL, password: PASSWORD } })).json as {
      accessToken: string;
    }
  ).accessToken;
  const seen = await createRule(token, "NVDA");
  const later = await createRule(token, "AAPL");
  await fire(seen);

  // The page's clock is driven by the test, so the 30 s timer runs only when told to.
  await page.clock.install();
  // A string, not a function: the test's compiler would add helpers the page does not have.
  await page.addInitScript(`
    window.announced = [];
    window.notified = [];
    window.addEventListener("zuvo:alert-rule-triggered", (event) => window.announced.push(event.detail));
    const RecordingNotification = function (title, options) { window.notified.push({ title, options }); };
    RecordingNotification.permission = "granted";
    RecordingNotification.requestPermission = async () => "granted";
    Object.defineProperty(window, "Notification", { value: RecordingNotification, configurable: true });
  `);

  await page.goto("/");
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill(EMAIL);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("workspace-frame").waitFor();
  await until("the first load of the rules", () => alertReads("").length > 0);
  await until("the limits", () => env.standin.log().some((r) => r.path === "/alert-rules/limits"));

  // The rule that was triggered before sign-in is known from the first load: a poll announces nothing.
  // Polls wait for the first load's answer: focus until one goes out.
  env.standin.reset();
  await until("a poll on focus", async () => {
    if (alertReads("?status=TRIGGERED").length > 0) return true;
    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    return false;
  });
  await page.waitForTimeout(300);
  assert.deepEqual(await page.evaluate(() => (window as unknown as { announced: unknown[] }).announced), []);

  // The stand-in fires the other rule; focus and a visibility change together announce it once.
  await fire(later);
  const polled = alertReads("?status=TRIGGERED").length;
  await page.evaluate(() => {
    window.dispatchEvent(new Event("focus"));
    document.dispatchEvent(new Event("visibilitychange"));
  });
  // The two events may share one request; the 30 s timer's poll is then the second, so the clock
  // moves on until it has run.
  await until("two polls", async () => {
    if (alertReads("?status=TRIGGERED").length >= polled + 2) return true;
    await page.clock.fastForward(5_000);
    return false;
  });
  await page.waitForFunction(() => (window as unknown as { announced: unknown[] }).announced.length > 0);
  await page.waitForTimeout(300);
  const record = await page.evaluate(() => {
    const { announced, notified } = window as unknown as {
      announced: { id: string; triggerCount: number }[];
      notified: unknown[];
    };
    return { announced, notified };
  });
  assert.deepEqual(
    record.announced.map((rule) => [rule.id, rule.triggerCount]),
    [[later, 1]],
  );
  // The recorder stands in for the page's interface, granted: the web build still posts nothing.
  assert.equal(await page.evaluate(() => Notification.permission), "granted");
  assert.deepEqual(record.notified, []);

  // Every 30 s while focused; after a blur, no poll until the next focus.
  const before = alertReads("?status=TRIGGERED").length;
  await advanceClock(page, 30_000);
  await until("the timer's poll", () => alertReads("?status=TRIGGERED").length === before + 1);
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  await advanceClock(page, 95_000);
  await page.waitForTimeout(500);
  assert.equal(alertReads("?status=TRIGGERED").length, before + 1);
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  await until("a poll on focus after the blur", () => alertReads("?status=TRIGGERED").length === before + 2);

  await screenshot(page, "alerts-polled");
  assert.deepEqual(
    errors.filter((line) => !line.includes("favicon")),
    [],
  );
});
