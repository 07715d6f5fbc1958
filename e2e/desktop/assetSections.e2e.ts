// A stock's data sections in the real window against the stand-in: the structure chart draws its
// candles and levels in the window, and a news headline goes to the desktop's default browser.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import { type Standin, startStandin } from "../../standin/server";
import { acquirePortLock } from "../web/harness";
import { candlePixels, click, element, signInThroughForm, type } from "./driver";
import { catchDefaultHandler, Desktop, type Session, waitFor } from "./harness";

const EMAIL = "desktop-sections@example.com";
const PASSWORD = "desktop-e2e-password";
const PANEL = "[data-testid='asset-panel'][data-symbol='AAPL']";

describe("a stock's data sections in the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-sections-"));
  let standin: Standin;
  let releasePorts: (() => void) | undefined;
  let session: Session;
  let caughtUrls = "";

  before(async () => {
    releasePorts = await acquirePortLock();
    standin = await startStandin({ dataDir: join(kept, "standin"), appConfig: "quiet" });
    authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD);
    session = await desktop.start(undefined, (folder) => {
      caughtUrls = catchDefaultHandler(folder, ["http", "https"]);
    });
    await desktop.waitForPage();
  });

  after(async () => {
    await desktop.stop();
    await standin?.close();
    releasePorts?.();
    rmSync(kept, { recursive: true, force: true });
  });

  test("AAPL's market structure section draws the structure chart", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    await type(session, "[data-testid='explorer-search']", "AAPL");
    await click(session, "[data-testid='search-results'] [data-testid='asset-row']");
    await element(session, `${PANEL} [data-testid='structure-section']`, 20_000);
    await session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'start' });", [
      `${PANEL} [data-testid='structure-chart']`,
    ]);
    const pixels = await waitFor("the structure chart's candles", async () => {
      const counts = await candlePixels(session, `${PANEL} [data-testid='structure-chart-canvas'] canvas`);
      return counts.up > 0 && counts.down > 0 ? counts : undefined;
    });
    assert.ok(pixels.up + pixels.down > 300, "candles are drawn");
    const reason = await session.execute<string>("return document.querySelector(arguments[0]).innerText;", [
      `${PANEL} [data-testid='structure-reason']`,
    ]);
    assert.match(reason, /classic uptrend structure/);
    await session.screenshot("asset-structure-chart");
  });

  test("a news headline goes to the default browser; the script address stays text", async () => {
    const link = `${PANEL} [data-testid='news-section'] a[href='https://news.example/aapl/services']`;
    await element(session, link, 20_000);
    const inert = await session.execute<number>(
      "return [...document.querySelectorAll(arguments[0])].filter((a) => a.href.startsWith('javascript:')).length;",
      [`${PANEL} [data-testid='news-section'] a`],
    );
    assert.equal(inert, 0);
    await session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' });", [
      link,
    ]);
    await click(session, link);
    await waitFor("the opener to get the headline", async () =>
      existsSync(caughtUrls) &&
      readFileSync(caughtUrls, "utf8").split("\n").includes("https://news.example/aapl/services")
        ? true
        : undefined,
    );
  });
});
