// The research section in Chromium against the stand-in, with the browser's own lock manager: a
// save from a stale tab is refused with its draft kept; a send the stand-in applies but never
// answers is retried byte for byte and confirmed; a pull into a scope edited by hand is refused and
// changes nothing, a clean one imports the remote revision; a saved question opens a chat draft;
// with the revisit comparison on, filings new since the first visit of their section give notices.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Locator, Page } from "playwright-core";
import { DEMO_EMAIL } from "../../standin/routes/authData";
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
let tracked: TrackedPage;

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

async function openAsset(page: Page, symbol: string): Promise<Locator> {
  const panel = page.locator(`[data-testid="asset-panel"][data-symbol="${symbol}"]`);
  if ((await panel.count()) === 0) {
    await page.getByTestId("explorer-search").fill(symbol);
    await page
      .getByTestId("search-results")
      .getByTestId("asset-row")
      .filter({ hasText: symbol })
      .first()
      .click();
  }
  await panel.waitFor();
  const notebook = panel.getByTestId("research-notebook");
  await notebook.scrollIntoViewIfNeeded();
  return notebook;
}

/** Every local-storage key under a prefix, with its value. */
const storedUnder = (page: Page, prefix: string) =>
  page.evaluate((p) => {
    const out: [string, string][] = [];
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i)!;
      if (key.startsWith(p)) out.push([key, localStorage.getItem(key)!]);
    }
    return out.sort();
  }, prefix);

const commits = () => env.standin.log().filter((r) => r.method === "POST" && r.path.endsWith("/commit"));

test("a stale tab's save is refused with its draft kept, and both tabs' versions stay stored", async () => {
  const { page, context } = tracked;
  await page.goto("/");
  await signInWithEmail(page, DEMO_EMAIL, demoPassword(env.dataDir));
  const first = await openAsset(page, "MSFT");
  await first.getByLabel("Thesis").fill("Cloud growth carries the multiple.");
  await first.getByRole("button", { name: "Save version" }).click();
  await first.getByText(/^Saved v1 on this browser at /).waitFor();

  const other = await context.newPage();
  await other.goto("/");
  const second = await openAsset(other, "MSFT");
  assert.equal(await second.getByLabel("Thesis").inputValue(), "Cloud growth carries the multiple.");
  await second.getByLabel("Thesis").fill("Cloud growth slows; margins carry it.");
  await second.getByRole("button", { name: "Save version" }).click();
  await second.getByText(/^Saved v2 on this browser at /).waitFor();

  // The first tab heard of the newer version but keeps its own base and text.
  await first.getByTestId("research-newer").waitFor();
  await first.getByLabel("Thesis").fill("My stale edit");
  await first.getByRole("button", { name: "Save version" }).click();
  await first.getByText("Not saved: another tab saved a newer version first. Your draft is kept.").waitFor();
  assert.equal(await first.getByLabel("Thesis").inputValue(), "My stale edit");
  const versions = await storedUnder(page, "zuvo:research:v1:");
  assert.equal(versions.length, 2, "the two saved versions are stored, the refused one is not");
  await screenshot(page, "research-stale-save");
  await other.close();
});

test("a send the stand-in applies and cuts is retried with the same bytes and confirmed", async () => {
  const { page } = tracked;
  const notebook = await openAsset(page, "MSFT");
  await notebook.getByRole("button", { name: "Manual sync" }).click();
  const dialog = page.getByTestId("research-sync-dialog");
  await dialog.getByRole("option", { name: /^Long-term ideas · / }).waitFor({ state: "attached" });
  await dialog.getByLabel("New space name").fill("E2E space");
  await dialog.getByRole("button", { name: "Create space" }).click();
  await dialog.getByRole("option", { name: /^E2E space · / }).waitFor({ state: "attached" });
  await dialog.getByRole("button", { name: "Use this space" }).click();
  await dialog.getByText("Destination saved locally. No research uploaded.").waitFor();
  await dialog.getByRole("button", { name: "Compare saved content" }).click();
  await dialog.getByText(/^Remote saved content: No remote document/).waitFor();

  env.standin.script({
    method: "POST",
    path: "/research/spaces/*",
    fault: "reset-after-apply",
    times: 1,
  });
  await dialog.getByRole("button", { name: "Send saved content" }).click();
  await dialog.getByText(/^Result not confirmed\. Local content is kept\./).waitFor();
  await screenshot(page, "research-send-unconfirmed");
  await dialog.getByRole("button", { name: "Retry the same send" }).click();
  await dialog.getByText(/^Revision confirmed here 1\. This confirmation is kept only/).waitFor();
  const sent = commits();
  assert.equal(sent.length, 2);
  assert.equal(sent[1]!.body, sent[0]!.body, "the retry repeats the frozen request byte for byte");
  await dialog.getByRole("button", { name: "Close" }).last().click();
  await notebook
    .getByTestId("research-sync-confirmation")
    .getByText(/^Revision confirmed here 1 at /)
    .waitFor();
  await screenshot(page, "research-send-confirmed");
});

test("a pull into a hand-edited scope is refused and changes nothing; a clean pull imports", async () => {
  const { page } = tracked;
  const notebook = await openAsset(page, "AAPL");
  await notebook.getByRole("button", { name: "Manual sync" }).click();
  const dialog = page.getByTestId("research-sync-dialog");
  const demoSpace = dialog.getByRole("option", { name: /^Long-term ideas · / });
  await demoSpace.waitFor({ state: "attached" });
  await dialog.getByLabel("Research space").selectOption({ label: (await demoSpace.textContent()) ?? "" });
  await dialog.getByRole("button", { name: "Use this space" }).click();
  await dialog.getByRole("button", { name: "Compare saved content" }).click();
  await dialog
    .getByText(/^Remote saved content: Saved versions: 2 · Saved questions: 1 · Revision 2$/)
    .waitFor();

  // A hand edit after comparing: a version record written straight into storage.
  await page.evaluate(() => {
    const prefix = Object.keys(localStorage).find((k) => k.startsWith("zuvo:research-link:v1:"));
    const userId = prefix ? (JSON.parse(prefix.slice("zuvo:research-link:v1:".length)) as string[])[0] : "";
    const id = "0d1e2f30-4152-4637-8899-aabbccddeeff";
    localStorage.setItem(
      `zuvo:research:v1:${encodeURIComponent(userId ?? "")}:none:STOCK:AAPL:${id}`,
      JSON.stringify({
        schema: "zuvo-research-thesis",
        version: 1,
        id,
        parentVersionId: null,
        savedAt: "2026-03-01T10:00:00.000Z",
        thesis: "Typed by hand",
        invalidation: "",
      }),
    );
  });
  const before = await storedUnder(page, "zuvo:research");
  await dialog.getByRole("button", { name: "Replace saved local content" }).click();
  await dialog.getByText(/^Remote content changed\. Local content and your draft are kept\./).waitFor();
  assert.deepEqual(await storedUnder(page, "zuvo:research"), before, "the refused pull wrote nothing");

  await dialog.getByRole("button", { name: "Review remote again" }).click();
  await dialog.getByRole("button", { name: "Replace saved local content" }).click();
  await dialog.getByText(/^Imported remote revision 2\./).waitFor();
  await dialog.getByRole("button", { name: "Close" }).last().click();
  assert.equal(
    await notebook.getByLabel("Thesis").inputValue(),
    "Services revenue keeps growing faster than hardware; margins follow.",
  );
  await notebook.getByText("How much of services revenue is the search deal?").waitFor();
  await screenshot(page, "research-pulled");
});

test("a saved question opens an editable research draft in a new chat tab, sending nothing", async () => {
  const { page } = tracked;
  const notebook = await openAsset(page, "AAPL");
  const streamsBefore = env.standin.log().filter((r) => r.path === "/chat/stream").length;
  const question = notebook.getByTestId("research-question").filter({ hasText: "search deal" });
  await question.getByRole("button", { name: "Draft in chat" }).click();
  const chooser = notebook.getByTestId("research-chat-chooser");
  await chooser.getByRole("combobox").selectOption({ index: 1 });
  await chooser.getByRole("button", { name: "Prepare draft" }).click();
  await chooser.getByText("Draft prepared in a new chat tab. Nothing was sent.").waitFor();
  const input = page.getByTestId("chat-input");
  await page.waitForFunction(() =>
    (
      (document.querySelector('[data-testid="chat-input"]') as HTMLTextAreaElement | null)?.value ?? ""
    ).includes("How much of services revenue is the search deal?"),
  );
  assert.match(await input.inputValue(), /^My saved question:\nHow much of services revenue/);
  assert.equal(env.standin.log().filter((r) => r.path === "/chat/stream").length, streamsBefore);
  const box = page.getByTestId("research-draft");
  await box
    .getByText("Research draft · AAPL (STOCK) · question + saved thesis v", { exact: false })
    .waitFor();
  await box.getByText("What Send adds", { exact: false }).click();
  await box.getByText("Send adds before your text:", { exact: false }).waitFor();
  await screenshot(page, "research-chat-draft");
});

/** A filings answer, newest first, of accession numbers 1..n. */
const filingsAnswer = (n: number) =>
  Array.from({ length: n }, (_, i) => {
    const number = n - i;
    return {
      form: "8-K",
      description: "Form 8-K",
      filedDate: `2026-11-${String(10 + number).padStart(2, "0")}`,
      reportDate: `2026-11-${String(10 + number).padStart(2, "0")}`,
      accessionNo: `0001045810-26-${String(number).padStart(6, "0")}`,
      fileUrl: `https://www.sec.gov/Archives/edgar/data/1045810/${number}/nvda-8k.htm`,
    };
  });

/** Scrolls the filings section of the view into sight, then back to the research section. */
async function visitFilings(page: Page, notebook: Locator, recorded: RegExp): Promise<void> {
  const panel = page.locator('[data-testid="asset-panel"][data-symbol="NVDA"]');
  await panel.locator('[data-section="filings"]').first().scrollIntoViewIfNeeded();
  await notebook.getByText(recorded).waitFor();
  await notebook.scrollIntoViewIfNeeded();
}

test("new filings give notices on a later visit of the filings section", async () => {
  const { page } = tracked;
  const filingsPath = "/stocks/NVDA/filings";
  env.standin.script({ method: "GET", path: filingsPath, body: filingsAnswer(2) });
  const notebook = await openAsset(page, "NVDA");
  const revisit = notebook.getByTestId("research-revisit");
  await revisit.getByRole("checkbox", { name: /^Compare SEC filings/ }).check();
  await revisit.getByText(/^On for this asset on this browser\. The first loaded sample/).waitFor();
  await visitFilings(page, notebook, /^SEC filings: Last compared on /);
  await revisit.getByText("Nothing new so far.").waitFor();
  assert.equal(await revisit.getByTestId("research-revisit-notice").count(), 0);

  // Two filings more the next time the view loads them.
  env.standin.reset();
  env.standin.script({ method: "GET", path: filingsPath, body: filingsAnswer(4) });
  await page.reload();
  const again = await openAsset(page, "NVDA");
  await visitFilings(page, again, /^SEC filings · Filing 0001045810-26-000004$/);
  const notices = again.getByTestId("research-revisit-notice");
  const shown = await notices.evaluateAll((items) => items.map((li) => li.firstElementChild?.textContent));
  assert.deepEqual(shown, [
    "SEC filings · Filing 0001045810-26-000003",
    "SEC filings · Filing 0001045810-26-000004",
  ]);
  await screenshot(page, "research-revisit-notices");
});
