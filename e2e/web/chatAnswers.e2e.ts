// Chat answers the service gets wrong, in Chromium against the stand-in: a body that breaks after
// part of the answer, images and sources from elsewhere, and answers far larger than usual, which
// must stream and come back from storage without holding the page for more than 200 ms at a time.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import type { SseEvent } from "../../standin/router";
import type { Standin } from "../../standin/server";
import { type ChatRailE2E, signUp, startChatRailE2E } from "./chatRail";
import { screenshot, type TrackedPage } from "./harness";

let env: ChatRailE2E;
let standin: Standin;
let tracked: TrackedPage;
const foreignRequests: string[] = [];

before(async () => {
  env = await startChatRailE2E("chat-answers");
  ({ standin, tracked } = env);
  // Requests to the hosts an answer names are answered here and recorded: none may leave.
  await tracked.context.route(/example\.test/, (route) => {
    foreignRequests.push(route.request().url());
    return route.fulfill({ status: 204, body: "" });
  });
});

after(async () => {
  await env?.close();
});

const rail = (page: Page) => page.getByTestId("chat-panel");

/** Opens a fresh chat tab and asks; the scripted answer must already be in place. */
async function ask(page: Page, question: string): Promise<void> {
  await rail(page).getByRole("button", { name: "New chat" }).first().click();
  const input = rail(page).getByTestId("chat-input");
  await input.fill(question);
  await input.press("Enter");
}

const chatPosts = () => standin.log().filter((r) => r.method === "POST" && r.path === "/chat/stream").length;

/**
 * The next chat answer: these frames, `gapMs` apart, then the end of the body or a break, once
 * `until` settles when given.
 */
function scriptAnswer(
  frames: SseEvent[],
  gapMs: number,
  after: "end" | "break" = "end",
  until?: Promise<void>,
): void {
  standin.script({ method: "POST", path: "/chat/stream", times: 1, stream: { frames, gapMs, after, until } });
}

/** The frames of a scripted answer: its text deltas, then the done frame. */
const answerFrames = (deltas: string[]): SseEvent[] => [
  ...deltas.map((content) => ({ data: { content } })),
  { data: { done: true } },
];

test("an answer whose body breaks keeps its text, says it was interrupted, and asks again only on Retry", async () => {
  const { page } = tracked;
  await signUp(page, "answers");
  await rail(page).getByTestId("chat-welcome").waitFor();
  // The break waits until the page shows the text: a browser drops what its page has not read yet
  // when the connection breaks, and an answer with nothing read is asked again by the transport.
  let breakBody = () => {};
  const shown = new Promise<void>((resolve) => {
    breakBody = resolve;
  });
  scriptAnswer(
    [
      { data: { toolStep: { tool: "get_realtime_quote", status: "completed", args: { symbol: "NVDA" } } } },
      { data: { content: "NVDA opened higher, then " } },
      { data: { content: "gave back most of the gain" } },
    ],
    30,
    "break",
    shown,
  );
  const before = chatPosts();
  await ask(page, "How did NVDA trade?");
  const answer = rail(page).locator('[data-testid="answer"]').last();
  try {
    await answer.getByText(/NVDA opened higher, then gave back most of the gain/).waitFor();
  } finally {
    breakBody();
  }
  const broken = rail(page).getByTestId("answer-interrupted");
  await broken.waitFor();
  assert.match((await answer.textContent()) ?? "", /NVDA opened higher, then gave back most of the gain/);
  assert.match((await broken.textContent()) ?? "", /Answer interrupted/);
  assert.equal(await answer.getByRole("button", { name: "Copy" }).count(), 0, "no finished-answer footer");
  assert.equal(await answer.getByText(/Informational purposes only/).count(), 0);
  await screenshot(page, "chat-answer-interrupted");
  // The transport does not send the question again by itself, however long one waits.
  await page.waitForTimeout(3500);
  assert.equal(chatPosts() - before, 1);

  await broken.getByRole("button", { name: "Retry" }).click();
  const finished = rail(page).locator('[data-testid="answer"][data-streaming="false"]').last();
  await finished.getByText(/Informational purposes only/).waitFor({ timeout: 20_000 });
  assert.equal(chatPosts() - before, 2);
  assert.equal(await rail(page).getByTestId("answer-interrupted").count(), 0);
});

test("images from other hosts are links, never fetched; a source that is not a web address is plain text", async () => {
  const { page } = tracked;
  const own = "https://localhost:47443/health";
  scriptAnswer(
    [
      {
        data: {
          type: "sources",
          items: [
            { url: "javascript:alert(document.cookie)", title: "Click me" },
            { url: "https://news.example.test/nvda", title: "NVDA news" },
          ],
        },
      },
      ...answerFrames([
        `Chart: ![NVDA chart](${own}) and ![Tracking pixel](https://pixel.example.test/p.gif?u=1).`,
      ]),
    ],
    20,
  );
  foreignRequests.length = 0;
  await ask(page, "Show me a chart");
  const answer = rail(page).locator('[data-testid="answer"][data-streaming="false"]').last();
  await answer.getByTestId("md-image-link").waitFor({ timeout: 15_000 });
  const link = answer.getByTestId("md-image-link");
  assert.equal(await link.textContent(), "Tracking pixel");
  assert.equal(await link.getAttribute("href"), "https://pixel.example.test/p.gif?u=1");
  assert.deepEqual(
    await answer.locator(".zuvo-md img").evaluateAll((images) => images.map((i) => i.getAttribute("src"))),
    [own],
  );
  await answer.getByRole("button", { name: "Analyzed 2 sources" }).click();
  const plain = answer.getByTestId("source-text");
  assert.match((await plain.textContent()) ?? "", /Click me/);
  assert.equal(await plain.locator("button, a").count(), 0);
  await screenshot(page, "chat-answer-images");
  assert.deepEqual(
    foreignRequests.filter((url) => !url.includes("news.example.test")),
    [],
    "nothing was fetched from the hosts the answer named",
  );
});
