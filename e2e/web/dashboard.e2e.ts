// The market dashboard in Chromium against the stand-in, on a clock the test moves: prices arrive
// on the 15 s ticks and not while the page is hidden (nor as a catch-up after); widgets dragged,
// resized and removed stay so after a reload, a reset brings the defaults back, and a 790 px grid
// has 10 columns.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import {
  advanceClock,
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

const LAYOUT_KEY = "zuvo:dashboard-layout-v14";
const PRICES_PATH = "/dashboard/prices";

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const pricesRequests = () =>
  env.standin.log().filter((r) => r.method === "GET" && r.path === PRICES_PATH).length;

/** Waits (in real time) until the stand-in has seen `count` prices requests. */
async function waitForPrices(count: number): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (pricesRequests() < count) {
    if (Date.now() > deadline) throw new Error(`expected ${count} prices requests, saw ${pricesRequests()}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** Gives the page a moment of real time in which nothing must arrive. */
const quietly = (ms = 400) => new Promise((resolve) => setTimeout(resolve, ms));

async function signUp(page: Page): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByTestId("login-to-register").click();
  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  await form.getByLabel("Email").fill(`dash-${Date.now()}@example.com`);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();
  await page.getByTestId("workspace-frame").waitFor();
}

/** The page as the browser reports it when its tab is in the background (a script, so no helper names leak in). */
const setHidden = (page: Page, hidden: boolean) =>
  page.evaluate(`
    Object.defineProperty(document, "visibilityState", { configurable: true, get() { return ${JSON.stringify(hidden ? "hidden" : "visible")}; } });
    document.dispatchEvent(new Event("visibilitychange"));
  `);

interface Cell {
  x: number;
  y: number;
  w: number;
  h: number;
}

async function storedCell(page: Page, breakpoint: "lg" | "md", id: string): Promise<Cell | undefined> {
  return page.evaluate(
    ([key, bp, wanted]) => {
      const raw = localStorage.getItem(key);
      if (!raw) return undefined;
      const list = (
        JSON.parse(raw) as Record<string, { i: string; x: number; y: number; w: number; h: number }[]>
      )[bp];
      const found = list?.find((item) => item.i === wanted);
      return found ? { x: found.x, y: found.y, w: found.w, h: found.h } : undefined;
    },
    [LAYOUT_KEY, breakpoint, id] as const,
  );
}

const cell = (page: Page, id: string) => page.locator(`[data-widget-id="${id}"]`);

test("prices arrive on the 15 s ticks, none while hidden and no catch-up after", async () => {
  const { page } = tracked;
  await page.clock.install();
  try {
    await signUp(page);
    await page.getByTestId("dashboard-panel").waitFor();
    await cell(page, "indices").waitFor();
    // Stop the clock's own flow a little ahead of now (a busy machine keeps it moving meanwhile):
    // from here on only the test moves time.
    await pauseClockSoon(page);
    await quietly();
    await ticksAndHiding(page, pricesRequests());
  } finally {
    await page.clock.resume();
  }
});

async function ticksAndHiding(page: Page, start: number): Promise<void> {
  await advanceClock(page, 15_000);
  await waitForPrices(start + 1);
  await advanceClock(page, 15_000);
  await waitForPrices(start + 2);
  await page
    .getByTestId("dashboard-status")
    .getByText(/^Updated /)
    .waitFor();

  await setHidden(page, true);
  await advanceClock(page, 45_000);
  await quietly();
  assert.equal(pricesRequests(), start + 2, "no prices request while hidden");

  await setHidden(page, false);
  await quietly();
  assert.equal(pricesRequests(), start + 2, "no catch-up when shown again");
  await advanceClock(page, 15_000);
  await waitForPrices(start + 3);
  await screenshot(page, "dashboard-after-ticks");

  // A failed tick (a server error, at once and slowly) changes nothing on screen; the next one
  // refreshes. (A rate limit is the API client's to retry, so it is not a failure here.)
  const status = page.getByTestId("dashboard-status");
  const shown = await status.innerText();
  for (const [index, fault] of [{ status: 500 }, { status: 500, delayMs: 300 }].entries()) {
    env.standin.script({ method: "GET", path: PRICES_PATH, times: 1, ...fault });
    await advanceClock(page, 15_000);
    await waitForPrices(start + 4 + index);
    await quietly(fault.delayMs ? fault.delayMs + 400 : 400);
    assert.equal(await status.innerText(), shown, `the failed tick ${index + 1} changed the status`);
  }
  await advanceClock(page, 15_000);
  await page.waitForFunction(
    ([text]) => document.querySelector('[data-testid="dashboard-status"]')?.textContent !== text,
    [shown] as const,
  );
}

test("drag, resize and remove are kept across a reload, and reset restores the defaults", async () => {
  const { page } = tracked;
  const before = await storedCell(page, "lg", "crypto");
  const crypto = cell(page, "crypto");
  await crypto.scrollIntoViewIfNeeded();

  // Drag by the title bar two columns to the right.
  const bar = crypto.locator(".widget-drag-handle");
  const box = await bar.boundingBox();
  assert.ok(box);
  const columnWidth = ((await page.locator("[data-grid-breakpoint]").boundingBox())?.width ?? 0) / 12;
  await page.mouse.move(box.x + 20, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + 20 + columnWidth, box.y + box.height / 2, { steps: 5 });
  await page.mouse.move(box.x + 20 + columnWidth * 2, box.y + box.height / 2, { steps: 5 });
  await page.mouse.up();
  await page.waitForFunction(
    ([key, x]) => {
      const item = JSON.parse(localStorage.getItem(key) ?? "{}").lg?.find(
        (i: { i: string }) => i.i === "crypto",
      );
      return item !== undefined && item.x !== x;
    },
    [LAYOUT_KEY, before?.x ?? 5] as const,
  );
  const dragged = await storedCell(page, "lg", "crypto");
  assert.ok(dragged && dragged.x > (before?.x ?? 5), `moved right: ${JSON.stringify(dragged)}`);

  // Resize from the corner handle by two rows; it shows while the pointer is on the widget.
  await crypto.hover();
  const handle = crypto.locator(".react-resizable-handle");
  const hbox = await handle.boundingBox();
  assert.ok(hbox);
  await page.mouse.move(hbox.x + hbox.width / 2, hbox.y + hbox.height / 2);
  await page.mouse.down();
  await page.mouse.move(hbox.x + hbox.width / 2, hbox.y + 40, { steps: 4 });
  await page.mouse.move(hbox.x + hbox.width / 2, hbox.y + 70, { steps: 4 });
  await page.mouse.up();
  await page.waitForFunction(
    ([key, h]) => {
      const item = JSON.parse(localStorage.getItem(key) ?? "{}").lg?.find(
        (i: { i: string }) => i.i === "crypto",
      );
      return item !== undefined && item.h > h;
    },
    [LAYOUT_KEY, dragged.h] as const,
  );
  const resized = await storedCell(page, "lg", "crypto");

  // Remove a widget with its confirmation.
  await cell(page, "news").scrollIntoViewIfNeeded();
  await page.getByRole("button", { name: "Remove News Feed" }).click();
  await page.getByRole("button", { name: "Remove", exact: true }).click();
  await cell(page, "news").waitFor({ state: "detached" });
  await screenshot(page, "dashboard-arranged");

  await page.reload();
  await cell(page, "crypto").waitFor();
  assert.deepEqual(await storedCell(page, "lg", "crypto"), resized);
  assert.equal(await cell(page, "news").count(), 0, "a removed widget stays removed");
  const drawn = await cell(page, "crypto").boundingBox();
  assert.ok(drawn && Math.abs(drawn.height - (resized?.h ?? 0) * 32 + 4) < 40, "drawn at its stored height");

  await page.getByRole("button", { name: "Dashboard settings" }).click();
  await page.getByRole("menuitem", { name: "Reset to default layout" }).click();
  await cell(page, "news").waitFor();
  assert.deepEqual(await storedCell(page, "lg", "crypto"), before);
});

test("a 790 px grid has 10 columns", async () => {
  const { page } = tracked;
  await page.evaluate(() => {
    const host = document.querySelector<HTMLElement>("[data-grid-breakpoint]")?.parentElement;
    if (host) host.style.width = "790px";
  });
  await page.locator('[data-grid-breakpoint="md"]').waitFor();
  // Ten columns of equal width with 4 px gaps: a full-width cell is two half cells and one gap.
  // The cells glide to their new size, so wait for them to arrive.
  // (A script text: helper names the test's compiler adds must not reach the page.)
  const sizes = await page
    .waitForFunction(
      `(() => {
        const full = document.querySelector('[data-widget-id="macro-dashboard"]')?.getBoundingClientRect().width ?? 0;
        const half = document.querySelector('[data-widget-id="stocks"]')?.getBoundingClientRect().width ?? 0;
        return Math.abs(full - (2 * half + 4)) <= 2 && full > 760 && full <= 790 ? { full, half } : null;
      })()`,
      undefined,
      { timeout: 5_000 },
    )
    .then((handle) => handle.jsonValue() as Promise<{ full: number; half: number } | null>);
  assert.ok(sizes && sizes.full > 2 * sizes.half, JSON.stringify(sizes));
  await screenshot(page, "dashboard-790");
});
