// The chat rail in Chromium against the stand-in: ask a question, watch the answer stream in with
// its tool step, open one of its two sources (the link leaves through the opener with its URL),
// then close the tab and reopen the conversation from the history. The web build is made here,
// from the current tree, into a folder of its own.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { type ChatRailE2E, signUp, startChatRailE2E } from "./chatRail";
import { screenshot, type TrackedPage } from "./harness";

const QUESTION = "How is NVDA doing today?";

declare global {
  interface Window {
    __openedUrls?: { url: string; target: string; features: string }[];
  }
}

let env: ChatRailE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startChatRailE2E("chat-panel");
  tracked = env.tracked;
  // The web build opens links with window.open: record them instead of leaving for the network.
  await tracked.context.addInitScript(() => {
    window.__openedUrls = [];
    window.open = (url?: string | URL, target?: string, features?: string) => {
      window.__openedUrls!.push({ url: String(url), target: target ?? "", features: features ?? "" });
      return null;
    };
  });
});

after(async () => {
  await env?.close();
});

test("a question streams in with its tool step and two sources; a source opens outside the page", async () => {
  const { page, errors } = tracked;
  await signUp(page, "chat");
  const rail = page.getByTestId("chat-panel");
  await rail.getByTestId("chat-welcome").waitFor();
  await screenshot(page, "chat-panel-welcome");

  const input = rail.getByTestId("chat-input");
  await input.fill(QUESTION);
  await input.press("Shift+Enter");
  assert.equal(await input.inputValue(), `${QUESTION}\n`, "Shift+Enter adds a line");
  await input.press("Backspace");
  await input.press("Enter");

  // While it streams: the live line with the step's chip, the tab's pulsing dot.
  await rail.locator('[data-testid="answer"][data-streaming="true"]').waitFor();
  await rail.getByTestId("tab-streaming").waitFor();
  await rail
    .getByTestId("tool-step-chips")
    .getByText(/get_realtime_quote \(NVDA\)/)
    .waitFor();
  await screenshot(page, "chat-panel-streaming");

  const answer = rail.locator('[data-testid="answer"][data-streaming="false"]');
  await answer.waitFor({ timeout: 20_000 });
  await answer.getByRole("table").waitFor();
  assert.match((await answer.textContent()) ?? "", /Here is a quick read on NVDA/);
  await rail.getByTestId("suggestion-chips").getByText("What are the risks for NVDA?").waitFor();
  assert.equal(await rail.getByTestId("tab-streaming").count(), 0);
  assert.equal(await rail.getByRole("tab").first().textContent(), QUESTION);

  await answer.getByRole("button", { name: "Analyzed 2 sources" }).click();
  await answer.getByText("NVDA: what moved this week").waitFor();
  await screenshot(page, "chat-panel-answer");
  await answer.getByRole("button", { name: /NVDA quote and history/ }).click();
  const opened = await page.evaluate(() => window.__openedUrls ?? []);
  assert.deepEqual(opened, [
    { url: "https://markets.example.test/quote/nvda", target: "_blank", features: "noopener,noreferrer" },
  ]);
  assert.deepEqual(
    errors.filter(
      (e) => !/favicons|ERR_NAME_NOT_RESOLVED|ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(e),
    ),
    [],
  );
});

test("after closing its tab, the conversation comes back from the history", async () => {
  const { page } = tracked;
  const rail = page.getByTestId("chat-panel");
  // The history lists the conversation once the service has stored the exchange.
  await rail.getByRole("button", { name: "Conversation history" }).click();
  const history = rail.getByTestId("chat-history");
  await history.getByText(QUESTION).waitFor();
  await rail.getByRole("button", { name: "Conversation history" }).click();

  await rail.getByRole("button", { name: `Close ${QUESTION}` }).click();
  await rail.getByTestId("chat-welcome").waitFor();
  assert.equal(await rail.getByRole("tab").count(), 1);

  await rail.getByRole("button", { name: "Conversation history" }).click();
  await history.getByRole("button", { name: new RegExp(QUESTION.replace("?", "\\?")) }).click();
  await history.waitFor({ state: "detached" });
  assert.equal(await rail.getByRole("tab").count(), 2);
  const answer = rail.locator('[data-testid="answer"]');
  await answer.getByRole("table").waitFor();
  assert.match((await answer.textContent()) ?? "", /Here is a quick read on NVDA/);
  await rail.getByTestId("user-message").getByText(QUESTION).waitFor();
  await screenshot(page, "chat-panel-reopened");
});
