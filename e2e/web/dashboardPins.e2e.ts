// Pins, the ticker tape and the movers in Chromium against the stand-in: a pinned chat step
// makes one widget that a reload keeps, the asset header pins and unpins its chart, the tape flashes
// on the 15 s prices tick of a clock the test moves, DAX highs fall back to daily gainers, and a
// failed movers refresh keeps the rows.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { signUp } from "./chatRail";
import { newPage, pauseClockSoon, screenshot, startWebE2E, type TrackedPage, type WebE2E } from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

const PINS_KEY = "zuvo:dashboard-pins-v1";

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
  await tracked.page.clock.install();
  await signUp(tracked.page, "pins");
  await tracked.page.getByTestId("dashboard-panel").waitFor();
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const cell = (page: Page, id: string) => page.locator(`[data-widget-id="${id}"]`);
const storedPins = (page: Page) =>
  page.evaluate(
    (key) => JSON.parse(localStorage.getItem(key) ?? "[]") as { id: string; title: string }[],
    PINS_KEY,
  );
const pricesRequests = () => env.standin.log().filter((r) => r.path === "/dashboard/prices").length;

const showDashboard = (page: Page) => page.locator('.dv-tab [data-panel-tab="dashboard"]').click();

async function until(check: () => boolean | Promise<boolean>, what: string): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test("the tape updates in place and flashes on the 15 s prices tick", async () => {
  const { page } = tracked;
  const tape = page.getByTestId("ticker-tape");
  await tape.locator(".tk-item").first().waitFor();
  await pauseClockSoon(page);
  try {
    const before = await tape.locator(".tk-item").count();
    // Mark the elements: a rebuild would make new ones without the mark.
    await tape.evaluate((el) => {
      for (const item of el.querySelectorAll(".tk-item")) item.setAttribute("data-marked", "1");
    });
    // Small steps, so that the flash of the tick's answer is still on when the steps stop.
    const start = pricesRequests();
    for (let waited = 0; pricesRequests() === start && waited < 16_000; waited += 250)
      await page.clock.runFor(250);
    await until(() => pricesRequests() > start, "a prices request");
    await tape.locator(".tk-item.flash-up, .tk-item.flash-down").first().waitFor({ state: "attached" });
    assert.equal(await tape.locator('.tk-item[data-marked="1"]').count(), before);
    await screenshot(page, "tape-flash");
    await page.clock.runFor(1_000);
    await until(async () => (await tape.locator(".flash-up, .flash-down").count()) === 0, "the flash to end");
  } finally {
    await page.clock.resume();
  }
});

test("a pinned chat step makes one widget that a reload keeps, and then offers only to unpin", async () => {
  const { page } = tracked;
  const rail = page.getByTestId("chat-panel");
  const input = rail.getByTestId("chat-input");
  await input.fill("Who are today's movers?");
  await input.press("Enter");
  const answer = rail.locator('[data-testid="answer"][data-streaming="false"]').last();
  await answer.waitFor({ timeout: 20_000 });
  await answer.getByTestId("tool-steps").locator(":scope > button").click();
  await answer
    .getByTestId("tool-step-details")
    .getByRole("button", { name: /Stock movers/ })
    .click();
  await answer.getByRole("button", { name: "Open as widget" }).click();
  await page.getByText("Pinned to dashboard: Stock movers").waitFor();
  // Pinned, the step offers only to unpin: the same step cannot make a second widget.
  await answer.getByRole("button", { name: "Unpin widget" }).waitFor();
  const stored = await storedPins(page);
  assert.equal(stored.length, 1);
  const [pin] = stored;
  assert.ok(pin);
  await cell(page, `pin:${pin.id}`).getByTestId("pinned-table").waitFor();
  await page.reload();
  await cell(page, `pin:${pin.id}`).getByTestId("pinned-table").waitFor();
  assert.equal(await page.locator('[data-widget-id^="pin:"]').count(), 1);
  await screenshot(page, "pinned-movers-table");
});

test("the asset header pins and unpins the asset's chart", async () => {
  const { page } = tracked;
  const aapl = page.locator('[data-testid="ticker-tape"] .tk-item[data-symbol="AAPL"]').first();
  await aapl.dispatchEvent("click");
  const panel = page.locator('[data-testid="asset-panel"][data-symbol="AAPL"]');
  await panel.waitFor();
  await panel.getByRole("button", { name: "Pin chart to dashboard" }).click();
  await page.getByText("Pinned to dashboard: AAPL").waitFor();
  await until(
    async () => (await storedPins(page)).some((p) => p.id === "asset-chart:AAPL"),
    "the stored pin",
  );
  await panel.getByRole("button", { name: "Unpin chart from dashboard" }).click();
  await until(
    async () => !(await storedPins(page)).some((p) => p.id === "asset-chart:AAPL"),
    "the pin to go",
  );
  await showDashboard(page);
  assert.equal(await cell(page, "pin:asset-chart:AAPL").count(), 0);
});

test("DAX highs show the daily gainers with the fallback note; a failed refresh keeps the rows", async () => {
  const { page } = tracked;
  await page.reload();
  await showDashboard(page);
  const movers = cell(page, "movers");
  await movers.getByTestId("movers-table").waitFor();
  await movers.getByRole("button", { name: "52w Hi/Lo" }).click();
  await movers.getByRole("combobox", { name: "Exchange" }).selectOption("DAX");
  await movers.getByTestId("movers-fallback").waitFor();
  assert.equal(await movers.getByText("Δ from extreme").count(), 0);
  await movers.locator('tbody tr[data-symbol="SAP.DE"]').waitFor();
  await screenshot(page, "movers-dax-fallback");

  await movers.getByRole("button", { name: "Pre-market" }).click();
  await movers.getByRole("combobox", { name: "Exchange" }).selectOption("");
  await movers.locator('tbody tr[data-symbol="NVDA"]').waitFor();
  env.standin.script({ method: "GET", path: "/movers/premarket", status: 503, body: { message: "down" } });
  const asked = () => env.standin.log().filter((r) => r.path === "/movers/premarket").length;
  const start = asked();
  await pauseClockSoon(page);
  try {
    await page.clock.runFor(120_000);
    await until(() => asked() > start, "the refresh request");
    await page.clock.runFor(10_000);
    await movers.locator('tbody tr[data-symbol="NVDA"]').waitFor();
    assert.equal(await movers.getByTestId("movers-error").count(), 0);
  } finally {
    await page.clock.resume();
  }
});
