// Chat documents in the real window: a PDF given to the composer's file input through WebDriver is
// analysed and goes out with the question; the answer's data read shows in the open AI Activity
// rail while it runs and turns done in its own row.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import * as chat from "../../standin/routes/chat";
import { ROUTE_MODULES } from "../../standin/routes/index";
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
  let releaseStep = () => {};
  const files = mkdtempSync(join(tmpdir(), "zuvo-e2e-documents-"));

  const text = (css: string) =>
    session.execute<string>("const e = document.querySelector(arguments[0]); return e ? e.innerText : '';", [
      css,
    ]);

  before(async () => {
    // Every answer holds after its running data read until the test has seen it.
    const holdAt = {
      stepStatus: "running",
      until: new Promise<void>((resolve) => {
        releaseStep = resolve;
      }),
    };
    const routes = ROUTE_MODULES.map((m) => (m === chat ? chat.chatRoutes({ holdAt }) : m));
    started = await startDesktopRun("chat-documents", {
      account: { email: EMAIL, password: PASSWORD },
      routes,
    });
    ({ session } = started);
    await signInThroughForm(session, EMAIL, PASSWORD);
  });

  after(async () => {
    releaseStep();
    await started?.stop();
    rmSync(files, { recursive: true, force: true });
  });

  test("a PDF set on the file input goes with the question; the answer's read runs, then turns done, in the rail", async () => {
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

    const readRows = () =>
      session.execute<{ text: string; status: string }[]>(
        "return [...document.querySelectorAll(arguments[0])].map((r) => ({ text: r.innerText, status: r.dataset.status }));",
        [`${ACTIVITY} [data-testid='activity-row']`],
      );
    const stepRow = async (status: string) => {
      const rows = await readRows();
      const at = rows.findIndex((r) => /Live quote NVDA/.test(r.text));
      return at >= 0 && rows[at]!.status === status ? { at, rows } : undefined;
    };
    await askInChat(session, "What does this filing say about NVDA?");
    const running = await waitFor("the answer's read in the rail, running", () => stepRow("running"));
    await element(session, `${RAIL} [data-testid='tab-streaming']`);
    await session.screenshot("chat-documents-activity-running");
    releaseStep();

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

    const finished = await waitFor("the answer's read in the rail, done", () => stepRow("done"));
    assert.equal(finished.at, running.at, "the read turns done in its own place");
    assert.equal(
      finished.rows.filter((r) => /Live quote NVDA/.test(r.text)).length,
      1,
      "the read keeps one row",
    );
    await session.screenshot("chat-documents-activity");
  });
});
