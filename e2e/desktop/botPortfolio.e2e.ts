// The bot-portfolio tab in the real window: the administrator opens it from the explorer and
// chooses the crypto bot; after a restart the same bot is the one shown.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { ADMIN_EMAIL } from "../../standin/routes/authData";
import { click, element, restartProgram, signInAgainIfAsked, signInThroughForm } from "./driver";
import type { Session } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const SHORTCUT = "//*[@data-testid='explorer']//button[normalize-space()='Zuvo AI Portfolio']";
const CRYPTO = "[data-testid='bot-portfolio'] [data-portfolio-id='bot-crypto']";

describe("the bot-portfolio tab in the desktop window", () => {
  let started: DesktopRun | undefined;
  let session: Session;
  let password: string;

  before(async () => {
    started = await startDesktopRun("bot-portfolio");
    ({ session } = started);
    password =
      /password: (.+)/.exec(readFileSync(join(started.dataDir, "admin-account.txt"), "utf8"))?.[1]?.trim() ??
      "";
    assert.ok(password, "admin password");
  });

  after(() => started?.stop());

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
    await session.screenshot("bot-portfolio-desktop");
    const stored = await session.execute<string | null>('return localStorage.getItem("zuvo:bot-portfolio");');
    assert.deepEqual(JSON.parse(stored ?? "null"), {
      state: { activePortfolioId: "bot-crypto", metricsPanelExpanded: false },
      version: 0,
    });

    session = await restartProgram(started!.desktop);
    await signInAgainIfAsked(session, ADMIN_EMAIL, password);
    await openBotTab();
    await element(session, `${CRYPTO}[aria-pressed='true']`);
    await element(session, "//*[@data-testid='metrics-header']//*[normalize-space()='NAV · Crypto']");
    await session.screenshot("bot-portfolio-desktop-restarted");
  });
});
