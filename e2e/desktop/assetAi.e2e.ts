// The asset AI launcher in the real window against the stand-in: AAPL's "Zuvo AI" chip runs the
// technical analysis, whose answer streams into a new tab of the chat rail, and the request
// carries the on-screen block before the template.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import type { Standin } from "../../standin/server";
import { click, element, signInThroughForm, type } from "./driver";
import { type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-asset-ai@example.com";
const PASSWORD = "desktop-e2e-password";
const PANEL = "[data-testid='asset-panel'][data-symbol='AAPL']";
const RAIL = "[data-testid='chat-panel']";

describe("the asset AI launcher in the desktop window", () => {
  let run: DesktopRun | undefined;
  let standin: Standin;
  let session: Session;

  const text = (css: string) =>
    session.execute<string>("const e = document.querySelector(arguments[0]); return e ? e.innerText : '';", [
      css,
    ]);

  before(async () => {
    run = await startDesktopRun("asset-ai", { account: { email: EMAIL, password: PASSWORD } });
    ({ standin, session } = run);
    await signInThroughForm(session, EMAIL, PASSWORD);
  });

  after(() => run?.stop());

  test("the chip's technical analysis streams its answer into a new chat tab", async () => {
    await type(session, "[data-testid='explorer-search']", "AAPL");
    await click(session, "[data-testid='search-results'] [data-testid='asset-row']");
    await element(session, `${PANEL} [data-testid='asset-price']`);
    await element(session, `${PANEL} [data-testid='earnings-table']`, 20_000);
    await click(session, `${PANEL} [data-testid='asset-ai-chip']`);
    await click(session, "[data-testid='asset-ai-menu'] [role='menuitem'][data-section='technical']");

    await waitFor("the tab", async () =>
      (await text(`${RAIL} [role='tablist']`)).includes("Technical Analysis - AAPL") ? true : undefined,
    );
    const done = `${RAIL} [data-testid='answer'][data-streaming='false']`;
    await element(session, done, 20_000);
    assert.ok((await text(done)).trim().length > 0, "the answer is shown");
    assert.match(await text(`${RAIL} [data-testid='user-message']`), /Technical Analysis - AAPL/);

    const sent = standin
      .log()
      .filter((r) => r.method === "POST" && r.path === "/chat/stream")
      .map((r) => (JSON.parse(r.body) as { messages: { content: string }[] }).messages.at(-1)?.content ?? "");
    assert.equal(sent.length, 1);
    const content = sent[0] ?? "";
    const block = content.indexOf("[ON_SCREEN STATE for AAPL (STOCK)");
    const template = content.indexOf("provide a professional technical analysis for AAPL.");
    assert.ok(block >= 0 && template > block, "the block comes before the template");
    await session.screenshot("asset-ai-answer");
  });
});
