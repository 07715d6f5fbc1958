// The dashboard's news filters and market sessions in Chromium against the stand-in: "Bullish"
// sends its band, watchlist-only with an empty watchlist sends nothing, the filters and the hidden
// regions survive a reload, and on a clock the test sets the strip reads "Pre-market" with its
// countdown, then "After-hours".
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import {
  newPage,
  pauseClockSoon,
  registerWithEmail,
  screenshot,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

const FEED_PATH = "/news/feed";
const DAY_MS = 86_400_000;

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const feedQueries = () =>
  env.standin
    .log()
    .filter((r) => r.method === "GET" && r.path === FEED_PATH)
    .map((r) => r.query.replace(/^\?/, ""));

async function waitForFeedQuery(query: string): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (!feedQueries().includes(query)) {
    if (Date.now() > deadline)
      throw new Error(`no feed request ${query}; saw ${JSON.stringify(feedQueries())}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** A new account: its watchlist is empty. */
async function signUp(page: Page): Promise<void> {
  await registerWithEmail(page, "feeds");
  await page.getByTestId("dashboard-panel").waitFor();
}

const news = (page: Page) => page.getByTestId("news-feed");
const chipPressed = (page: Page, name: string) =>
  news(page).getByRole("button", { name, exact: true }).getAttribute("aria-pressed");

test("news filters send their query, ask nothing for an empty watchlist, and survive a reload", async () => {
  const { page } = tracked;
  await signUp(page);
  await news(page).scrollIntoViewIfNeeded();
  await news(page).getByTestId("news-row").first().waitFor();
  assert.equal(await news(page).getByTestId("news-row").count(), 12, "the overview's first 12");

  await news(page).getByRole("button", { name: "Watchlist only", exact: true }).click();
  await news(page).getByText("Watchlist is empty — add symbols to see filtered news").waitFor();
  await new Promise((resolve) => setTimeout(resolve, 400));
  assert.deepEqual(feedQueries(), [], "no feed request for an empty watchlist");
  await news(page).getByRole("button", { name: "Watchlist only", exact: true }).click();

  await news(page).getByRole("button", { name: "Bullish", exact: true }).click();
  await waitForFeedQuery("sentimentMin=0.3001&limit=50");
  await news(page)
    .getByTestId("news-status")
    .getByText(/^Showing \d+ items?$/)
    .waitFor();
  await news(page).getByRole("button", { name: "Tier 3", exact: true }).click();
  await news(page).getByRole("button", { name: "Tier 1", exact: true }).click();
  await waitForFeedQuery("sentimentMin=0.3001&sourceTier=1%2C3&limit=50");
  await screenshot(page, "news-filtered");

  // Hide Europe from the strip through its menu.
  const strip = page.getByTestId("market-status-bar");
  await strip.locator("[data-region='EU']").waitFor();
  await strip.getByRole("button", { name: "Visible markets" }).click();
  await strip.getByRole("menu").getByText("Europe").click();
  await strip.locator("[data-region='EU']").waitFor({ state: "detached" });
  await page.keyboard.press("Escape");

  await page.reload();
  await page.getByTestId("dashboard-panel").waitFor();
  await strip.locator("[data-region='US']").waitFor();
  assert.equal(await strip.locator("[data-region='EU']").count(), 0, "Europe stays hidden");
  await news(page).scrollIntoViewIfNeeded();
  assert.equal(await chipPressed(page, "Bullish"), "true");
  assert.equal(await chipPressed(page, "Tier 1"), "true");
  assert.equal(await chipPressed(page, "Tier 2"), "false");
  assert.equal(await chipPressed(page, "Tier 3"), "true");
  const stored = await page.evaluate(() => localStorage.getItem("zuvo:news-filters-v1"));
  assert.deepEqual(JSON.parse(stored ?? "null"), {
    watchlistOnly: false,
    sentiment: "bullish",
    sourceTiers: [1, 3],
    sectors: [],
  });
});

/** 13:30 UTC of the last weekday before today: an hour before the stand-in's US open. */
function beforeUsOpen(): number {
  let day = Math.floor(Date.now() / DAY_MS) * DAY_MS - DAY_MS;
  while ([0, 6].includes(new Date(day).getUTCDay())) day -= DAY_MS;
  return day + (13 * 60 + 30) * 60_000;
}

test("on a set clock the strip reads Pre-market with its countdown, then After-hours", async () => {
  const page = (await newPage(env.browser)).page;
  await page.clock.install({ time: beforeUsOpen() });
  await signUp(page);
  const us = page.getByTestId("market-status-bar").locator("[data-region='US']");
  await us.waitFor();
  // From here only the test moves time; the sign-up took well under the hour to the open.
  await pauseClockSoon(page);
  await page.clock.runFor(1_000);
  assert.match(await us.innerText(), /US\s*Pre-market\s*· opens 1h 00m/);
  await screenshot(page, "market-strip-pre");

  // Eight hours on: half an hour after the 21:00 UTC close.
  await page.clock.fastForward("08:00:00");
  await page.clock.runFor(1_000);
  await page.waitForFunction(() =>
    document
      .querySelector("[data-testid='market-status-bar'] [data-region='US']")
      ?.textContent?.includes("After-hours"),
  );
  assert.match(await us.innerText(), /After-hours\s*· opens \d/);
  await screenshot(page, "market-strip-after");
  await page.context().close();
});
