// Pins, the ticker tape and the movers in Chromium against the stand-in: a pinned chat step
// makes one widget that a reload keeps, the asset header pins and unpins its chart, the tape flashes
// on the 15 s prices tick of a clock the test moves, DAX highs fall back to daily gainers, a
// failed movers refresh keeps the rows, unusual volume out of session says when it opens, and a
// narrow movers cell stacks its cells and folds its sectors behind a toggle.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { signUp } from "./chatRail";
import {
  advanceClock,
  newPage,
  pauseClockSoon,
  screenshot,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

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
    // The movers refresh every 120 s: two jumps of a minute reach it.
    await advanceClock(page, 120_000, 60_000);
    await until(() => asked() > start, "the refresh request");
    await advanceClock(page, 10_000);
    await movers.locator('tbody tr[data-symbol="NVDA"]').waitFor();
    assert.equal(await movers.getByTestId("movers-error").count(), 0);
  } finally {
    await page.clock.resume();
  }
});

test("unusual volume out of session says when it opens; a narrow movers cell folds its sectors", async () => {
  const { page } = tracked;
  await page.reload();
  await showDashboard(page);
  const movers = cell(page, "movers");
  await movers.getByTestId("movers-table").waitFor();
  env.standin.script({
    method: "GET",
    path: "/movers/unusual-volume",
    body: {
      rows: [],
      multiplier: 3,
      window: { available_now: false, server_et: "2026-12-16T07:10:00-05:00" },
    },
    times: 1,
  });
  await movers.getByRole("button", { name: "Unusual Vol" }).click();
  const empty = movers.getByTestId("movers-empty");
  await empty.getByText("Unusual volume opens at 09:30 ET (regular session).").waitFor();
  await empty.getByText("Now: 2026-12-16T07:10:00-05:00").waitFor();
  await screenshot(page, "movers-unusual-closed");

  // The dashboard's movers cell is narrow: cells stack and the sector chips fold behind a toggle.
  await movers.getByRole("button", { name: "Pre-market" }).click();
  await movers.locator('tbody tr[data-symbol="KO"]').waitFor();
  const toggle = movers.getByTestId("movers-sectors-toggle");
  await toggle.getByText("Sectors", { exact: true }).waitFor();
  assert.equal(await movers.getByTestId("sector-consumer").count(), 0);
  assert.equal(await movers.locator('[data-testid="movers-table"][data-layout="narrow"]').count(), 1);
  await movers.locator('tr[data-symbol="KO"] [data-testid="movers-change"]').getByText("+2.20%").waitFor();
  await toggle.click();
  await movers.getByTestId("sector-consumer").click();
  await toggle.getByText("Sectors · 1").waitFor();
  await until(
    async () =>
      (
        await movers.locator("tbody tr").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-symbol")))
      ).join() === "TSLA,KO",
    "the consumer rows",
  );
  await screenshot(page, "movers-narrow-sectors");

  // Widened, the same widget shows its chips and its change and sector columns again.
  await movers.evaluate((element) => {
    (element as HTMLElement).style.width = "640px";
  });
  await movers.locator('[data-testid="movers-table"][data-layout="wide"]').waitFor();
  assert.equal(await toggle.count(), 0);
  assert.equal(await movers.getByTestId("sector-consumer").getAttribute("aria-pressed"), "true");
  await movers.getByRole("columnheader", { name: "Sector" }).waitFor();
});
