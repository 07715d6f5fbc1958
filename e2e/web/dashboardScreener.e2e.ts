// The screener, quick compare and the options-flow switch in Chromium against the stand-in: an
// imported query only fills the draft, the export holds the applied query, a slow older run never
// replaces a newer one's rows, the crypto preset draws three lines, and with options flow switched
// off the four options widgets leave the grid and the widget menu. First, the overview widgets of the
// new account: treasury columns in curve order and sectors under their short labels.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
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
  await registerWithEmail(tracked.page, "screener");
  await tracked.page.getByTestId("dashboard-panel").waitFor();
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const screenerRequests = () =>
  env.standin.log().filter((r) => r.method === "GET" && r.path === "/dashboard/screener");
const widget = (page: Page, id: string) => page.locator(`[data-widget-id="${id}"]`);

async function shown(page: Page, id: string) {
  const cell = widget(page, id);
  await cell.scrollIntoViewIfNeeded();
  return cell;
}

async function openScreener(page: Page) {
  const cell = await shown(page, "tv-widgets");
  await cell.locator('[data-tab="screener"]').click();
  const screener = cell.getByTestId("screener");
  await screener.getByTestId("screener-row").first().waitFor();
  return screener;
}

const QUERY = {
  kind: "zuvo-screen-query",
  version: 1,
  recipe: {
    version: 1,
    exchange: "US",
    limit: 12,
    sortBy: "refund_5d_p",
    sortDir: "asc",
    columns: ["refund5d", "marketCap"],
    horizons: { refund1d: "1D", refund5d: "5D" },
  },
};

test("treasury yields and sector labels show for a new account", async () => {
  const { page } = tracked;
  const treasury = await shown(page, "treasury-yields");
  const columns = treasury.getByTestId("treasury-column");
  await columns.first().waitFor();
  assert.deepEqual(await columns.evaluateAll((els) => els.map((e) => e.firstElementChild?.textContent)), [
    "3M",
    "2Y",
    "5Y",
    "10Y",
    "30Y",
  ]);
  assert.match((await columns.nth(1).textContent()) ?? "", /4\.180%\+3 bps/);
  assert.match((await treasury.textContent()) ?? "", /10Y-2Y Spread[+-]\d+ bps/);

  const sectors = await shown(page, "sectors");
  await sectors.getByTestId("sector-line").first().waitFor();
  const labels = await sectors
    .getByTestId("sector-line")
    .evaluateAll((rows) => rows.map((r) => r.firstElementChild?.textContent));
  assert.deepEqual([...labels].sort(), [
    "Cons Cycl",
    "Energy",
    "Finance",
    "Health",
    "Indust",
    "Mats",
    "Tech",
    "Utils",
  ]);

  await screenshot(page, "dashboard-overview-widgets");
});

test("an imported query fills the draft without a run; the export holds the applied query", async () => {
  const { page } = tracked;
  const screener = await openScreener(page);
  const before = screenerRequests().length;
  await screener.getByTestId("screener-import-input").setInputFiles({
    name: "query.json",
    mimeType: "application/json",
    buffer: Buffer.from(JSON.stringify(QUERY)),
  });
  await screener.getByText("Query imported as draft. Current results are unchanged.").waitFor();
  assert.equal(screenerRequests().length, before);
  assert.equal(await screener.locator("select").first().inputValue(), "US");
  assert.match((await screener.getByTestId("screener-applied").textContent()) ?? "", /MC/);

  const download = page.waitForEvent("download");
  await screener.getByRole("button", { name: "Export query" }).click();
  const file = await download;
  assert.equal(file.suggestedFilename(), "zuvo-screen-query.json");
  const saved = JSON.parse(await readFile((await file.path()) as string, "utf8"));
  assert.equal(saved.kind, "zuvo-screen-query");
  assert.equal(saved.recipe.exchange, "MC");
  assert.deepEqual(saved.recipe.columns, ["marketCap", "refund1d", "dividendYield"]);

  await screener.getByRole("button", { name: "Run screen" }).click();
  await screener.getByTestId("screener-applied").getByText("US", { exact: true }).waitFor();
  assert.deepEqual(await screener.locator("thead th").allTextContents(), ["Symbol", "Mkt cap", "5D %"]);
  await screenshot(page, "screener-imported-run");
});

test("a slow run answering after a newer one never replaces its rows", async () => {
  const { page } = tracked;
  const screener = await openScreener(page);
  env.standin.script({
    method: "GET",
    path: "/dashboard/screener",
    times: 1,
    delayMs: 1_500,
    body: { availability: "available", rows: [{ code: "SLOWROW", exchange: "US", name: "Slow" }] },
  });
  await screener.getByTestId("screener-applied").getByRole("button", { name: "Run again" }).click();
  await screener.getByTestId("screener-loading").waitFor();
  // A different query: the newer run is its own request, not a share of the slow one.
  await screener.getByRole("spinbutton").fill("7");
  await screener.getByRole("button", { name: "Run screen" }).click();
  await screener.getByTestId("screener-row").first().waitFor();
  await page.waitForTimeout(2_000);
  assert.equal(await screener.getByText("SLOWROW").count(), 0);
  assert.equal(await screener.getByTestId("screener-row").count(), 7);
});

test('"BTC vs ETH vs SOL" draws three lines', async () => {
  const { page } = tracked;
  const compare = widget(page, "quick-compare");
  await compare.scrollIntoViewIfNeeded();
  await compare.getByRole("button", { name: "BTC vs ETH vs SOL" }).click();
  await compare.locator('[data-testid="compare-line"]').nth(2).waitFor({ state: "attached" });
  await screenshot(page, "quick-compare-crypto");
  assert.equal(await compare.getByTestId("compare-line").count(), 3);
  assert.deepEqual(
    (await compare.getByTestId("compare-chip").allTextContents()).map((text) => text.split(/[+-]/)[0]),
    ["BTC/USDT", "ETH/USDT", "SOL/USDT"],
  );
});

test("with options flow off the four options widgets and their menu rows are gone", async () => {
  const { page } = tracked;
  const FLOW = ["unusual-options", "market-tide", "dark-pool-prints", "oi-change"];
  const menuRows = async () => {
    await page.getByRole("button", { name: "Dashboard settings" }).click();
    const names = await page.getByRole("menuitemcheckbox").allTextContents();
    await page.keyboard.press("Escape");
    return names;
  };
  await widget(page, "unusual-options").waitFor({ state: "attached" });
  assert.ok((await menuRows()).some((name) => name.includes("Market Tide")));

  const action = env.standin.router.controlAction("POST app-config");
  assert.ok(action, "the stand-in has the app-config control");
  assert.equal((await action({ scenario: "options-flow-off" })).status, 204);
  await page.reload();
  await page.getByTestId("dashboard-panel").waitFor();
  await widget(page, "movers").waitFor({ state: "attached" });
  await page.waitForFunction(
    (ids) => ids.every((id) => !document.querySelector(`[data-widget-id="${id}"]`)),
    FLOW,
  );
  const names = await menuRows();
  for (const title of ["Unusual Options Activity", "Market Tide", "Dark Pool Prints", "OI Change"])
    assert.ok(!names.some((name) => name.includes(title)), `${title} is still in the menu`);
  assert.ok(names.some((name) => name.includes("Movers")));
});
