// The settings tab in the real window against the stand-in: the App card shows the version the
// native side reports and the update check's outcome (the feed failing, then offering nothing
// newer), and "Get in touch" hands a mailto: address to the desktop's mail handler.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import { type Standin, startStandin } from "../../standin/server";
import { acquirePortLock } from "../web/harness";
import { click, element, signInThroughForm } from "./driver";
import { catchDefaultHandler, Desktop, type Session, waitFor } from "./harness";

const EMAIL = "desktop-settings@example.com";
const PASSWORD = "desktop-e2e-password";
const APP_CARD = "[data-testid='settings-app']";

describe("the settings tab in the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-settings-"));
  let standin: Standin;
  let releasePorts: (() => void) | undefined;
  let session: Session;
  let caughtUrls = "";

  const textOf = (css: string) =>
    session.execute<string>("return document.querySelector(arguments[0])?.innerText ?? '';", [css]);

  before(async () => {
    releasePorts = await acquirePortLock();
    standin = await startStandin({ dataDir: join(kept, "standin"), appConfig: "quiet" });
    authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD, "Desk Tester");
    session = await desktop.start(undefined, (folder) => {
      caughtUrls = catchDefaultHandler(folder, ["mailto"]);
    });
    await desktop.waitForPage();
    // The check the program makes after sign-in meets a failing feed.
    standin.script({
      method: "GET",
      path: "/updater/latest",
      status: 500,
      body: { message: "feed down" },
      times: 1,
    });
    await signInThroughForm(session, EMAIL, PASSWORD);
  });

  after(async () => {
    await desktop.stop();
    await standin?.close();
    releasePorts?.();
    rmSync(kept, { recursive: true, force: true });
  });

  test("the App card shows the version the native side reports", async () => {
    await click(session, "[data-testid='explorer'] button[aria-label='Settings']");
    await element(session, "[data-testid='settings-panel']");
    const line = await waitFor("the version line", async () => {
      const text = await textOf(`${APP_CARD} [data-testid='settings-app-version']`);
      return text.startsWith("v") ? text : undefined;
    });
    assert.match(line, /^v1\.1\.23/);
    assert.equal(await textOf("[data-testid='settings-account-name']"), "Desk Tester");
    assert.equal(await textOf("[data-testid='settings-account-email']"), EMAIL);
    await session.screenshot("settings-desktop");
  });

  test("a failing feed shows its error; a check that finds nothing newer clears it and says so", async () => {
    const error = await waitFor("the update error", async () => {
      const text = await textOf(`${APP_CARD} [data-testid='settings-update-error']`);
      return text !== "" ? text : undefined;
    });
    assert.ok(error.length > 0);
    assert.doesNotMatch(await textOf(`${APP_CARD} [data-testid='settings-app-version']`), /Up to date/);
    await session.screenshot("settings-desktop-update-failed");

    const checks = () =>
      standin.log().filter((r) => r.method === "GET" && r.path === "/updater/latest").length;
    const before = checks();
    await click(session, `${APP_CARD} button`);
    await waitFor("the version line to say up to date", async () =>
      (await textOf(`${APP_CARD} [data-testid='settings-app-version']`)) === "v1.1.23 — Up to date"
        ? true
        : undefined,
    );
    assert.equal(checks(), before + 1);
    assert.equal(await textOf(`${APP_CARD} [data-testid='settings-update-error']`), "");
    assert.equal(await textOf(`${APP_CARD} button`), "Check for Updates");
  });

  test("Get in touch hands a mailto: address to the desktop's mail handler", async () => {
    await click(session, "[data-testid='settings-contact'] button");
    const caught = await waitFor("the mail handler to get the address", async () =>
      existsSync(caughtUrls) ? readFileSync(caughtUrls, "utf8").trim() : undefined,
    );
    assert.match(caught, /^mailto:[^@\s]+@[^@\s]+$/);
    const shown = await textOf("[data-testid='settings-contact'] button");
    assert.ok(shown.includes(caught.slice("mailto:".length)), "the button shows the address it opens");
  });
});
