// Backup and the status tab in the real window against the stand-in: the export lands whole under
// its name in the test folder, the file goes back in through the file input and is applied, and
// the status tab's requests arrive by the native client without the user's token.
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
import { click, element, signInThroughForm, type, waitForStill } from "./driver";
import { Desktop, type Session, waitFor } from "./harness";

const EMAIL = "desktop-backup@example.com";
const PASSWORD = "desktop-e2e-password";
const BACKUP = "[data-testid='settings-backup']";
const buttonIn = (testId: string, name: string) =>
  `//*[@data-testid='${testId}']//button[normalize-space()='${name}']`;

describe("backup and status in the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-backup-"));
  let downloads = "";
  let standin: Standin;
  let releasePorts: (() => void) | undefined;
  let session: Session;
  let exported = "";

  const textOf = (css: string) =>
    session.execute<string>("return document.querySelector(arguments[0])?.innerText ?? '';", [css]);

  before(async () => {
    releasePorts = await acquirePortLock();
    standin = await startStandin({ dataDir: join(kept, "standin"), appConfig: "quiet" });
    authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD, "Backup Tester");
    session = await desktop.start(undefined, (folder) => {
      downloads = join(folder, "downloads");
      mkdirSync(downloads);
      writeFileSync(join(folder, "config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
    });
    await desktop.waitForPage();
    await signInThroughForm(session, EMAIL, PASSWORD);
    await click(session, "[data-testid='explorer'] button[aria-label='Settings']");
    await element(session, BACKUP);
  });

  after(async () => {
    await desktop.stop();
    await standin?.close();
    releasePorts?.();
    rmSync(kept, { recursive: true, force: true });
  });

  test("the export lands whole under its dated name", async () => {
    await session.execute("document.querySelector(arguments[0]).scrollIntoView();", [BACKUP]);
    // The sections above fill in as their lists arrive and push this one down.
    await waitForStill(
      session,
      buttonIn("backup-export", "Export to file"),
      "the export button to stay in place",
    );
    await click(session, buttonIn("backup-export", "Export to file"));
    const name = await waitFor("the export file", async () =>
      readdirSync(downloads).find((f) => /^zuvo-terminal-backup-\d{4}-\d{2}-\d{2}\.json$/.test(f)),
    );
    exported = join(downloads, name);
    const file = JSON.parse(readFileSync(exported, "utf8")) as {
      version: number;
      sections: Record<string, unknown>;
    };
    assert.equal(file.version, 1);
    assert.ok(file.sections.sidebarWidths && file.sections.newsFilters);
    // Nothing half-written is left beside it.
    assert.deepEqual(
      readdirSync(downloads).filter((f) => f !== name),
      [],
    );
  });

  test("the file goes back in through the file input and is applied", async () => {
    assert.ok(existsSync(exported), "the export ran first");
    await type(session, "[data-testid='backup-file-input']", exported);
    await element(session, "[data-testid='backup-preview']");
    await click(session, buttonIn("backup-preview", "Apply"));
    await element(session, "[data-testid='backup-result']");
    const lines = await textOf("[data-testid='backup-result-lines']");
    assert.match(lines, /Sidebar widths \+1/);
    await session.screenshot("backup-desktop-result");
    await click(session, buttonIn("backup-result", "Done"));
  });

  test("the status tab asks by the native client without a token and shows the degraded group", async () => {
    const mark = standin.log().at(-1)?.seq ?? 0;
    await click(session, buttonIn("settings-account", "Status"));
    await element(
      session,
      "//*[@data-testid='status-overall'][contains(., 'Some services may be unavailable')]",
    );
    const asked = standin.log().filter((r) => r.seq > mark && r.path.startsWith("/status/"));
    assert.deepEqual(asked.map((r) => r.path).sort(), [
      "/status/dashboard",
      "/status/macro",
      "/status/markets",
      "/status/movers",
    ]);
    for (const request of asked) {
      assert.equal(request.headers.authorization, undefined);
      assert.equal(request.headers["x-client"], undefined);
      // The page's own fetch would say where it came from; the native client does not.
      assert.equal(request.headers.origin, undefined);
    }
    const movers = await textOf("[data-testid='status-group-movers']");
    assert.match(movers, /1 issue detected/);
    await element(session, "[data-testid='status-details-movers']");
    await session.screenshot("status-desktop-degraded");
  });
});
