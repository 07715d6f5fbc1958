// The portfolio tab in Chromium against the stand-in: the demo account adds a holding found by
// search, edits it, records a transaction and deletes it; a refused delete brings the row back; and
// on a clock the test moves, a refresh that only moves prices asks for no risk figures.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import {
  advanceClock,
  demoPassword,
  newPage,
  openSignIn,
  pauseClockSoon,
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

/** Signs the demo account in and opens the portfolio tab from the explorer. */
async function openPortfolioAsDemo(page: Page): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill("demo@zuvo.local");
  await page.getByLabel("Password", { exact: true }).fill(demoPassword(env.dataDir));
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("explorer").getByRole("button", { name: "Portfolio" }).click();
  await page.getByTestId("holding-row-AAPL").waitFor();
}

const row = (page: Page, symbol: string) => page.getByTestId(`holding-row-${symbol}`);
const requests = (method: string, pattern: RegExp) =>
  env.standin.log().filter((r) => r.method === method && pattern.test(r.path));

test("the demo account adds a holding through search, edits it, records a transaction and deletes it", async () => {
  const { page, errors } = tracked;
  await openPortfolioAsDemo(page);
  await page.getByTestId("portfolio-feed-badge").waitFor();
  // One holding has no price today: the day change says how many are priced.
  assert.equal(
    await page.getByTestId("portfolio-day-partial").getAttribute("title"),
    "4 of 5 holdings priced today",
  );
  await screenshot(page, "portfolio-demo");

  await page.getByTestId("portfolio-add-holding").click();
  const dialog = page.getByTestId("add-holding-dialog");
  await dialog.getByRole("button", { name: /Add manually/ }).click();
  await dialog.getByLabel("Search by symbol or name...").fill("nvid");
  await dialog.getByTestId("add-holding-results").getByRole("button", { name: /NVDA/ }).click();
  await dialog.getByLabel("Quantity").fill("4");
  await dialog.getByLabel("Average Price (optional)").fill("500");
  await screenshot(page, "portfolio-add-dialog");
  await dialog.getByTestId("add-holding-submit").click();
  await dialog.waitFor({ state: "detached" });
  await row(page, "NVDA").getByText("4 shares").waitFor();

  await row(page, "NVDA").getByRole("button", { name: "Edit NVDA" }).click();
  const edit = page.getByTestId("edit-holding-dialog");
  await edit.getByLabel("Quantity").fill("6");
  await edit.getByRole("button", { name: "Save" }).click();
  await edit.waitFor({ state: "detached" });
  await row(page, "NVDA").getByText("6 shares").waitFor();

  await row(page, "NVDA").click();
  const list = page.locator('[data-testid^="transactions-"]');
  await list.getByText("BUY").first().waitFor();
  await list.getByRole("button", { name: "Add Transaction" }).click();
  const form = page.getByTestId("transaction-form");
  await form.getByLabel("Qty").fill("2");
  await form.getByLabel("Price").fill("520");
  await form.getByRole("button", { name: "Save" }).click();
  await row(page, "NVDA").getByText("8 shares").waitFor();
  await list.locator("tbody tr").nth(1).waitFor();
  await screenshot(page, "portfolio-transactions");

  page.once("dialog", (confirm) => {
    assert.equal(confirm.message(), "Remove NVDA from portfolio?");
    void confirm.accept();
  });
  await row(page, "NVDA").getByRole("button", { name: "Remove NVDA" }).click();
  await row(page, "NVDA").waitFor({ state: "detached" });
  assert.equal(requests("DELETE", /^\/portfolio\/[^/]+\/holdings\//).length, 1);
  assert.deepEqual(errors, []);
});

test("a delete the service refuses brings the row back", async () => {
  const { page } = tracked;
  env.standin.script({
    method: "DELETE",
    path: "/portfolio/:id/holdings/:holdingId",
    status: 500,
    body: { message: "Internal Server Error" },
    delayMs: 600,
    times: 1,
  });
  page.once("dialog", (confirm) => void confirm.accept());
  await row(page, "AAPL").getByRole("button", { name: "Remove AAPL" }).click();
  await row(page, "AAPL").waitFor({ state: "detached" });
  await row(page, "AAPL").waitFor();
  await screenshot(page, "portfolio-delete-refused");
});

test("on a controlled clock, the 30 s refresh that only moves prices sends no risk request", async () => {
  // The first page's own 30 s refreshes would count too.
  await tracked.context.close();
  const fresh = await newPage(env.browser);
  const { page } = fresh;
  try {
    await page.clock.install();
    await openPortfolioAsDemo(page);
    await page.getByTestId("portfolio-feed-badge").waitFor();
    await pauseClockSoon(page);
    // The first load's risk request has reached the stand-in before counting.
    while (requests("GET", /\/risk$/).length === 0) await new Promise((r) => setTimeout(r, 50));
    const reads = requests("GET", /^\/portfolio\/[^/]+$/).length;
    const risks = requests("GET", /\/risk$/).length;
    const before = await page.getByTestId("portfolio-total-value").textContent();
    await advanceClock(page, 30_000);
    await page.waitForFunction(
      (was) => document.querySelector('[data-testid="portfolio-total-value"]')?.textContent !== was,
      before,
    );
    assert.equal(requests("GET", /^\/portfolio\/[^/]+$/).length, reads + 1);
    assert.ok(requests("GET", /\/performance$/).length > 0);
    assert.equal(requests("GET", /\/risk$/).length, risks);
  } finally {
    await page.clock.resume().catch(() => {});
    await fresh.context.close();
  }
});
