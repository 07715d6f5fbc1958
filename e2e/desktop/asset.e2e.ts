// The asset tab in the real window against the stand-in, without any outside network: the chart
// widget's script cannot load, so AAPL falls back to the own chart drawn from its daily bars at
// once; "Open in TradingView" hands the symbol page to the desktop's default browser.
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

const EMAIL = "desktop-asset@example.com";
const PASSWORD = "desktop-e2e-password";
const PANEL = "[data-testid='asset-panel'][data-symbol='AAPL']";

describe("the asset tab in the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-asset-"));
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

  test("AAPL opened from the explorer draws the own chart when the widget's script cannot load", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    await type(session, "[data-testid='explorer-search']", "AAPL");
    await click(session, "[data-testid='search-results'] [data-testid='asset-row']");
    await element(session, `${PANEL} [data-testid='asset-price']`);
    await element(session, `${PANEL} [data-testid='asset-chart'][data-chart-view='own'] canvas`, 20_000);
    const label = await session.execute<string>("return document.querySelector(arguments[0]).innerText;", [
      `${PANEL} [data-testid='asset-chart']`,
    ]);
    assert.match(label, /Zuvo chart \(live chart unavailable\)/);
    // The candles are on the chart's canvases: count the pixels in the up and down colours.
    const drawn = await waitFor("the candles", async () => {
      const counts = await candlePixels(session, `${PANEL} [data-testid='own-chart'] canvas`);
      return counts.up > 0 && counts.down > 0 ? counts : undefined;
    });
    assert.ok(drawn.up + drawn.down > 500, "candles are drawn");
    await session.screenshot("asset-own-chart");
  });

  test("Open in TradingView hands the symbol page to the default browser", async () => {
    // The company record names the exchange; the page address follows it.
    await waitFor("the company record", async () =>
      standin.log().some((r) => r.path === "/stocks/fundamentals/AAPL") ? true : undefined,
    );
    await click(
      session,
      `${PANEL} [data-testid='asset-chart'] button[title='Open full interactive chart in TradingView']`,
    );
    const page = "https://www.tradingview.com/symbols/NASDAQ-AAPL/";
    await waitFor(`the opener to get ${page}`, async () =>
      existsSync(caughtUrls) && readFileSync(caughtUrls, "utf8").split("\n").includes(page)
        ? true
        : undefined,
    );
  });
});
