// Asset notes in the real window against the stand-in: the page runs in a secure context with Web
// Locks, Web Crypto and random UUIDs (the research store needs them), and a note saved through the
// notes block is there again after the program restarts.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import { type Standin, startStandin } from "../../standin/server";
import { acquirePortLock } from "../web/harness";
import { element, restartSignedIn, signInThroughForm, type } from "./driver";
import { Desktop, type Session, waitFor } from "./harness";

const EMAIL = "desktop-notes@example.com";
const PASSWORD = "desktop-e2e-password";
const NOTES = "[data-testid='asset-panel'][data-symbol='AAPL'] [data-testid='asset-notes']";
const SAVE = "//section[@data-testid='asset-notes']//button[normalize-space()='Save note']";

/** Opens AAPL's notes the way the "/note" hand-off does. */
const openNotes = (session: Session, content?: string) =>
  session.execute(
    `window.dispatchEvent(new CustomEvent("zuvo:open-asset-notes", { detail: arguments[0] }));`,
    [content === undefined ? { symbol: "AAPL" } : { symbol: "AAPL", content }],
  );

const noteTexts = (session: Session) =>
  session.execute<string[]>("return [...document.querySelectorAll(arguments[0])].map((n) => n.innerText);", [
    `${NOTES} [data-testid='asset-note']`,
  ]);

describe("asset notes in the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-notes-"));
  let standin: Standin;
  let releasePorts: (() => void) | undefined;
  let session: Session;

  before(async () => {
    releasePorts = await acquirePortLock();
    standin = await startStandin({ dataDir: join(kept, "standin"), appConfig: "quiet" });
    authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD);
    session = await desktop.start();
    await desktop.waitForPage();
  });

  after(async () => {
    await desktop.stop();
    await standin?.close();
    releasePorts?.();
    rmSync(kept, { recursive: true, force: true });
  });

  test("the window is a secure context with Web Locks, Web Crypto and random UUIDs", async () => {
    const found = await session.execute<Record<string, boolean>>(
      `return {
         secure: window.isSecureContext === true,
         locks: typeof navigator.locks?.request === "function",
         subtle: typeof crypto.subtle?.digest === "function",
         uuid: /^[0-9a-f-]{36}$/.test(crypto.randomUUID()),
       };`,
    );
    assert.deepEqual(found, { secure: true, locks: true, subtle: true, uuid: true });
  });

  test("a note saved in the notes block is there again after a restart of the program", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    await openNotes(session, "Desktop note: **levels** 180");
    const composer = `${NOTES} [data-testid='asset-notes-composer']`;
    await waitFor("the pre-filled composer", async () => {
      const value = await session.execute<string>(
        "return document.querySelector(arguments[0])?.value ?? '';",
        [composer],
      );
      return value === "Desktop note: **levels** 180" ? true : undefined;
    });
    await element(
      session,
      `//section[@data-testid='asset-notes']//p[normalize-space()='No notes yet for this symbol.']`,
    );
    // The sections above the notes keep arriving after the hand-off scrolled to them and push the
    // block down, later than any quiet spell shows: a pointer click lands where the button was. The
    // button's own click is what this checks the saving of.
    await element(session, "[data-testid='asset-panel'][data-symbol='AAPL'] [data-testid='earnings-table']");
    await session.execute(
      "document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.click();",
      [SAVE],
    );
    await waitFor("the saved note", async () => {
      const saved = await session.execute<boolean>(
        `const n = document.querySelector(arguments[0]);
         return !!n && !n.getAttribute("data-note-id").startsWith("local-") && !!n.querySelector("strong");`,
        [`${NOTES} [data-testid='asset-note']`],
      );
      return saved ? true : undefined;
    });
    await type(session, composer, "second line kept as typed");
    assert.equal(
      await session.execute<string>("return document.querySelector(arguments[0]).value;", [composer]),
      "second line kept as typed",
    );
    await session.screenshot("asset-notes-desktop-saved");

    session = await restartSignedIn(desktop, EMAIL, PASSWORD);
    await openNotes(session);
    const texts = await waitFor("the notes after the restart", async () => {
      const found = await noteTexts(session);
      return found.length > 0 ? found : undefined;
    });
    assert.equal(texts.length, 1);
    assert.match(texts[0] ?? "", /Desktop note: levels 180/);
    await session.screenshot("asset-notes-desktop-after-restart");
  });
});
