// Workspaces in Chromium against the stand-in: the two desks a first start brings, a workspace saved
// from the open tabs and the watchlist that gives both back after they changed, a rename and a delete
// that survive a reload, and the two desks back, none active, after signing out and in again.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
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

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

async function signInAsDemo(page: Page): Promise<void> {
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill("demo@zuvo.local");
  await page.getByLabel("Password", { exact: true }).fill(demoPassword(env.dataDir));
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("explorer").waitFor();
}

async function openAsset(page: Page, symbol: string): Promise<void> {
  await page.evaluate((s) => {
    window.dispatchEvent(new CustomEvent("zuvo:open-asset-notes", { detail: { symbol: s } }));
  }, symbol);
}

const chip = (page: Page) => page.getByTestId("workspace-chip");
const menu = (page: Page) => page.getByRole("menu", { name: "Workspaces" });

async function menuWorkspaces(page: Page): Promise<string[]> {
  await chip(page).click();
  return menu(page)
    .getByRole("menuitemradio")
    .evaluateAll((items) => items.map((item) => item.textContent ?? ""));
}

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

const entrySymbols = (page: Page) =>
  page.getByTestId("watchlist-entry").evaluateAll((els) => els.map((e) => e.getAttribute("data-symbol")));

const MAIN = ["NVDA", "AAPL", "MSFT", "GC=F", "BTC-USD", "EURUSD"];

test("a first start lists the two seeded desks, none active; choosing one shows its layout", async () => {
  const { page } = tracked;
  await page.goto("/");
  await signInAsDemo(page);
  await chip(page).getByText("Workspace", { exact: true }).waitFor();
  assert.deepEqual(await menuWorkspaces(page), ["Macro desk", "Crypto trader"]);
  await screenshot(page, "workspaces-seeded-menu");
  await menu(page).getByRole("menuitemradio", { name: "Crypto trader" }).click();
  await chip(page).getByText("Crypto trader").waitFor();
  // The crypto desk's first cells lead the grid.
  await page.locator('[data-widget-id="crypto-fear-greed"]').waitFor();
  // The top row holds the desk's first cells (the default arrangement starts with the macro cell).
  // The grid places the cells a frame or more after they mount, so wait for the arrangement.
  const topRow = () =>
    page.locator("[data-widget-id]").evaluateAll((els) => {
      const cells = els.map((el) => ({
        id: el.getAttribute("data-widget-id") ?? "",
        top: Math.round(el.getBoundingClientRect().top),
      }));
      const top = Math.min(...cells.map((cell) => cell.top));
      return cells.filter((cell) => cell.top === top).map((cell) => cell.id);
    });
  const deskRow = (row: string[]) =>
    row.includes("crypto") && row.every((id) => ["crypto", "crypto-fear-greed", "tv-widgets"].includes(id));
  let row = await topRow();
  for (let tries = 0; !deskRow(row) && tries < 50; tries++) {
    await page.waitForTimeout(200);
    row = await topRow();
  }
  assert.ok(deskRow(row), `the top row is ${row.join(",")}`);
  await screenshot(page, "workspaces-crypto-desk");
  await chip(page).click();
  await menu(page).getByRole("menuitem", { name: "Detach (use legacy layout)" }).click();
  await chip(page).getByText("Workspace", { exact: true }).waitFor();
});

test("a workspace saved from the tabs and the watchlist gives both back after they changed", async () => {
  const { page } = tracked;
  await page.getByTestId("watchlist-entry").first().waitFor();
  assert.deepEqual(await entrySymbols(page), MAIN);
  await openAsset(page, "AAPL");
  await openAsset(page, "MSFT");
  await page.locator('[data-panel-tab="STOCK-MSFT"]').waitFor();
  await page.locator('[data-panel-tab="STOCK-AAPL"]').click();
  await page.waitForFunction(() => localStorage.getItem("zuvo:activeTab") === "STOCK-AAPL");
  const saved = await dockTabs(page);
  assert.equal(saved.active, "STOCK-AAPL");

  await chip(page).click();
  await menu(page).getByRole("menuitem", { name: "New workspace" }).click();
  const dialog = page.getByTestId("create-workspace-dialog");
  await dialog.getByPlaceholder("Macro desk").fill("Research desk");
  await dialog.getByRole("button", { name: "Trades / momentum" }).click();
  await screenshot(page, "workspaces-create-dialog");
  await dialog.getByRole("button", { name: "Create" }).click();
  await chip(page).getByText("Research desk").waitFor();
  assert.deepEqual(await dockTabs(page), saved);

  // Both change: another tab, the first one closed, an entry removed from the watchlist.
  await openAsset(page, "BTC-USD");
  await page.locator('[data-panel-tab="STOCK-AAPL"]').hover();
  await page.locator('[data-panel-tab="STOCK-AAPL"]').getByRole("button", { name: "Close tab" }).click();
  await page.locator('[data-panel-tab="STOCK-AAPL"]').waitFor({ state: "detached" });
  await page.locator('[data-testid="watchlist-entry"][data-symbol="NVDA"]').click({ modifiers: ["Control"] });
  await page.getByTestId("selection-bar").getByText("1 selected").waitFor();
  await page.keyboard.press("Delete");
  await page.locator('[data-testid="watchlist-entry"][data-symbol="NVDA"]').waitFor({ state: "detached" });
  assert.notDeepEqual(await dockTabs(page), saved);

  assert.deepEqual(await menuWorkspaces(page), ["Macro desk", "Crypto trader", "Research desk"]);
  await menu(page).getByRole("menuitemradio", { name: "Research desk" }).click();
  await page.locator('[data-panel-tab="STOCK-AAPL"]').waitFor();
  assert.deepEqual(await dockTabs(page), saved);
  await page.locator('[data-testid="watchlist-entry"][data-symbol="NVDA"]').waitFor();
  assert.deepEqual(await entrySymbols(page), MAIN);
  await screenshot(page, "workspaces-research-desk-back");
});

test("a rename and a delete survive a reload", async () => {
  const { page } = tracked;
  await chip(page).click();
  await menu(page).getByRole("menuitem", { name: "Manage workspaces" }).click();
  const dialog = page.getByTestId("manage-workspaces-dialog");
  const row = (name: string) => dialog.locator("li").filter({ hasText: name });
  await row("Crypto trader").getByRole("button", { name: "Rename" }).click();
  const field = dialog.getByRole("textbox", { name: "Rename" });
  await field.fill("Night crypto");
  await field.press("Enter");
  await row("Night crypto").waitFor();
  await row("Macro desk").getByRole("button", { name: "Delete" }).click();
  await row("Macro desk").getByRole("button", { name: "Confirm delete" }).click();
  await row("Macro desk").waitFor({ state: "detached" });
  await screenshot(page, "workspaces-manage-dialog");
  await page.keyboard.press("Escape");

  await page.reload();
  await page.getByTestId("explorer").waitFor();
  await chip(page).getByText("Research desk").waitFor();
  assert.deepEqual(await menuWorkspaces(page), ["Night crypto", "Research desk"]);
  // The chip closes its own menu again.
  await chip(page).click();
  await menu(page).waitFor({ state: "detached" });
});

test("after signing out and in again the two seeded desks are back, none active", async () => {
  const { page } = tracked;
  await page.getByTestId("explorer").getByRole("button", { name: "Settings" }).click();
  await page.getByTestId("settings-logout").getByRole("button", { name: "Log Out" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Log Out" }).click();
  await signInAsDemo(page);
  await chip(page).getByText("Workspace", { exact: true }).waitFor();
  assert.deepEqual(await menuWorkspaces(page), ["Macro desk", "Crypto trader"]);
  await screenshot(page, "workspaces-after-sign-in");
});
