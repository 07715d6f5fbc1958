// The dashboard's research widgets and tabs in Chromium against the stand-in: the insider widget
// asks for AAPL when "appl" is typed, prediction links carry their slug encoded, Analyze sends the
// chat only the first ten selected companies, and an article opens with its missing image hidden.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import {
  newPage,
  registerWithEmail,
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
  await registerWithEmail(tracked.page, "research-widgets");
  await tracked.page.getByTestId("dashboard-panel").waitFor();
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

async function waitFor<T>(what: string, read: () => T | undefined): Promise<T> {
  const deadline = Date.now() + 10_000;
  for (;;) {
    const value = read();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const requests = (path: string, method = "GET") =>
  env.standin.log().filter((r) => r.method === method && r.path === path);

const widget = (page: Page, id: string) => page.locator(`[data-widget-id="${id}"]`);

test('insider "appl" and Go asks for AAPL', async () => {
  const { page } = tracked;
  const insider = widget(page, "insider-activity");
  await insider.scrollIntoViewIfNeeded();
  await insider.getByTestId("insider-row").first().waitFor();
  await insider.getByLabel("Custom symbol").fill("appl");
  await insider.getByRole("button", { name: "Go", exact: true }).click();
  await waitFor("an AAPL insider request", () =>
    requests("/insider/aggregated").find((r) => r.query.includes("symbol=AAPL&days=90")),
  );
  await page.locator('[data-testid="insider-activity"][data-symbol="AAPL"]').waitFor();
  await screenshot(page, "insider-aapl");
});

test("prediction links carry the event slug encoded onto the configured base", async () => {
  const { page } = tracked;
  const markets = widget(page, "prediction-markets");
  await markets.scrollIntoViewIfNeeded();
  const link = markets.getByTestId("prediction-market").filter({ hasText: "Fed cut" }).first();
  await link.waitFor();
  assert.equal(
    await link.getAttribute("href"),
    "https://polymarket.com/event/fed-decision%2Fmarch%20%26%20more%3F",
  );
  assert.equal(await link.getAttribute("rel"), "noopener noreferrer");
  assert.equal(await markets.getByTestId("prediction-market").count(), 10);
  await markets
    .getByTestId("prediction-market")
    .filter({ hasText: "presidential" })
    .first()
    .getByText("Yes 50%")
    .waitFor();
});

test("Analyze with twelve companies selected sends the chat only the first ten", async () => {
  const { page } = tracked;
  const earnings = widget(page, "earnings");
  await earnings.scrollIntoViewIfNeeded();
  await earnings.getByRole("button", { name: "Open Full Earnings Calendar" }).click();
  const calendar = page.getByTestId("earnings-calendar");
  await calendar.waitFor();
  const pick = async () => {
    const boxes = calendar.getByTestId("earnings-row").getByRole("checkbox");
    const symbols: string[] = [];
    for (let i = 0; i < (await boxes.count()); i++) {
      const box = boxes.nth(i);
      await box.check();
      symbols.push((await box.getAttribute("aria-label")) ?? "");
    }
    return symbols;
  };
  const selected = [...(await pick())];
  await calendar.getByRole("button", { name: "Next Week", exact: true }).click();
  selected.push(...(await pick()));
  assert.equal(selected.length, 12);
  const before = requests("/chat/stream", "POST").length;
  await calendar.getByRole("button", { name: "Analyze 12 Selected" }).click();
  const body = await waitFor("the chat request", () => requests("/chat/stream", "POST")[before]?.body);
  const sent = JSON.parse(body) as { messages: { role: string; content: string }[] };
  const asked = sent.messages.at(-1)?.content ?? "";
  assert.match(asked, new RegExp(`Analyze upcoming earnings for: ${selected.slice(0, 10).join(", ")}\\.`));
  for (const left of selected.slice(10)) assert.ok(!asked.includes(left), `${left} is not asked about`);
  await calendar.getByRole("button", { name: /^Analyze / }).waitFor({ state: "detached" });
  await screenshot(page, "earnings-analyze");
});

test("a research article opens with its missing image hidden and its hostile parts inert", async () => {
  const { page } = tracked;
  await page.getByTestId("explorer").getByRole("button", { name: "Research" }).click();
  const panel = page.getByTestId("research-panel");
  await panel.getByTestId("research-card").first().waitFor();
  assert.equal(requests("/analysis/latest").at(-1)?.query, "?limit=40");
  await panel.getByTestId("research-card").filter({ hasText: "Breadth narrows" }).click();
  const reader = page.getByTestId("research-reader");
  await reader.locator("table").waitFor();
  const image = reader.locator("article img").first();
  await page.waitForFunction(() =>
    document.querySelector("[data-testid='research-reader'] article img")?.hasAttribute("hidden"),
  );
  assert.equal(await image.isVisible(), false);
  assert.equal(await reader.locator("script").count(), 0);
  assert.equal(await reader.getByTestId("inert-link").count(), 1);
  assert.equal(await page.evaluate(() => (window as { __hostileRan?: boolean }).__hostileRan), undefined);
  await screenshot(page, "research-article");
});
