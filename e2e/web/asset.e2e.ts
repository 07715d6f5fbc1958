// The asset tab in Chromium against the stand-in, with the chart widget's host answered by a fake
// that puts a frame into its container: AAPL opened from the explorer embeds the widget; a failing
// quote shows the last bar's close; a tab reopened within a minute shows its data at once; a
// crypto tab reloads every 30 s on a clock the test moves, and not while the page is hidden.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { newPage, openSignIn, screenshot, startWebE2E, type TrackedPage, type WebE2E } from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

/** The widget script stand-in: a frame next to the script, as the real widget adds one. */
const FAKE_WIDGET_SCRIPT = `
  (function () {
    var script = document.currentScript;
    var frame = document.createElement("iframe");
    frame.title = "fake chart widget";
    frame.style.cssText = "width:100%;height:100%;border:0;background:#123";
    script.parentElement.appendChild(frame);
  })();
`;

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
  await tracked.context.route(/^https:\/\/[^/]*tradingview[^/]*\//, (route) =>
    route.fulfill({ status: 200, contentType: "text/javascript", body: FAKE_WIDGET_SCRIPT }),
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
  await form.getByLabel("Email").fill(`asset-${Date.now()}@example.com`);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();
  await page.getByTestId("explorer").waitFor();
}

/** Opens an asset through the explorer's search. */
async function openFromExplorer(page: Page, query: string, symbol: string): Promise<void> {
  const search = page.getByTestId("explorer-search");
  await search.fill(query);
  await page
    .getByTestId("search-results")
    .getByTestId("asset-row")
    .filter({ hasText: symbol })
    .first()
    .click();
  await page.locator(`[data-testid="asset-panel"][data-symbol="${symbol}"]`).waitFor();
}

const panel = (page: Page, symbol: string) =>
  page.locator(`[data-testid="asset-panel"][data-symbol="${symbol}"]`);

const requestsTo = (path: string) =>
  env.standin.log().filter((r) => r.method === "GET" && r.path === path).length;

async function waitForRequests(path: string, count: number): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (requestsTo(path) < count) {
    if (Date.now() > deadline)
      throw new Error(`expected ${count} requests to ${path}, saw ${requestsTo(path)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const quietly = (ms = 400) => new Promise((resolve) => setTimeout(resolve, ms));

const setHidden = (page: Page, hidden: boolean) =>
  page.evaluate(`
    Object.defineProperty(document, "visibilityState", { configurable: true, get() { return ${JSON.stringify(hidden ? "hidden" : "visible")}; } });
    document.dispatchEvent(new Event("visibilitychange"));
  `);

test("AAPL opened from the explorer shows its price, provenance and the embedded chart", async () => {
  const { page } = tracked;
  await signUp(page);
  await openFromExplorer(page, "AAPL", "AAPL");
  const aapl = panel(page, "AAPL");
  await aapl.getByTestId("asset-price").filter({ hasText: "$" }).waitFor();
  await aapl.getByTestId("quote-provenance").getByText("Currency USD").waitFor();
  await aapl.locator('[data-testid="asset-chart"][data-chart-view="widget"]').waitFor();
  assert.equal(await aapl.locator('[data-testid="chart-widget"] iframe').count(), 1);
  // The company record names the exchange once it arrives; the frame showing AAPL is kept for it.
  await aapl.locator('[data-testid="chart-widget"][data-widget-symbol="NASDAQ:AAPL"]').waitFor();
  await screenshot(page, "asset-aapl");
});

test("a failing quote shows the last bar's close", async () => {
  const { page } = tracked;
  env.standin.script({
    method: "GET",
    path: "/stocks/quote/MSFT",
    status: 404,
    body: { message: "Not Found" },
  });
  env.standin.script({
    method: "GET",
    path: "/stocks/bars",
    times: 1,
    body: [
      { time: 1_735_000_000, open: 400, high: 402, low: 399, close: 401.5 },
      { time: 1_735_086_400, open: 401.5, high: 410, low: 401, close: 407.25 },
    ],
  });
  await openFromExplorer(page, "MSFT", "MSFT");
  const msft = panel(page, "MSFT");
  await msft.getByTestId("asset-price").filter({ hasText: "407.25" }).waitFor();
  assert.equal(await msft.getByTestId("asset-change").count(), 0, "a price from a bar has no change");
  await msft
    .getByTestId("quote-provenance")
    .getByText(/Bar date/)
    .waitFor();
  await screenshot(page, "asset-msft-bar-close");
});

test("a tab reopened within a minute shows its data at once, with no loading state", async () => {
  const { page } = tracked;
  const aapl = panel(page, "AAPL");
  const tab = page.locator('[data-panel-tab="STOCK-AAPL"]');
  await tab.click();
  await tab.getByRole("button", { name: "Close tab" }).click();
  await aapl.waitFor({ state: "detached" });
  // The reload after reopening answers slowly: a loading state would show meanwhile.
  env.standin.script({ method: "GET", path: "/stocks/quote/AAPL", times: 1, delayMs: 3_000 });
  await openFromExplorer(page, "AAPL", "AAPL");
  assert.equal(await panel(page, "AAPL").getByText("Loading…").count(), 0, "no loading state");
  assert.match((await panel(page, "AAPL").getByTestId("asset-price").textContent()) ?? "", /\$/);
});

test("a crypto tab reloads every 30 s on the page's clock, and not while the page is hidden", async () => {
  const { page } = tracked;
  await page.clock.install();
  try {
    await page.reload();
    await page.getByTestId("explorer").waitFor();
    await openFromExplorer(page, "BTC", "BTC-USD");
    const btc = panel(page, "BTC-USD");
    await btc.getByTestId("asset-price").filter({ hasText: /\d/ }).waitFor();
    await btc.getByTestId("market-strip").getByText("Fear & Greed").waitFor();
    await btc.locator('[data-testid="asset-chart"][data-chart-view="own"]').waitFor();
    await screenshot(page, "asset-btc-own-chart");
    const now = await page.evaluate(() => Date.now());
    await page.clock.pauseAt(now + 3_000);
    await btc.and(page.locator('[aria-busy="false"]')).waitFor();
    await quietly();
    const start = requestsTo("/crypto/prices");

    // The page's clock stands still while a reload is answered, so a reload that ends after the
    // clock was moved on past its tick counts as loaded at the end of that move, and the next tick,
    // measured from it, would be skipped. The clock therefore moves in short steps, and stops once a
    // reload has begun (the tab says it is busy at once) until it has finished: it is then loaded
    // within a step of its tick, as on a running clock.
    const STEP_MS = 500;
    const reloadWithin = async (count: number, limitMs: number): Promise<void> => {
      for (let waited = STEP_MS; waited <= limitMs; waited += STEP_MS) {
        await page.clock.runFor(STEP_MS);
        const begun =
          (await btc.getAttribute("aria-busy")) === "true" || requestsTo("/crypto/prices") >= count;
        if (!begun) continue;
        await waitForRequests("/crypto/prices", count);
        await btc.and(page.locator('[aria-busy="false"]')).waitFor();
        return;
      }
      throw new Error(
        `expected ${count} requests to /crypto/prices within ${limitMs} ms, saw ${requestsTo("/crypto/prices")}`,
      );
    };
    // The first tick may find the tab's first load (on the running clock) less than 29 s old.
    await reloadWithin(start + 1, 60_000);
    await reloadWithin(start + 2, 30_000);

    await setHidden(page, true);
    await page.clock.runFor(90_000);
    await quietly();
    assert.equal(requestsTo("/crypto/prices"), start + 2, "no reload while hidden");

    // Back after more than a minute: one silent reload at once, then the 30 s pace again.
    await setHidden(page, false);
    await waitForRequests("/crypto/prices", start + 3);
    await btc.and(page.locator('[aria-busy="false"]')).waitFor();
    await reloadWithin(start + 4, 30_000);
    await quietly();
    assert.equal(requestsTo("/crypto/prices"), start + 4);
  } finally {
    await page.clock.resume();
  }
});
