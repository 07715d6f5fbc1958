// Usage events in Chromium against the stand-in: signing up, opening an asset tab and asking the
// chat send batches with the common envelope and without symbol or question text; once the user
// has switched analytics off, a reload posts nothing and the next sign-in tells the service.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { LoggedRequest } from "../../standin/control";
import { type ChatRailE2E, signUp, startChatRailE2E } from "./chatRail";
import { newPage, openSignIn, screenshot, type TrackedPage } from "./harness";

const QUESTION = "How is NVDA doing today?";
const OPT_OUT_KEY = "zuvo:analytics-opt-out";

interface WireEvent {
  eventId: string;
  event: string;
  metadata: Record<string, unknown>;
  timestamp: string;
}

let env: ChatRailE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startChatRailE2E("telemetry");
  tracked = env.tracked;
});

after(async () => {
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

/** The window losing focus sends what is buffered at once. */
const blur = (page: TrackedPage["page"]) => page.evaluate(() => window.dispatchEvent(new Event("blur")));

let email = "";

test("using the terminal sends batches with the envelope and no symbol or question text", async () => {
  const { page } = tracked;
  await signUp(page, "telemetry");
  email = await page.evaluate(
    () => (JSON.parse(localStorage.getItem("zuvo:user") ?? "{}") as { email: string }).email,
  );

  const search = page.getByTestId("explorer-search");
  await search.fill("nvda");
  await page
    .getByTestId("search-results")
    .locator('[data-symbol="NVDA"]')
    .getByRole("button")
    .first()
    .click();
  await page.locator('[data-panel-tab="STOCK-NVDA"]').waitFor();

  const rail = page.getByTestId("chat-panel");
  await rail.getByTestId("chat-input").fill(QUESTION);
  await rail.getByTestId("chat-input").press("Enter");
  await rail.locator('[data-testid="answer"][data-streaming="false"]').waitFor({ timeout: 20_000 });
  await blur(page);

  const wanted = [
    "app_open",
    "registration_completed",
    "feature_view",
    "chat.message_sent",
    "chat.response_received",
  ];
  const events = await until("the usage events", () => {
    const sent = eventsOf(posts("/analytics/event"));
    return wanted.every((name) => sent.some((e) => e.event === name)) ? sent : undefined;
  });
  await screenshot(page, "telemetry-used");

  const deviceId = await page.evaluate(() => localStorage.getItem("zuvo.deviceId"));
  assert.ok(deviceId, "the device id is kept in local storage");
  for (const e of events) {
    assert.match(e.eventId, /^[0-9a-f-]{36}$/);
    assert.ok(!Number.isNaN(Date.parse(e.timestamp)));
    assert.equal(e.metadata.app, "zuvo");
    assert.equal(e.metadata.platform, "web");
    assert.equal(e.metadata.channel, "web");
    assert.equal(e.metadata.deviceId, deviceId);
    assert.equal(typeof e.metadata.sessionId, "string");
    assert.equal(typeof e.metadata.app_version, "string");
  }
  assert.ok(
    events.some((e) => e.event === "feature_view" && e.metadata.assetType === "STOCK"),
    "the asset tab's reach carries its kind",
  );
  const sent = events.find((e) => e.event === "chat.message_sent")!;
  assert.equal(sent.metadata.isFirstMessage, true);
  const all = posts("/analytics/event")
    .map((r) => r.body)
    .join("\n");
  assert.ok(!all.includes("NVDA"), "no symbol text leaves the page");
  assert.ok(!all.includes("doing today"), "no question text leaves the page");
  assert.ok(
    posts("/analytics/event").some((r) => r.headers.authorization?.startsWith("Bearer ")),
    "batches sent while signed in carry the session",
  );
});

test("switched off, a reload posts nothing and the next sign-in tells the service", async () => {
  const { page } = tracked;
  // The settings switch writes this key; the tracker reads it at load.
  await page.evaluate((key) => localStorage.setItem(key, "true"), OPT_OUT_KEY);
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  const mark = env.standin.log().at(-1)?.seq ?? 0;
  await page.getByTestId("explorer-search").fill("msft");
  await page
    .getByTestId("search-results")
    .locator('[data-symbol="MSFT"]')
    .getByRole("button")
    .first()
    .click();
  await page.locator('[data-panel-tab="STOCK-MSFT"]').waitFor();
  await blur(page);
  await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  // Nothing is scheduled at all: a 10 s timer cannot fire either, so a short wait suffices.
  await new Promise((r) => setTimeout(r, 1_500));
  assert.deepEqual(posts("/analytics/event", mark), []);
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), OPT_OUT_KEY), "true");

  // Another window of the same browser profile signs in afresh: the service hears the opt-out.
  const second = await newPage(tracked.context.browser()!);
  try {
    await second.context.addInitScript((key) => localStorage.setItem(key, "true"), OPT_OUT_KEY);
    await second.page.goto("/");
    await openSignIn(second.page);
    await second.page.getByRole("button", { name: "Sign in with email" }).click();
    await second.page.getByLabel("Email").fill(email);
    await second.page.getByLabel("Password", { exact: true }).fill("correct horse battery");
    await second.page.getByRole("button", { name: "Sign In" }).click();
    await second.page.getByTestId("workspace-frame").waitFor();
    const optOut = await until("the opt-out", () => posts("/analytics/opt-out", mark)[0]);
    assert.deepEqual(JSON.parse(optOut.body), { optedOut: true });
    assert.match(optOut.headers.authorization ?? "", /^Bearer /);
    await blur(second.page);
    await new Promise((r) => setTimeout(r, 1_000));
    assert.deepEqual(posts("/analytics/event", mark), []);
    await screenshot(second.page, "telemetry-opted-out");
  } finally {
    await second.context.close();
  }
});
