// The chat rail in the real window against the stand-in: a question typed in the composer streams
// its answer in, with the tool step and the two sources; a chart answer draws its chart.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import * as chat from "../../standin/routes/chat";
import { ROUTE_MODULES } from "../../standin/routes/index";
import type { Standin } from "../../standin/server";
import { askInChat, click, element, signInThroughForm } from "./driver";
import { type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-chat@example.com";
const PASSWORD = "desktop-e2e-password";
const QUESTION = "How is NVDA doing today?";
const RAIL = "[data-testid='chat-panel']";

describe("the chat rail in the desktop window", () => {
  let run: DesktopRun | undefined;
  let standin: Standin;
  let session: Session;
  let releaseAnswer = () => {};

  const text = (css: string) =>
    session.execute<string>("const e = document.querySelector(arguments[0]); return e ? e.innerText : '';", [
      css,
    ]);

  before(async () => {
    // The answer holds after its first words until the test has seen it mid-stream.
    const holdAt = {
      text: "Here is a quick read",
      until: new Promise<void>((resolve) => {
        releaseAnswer = resolve;
      }),
    };
    const routes = ROUTE_MODULES.map((m) => (m === chat ? chat.chatRoutes({ holdAt }) : m));
    run = await startDesktopRun("chat", { account: { email: EMAIL, password: PASSWORD }, routes });
    ({ standin, session } = run);
    await signInThroughForm(session, EMAIL, PASSWORD);
  });

  after(() => {
    releaseAnswer();
    return run?.stop();
  });

  test("a question streams its answer in, with its tool step and sources", async () => {
    await element(session, `${RAIL} [data-testid='chat-welcome']`);
    await askInChat(session, QUESTION);

    // While it streams: the growing answer and the step's chip.
    await element(session, `${RAIL} [data-testid='answer'][data-streaming='true']`);
    await waitFor("the tool step", async () =>
      /get_realtime_quote \(NVDA\)/.test(await text(`${RAIL} [data-testid='tool-step-chips']`))
        ? true
        : undefined,
    );
    const partial = await waitFor("a part of the answer", async () => {
      const shown = await text(`${RAIL} [data-testid='answer'][data-streaming='true']`);
      return /Here is a quick read/.test(shown) ? shown : undefined;
    });
    await session.screenshot("chat-streaming");
    releaseAnswer();

    const done = `${RAIL} [data-testid='answer'][data-streaming='false']`;
    await element(session, done);
    const answer = await text(done);
    assert.match(answer, /Here is a quick read on NVDA/);
    assert.ok(answer.length > partial.length, "the answer did not grow after the first part");
    assert.equal(await text(`${RAIL} [data-testid='user-message']`).then((t) => t.includes(QUESTION)), true);

    // The sources: the summary, and once opened, both titles.
    await click(
      session,
      `//article[@data-testid='answer']//*[@data-testid='sources']/button[contains(., 'Analyzed 2 sources')]`,
    );
    await waitFor("the sources", async () => {
      const sources = await text(`${done} [data-testid='sources']`);
      return sources.includes("NVDA quote and history") && sources.includes("NVDA: what moved this week")
        ? true
        : undefined;
    });
    await element(session, `${RAIL} [data-testid='suggestion-chips']`);
    await session.screenshot("chat-answer");

    // The question reached the stand-in once, with the session's token.
    const streams = standin.log().filter((r) => r.method === "POST" && r.path === "/chat/stream");
    assert.equal(streams.length, 1);
    assert.match(streams[0]?.headers.authorization ?? "", /^Bearer [\w-]+\.[\w-]+\.[\w-]+$/);
    assert.equal(JSON.parse(streams[0]?.body ?? "{}").messages.at(-1).content, QUESTION);
  });

  test("a chart answer draws its price chart under the text", async () => {
    await askInChat(session, "NVDA chart");
    const chart = `${RAIL} [data-testid='answer'][data-streaming='false'] [data-testid='inline-chart-canvas'][data-candles='31']`;
    await element(session, chart);
    // The chart draws in a shadow tree of its box.
    await waitFor("the chart's canvas", async () =>
      (await session.execute<boolean>(
        `const box = document.querySelector(arguments[0]);
         return !!box && [...box.querySelectorAll("*")].some((el) => el.shadowRoot?.querySelector("canvas"));`,
        [chart],
      ))
        ? true
        : undefined,
    );
    await waitFor("the answer to finish", async () =>
      (await session.execute<boolean>("return document.querySelector(arguments[0]) === null;", [
        `${RAIL} [data-testid='answer'][data-streaming='true']`,
      ]))
        ? true
        : undefined,
    );
    await session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'end' });", [chart]);
    await session.screenshot("chat-chart");
  });
});
