// Chat documents in the real window: a PDF given to the composer's file input through WebDriver is
// analysed, goes out with the question, and the answer's data read is listed in the open AI
// Activity rail.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { askInChat, click, element, signInThroughForm, type } from "./driver";
import { type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-documents@example.com";
const PASSWORD = "desktop-e2e-password";
const RAIL = "[data-testid='chat-panel']";
const ACTIVITY = "[data-testid='activity-rail']";

describe("chat documents in the desktop window", () => {
  let started: DesktopRun | undefined;
  let session: Session;
  const files = mkdtempSync(join(tmpdir(), "zuvo-e2e-documents-"));

  const text = (css: string) =>
    session.execute<string>("const e = document.querySelector(arguments[0]); return e ? e.innerText : '';", [
      css,
    ]);

  before(async () => {
    started = await startDesktopRun("chat-documents", { account: { email: EMAIL, password: PASSWORD } });
    ({ session } = started);
    await signInThroughForm(session, EMAIL, PASSWORD);
  });

  after(async () => {
    await started?.stop();
    rmSync(files, { recursive: true, force: true });
  });

  test("a PDF set on the file input is sent with the question; the rail lists the answer's read", async () => {
    const pdf = join(files, "10-K.pdf");
    writeFileSync(pdf, `%PDF-1.4\n${"%".repeat(4096)}\n%%EOF\n`);
    // Without a keyring in this run the session's toast covers the rail's button until dismissed.
    await click(session, "[data-toast-kind] button[aria-label='Dismiss']");
    await click(session, "button[title='Show AI Activity']");
    await element(session, `${ACTIVITY} [data-testid='activity-list']`);

    // Keys sent to a file input name the file to choose.
    await type(session, `${RAIL} [data-testid='chat-file-input']`, pdf);
    await element(session, `${RAIL} [data-testid='document-chip'][data-status='PROCESSING']`);
    await element(session, `${RAIL} [data-testid='document-chip'][data-status='READY']`, 15_000);
    assert.match(await text(`${RAIL} [data-testid='document-chip']`), /10-K\.pdf/);

    await askInChat(session, "What does this filing say about NVDA?");
    const done = `${RAIL} [data-testid='answer'][data-streaming='false']`;
    await element(session, done, 20_000);
    assert.match(await text(done), /Read from 10-K\.pdf/);
    assert.equal(
      await text(`${RAIL} [data-testid='document-chips']`),
      "",
      "the document went with the message",
    );

    const streams = started!.standin.log().filter((r) => r.method === "POST" && r.path === "/chat/stream");
    assert.equal(streams.length, 1);
    const sent = JSON.parse(streams[0]!.body) as { attachmentIds?: string[] };
    assert.equal(sent.attachmentIds?.length, 1);
    assert.match(sent.attachmentIds![0]!, /^att-/);

    const row = await waitFor("the answer's read in the rail, done", async () => {
      const rows = await session.execute<{ text: string; status: string }[]>(
        "return [...document.querySelectorAll(arguments[0])].map((r) => ({ text: r.innerText, status: r.dataset.status }));",
        [`${ACTIVITY} [data-testid='activity-row']`],
      );
      return rows.find((r) => /Live quote NVDA/.test(r.text) && r.status === "done");
    });
    assert.match(row.text, /NVDA/);
    await session.screenshot("chat-documents-activity");
  });
});
