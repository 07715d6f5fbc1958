// The asset view's AI launcher in Chromium against the stand-in: AAPL's "Zuvo AI" chip runs the
// technical analysis in a new chat tab whose request carries the on-screen block before the
// template; a squeezed window gives the no-room toast instead of a menu; a reported-facts card
// sends its question behind the block.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { newPage, openSignIn, screenshot, startWebE2E, type TrackedPage, type WebE2E } from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
  // The chart widget's host is not reached from the tests.
  await tracked.context.route(/^https:\/\/[^/]*tradingview[^/]*\//, (route) =>
    route.fulfill({ status: 200, contentType: "text/javascript", body: "" }),
  );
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
  await form.getByLabel("Email").fill(`asset-ai-${Date.now()}@example.com`);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();
  await page.getByTestId("explorer").waitFor();
}

const aapl = (page: Page) => page.locator('[data-testid="asset-panel"][data-symbol="AAPL"]');

async function openAapl(page: Page): Promise<void> {
  await page.getByTestId("explorer-search").fill("AAPL");
  await page
    .getByTestId("search-results")
    .getByTestId("asset-row")
    .filter({ hasText: "AAPL" })
    .first()
    .click();
  // The block states what is on screen: wait for the quote, the technical summary and the facts.
  await aapl(page).getByTestId("asset-price").filter({ hasText: "$" }).waitFor();
  await aapl(page).getByTestId("earnings-table").waitFor();
  await waitFor(() => env.standin.log().some((r) => r.path === "/stocks/technical-summary"));
}

async function waitFor(check: () => boolean, what = "the condition"): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** The model's text of the newest user message of each logged chat request. */
const chatContents = () =>
  env.standin
    .log()
    .filter((r) => r.method === "POST" && r.path === "/chat/stream")
    .map((r) => {
      const messages = (JSON.parse(r.body) as { messages: { role: string; content: string }[] }).messages;
      return messages.filter((m) => m.role === "user").at(-1)?.content ?? "";
    });

test("AAPL's Zuvo AI chip runs the technical analysis with the on-screen block before the template", async () => {
  const { page } = tracked;
  await signUp(page);
  await openAapl(page);
  await aapl(page).getByTestId("asset-ai-chip").click();
  const menu = page.getByTestId("asset-ai-menu");
  await menu.getByText("Zuvo AI - AAPL").waitFor();
  assert.equal(await menu.getByRole("menuitem").count(), 11);
  await screenshot(page, "asset-ai-menu");
  await menu.getByRole("menuitem", { name: /Technical Analysis/ }).click();

  await page.getByTestId("chat-panel").getByRole("tab", { name: "Technical Analysis - AAPL" }).waitFor();
  await waitFor(() => chatContents().length === 1, "the chat request");
  const content = chatContents()[0] ?? "";
  const block = content.indexOf(
    "[ON_SCREEN STATE for AAPL (STOCK) — verified live data from the user's terminal, fetched ",
  );
  const template = content.indexOf(
    "[Context: AAPL (STOCK)]\n\nUsing current market data and technical indicators, provide a professional technical analysis for AAPL.",
  );
  assert.ok(block >= 0, `the block is sent: ${content.slice(0, 200)}`);
  assert.ok(template > block, "the template follows the block");
  assert.match(content, /\n- Price: USD \d+\.\d{2} /);
  assert.match(content, /\n- RSI\(14\): \d+\.\d \(\w+\)\n/);
  assert.match(content, /\n- Reported financial facts \(newest first\): Q\d \d{4}; Income · End: /);
  assert.ok(content.endsWith("and **Invalidation Level** (where the thesis breaks)."));
  await screenshot(page, "asset-ai-technical-sent");
});

test("a reported-facts card sends its question behind the block", async () => {
  const { page } = tracked;
  await aapl(page).getByTestId("reported-period-facts").scrollIntoViewIfNeeded();
  await screenshot(page, "asset-reported-periods");
  await aapl(page).getByTestId("earnings-section").scrollIntoViewIfNeeded();
  await screenshot(page, "asset-earnings");
  const card = aapl(page).getByTestId("period-fact-card").last();
  const period = ((await card.locator("div").first().textContent()) ?? "").trim();
  await card.click();
  await page
    .getByTestId("chat-panel")
    .getByRole("tab", { name: `Analyze AAPL ${period}` })
    .waitFor();
  await waitFor(() => chatContents().length === 2, "the second chat request");
  const content = chatContents()[1] ?? "";
  assert.ok(content.includes("[ON_SCREEN STATE for AAPL (STOCK)"));
  assert.ok(
    content.includes(`\n\nAnalyze the reported facts for AAPL, raw period ${period}: Income · End: `),
  );
  assert.ok(content.endsWith("do not infer QoQ, TTM or a comparable trend."));
});

test("a squeezed asset tab gives the no-room toast and no menu", async () => {
  const { page } = tracked;
  const size = page.viewportSize();
  const chip = aapl(page).getByTestId("asset-ai-chip");
  const box = await chip.boundingBox();
  assert.ok(box && size);
  // Less than 112 px between the menu's top (4 px under the chip) and 8 px above the window's bottom.
  await page.setViewportSize({ width: size.width, height: Math.ceil(box.y + box.height + 4 + 8 + 100) });
  try {
    await chip.click();
    await page
      .locator('[role="status"][data-toast-kind="info"]')
      .getByText("Not enough room to open the Zuvo AI menu here. Make the panel taller.")
      .waitFor();
    assert.equal(await page.getByTestId("asset-ai-menu").count(), 0);
    await screenshot(page, "asset-ai-no-room");
  } finally {
    await page.setViewportSize(size);
  }
});
