// The settings tab's notifications and account deletion in the real window against the stand-in:
// Enable posts exactly the test notification; Delete Account answered 500 shows the error, then
// deleted reloads signed out; after a restart "session.json" holds no tokens.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { click, restartProgram, SIGNED_OUT_SCREEN, signInThroughForm } from "./driver";
import { type Session, waitFor } from "./harness";
import { type NotificationRecorder, startNotificationRecorder } from "./notificationRecorder";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-delete@example.com";
const PASSWORD = "desktop-delete-password";

describe("notifications and account deletion in the settings tab", () => {
  let started: DesktopRun | undefined;
  let session: Session;
  let recorder: NotificationRecorder;

  const textOf = (css: string) =>
    session.execute<string>("return document.querySelector(arguments[0])?.innerText ?? '';", [css]);
  const buttonByText = (text: string) =>
    session.execute<boolean>(
      "const b = [...document.querySelectorAll('button')].find((x) => x.innerText.trim() === arguments[0]); if (b) b.click(); return !!b;",
      [text],
    );

  before(async () => {
    started = await startDesktopRun("settings-account", {
      account: { email: EMAIL, password: PASSWORD, name: "Leaving Soon" },
      beforeProgram: async () => {
        recorder = await startNotificationRecorder();
        return recorder.stop;
      },
    });
    ({ session } = started);
    await signInThroughForm(session, EMAIL, PASSWORD);
    // With a notification server on the bus, the section's first read of the permission answers
    // "granted" and takes the Enable button away: it is there only while that read runs, so it is
    // pressed as soon as it is shown, before any answer of the program can reach the page.
    await session.execute(`
      const observer = new MutationObserver(() => {
        const button = document.querySelector("[data-testid='os-notifications-enable']");
        if (!button || button.disabled) return;
        observer.disconnect();
        button.click();
        window.__enablePressed = true;
      });
      observer.observe(document.body, { childList: true, subtree: true });
    `);
    await click(session, "[data-testid='explorer'] button[aria-label='Settings']");
  });

  after(() => started?.stop());

  test("Enable notifications posts exactly the test notification", async () => {
    await waitFor(
      "the enable button pressed",
      async () => (await session.execute<boolean>("return window.__enablePressed === true;")) || undefined,
    );
    await waitFor("the granted state", async () =>
      (await textOf("[data-testid='os-notifications-status']")) === "Enabled" ? true : undefined,
    );
    const [posted, ...more] = await waitFor("the test notification", async () =>
      recorder.notifies().length > 0 ? recorder.notifies() : undefined,
    );
    assert.equal(posted?.summary, "Zuvo Terminal");
    assert.equal(posted?.body, "Notifications are on. Price alerts can appear here.");
    assert.equal(more.length, 0);
  });

  test("Delete Account answered 500, then deleted: reloads signed out; session.json keeps no tokens", async () => {
    const run = started!;
    run.standin.script({
      method: "DELETE",
      path: "/users/me",
      status: 500,
      body: { message: "Deletion is down" },
      times: 1,
    });
    assert.ok(await buttonByText("Delete Account"));
    await waitFor("the dialog", async () => (await buttonByText("Delete My Account")) || undefined);
    const error = await waitFor("the error line", async () => {
      const text = await textOf("[data-testid='delete-account-dialog'] [role='alert']");
      return text === "" ? undefined : text;
    });
    assert.match(error, /Deletion is down/);
    assert.ok(await buttonByText("Delete My Account"));
    await waitFor(
      "the signed-out start",
      async () =>
        (await session.execute<boolean>("return !!document.querySelector(arguments[0]);", [
          SIGNED_OUT_SCREEN,
        ])) || undefined,
    );
    const deletes = run.standin.log().filter((r) => r.method === "DELETE" && r.path === "/users/me");
    assert.equal(deletes.length, 2);

    session = await restartProgram(run.desktop);
    await waitFor(
      "the signed-out start after the restart",
      async () =>
        (await session.execute<boolean>("return !!document.querySelector(arguments[0]);", [
          SIGNED_OUT_SCREEN,
        ])) || undefined,
    );
    const file = join(run.desktop.env.env.XDG_DATA_HOME ?? "", "com.zuvo.terminal", "session.json");
    const saved = existsSync(file) ? (JSON.parse(readFileSync(file, "utf8")) as Record<string, unknown>) : {};
    assert.equal(saved["zuvo:accessToken"], undefined);
    assert.equal(saved["zuvo:refreshToken"], undefined);
  });
});
