// The explorer column in Chromium against the stand-in: the demo account's groups and folders, the
// search with a kind filter, movers shown from the cache and then refreshed, an entry dragged into a
// nested folder with real pointer moves, range selection with Ctrl+A and Delete, and a reload and a
// stand-in restart that keep groups, folders and the pane height.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { type Standin, startStandin } from "../../standin/server";
import {
  demoPassword,
  newPage,
  openSignIn,
  screenshot,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

let env: WebE2E;
let tracked: TrackedPage;
let restarted: Standin | null = null;

const CACHED_US = {
  US: {
    items: [
      {
        symbol: "CACHEDCO",
        name: "CACHEDCO",
        type: "STOCK",
        price: 12.5,
        change: 0.5,
        changePercent: 4.2,
        currency: "USD",
        exchange: "US",
      },
    ],
    ts: 1,
  },
};

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await restarted?.close();
  await env?.close();
});

async function signInAsDemo(page: Page): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill("demo@zuvo.local");
  await page.getByLabel("Password", { exact: true }).fill(demoPassword(env.dataDir));
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("explorer").waitFor();
}

const entrySymbols = (page: Page) =>
  page.getByTestId("watchlist-entry").evaluateAll((els) => els.map((e) => e.getAttribute("data-symbol")));

const folderOf = (page: Page, name: string) =>
  page.getByTestId("watchlist-folder").filter({ hasText: name }).first();

test("the demo account's groups and folders show in the explorer; cached movers come first, then fresh ones", async () => {
  const { page } = tracked;
  await page.goto("/");
  await page.evaluate(
    (cache) => localStorage.setItem("zuvo:stock-movers-data-v1", JSON.stringify(cache)),
    CACHED_US,
  );
  // The first stocks answer (US, the first staggered request) comes late, with a row of its own.
  env.standin.script({
    method: "GET",
    path: "/movers/stocks",
    delayMs: 1500,
    times: 1,
    body: {
      gainers: [{ symbol: "FRESHCO", price: 20, change: 1, percent_change: 5, currency: "USD" }],
      losers: [],
      exchange: "US",
    },
  });
  await signInAsDemo(page);

  const us = page.getByTestId("movers-US");
  await us.locator('[data-symbol="CACHEDCO"]').waitFor();
  await screenshot(page, "explorer-cached-movers");
  await us.locator('[data-symbol="FRESHCO"]').waitFor();
  assert.equal(await us.locator('[data-symbol="CACHEDCO"]').count(), 0);

  await page.getByTestId("group-switcher").getByText("Main").waitFor();
  await folderOf(page, "Chips").waitFor();
  assert.deepEqual(await entrySymbols(page), ["NVDA", "AAPL", "MSFT", "GC=F", "BTC-USD", "EURUSD"]);
  await screenshot(page, "explorer-watchlist");
});

test("a search with a kind filter asks the service for that kind and shows only it", async () => {
  const { page } = tracked;
  const search = page.getByTestId("explorer-search");
  await search.fill("usd");
  const results = page.getByTestId("search-results");
  await results.locator('[data-symbol="EURUSD=X"]').waitFor();
  await page.getByTestId("explorer").getByRole("button", { name: "Crypto", exact: true }).click();
  await results.locator('[data-symbol="EURUSD=X"]').waitFor({ state: "detached" });
  const shown = await results
    .getByTestId("asset-row")
    .evaluateAll((els) => els.map((e) => e.getAttribute("data-symbol")));
  assert.deepEqual(shown, ["BTC-USD", "ETH-USD", "SOL-USD", "XRP-USD", "PEPE-USD", "BONK-USD"]);
  assert.ok(env.standin.log().some((r) => r.path === "/assets/search" && r.query.includes("type=crypto")));
  await screenshot(page, "explorer-search-crypto");
  // A result opens the asset's tab, and the asset heads the recently viewed line.
  await results.locator('[data-symbol="SOL-USD"]').getByRole("button").first().click();
  await page.locator('[data-panel-tab="CRYPTO-SOL-USD"]').waitFor();
  await page.getByRole("button", { name: "Clear search" }).click();
  await page.getByTestId("watchlist-pane").waitFor();
  await page.getByTestId("explorer").getByRole("heading", { name: "Recent", exact: true }).waitFor();
  assert.deepEqual(
    await page.evaluate(() =>
      (JSON.parse(localStorage.getItem("zuvo:recently-viewed") ?? "[]") as { symbol: string }[]).map(
        (r) => r.symbol,
      ),
    ),
    ["SOL-USD"],
  );
});

test("an entry dragged with the pointer onto a nested folder joins that folder, and the folders are saved", async () => {
  const { page } = tracked;
  const source = page.locator('[data-testid="watchlist-entry"][data-symbol="BTC-USD"]');
  const target = folderOf(page, "Chips");
  const from = await source.boundingBox();
  const to = await target.boundingBox();
  assert.ok(from && to);
  await page.mouse.move(from.x + 10, from.y + from.height / 2);
  await page.mouse.down();
  // The pane's drag starts after a 180 ms hold, and a move before then cancels it: on a loaded
  // machine the page's hold timer can fire well after the test's, so the moves wait for the drag
  // to have started (the dragged entry is dimmed).
  await page.waitForTimeout(300);
  await page.waitForFunction(() =>
    document
      .querySelector('[data-testid="watchlist-entry"][data-symbol="BTC-USD"]')
      ?.classList.contains("opacity-50"),
  );
  for (let i = 1; i <= 10; i++) {
    await page.mouse.move(
      from.x + 10 + ((to.x + 40 - from.x - 10) * i) / 10,
      from.y + from.height / 2 + ((to.y + to.height / 2 - from.y - from.height / 2) * i) / 10,
    );
  }
  await page.mouse.up();
  await page.waitForFunction(() => {
    const folders = JSON.parse(localStorage.getItem("zuvo:folders") ?? "[]") as {
      name: string;
      items: string[];
    }[];
    return folders.find((f) => f.name === "Chips")?.items.includes("BTC-USD") === true;
  });
  const tech = JSON.parse(await page.evaluate(() => localStorage.getItem("zuvo:folders") ?? "[]")) as {
    name: string;
    items: string[];
  }[];
  assert.deepEqual(tech.find((f) => f.name === "Tech")?.items, ["AAPL", "MSFT"]);
  // One PUT of the whole tree follows 800 ms after the change.
  for (
    let i = 0;
    i < 40 && !env.standin.log().some((r) => r.method === "PUT" && r.path === "/watchlists/folders");
    i++
  ) {
    await page.waitForTimeout(100);
  }
  const put = env.standin.log().find((r) => r.method === "PUT" && r.path === "/watchlists/folders");
  assert.ok(put, "folders saved on the service");
  assert.ok(
    (JSON.parse(put.body) as { folders: { name: string; symbols: string[] }[] }).folders.some(
      (f) => f.name === "Chips" && f.symbols.includes("BTC-USD"),
    ),
  );
  await screenshot(page, "explorer-dragged-into-folder");
});

test("the pane height is dragged within its bounds, and a reload keeps groups, folders and height", async () => {
  const { page } = tracked;
  const handle = page.getByTestId("watchlist-resize");
  const box = await handle.boundingBox();
  assert.ok(box);
  await page.mouse.move(box.x + 50, box.y + 2);
  await page.mouse.down();
  await page.mouse.move(box.x + 50, box.y - 400, { steps: 4 });
  await page.mouse.up();
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo:watchlist-height")), "80");
  const small = await handle.boundingBox();
  assert.ok(small);
  await page.mouse.move(small.x + 50, small.y + 2);
  await page.mouse.down();
  await page.mouse.move(small.x + 50, small.y + 2 + 220, { steps: 4 });
  await page.mouse.up();
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo:watchlist-height")), "300");

  await page.reload();
  await page.getByTestId("watchlist-pane").waitFor();
  const height = await page
    .getByTestId("watchlist-pane")
    .evaluate((el) => el.parentElement?.getBoundingClientRect().height);
  assert.equal(height, 300);
  await folderOf(page, "Chips").locator("xpath=..").locator('[data-symbol="BTC-USD"]').waitFor();
  await page.getByTestId("group-switcher").getByRole("button").first().click();
  await page.getByRole("menuitemradio", { name: /Europe/ }).click();
  await page.getByTestId("watchlist-entry").first().waitFor();
  assert.deepEqual(await entrySymbols(page), ["SAP.DE", "ASML.AS", "MC.PA"]);
  await page.reload();
  await page.getByTestId("group-switcher").getByText("Europe").waitFor();
  await screenshot(page, "explorer-after-reload");
});

test("a Ctrl-click then a Shift-click select a range in display order; Ctrl+A and Delete remove them all", async () => {
  const { page } = tracked;
  const entry = (symbol: string) => page.locator(`[data-testid="watchlist-entry"][data-symbol="${symbol}"]`);
  await entry("SAP.DE").click({ modifiers: ["Control"] });
  await entry("MC.PA").click({ modifiers: ["Shift"] });
  await page.getByTestId("selection-bar").getByText("3 selected").waitFor();
  await screenshot(page, "explorer-range-selected");
  await page.getByTestId("selection-bar").getByRole("button", { name: "Clear selection (Esc)" }).click();
  await page.getByTestId("watchlist-list").focus();
  await page.keyboard.press("Control+A");
  await page.getByTestId("selection-bar").getByText("3 selected").waitFor();
  await page.keyboard.press("Delete");
  await page.getByTestId("watchlist-entry").first().waitFor({ state: "detached" });
  await page.getByTestId("group-switcher").getByText("Europe").waitFor();
  await screenshot(page, "explorer-removed-all");
  for (let i = 0; i < 40; i++) {
    if (env.standin.log().filter((r) => r.method === "DELETE" && r.path.includes("/items/")).length === 3)
      break;
    await page.waitForTimeout(100);
  }
  assert.equal(
    env.standin.log().filter((r) => r.method === "DELETE" && r.path.includes("/items/")).length,
    3,
  );
});

test("after a stand-in restart on the same data folder, a fresh sign-in finds the same groups and folders", async () => {
  await env.standin.close();
  restarted = await startStandin({ dataDir: env.dataDir, appConfig: "quiet" });
  const fresh = await newPage(env.browser);
  try {
    await signInAsDemo(fresh.page);
    await folderOf(fresh.page, "Chips").waitFor();
    assert.deepEqual(await entrySymbols(fresh.page), ["NVDA", "BTC-USD", "AAPL", "MSFT", "GC=F", "EURUSD"]);
    await fresh.page.getByTestId("group-switcher").getByRole("button").first().click();
    await fresh.page
      .getByRole("menuitemradio", { name: /Europe/ })
      .getByText("0")
      .waitFor();
    await screenshot(fresh.page, "explorer-after-standin-restart");
  } finally {
    await fresh.context.close();
  }
});
