// The workspace frame in Chromium: a new user signs in (the first run opens the dashboard), opens
// and closes tabs, and after a reload finds the same tabs in the same order with the same one
// active; a stored layout the dock cannot take still gives back the tabs, with the warning toast,
// and is kept untouched.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { newPage, openSignIn, screenshot, startWebE2E, type TrackedPage, type WebE2E } from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

const LAYOUT_KEY = "zuvo:dockviewLayout";
const OPEN_TABS_KEY = "zuvo:openTabs";
const ACTIVE_TAB_KEY = "zuvo:activeTab";
/** Valid JSON that is not a dock layout: the dock refuses it. */
const REJECTED_LAYOUT = JSON.stringify({ grid: { root: { type: "leaf" } }, panels: {} });

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

/** Asks for an asset's notes over the page's event bus: the root opens the asset's tab. */
async function openAsset(page: Page, symbol: string): Promise<void> {
  await page.evaluate((s) => {
    window.dispatchEvent(new CustomEvent("zuvo:open-asset-notes", { detail: { symbol: s } }));
  }, symbol);
}

/** The dock's tabs, left to right, and the active one. */
async function dockTabs(page: Page): Promise<{ ids: string[]; active: string | null }> {
  return page.evaluate(() => ({
    ids: [...document.querySelectorAll(".dv-tab [data-panel-tab]")].map(
      (element) => element.getAttribute("data-panel-tab") ?? "",
    ),
    active:
      document.querySelector(".dv-tab.dv-active-tab [data-panel-tab]")?.getAttribute("data-panel-tab") ??
      null,
  }));
}

async function storedTabs(page: Page): Promise<{ ids: string[]; active: string | null }> {
  return page.evaluate(
    ([tabsKey, activeKey]) => {
      const raw = localStorage.getItem(tabsKey);
      const tabs = raw ? (JSON.parse(raw) as { id: string }[]) : [];
      return { ids: tabs.map((tab) => tab.id), active: localStorage.getItem(activeKey) };
    },
    [OPEN_TABS_KEY, ACTIVE_TAB_KEY] as const,
  );
}

async function waitForStoredTabs(page: Page, expected: { ids: string[]; active: string }): Promise<void> {
  await page.waitForFunction(
    ([tabsKey, activeKey, ids, active]) => {
      const raw = localStorage.getItem(tabsKey);
      if (!raw) return false;
      const stored = (JSON.parse(raw) as { id: string }[]).map((tab) => tab.id).join(",");
      return stored === ids && localStorage.getItem(activeKey) === active;
    },
    [OPEN_TABS_KEY, ACTIVE_TAB_KEY, expected.ids.join(","), expected.active] as const,
  );
}

test("a signed-out user sees the sign-in screen and signs up into the empty workspace", async () => {
  const { page } = tracked;
  await page.goto("/");
  await openSignIn(page);
  await page.getByText("Sign in to Zuvo Terminal").waitFor();
  await screenshot(page, "workspace-signed-out");

  await page.getByTestId("login-to-register").click();
  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  await form.getByLabel("Name (optional)").fill("Ada Trader");
  await form.getByLabel("Email").fill(`ada-${Date.now()}@example.com`);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();

  await page.getByTestId("workspace-frame").waitFor();
  // A first run opens the dashboard; closed, it leaves the empty dock.
  await page.locator('[data-panel-tab="dashboard"]').waitFor();
  assert.deepEqual(await dockTabs(page), { ids: ["dashboard"], active: "dashboard" });
  await page.locator('[data-panel-tab="dashboard"]').hover();
  await page.locator('[data-panel-tab="dashboard"]').getByRole("button", { name: "Close tab" }).click();
  await page.getByText("Select an asset to open").waitFor();
  assert.deepEqual(await dockTabs(page), { ids: [], active: null });
  await screenshot(page, "workspace-frame-empty");
});

test("opened and closed tabs come back after a reload in the same order, the same one active", async () => {
  const { page } = tracked;
  for (const symbol of ["aapl", "MSFT", "BTC-USD", "eurusd"]) await openAsset(page, symbol);
  await page.locator('[data-panel-tab="FOREX-EURUSD"]').waitFor();
  assert.deepEqual(await dockTabs(page), {
    ids: ["STOCK-AAPL", "STOCK-MSFT", "CRYPTO-BTC-USD", "FOREX-EURUSD"],
    active: "FOREX-EURUSD",
  });
  // Opening an open asset only activates its tab.
  await openAsset(page, "BTC-USD");
  assert.equal((await dockTabs(page)).active, "CRYPTO-BTC-USD");

  await page.locator('[data-panel-tab="STOCK-MSFT"]').hover();
  await page.locator('[data-panel-tab="STOCK-MSFT"]').getByRole("button", { name: "Close tab" }).click();
  await page.locator('[data-panel-tab="STOCK-MSFT"]').waitFor({ state: "detached" });
  // Let the dock settle after the close before the next click.
  await waitForStoredTabs(page, {
    ids: ["STOCK-AAPL", "CRYPTO-BTC-USD", "FOREX-EURUSD"],
    active: "CRYPTO-BTC-USD",
  });
  await page.locator('[data-panel-tab="STOCK-AAPL"]').click();

  const expected = { ids: ["STOCK-AAPL", "CRYPTO-BTC-USD", "FOREX-EURUSD"], active: "STOCK-AAPL" };
  // The click activates the tab asynchronously; the saved records follow it.
  await waitForStoredTabs(page, expected);
  assert.deepEqual(await dockTabs(page), expected);
  assert.ok(await page.evaluate((key) => localStorage.getItem(key) !== null, LAYOUT_KEY));
  await screenshot(page, "workspace-frame-tabs");

  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  await page.locator('[data-panel-tab="FOREX-EURUSD"]').waitFor();
  assert.deepEqual(await dockTabs(page), expected);
  assert.equal(
    await page.locator('[role="status"][data-toast-kind]').count(),
    0,
    "no warning on a good restore",
  );
  // The restored active tab shows its asset view.
  await page.locator('[data-testid="asset-panel"][data-symbol="AAPL"]').waitFor();
});

test("a stored layout the dock rejects keeps the tabs, warns, and is left untouched", async () => {
  const { page } = tracked;
  const saved = await storedTabs(page);
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [
    LAYOUT_KEY,
    REJECTED_LAYOUT,
  ] as const);
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();

  const toast = page.locator('[role="status"][data-toast-kind="warn"]');
  await toast.waitFor();
  assert.match(await toast.innerText(), /could not be read or restored, so it was kept unchanged/);
  assert.deepEqual(await dockTabs(page), saved);
  await screenshot(page, "workspace-layout-kept");

  // Nothing is saved for the rest of this page's life, so the stored layout survives changes.
  await openAsset(page, "TSLA");
  await page.locator('[data-panel-tab="STOCK-TSLA"]').waitFor();
  await page.waitForTimeout(600);
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), LAYOUT_KEY), REJECTED_LAYOUT);
  assert.deepEqual(await storedTabs(page), saved);
});

test("an unparsable stored layout is dropped and the tabs open without a warning", async () => {
  const { page } = tracked;
  const saved = await storedTabs(page);
  await page.evaluate((key) => localStorage.setItem(key, "{not a layout"), LAYOUT_KEY);
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  await page.locator(`[data-panel-tab="${saved.ids.at(-1)}"]`).waitFor();
  assert.deepEqual(await dockTabs(page), saved);
  assert.notEqual(await page.evaluate((key) => localStorage.getItem(key), LAYOUT_KEY), "{not a layout");
  assert.equal(await page.locator('[role="status"][data-toast-kind]').count(), 0);

  // Saving works again: a new tab is written.
  await openAsset(page, "NVDA");
  await waitForStoredTabs(page, { ids: [...saved.ids, "STOCK-NVDA"], active: "STOCK-NVDA" });
  assert.deepEqual(
    tracked.errors.filter((line) => !line.includes("Failed to load resource")),
    [],
    "no page errors along the way",
  );
});
