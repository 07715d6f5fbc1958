// The asset tab's data sections in Chromium against the stand-in: AAPL at three-column width shows
// its sections in their order; the options bundle read once serves a second visit within the
// minute; a ".US" listing is asked for without its suffix and a London listing gets no options
// sections; asking the AI about a filing logs the usage event and sends the chat request.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import {
  newPage,
  openSignIn,
  runInPalette,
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
  await tracked.context.route(/^https:\/\/[^/]*tradingview[^/]*\//, (route) =>
    route.fulfill({ status: 200, contentType: "text/javascript", body: "" }),
  );
  await signUp(tracked.page);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

async function signUp(page: Page): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByTestId("login-to-register").click();
  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  await form.getByLabel("Email").fill(`sections-${Date.now()}@example.com`);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();
  await page.getByTestId("explorer").waitFor();
}

const panel = (page: Page, symbol: string) =>
  page.locator(`[data-testid="asset-panel"][data-symbol="${symbol}"]`);

const gets = (path: string) => env.standin.log().filter((r) => r.method === "GET" && r.path === path);

async function until(what: string, check: () => boolean): Promise<void> {
  const deadline = Date.now() + 15_000;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** Scrolls a section into view, again when a render replaced it meanwhile. */
async function scrollTo(locator: ReturnType<Page["locator"]>): Promise<void> {
  for (let attempt = 0; ; attempt++) {
    try {
      await locator.scrollIntoViewIfNeeded({ timeout: 3_000 });
      return;
    } catch (error) {
      if (attempt >= 5) throw error;
    }
  }
}

async function openInPalette(page: Page, symbol: string): Promise<void> {
  await runInPalette(page, symbol);
  await panel(page, symbol).getByTestId("asset-price").filter({ hasText: /\d/ }).waitFor();
}

test("AAPL at three-column width shows its sections in order, and the bundle serves a second visit", async () => {
  const { page } = tracked;
  await page.setViewportSize({ width: 2560, height: 1300 });
  await openInPalette(page, "AAPL");
  const aapl = panel(page, "AAPL");
  await aapl.getByTestId("structure-section").waitFor();
  await aapl.getByTestId("filings-section").waitFor();
  assert.match(
    (await aapl.getByTestId("asset-scroll").getAttribute("data-width-class")) ?? "",
    /^(triple|ultra)$/,
  );
  assert.equal(await aapl.getByTestId("asset-sections").getAttribute("data-columns"), "3");
  const order = await aapl
    .locator("[data-section]")
    .evaluateAll((nodes) => nodes.map((node) => node.getAttribute("data-section")));
  const expected = [
    "trading",
    "marketStructure",
    "technical",
    "fundamentals",
    "earnings",
    "ratings",
    "filings",
    "politician",
    "institutional-13f",
    "13f-search",
    "earnings-transcripts",
    "options-chain",
    "options-omon",
    "options",
    "news",
  ];
  assert.deepEqual(
    order.filter((name) => name !== null && expected.includes(name)),
    expected,
  );

  // The structure section reads the stand-in's rules: a filled gap and one before the first bar are not listed.
  assert.equal(await aapl.getByTestId("structure-gaps").locator("li").count(), 2);
  assert.match((await aapl.getByTestId("structure-reason").textContent()) ?? "", /classic uptrend structure/);
  await screenshot(page, "asset-sections-aapl-three-columns");

  await scrollTo(aapl.getByTestId("options-flow-section"));
  await aapl.getByTestId("flow-table").waitFor();
  await aapl.getByText("Gamma exposure unavailable").waitFor();
  assert.equal(gets("/uw/ticker/AAPL/bundle").length, 1);
  await screenshot(page, "asset-sections-aapl-options");

  // A second visit within the minute: the tab is closed and opened again, and the bundle is not asked for.
  await page.locator('[data-panel-tab="STOCK-AAPL"]').getByRole("button", { name: "Close tab" }).click();
  await aapl.waitFor({ state: "detached" });
  await openInPalette(page, "AAPL");
  await scrollTo(aapl.getByTestId("options-flow-section"));
  await aapl.getByTestId("flow-table").waitFor();
  assert.equal(gets("/uw/ticker/AAPL/bundle").length, 1, "the bundle comes from the minute's cache");
});

test("a .US listing is asked for without its suffix; a London listing gets no chain or monitor", async () => {
  const { page } = tracked;
  await page.setViewportSize({ width: 1440, height: 900 });
  await openInPalette(page, "AAPL.US");
  const us = panel(page, "AAPL.US");
  await us.getByTestId("options-monitor-section").waitFor();
  await scrollTo(us.getByTestId("options-chain-section"));
  await us.getByTestId("chain-calls").waitFor();
  await until("the transcripts read", () => gets("/stocks/AAPL/transcripts").length > 0);
  const asked = env.standin.log().map((r) => r.path);
  assert.ok(asked.includes("/dashboard/options-omon/AAPL"));
  assert.ok(asked.includes("/stocks/AAPL/options-chain"));
  for (const path of asked) {
    assert.ok(!/options-chain|options-omon|transcripts/.test(path) || !path.includes(".US"), path);
  }

  const before = env.standin.log().length;
  await openInPalette(page, "HSBA.L");
  const london = panel(page, "HSBA.L");
  await london.getByTestId("structure-section").waitFor();
  await scrollTo(london.getByTestId("transcripts-section"));
  assert.equal(await london.getByTestId("options-chain-section").count(), 0);
  assert.equal(await london.getByTestId("options-monitor-section").count(), 0);
  const later = env.standin
    .log()
    .slice(before)
    .map((r) => r.path);
  assert.ok(!later.some((path) => /options-chain|options-omon/.test(path)), later.join(" "));
});

test("asking the AI about a filing logs the usage event and sends the question to the chat", async () => {
  const { page } = tracked;
  await openInPalette(page, "NVDA");
  const nvda = panel(page, "NVDA");
  const row = nvda.getByTestId("filing-row").first();
  await scrollTo(row);
  const form = ((await row.locator("span").first().textContent()) ?? "").trim();
  const chats = () => env.standin.log().filter((r) => r.method === "POST" && r.path === "/chat/stream");
  const chatsBefore = chats().length;
  await row.getByTestId("filing-ask").click();
  await until("the chat request", () => chats().length > chatsBefore);
  const chat = chats().at(-1);
  const messages = (JSON.parse(chat?.body ?? "{}") as { messages: { role: string; content: string }[] })
    .messages;
  const question = messages.filter((m) => m.role === "user").at(-1)?.content ?? "";
  assert.match(question, new RegExp(`Analyze NVDA SEC filing: Form ${form.replace(/[/]/g, "\\/")} — `));
  assert.match(question, /Key takeaways, risks, and implications\?$/);

  const events = () =>
    env.standin
      .log()
      .filter((r) => r.method === "POST" && r.path === "/analytics/event")
      .flatMap(
        (r) =>
          (JSON.parse(r.body) as { events: { event: string; properties?: Record<string, unknown> }[] })
            .events,
      );
  await until("the usage event", () => events().some((e) => e.event === "sec.filing_opened"));
  const event = events().find((e) => e.event === "sec.filing_opened");
  assert.equal(JSON.stringify(event).includes(`"form":"${form}"`), true, JSON.stringify(event));
  await screenshot(page, "asset-sections-filing-question");
});
