// Backup and restore in Chromium against the stand-in: the demo account exports its setup with the
// AI memory facts (a real download), a fresh profile of the same user imports the file with merge
// and finds the workspace and the tabs again after a reload; the memory facts go back to the
// service only when the import confirms them.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import {
  demoPassword,
  newPage,
  screenshot,
  signInWithEmail,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

let env: WebE2E;
const pages: TrackedPage[] = [];
let backupFile = "";

before(async () => {
  env = await startWebE2E();
});

after(async () => {
  for (const tracked of pages) await tracked.context.close();
  await env?.close();
});

async function signedInPage(): Promise<Page> {
  const tracked = await newPage(env.browser);
  pages.push(tracked);
  await tracked.page.goto("/");
  await signInWithEmail(tracked.page, "demo@zuvo.local", demoPassword(env.dataDir));
  return tracked.page;
}

async function openSettings(page: Page) {
  await page.getByTestId("explorer").getByRole("button", { name: "Settings" }).click();
  const backup = page.getByTestId("settings-backup");
  await backup.waitFor();
  return backup;
}

const memoryPosts = () => env.standin.log().filter((r) => r.method === "POST" && r.path === "/memory/facts");

test("an export with memory facts downloads the whole setup under its dated name", async () => {
  const page = await signedInPage();
  // A desk of this profile's own, so the import elsewhere has something to bring back.
  await page.evaluate(() => {
    const key = "zuvo:workspaces-v2";
    const list = JSON.parse(localStorage.getItem(key) ?? "[]") as unknown[];
    list.push({ id: "ws-backup-1", name: "Backup desk", createdAt: 1, updatedAt: 1, snapshot: {} });
    localStorage.setItem(key, JSON.stringify(list));
  });
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  await page.getByTestId("explorer").getByRole("button", { name: "Portfolio" }).click();
  await page.locator('.dv-tab [data-panel-tab="portfolio"]').waitFor();
  const backup = await openSettings(page);
  await backup.getByLabel(/Include AI memory facts/).check();
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    backup.getByRole("button", { name: "Export to file" }).click(),
  ]);
  assert.match(download.suggestedFilename(), /^zuvo-terminal-backup-\d{4}-\d{2}-\d{2}\.json$/);
  backupFile = (await download.path()) ?? "";
  const file = JSON.parse(readFileSync(backupFile, "utf8")) as {
    appVersion?: string;
    sections: {
      workspaces: { workspaces: { name: string }[] };
      openTabs: { tabs: { id: string }[] };
      memoryFacts: unknown[];
    };
  };
  assert.equal(file.appVersion, undefined);
  assert.ok(file.sections.workspaces.workspaces.some((w) => w.name === "Backup desk"));
  assert.ok(file.sections.openTabs.tabs.some((t) => t.id === "portfolio"));
  assert.equal(file.sections.memoryFacts.length, 6);
  await backup.getByText(/^Exported \d+ items \(incl\. 6 memory facts\)$/).waitFor();
});

test("a fresh profile of the same user merges the file back, memory only when confirmed", async () => {
  assert.ok(backupFile, "the export ran first");
  const page = await signedInPage();
  assert.equal(
    await page.evaluate(() => localStorage.getItem("zuvo:workspaces-v2")?.includes("Backup desk") ?? false),
    false,
  );
  assert.equal(await page.locator('.dv-tab [data-panel-tab="portfolio"]').count(), 0);
  const backup = await openSettings(page);

  // First without the memory facts.
  const before = memoryPosts().length;
  await backup.getByTestId("backup-file-input").setInputFiles(backupFile);
  const preview = page.getByTestId("backup-preview");
  await preview.getByText("Backup contains AI memory facts.").waitFor();
  await preview.getByRole("button", { name: "Apply" }).click();
  const result = page.getByTestId("backup-result");
  await result.getByText(/^AI memory facts \(sensitive\) skipped$/).waitFor();
  await result.getByText(/^workspaces \+\d+$/).waitFor();
  assert.equal(memoryPosts().length, before);
  await result.getByRole("button", { name: "Done" }).click();

  // Then again with both switches: the service receives them and counts them as known.
  await backup.getByTestId("backup-file-input").setInputFiles(backupFile);
  await preview.getByLabel(/6 AI memory facts/).check();
  await preview.getByLabel(/Yes, re-inject my memory facts/).check();
  await screenshot(page, "backup-web-preview");
  await preview.getByRole("button", { name: "Apply" }).click();
  await result.getByText("AI memory facts (sensitive) skipped (6 dup)").waitFor();
  assert.equal(memoryPosts().length, before + 1);
  const sent = JSON.parse(memoryPosts().at(-1)!.body) as { facts: Record<string, unknown>[] };
  assert.equal(sent.facts.length, 6);
  assert.deepEqual(Object.keys(sent.facts[0]!).sort(), ["content", "id", "symbols", "type"]);
  await screenshot(page, "backup-web-result");
  await result.getByRole("button", { name: "Done" }).click();

  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  assert.equal(
    await page.evaluate(() => localStorage.getItem("zuvo:workspaces-v2")?.includes("Backup desk") ?? false),
    true,
  );
  // The other profile's portfolio tab is open again after the reload.
  await page.locator('.dv-tab [data-panel-tab="portfolio"]').waitFor();
});
