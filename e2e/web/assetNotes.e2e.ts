// Asset notes in Chromium against the stand-in: "/note" from the palette opens the asset with the
// text in the composer; a note is saved, pinned, edited (a refused edit keeps the typed text and
// says so) and deleted; notes survive a stand-in restart; another account sees none of them, and the
// demo account's hostile note runs nothing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { type Standin, startStandin } from "../../standin/server";
import {
  demoPassword,
  newPage,
  openSignIn,
  runInPalette,
  screenshot,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

let env: WebE2E;
let tracked: TrackedPage;
let restarted: Standin | null = null;
const email = `notes-${Date.now()}@example.com`;
const PASSWORD = "correct horse battery";

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await restarted?.close();
  await env?.close();
});

async function signUp(page: Page): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByTestId("login-to-register").click();
  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  await form.getByLabel("Email").fill(email);
  await form.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await form.getByLabel("Confirm password").fill(PASSWORD);
  await page.getByTestId("register-submit").click();
  await page.getByTestId("explorer").waitFor();
}

async function signIn(page: Page, who: string, password: string): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill(who);
  await page.getByLabel("Password", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("explorer").waitFor();
}

const notesOf = (page: Page) =>
  page.locator('[data-testid="asset-panel"][data-symbol="AAPL"] [data-testid="asset-notes"]');

async function noteTexts(page: Page): Promise<string[]> {
  return notesOf(page).getByTestId("asset-note").allInnerTexts();
}

test("/note pre-fills the composer; a note is saved, pinned, edited (a refusal keeps the text) and deleted", async () => {
  const { page } = tracked;
  await signUp(page);
  await runInPalette(page, "/note aapl Levels to watch: **180**");
  const notes = notesOf(page);
  const composer = notes.getByTestId("asset-notes-composer");
  await page.waitForFunction(
    () =>
      (document.querySelector('[data-testid="asset-notes-composer"]') as HTMLTextAreaElement | null)
        ?.value === "Levels to watch: **180**",
  );
  await notes.getByText("No notes yet for this symbol.").waitFor();
  await notes.getByRole("button", { name: "Save note" }).click();
  const note = notes.getByTestId("asset-note").first();
  await note.locator("strong", { hasText: "180" }).waitFor();
  await page.waitForFunction(
    () =>
      !document
        .querySelector('[data-testid="asset-note"]')
        ?.getAttribute("data-note-id")
        ?.startsWith("local-"),
  );
  assert.equal(await composer.inputValue(), "");

  await note.getByRole("button", { name: "Pin" }).click();
  await note.getByTestId("asset-note-pinned").waitFor();

  // The service refuses the edit: the typed text stays in the editor and a toast says why.
  env.standin.script({
    method: "PATCH",
    path: "/asset-notes/:id",
    status: 500,
    body: { message: "Disk full" },
    times: 1,
  });
  await note.getByRole("button", { name: "Edit" }).click();
  const editor = note.getByTestId("asset-note-editor");
  await editor.fill("Levels: 175 and 190");
  await note.getByRole("button", { name: "Save note" }).click();
  await page
    .locator('[role="status"][data-toast-kind="error"]')
    .filter({ hasText: "The note was not changed" })
    .waitFor();
  assert.equal(await editor.inputValue(), "Levels: 175 and 190");
  await screenshot(page, "asset-notes-refused-edit");
  await note.getByRole("button", { name: "Save note" }).click();
  await note.getByText("Levels: 175 and 190").waitFor();
  await note.getByTestId("asset-note-editor").waitFor({ state: "detached" });

  await notes.getByTestId("asset-notes-composer").fill("Second thought");
  await notes.getByRole("button", { name: "Save note" }).click();
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="asset-note"]').length === 2);
  const second = notes.getByTestId("asset-note").filter({ hasText: "Second thought" });
  await second.getByRole("button", { name: "Delete" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
  await second.waitFor({ state: "detached" });
  assert.deepEqual(
    (await noteTexts(page)).map((t) => t.includes("Levels: 175 and 190")),
    [true],
  );
  await screenshot(page, "asset-notes-after-edits");
});

test("notes survive a stand-in restart; the demo account sees only its own, and its hostile note runs nothing", async () => {
  await env.standin.close();
  restarted = await startStandin({ dataDir: env.dataDir });
  const fresh = await newPage(env.browser);
  try {
    await signIn(fresh.page, email, PASSWORD);
    await runInPalette(fresh.page, "/note aapl");
    const mine = notesOf(fresh.page).getByTestId("asset-note");
    await mine.first().waitFor();
    assert.equal(await mine.count(), 1);
    assert.match((await mine.first().innerText()) ?? "", /Levels: 175 and 190/);
    await mine.first().getByTestId("asset-note-pinned").waitFor();
  } finally {
    await fresh.context.close();
  }

  const demo = await newPage(env.browser);
  try {
    await signIn(demo.page, "demo@zuvo.local", demoPassword(env.dataDir));
    await runInPalette(demo.page, "/note aapl");
    const notes = notesOf(demo.page);
    await demo.page.waitForFunction(
      () => document.querySelectorAll('[data-testid="asset-note"]').length === 3,
    );
    assert.equal(
      (await noteTexts(demo.page)).some((t) => t.includes("175")),
      false,
    );
    await notes.locator("table td", { hasText: "prior breakout" }).waitFor();
    assert.equal(await notes.locator("script, img, [onerror]").count(), 0);
    const hrefs = await notes.locator("a").evaluateAll((links) => links.map((a) => a.getAttribute("href")));
    assert.deepEqual(hrefs, ["https://www.sec.gov/"]);
    // A welcome dialog may cover the page for the demo account: the click goes to the element itself.
    await notes.getByText("tricky link").evaluate((element) => (element as HTMLElement).click());
    assert.equal(
      await demo.page.evaluate(() => (window as { __noteScriptRan?: boolean }).__noteScriptRan),
      undefined,
    );
    await screenshot(demo.page, "asset-notes-demo");
  } finally {
    await demo.context.close();
  }
});
