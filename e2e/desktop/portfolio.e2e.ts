// The portfolio tab in the real window: the demo account's holdings, and a removal that asks
// first, the browser's confirmation answered through WebDriver's alert commands.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { DEMO_EMAIL } from "../../standin/routes/authData";
import type { Standin } from "../../standin/server";
import { click, element, signInThroughForm } from "./driver";
import { type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const ROW = (symbol: string) => `[data-testid='holding-row-${symbol}']`;
const REMOVE = (symbol: string) => `${ROW(symbol)} button[aria-label='Remove ${symbol}']`;

describe("the portfolio tab in the desktop window", () => {
  let started: DesktopRun | undefined;
  let standin: Standin;
  let session: Session;

  const deletes = () =>
    standin.log().filter((r) => r.method === "DELETE" && r.path.startsWith("/portfolio/"));
  const present = (css: string) =>
    session.execute<boolean>("return document.querySelector(arguments[0]) !== null;", [css]);

  before(async () => {
    started = await startDesktopRun("portfolio");
    ({ standin, session } = started);
  });

  after(() => started?.stop());

  test("the demo's holdings show, and a removal happens only once the confirmation is accepted", async () => {
    const password = /password: (.+)/.exec(
      readFileSync(join(started!.dataDir, "demo-account.txt"), "utf8"),
    )?.[1];
    assert.ok(password, "demo password");
    await signInThroughForm(session, DEMO_EMAIL, password.trim());
    await click(session, "//*[@data-testid='explorer']//button[normalize-space()='Portfolio']");
    await element(session, ROW("AAPL"));
    await element(session, "[data-testid='portfolio-feed-badge']");
    await session.screenshot("portfolio-holdings");

    await click(session, REMOVE("AAPL"));
    const asked = await waitFor("the confirmation", () =>
      session.call<string>("GET", "/alert/text").catch(() => undefined),
    );
    assert.equal(asked, "Remove AAPL from portfolio?");
    await session.call("POST", "/alert/dismiss", {});
    assert.ok(await present(ROW("AAPL")));
    assert.equal(deletes().length, 0);

    await click(session, REMOVE("AAPL"));
    await waitFor("the confirmation", () =>
      session.call<string>("GET", "/alert/text").catch(() => undefined),
    );
    await session.call("POST", "/alert/accept", {});
    await waitFor("the row to go", async () => ((await present(ROW("AAPL"))) ? undefined : true));
    await waitFor("the delete to reach the service", async () => (deletes().length === 1 ? true : undefined));
    await element(session, ROW("BTC-USD"));
    await session.screenshot("portfolio-after-remove");
  });
});
