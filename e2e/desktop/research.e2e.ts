// The research section in the real window against the stand-in: a saved thesis is exported as a
// named JSON file that lands in the user's download folder.
import assert from "node:assert/strict";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import { type Standin, startStandin } from "../../standin/server";
import { acquirePortLock } from "../web/harness";
import { click, element, signInThroughForm, type } from "./driver";
import { Desktop, type Session, waitFor } from "./harness";

const EMAIL = "desktop-research@example.com";
const PASSWORD = "desktop-e2e-password";
const NOTEBOOK = "[data-testid='asset-panel'][data-symbol='AAPL'] [data-testid='research-notebook']";
const button = (name: string) =>
  `//section[@data-testid='research-notebook']//button[normalize-space()='${name}']`;

describe("research in the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-research-"));
  let downloads = "";
  let standin: Standin;
  let releasePorts: (() => void) | undefined;
  let session: Session;

  before(async () => {
    releasePorts = await acquirePortLock();
    standin = await startStandin({ dataDir: join(kept, "standin"), appConfig: "quiet" });
    authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD);
    session = await desktop.start(undefined, (folder) => {
      // The user's download folder, as the desktop names it.
      downloads = join(folder, "downloads");
      mkdirSync(downloads);
      writeFileSync(join(folder, "config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
    });
    await desktop.waitForPage();
  });

  after(async () => {
    await desktop.stop();
    await standin?.close();
    releasePorts?.();
    rmSync(kept, { recursive: true, force: true });
  });

  test("a saved thesis is exported as a named file in the download folder", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    await session.execute(
      `window.dispatchEvent(new CustomEvent("zuvo:open-asset-notes", { detail: { symbol: "AAPL" } }));`,
    );
    await element(session, NOTEBOOK);
    await session.execute("document.querySelector(arguments[0]).scrollIntoView();", [NOTEBOOK]);
    // The facts above arrive meanwhile and re-render the section: type until the text stands whole.
    await element(session, "[data-testid='asset-panel'][data-symbol='AAPL'] [data-testid='earnings-table']");
    await waitFor("the typed thesis", async () => {
      const value = await session.execute<string>("return document.querySelector(arguments[0]).value;", [
        `${NOTEBOOK} textarea`,
      ]);
      if (value === "Services keep compounding.") return true;
      await session.execute(
        `const field = document.querySelector(arguments[0]);
         Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(field, "");
         field.dispatchEvent(new Event("input", { bubbles: true }));`,
        [`${NOTEBOOK} textarea`],
      );
      await type(session, `${NOTEBOOK} textarea`, "Services keep compounding.");
      return undefined;
    });
    await click(session, button("Save version"));
    await element(
      session,
      `//section[@data-testid='research-notebook']//output[starts-with(normalize-space(), 'Saved v1')]`,
    );
    await click(session, button("Export my thesis and questions (JSON)"));
    const name = await waitFor("the export file", async () =>
      existsSync(downloads)
        ? readdirSync(downloads).find((f) => /^zuvo-research-AAPL-\d{4}-\d{2}-\d{2}\.json$/.test(f))
        : undefined,
    );
    const exported = await waitFor("the whole export", async () => {
      try {
        return JSON.parse(readFileSync(join(downloads, name), "utf8")) as { versions: { thesis: string }[] };
      } catch {
        return undefined;
      }
    });
    assert.equal(exported.versions[0]?.thesis, "Services keep compounding.");
    await session.screenshot("research-desktop-exported");
  });
});
