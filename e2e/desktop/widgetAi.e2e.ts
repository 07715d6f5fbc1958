// A widget's AI menu in the real window: the chosen analysis opens its labelled chat tab and its
// prompt reaches the stand-in with the option's agent.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import type { Standin } from "../../standin/server";
import { click, element, signInThroughForm } from "./driver";
import { type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-widget-ai@example.com";
const PASSWORD = "desktop-e2e-password";
const WIDGET = "[data-widget-id='crypto']";
const RAIL = "[data-testid='chat-panel']";

describe("a widget's AI menu in the desktop window", () => {
  let run: DesktopRun | undefined;
  let standin: Standin;
  let session: Session;

  before(async () => {
    run = await startDesktopRun("widget-ai", { account: { email: EMAIL, password: PASSWORD } });
    ({ standin, session } = run);
    await signInThroughForm(session, EMAIL, PASSWORD);
  });

  after(() => run?.stop());

  test("a menu choice opens its tab and reaches the stand-in with its agent", async () => {
    // The widget sits low on the grid: scrolled to the middle first, as a user would, so its menu opens on screen.
    await element(session, WIDGET);
    await session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' });", [
      WIDGET,
    ]);
    await click(session, `${WIDGET} [data-testid='widget-ai-button']`);
    await element(session, `${WIDGET} [role='menu']`);
    await session.screenshot("widget-ai-menu");
    await click(session, `${WIDGET} [data-option-id='btc-beta']`);

    const sent = await waitFor("the widget prompt at the stand-in", async () => {
      const request = standin.log().find((r) => r.method === "POST" && r.path === "/chat/stream");
      return request
        ? (JSON.parse(request.body) as { forceAgent?: string; messages: { content: string }[] })
        : undefined;
    });
    assert.equal(sent.forceAgent, "comparison");
    assert.match(sent.messages.at(-1)?.content ?? "", /^\[Widget Context: [^|]+ \| crypto\]\n/);
    assert.match(sent.messages.at(-1)?.content ?? "", /Map relative beta and leadership versus BTC\/ETH/);

    const tab = await waitFor("the labelled tab", async () => {
      const titles = await session.execute<string[]>(
        "return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent ?? '');",
        [`${RAIL} [role='tab']`],
      );
      return titles.find((title) => title.startsWith("BTC Beta Map - "));
    });
    assert.ok(tab);
    await element(session, `${RAIL} [data-testid='answer'][data-streaming='false']`);
    await session.screenshot("widget-ai-answer");
  });
});
