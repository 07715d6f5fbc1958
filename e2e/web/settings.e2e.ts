// The settings tab in Chromium against the stand-in: the demo account opens it from the explorer,
// picks an AI answer language that a reload keeps (the tab comes back with the restored tabs), and
// switches analytics off: the stand-in receives that change and the opt-out, and no event after.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import type { LoggedRequest } from "../../standin/control";
import {
  demoPassword,
  newPage,
  openSignIn,
  screenshot,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

interface WireEvent {
  event: string;
  metadata: Record<string, unknown>;
}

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

const posts = (path: string, since = 0): LoggedRequest[] =>
  env.standin.log().filter((r) => r.method === "POST" && r.path === path && r.seq > since);
const eventsOf = (requests: LoggedRequest[]): WireEvent[] =>
  requests.flatMap((r) => (JSON.parse(r.body) as { events: WireEvent[] }).events);

async function until<T>(what: string, probe: () => T | undefined, timeoutMs = 15_000): Promise<T> {
  const started = Date.now();
  for (;;) {
    const value = probe();
    if (value !== undefined) return value;
    if (Date.now() - started > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function signInAsDemo(page: Page): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill("demo@zuvo.local");
  await page.getByLabel("Password", { exact: true }).fill(demoPassword(env.dataDir));
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("workspace-frame").waitFor();
}

const languageSelect = (page: Page) => page.getByRole("combobox", { name: "AI response language" });

test("the AI answer language chosen in the settings tab survives a reload", async () => {
  const { page } = tracked;
  await signInAsDemo(page);
  await page.getByTestId("explorer").getByRole("button", { name: "Settings" }).click();
  const panel = page.getByTestId("settings-panel");
  await panel.waitFor();
  const account = panel.getByTestId("settings-account");
  assert.equal(await account.getByTestId("settings-account-name").textContent(), "Demo Investor");
  assert.equal(await account.getByTestId("settings-account-email").textContent(), "demo@zuvo.local");
  // The web build has nothing to update and no version to ask the shell for.
  assert.equal(await panel.getByRole("button", { name: "Check for Updates" }).count(), 0);
  const contact = panel.getByRole("link", { name: /Get in touch/ });
  assert.match((await contact.getAttribute("href")) ?? "", /^mailto:[^@\s]+@[^@\s]+$/);

  // Two cards side by side from 640 px, in a centred column of at most 768 px; one above the other below.
  const boxes = async () => ({
    app: (await panel.getByTestId("settings-app").boundingBox())!,
    account: (await account.boundingBox())!,
  });
  const wide = await boxes();
  const frame = (await panel.boundingBox())!;
  const right = wide.account.x + wide.account.width;
  assert.equal(wide.app.y, wide.account.y);
  assert.equal(right - wide.app.x, 768);
  assert.ok(Math.abs(wide.app.x - frame.x - (frame.x + frame.width - right)) <= 16, "the column is centred");
  await page.setViewportSize({ width: 600, height: 900 });
  const narrow = await boxes();
  assert.equal(narrow.app.x, narrow.account.x);
  assert.ok(narrow.account.y > narrow.app.y);
  await page.setViewportSize({ width: 1440, height: 900 });

  assert.equal(await languageSelect(page).inputValue(), "auto");
  await languageSelect(page).selectOption("de");
  await screenshot(page, "settings-web");

  await page.reload();
  await page.getByTestId("settings-panel").waitFor();
  assert.equal(await languageSelect(page).inputValue(), "de");
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo:ai-language")), "de");
});

test("switching analytics off sends that change and the opt-out, and nothing after", async () => {
  const { page } = tracked;
  const mark = env.standin.log().at(-1)?.seq ?? 0;
  const group = page.getByRole("radiogroup", { name: "Usage analytics" });
  await group.getByText("Off", { exact: true }).click();

  const optOut = await until("the opt-out", () => posts("/analytics/opt-out", mark)[0]);
  assert.deepEqual(JSON.parse(optOut.body), { optedOut: true });
  const sent = eventsOf(posts("/analytics/event", mark));
  const change = sent.at(-1);
  assert.equal(change?.event, "settings.changed");
  assert.equal(change?.metadata.key, "analytics_enabled");
  assert.equal(change?.metadata.value, false);
  assert.ok(posts("/analytics/event", mark).every((r) => r.seq < optOut.seq));

  // Using the terminal afterwards, and every moment the page would send, posts nothing more.
  const last = env.standin.log().at(-1)?.seq ?? 0;
  await languageSelect(page).selectOption("fr");
  await page.getByTestId("explorer").getByRole("button", { name: "Portfolio" }).click();
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  await new Promise((r) => setTimeout(r, 1_000));
  assert.deepEqual(posts("/analytics/event", last), []);
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo:analytics-opt-out")), "true");
  await screenshot(page, "settings-web-analytics-off");
});
