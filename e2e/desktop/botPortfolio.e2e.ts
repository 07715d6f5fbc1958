// The bot-portfolio tab in the real window: the administrator opens it from the explorer and
// chooses the crypto bot; after a restart (the session kept by a Secret Service of the test's
// own) the same bot is the one shown.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { ADMIN_EMAIL } from "../../standin/routes/authData";
import { click, colourPixels, element, restartProgram, signInThroughForm } from "./driver";
import { type Session, waitFor } from "./harness";
import { startSecretService } from "./secretService";
import { type DesktopRun, startDesktopRun } from "./setup";

const SHORTCUT = "//*[@data-testid='explorer']//button[normalize-space()='Zuvo AI Portfolio']";
const CRYPTO = "[data-testid='bot-portfolio'] [data-portfolio-id='bot-crypto']";

describe("the bot-portfolio tab in the desktop window", () => {
  let started: DesktopRun | undefined;
  let session: Session;
  let password: string;

  before(async () => {
    started = await startDesktopRun("bot-portfolio", {
      beforeProgram: async () => {
        const keyring = await startSecretService();
        // The harness hands its own environment to the driver, and the driver to the program.
        const busBefore = process.env.DBUS_SESSION_BUS_ADDRESS;
        process.env.DBUS_SESSION_BUS_ADDRESS = keyring.address;
        return async () => {
          await keyring.stop();
          if (busBefore === undefined) delete process.env.DBUS_SESSION_BUS_ADDRESS;
          else process.env.DBUS_SESSION_BUS_ADDRESS = busBefore;
        };
      },
    });
    ({ session } = started);
    password =
      /password: (.+)/.exec(readFileSync(join(started.dataDir, "admin-account.txt"), "utf8"))?.[1]?.trim() ??
      "";
    assert.ok(password, "admin password");
  });

  after(() => started?.stop());

  /** Waits until the chosen bot's positions have arrived and its performance is no longer loading. */
  const settled = () =>
    waitFor("the bot's data", async () =>
      (await session.execute<boolean>(
        `const panel = document.querySelector("[data-testid='bot-portfolio']");
         const age = panel?.querySelector("[title='Time since last data fetch']")?.textContent ?? "—";
         return age !== "—" && !panel.textContent.includes("refreshing…")
           && panel.querySelector("[data-testid='position-row']") !== null;`,
      ))
        ? true
        : undefined,
    );

  /** Waits until the NAV chart has drawn its line in the NAV colour. */
  const navDrawn = () =>
    waitFor("the NAV line on the chart", async () => {
      const { nav } = await colourPixels(session, "[data-testid='nav-chart'] canvas", { nav: "#d4a847" });
      return nav > 0 ? nav : undefined;
    });

  /** The bot panel, opened from the explorer unless the restored layout already shows it. */
  async function openBotTab(): Promise<void> {
    const shown = await session.execute<boolean>(
      "return document.querySelector(\"[data-testid='bot-portfolio']\") !== null;",
    );
    if (!shown) await click(session, SHORTCUT);
    await element(session, "[data-testid='bot-portfolio'] [data-testid='bot-nav']");
  }

  test("the administrator's tab shows the bots, and a restart keeps the chosen one", async () => {
    await signInThroughForm(session, ADMIN_EMAIL, password);
    await openBotTab();
    await click(session, CRYPTO);
    await element(session, `${CRYPTO}[aria-pressed='true']`);
    await element(session, "//*[@data-testid='metrics-header']//*[normalize-space()='NAV · Crypto']");
    await element(session, "[data-testid='bot-portfolio'] [data-testid='position-row']");
    await settled();
    await navDrawn();
    await session.screenshot("bot-portfolio-desktop");
    const stored = await session.execute<string | null>('return localStorage.getItem("zuvo:bot-portfolio");');
    assert.deepEqual(JSON.parse(stored ?? "null"), {
      state: { activePortfolioId: "bot-crypto", metricsPanelExpanded: false },
      version: 0,
    });

    session = await restartProgram(started!.desktop);
    await element(session, "[data-testid='workspace-frame']");
    await openBotTab();
    await element(session, `${CRYPTO}[aria-pressed='true']`);
    await element(session, "//*[@data-testid='metrics-header']//*[normalize-space()='NAV · Crypto']");
    await settled();
    await navDrawn();
    await session.screenshot("bot-portfolio-desktop-restarted");
  });
});
