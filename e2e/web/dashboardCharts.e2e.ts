// The dashboard's chart cell and AI summary in Chromium against the stand-in: the S&P 500 heat map
// fills its cell with tiles that do not overlap, each coloured by its change, and a window resize
// lays them out again without a request; the embedded calendar's script is served by a fake of
// the provider's host; the summary grows chunk by chunk, and leaving mid-stream closes the
// stream's connection at the stand-in.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { sectorTiles } from "../../standin/routes/heatmap";
import { layoutValue } from "../../web/dashboard/heatmap/api";
import { changeColor, squarify } from "../../web/dashboard/treemap-layout";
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
const embedScripts: string[] = [];

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
  // The provider's scripts are never fetched from outside: a fake answers with an empty script.
  await tracked.context.route("https://s3.tradingview.com/**", (route) => {
    embedScripts.push(route.request().url());
    return route.fulfill({ status: 200, contentType: "text/javascript", body: "" });
  });
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const sectorRequests = () => env.standin.log().filter((r) => r.path === "/heatmap/sector").length;

interface Box {
  symbol: string;
  x: number;
  y: number;
  w: number;
  h: number;
  color: string;
}

async function tileBoxes(page: Page): Promise<{ field: Box; tiles: Box[] }> {
  const raw = await page.evaluate(() =>
    [
      document.querySelector("[data-testid='sector-heatmap'] [data-testid='heatmap-field']"),
      ...document.querySelectorAll("[data-testid='sector-heatmap'] [data-testid='heatmap-tile']"),
    ].map((el) => {
      if (!el) throw new Error("no heat-map field");
      const r = el.getBoundingClientRect();
      return {
        symbol: el.getAttribute("data-symbol") ?? "",
        x: r.x,
        y: r.y,
        w: r.width,
        h: r.height,
        color: getComputedStyle(el).backgroundColor,
      };
    }),
  );
  const [field, ...tiles] = raw;
  if (!field) throw new Error("no heat-map field");
  return { field, tiles };
}

function checkLayout({ field, tiles }: { field: Box; tiles: Box[] }): void {
  const eps = 0.5;
  const seed = sectorTiles().map((tile) => ({ ...tile, assetType: "STOCK" as const }));
  const bySymbol = new Map(seed.map((tile) => [tile.symbol, tile]));
  // The field is 1 px inside its cell's border box at most; the layout is the one for its size.
  const expected = squarify(
    seed.map((tile) => ({ id: tile.symbol, value: layoutValue(tile) })),
    Math.round(field.w),
    Math.round(field.h),
  );
  assert.deepEqual(
    tiles.map((tile) => tile.symbol).sort(),
    expected.map((rect) => rect.id).sort(),
    "the tiles the layout keeps",
  );
  assert.ok(tiles.length >= seed.length - 10, "most constituents are big enough to show");
  for (const tile of tiles) {
    assert.ok(tile.x >= field.x - eps && tile.y >= field.y - eps, `${tile.symbol} starts inside`);
    assert.ok(tile.x + tile.w <= field.x + field.w + eps, `${tile.symbol} ends inside horizontally`);
    assert.ok(tile.y + tile.h <= field.y + field.h + eps, `${tile.symbol} ends inside vertically`);
    assert.equal(tile.color, changeColor(bySymbol.get(tile.symbol)?.changePct ?? Number.NaN), tile.symbol);
  }
  tiles.forEach((a, i) => {
    for (const b of tiles.slice(i + 1)) {
      const dx = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
      const dy = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
      assert.ok(dx <= eps || dy <= eps, `${a.symbol} and ${b.symbol} overlap`);
    }
  });
}

test("the sector heat map fills its cell without overlap, coloured by change, and a resize asks for nothing", async () => {
  const { page } = tracked;
  await registerWithEmail(page, "charts");
  await page.getByTestId("dashboard-panel").waitFor();
  const cell = page.getByTestId("tv-widgets");
  await cell.scrollIntoViewIfNeeded();
  await cell.getByTestId("heatmap-tile").first().waitFor();
  await page.waitForFunction(
    () =>
      document.querySelectorAll("[data-testid='sector-heatmap'] [data-testid='heatmap-tile']").length > 40,
  );
  checkLayout(await tileBoxes(page));
  assert.match((await cell.getByTestId("heatmap-source-badge").textContent()) ?? "", /^mixed \(\d+%\)$/);
  await screenshot(page, "sector-heatmap");

  const requests = sectorRequests();
  const before = (await tileBoxes(page)).field;
  await page.setViewportSize({ width: 1100, height: 900 });
  await page.waitForFunction((width) => {
    const field = document.querySelector("[data-testid='sector-heatmap'] [data-testid='heatmap-field']");
    return field !== null && Math.abs(field.getBoundingClientRect().width - width) > 1;
  }, before.w);
  // The tiles follow the field's new size on the observer's next callback.
  let resized = await tileBoxes(page);
  for (let tries = 0; tries < 20; tries++) {
    try {
      checkLayout(resized);
      break;
    } catch (error) {
      if (tries === 19) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
      resized = await tileBoxes(page);
    }
  }
  assert.equal(sectorRequests(), requests, "a resize sends no request");

  const firstTile = "[data-testid='sector-heatmap'] [data-testid='heatmap-tile']";
  await page.evaluate(
    (selector) => document.querySelector(selector)?.setAttribute("data-marked", "1"),
    firstTile,
  );
  await cell.getByRole("tab", { name: "Calendar" }).click();
  await page.waitForFunction(() => document.querySelector("[data-pane='calendar'] script") !== null);
  assert.ok(embedScripts.some((url) => url.endsWith("/external-embedding/embed-widget-events.js")));
  await cell.getByRole("tab", { name: "Heatmap", exact: true }).click();
  assert.equal(
    await page.evaluate(
      (selector) => document.querySelector(selector)?.getAttribute("data-marked"),
      firstTile,
    ),
    "1",
    "the map's tiles stayed mounted across the switches",
  );
});

test("the summary grows chunk by chunk, and leaving mid-stream closes its connection", async () => {
  const { page } = tracked;
  const summary = page.getByTestId("ai-summary");
  await summary.scrollIntoViewIfNeeded();
  const text = summary.getByTestId("ai-summary-text");
  // The reload below is the page's first stream of the test's own; slow chunks leave time to look.
  env.standin.reset();
  const outlook = (body: unknown) => env.standin.router.controlAction("POST market-outlook")?.(body);
  await outlook({ gapMs: 2_500 });
  await page.reload();
  await page.getByTestId("dashboard-panel").waitFor();
  await summary.scrollIntoViewIfNeeded();
  await text.getByText("Market Overview").waitFor();
  assert.equal(await summary.getByTestId("ai-summary-cursor").count(), 1, "still streaming");
  assert.doesNotMatch((await text.textContent()) ?? "", /Yields steady/, "later chunks are not there yet");
  await text.getByText("rally", { exact: false }).waitFor();
  assert.equal(await summary.getByTestId("ai-summary-cursor").count(), 1, "still streaming after two chunks");
  assert.match((await summary.getByTestId("ai-summary-indicators").textContent()) ?? "", /VIX14\.2-3\.1%Low/);

  await outlook({ gapMs: 200 });
  await page.reload();
  await page.getByTestId("dashboard-panel").waitFor();
  const streams = async () =>
    ((await env.standin.router.controlAction("GET market-outlook/streams")?.(undefined))?.value ?? []) as {
      seq: number;
      outcome: string;
    }[];
  const deadline = Date.now() + 5_000;
  while ((await streams())[0]?.outcome !== "closed" && Date.now() < deadline)
    await new Promise((resolve) => setTimeout(resolve, 50));
  assert.equal((await streams())[0]?.outcome, "closed", "the first stream was closed by the page");

  await summary.scrollIntoViewIfNeeded();
  await summary.getByTestId("ai-summary-powered").waitFor({ timeout: 15_000 });
  assert.equal(await summary.getByTestId("ai-summary-mood").textContent(), "Bullish");
  assert.equal(await text.locator("table tr").count(), 3, "the table without its separator");
  assert.match((await text.textContent()) ?? "", /2\*3\*4/);
  await screenshot(page, "ai-summary");
  assert.deepEqual(tracked.errors, []);
});
