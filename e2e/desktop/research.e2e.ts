// The research section in the real window against the stand-in: a saved thesis is exported as a
// named JSON file that lands in the user's download folder, and manual sync compares, sends and
// pulls it against a research space on the service.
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
const DIALOG = "//*[@data-testid='research-sync-dialog']";
const dialogButton = (...names: string[]) =>
  `${DIALOG}//button[${names.map((name) => `normalize-space()='${name}'`).join(" or ")}]`;
const dialogText = (start: string) => `${DIALOG}//*[starts-with(normalize-space(), '${start}')]`;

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

  const thesis = () =>
    session.execute<string>("return document.querySelector(arguments[0]).value;", [`${NOTEBOOK} textarea`]);

  /** Types the thesis until it stands whole: facts arriving above re-render the section meanwhile. */
  async function enterThesis(text: string): Promise<void> {
    await waitFor("the typed thesis", async () => {
      if ((await thesis()) === text) return true;
      await session.execute(
        `const field = document.querySelector(arguments[0]);
         Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(field, "");
         field.dispatchEvent(new Event("input", { bubbles: true }));`,
        [`${NOTEBOOK} textarea`],
      );
      await type(session, `${NOTEBOOK} textarea`, text);
      return undefined;
    });
  }

  /** Saves `text` as the thesis, which becomes version `n`. */
  async function saveThesis(text: string, n: number): Promise<void> {
    await enterThesis(text);
    await click(session, button("Save version"));
    await element(
      session,
      `//section[@data-testid='research-notebook']//output[starts-with(normalize-space(), 'Saved v${n}')]`,
    );
  }

  test("a saved thesis is exported as a named file in the download folder", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    await session.execute(
      `window.dispatchEvent(new CustomEvent("zuvo:open-asset-notes", { detail: { symbol: "AAPL" } }));`,
    );
    await element(session, NOTEBOOK);
    await session.execute("document.querySelector(arguments[0]).scrollIntoView();", [NOTEBOOK]);
    await element(session, "[data-testid='asset-panel'][data-symbol='AAPL'] [data-testid='earnings-table']");
    await saveThesis("Services keep compounding.", 1);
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

  test("manual sync compares, sends, and pulls the saved thesis back over a later local version", async () => {
    await click(session, button("Manual sync"));
    await type(session, `${DIALOG}//label[span[normalize-space()='New space name']]//input`, "Desktop space");
    await click(session, dialogButton("Create space"));
    await element(session, `${DIALOG}//option[starts-with(normalize-space(), 'Desktop space · ')]`);
    await click(session, dialogButton("Use this space"));
    await element(session, dialogText("Destination saved locally. No research uploaded."));
    await click(session, dialogButton("Compare saved content"));
    await element(session, dialogText("Remote saved content: No remote document"));

    await click(session, dialogButton("Send saved content"));
    await element(session, dialogText("Revision confirmed here 1."));
    const sent = standin.log().filter((r) => r.method === "POST" && r.path.endsWith("/commit"));
    assert.equal(sent.length, 1);
    assert.match(sent[0]!.body, /Services keep compounding\./);
    await session.screenshot("research-desktop-sent");
    await click(session, dialogButton("Close"));

    await saveThesis("Services slow down.", 2);
    await click(session, button("Manual sync"));
    // The dialog reads the link and spaces as it opens: compare again until the remote revision shows.
    await waitFor("the comparison with the sent revision", async () => {
      const text = await session.execute<string>(
        "return document.querySelector(\"[data-testid='research-sync-dialog']\").innerText;",
      );
      if (text.includes("Remote saved content: Saved versions: 1 · Saved questions: 0 · Revision 1"))
        return true;
      if (!text.includes("Working…"))
        await click(session, dialogButton("Compare saved content", "Review remote again"));
      return undefined;
    });
    await click(session, dialogButton("Replace saved local content"));
    await element(session, dialogText("Imported remote revision 1."));
    await session.screenshot("research-desktop-pulled");
    await click(session, dialogButton("Close"));
    await waitFor("the pulled thesis", async () =>
      (await thesis()) === "Services keep compounding." ? true : undefined,
    );
  });
});
