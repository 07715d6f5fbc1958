// The screener in the real window against the stand-in: a screen runs and shows its rows, and a
// recipe saved by a signed-in user is in the saved list again after the program restarts.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import { type Standin, startStandin } from "../../standin/server";
import { acquirePortLock } from "../web/harness";
import { click, element, restartSignedIn, signInThroughForm, type } from "./driver";
import { Desktop, type Session, waitFor } from "./harness";

const EMAIL = "desktop-screener@example.com";
const PASSWORD = "desktop-e2e-password";
const SCREENER = "[data-widget-id='tv-widgets'] [data-testid='screener']";
const NAME_FIELD = "//section[@aria-label='Saved recipes']//input";
const SAVE = "//section[@aria-label='Saved recipes']//button[normalize-space()='Save recipe']";

async function openScreener(session: Session): Promise<number> {
  await click(session, "[data-widget-id='tv-widgets'] [data-tab='screener']");
  return waitFor("the screener rows", async () => {
    const rows = await session.execute<number>("return document.querySelectorAll(arguments[0]).length;", [
      `${SCREENER} [data-testid='screener-row']`,
    ]);
    return rows > 0 ? rows : undefined;
  });
}

const savedNames = (session: Session) =>
  session.execute<string[]>(
    "return [...document.querySelectorAll(arguments[0])].map((n) => n.firstElementChild?.textContent ?? '');",
    [`${SCREENER} [data-testid='screener-saved-list'] li`],
  );

describe("the screener in the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-screener-"));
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

  test("a screen runs, and a saved recipe is in the list again after a restart", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    assert.ok((await openScreener(session)) > 0);
    // The chart cell mounts every pane with the dashboard, so the screen may have run before the click.
    assert.ok(standin.log().some((r) => r.path === "/dashboard/screener"));

    await type(session, NAME_FIELD, "Desktop big caps");
    await click(session, SAVE);
    await waitFor("the saved recipe", async () =>
      (await savedNames(session)).includes("Desktop big caps") ? true : undefined,
    );
    await session.screenshot("screener-desktop-saved");

    session = await restartSignedIn(desktop, EMAIL, PASSWORD);
    await openScreener(session);
    await element(session, `${SCREENER} [data-testid='screener-saved-list']`);
    assert.deepEqual(await savedNames(session), ["Desktop big caps"]);
    await session.screenshot("screener-desktop-after-restart");
  });
});
