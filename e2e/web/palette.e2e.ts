// The command palette and the shortcuts in Chromium against the stand-in: commands run come back as
// recents, newest first; a chat slash command sends its prompt with its agent; during an answer,
// Escape first closes the palette only, the next one stops the answer and keeps its text.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { type ChatRailE2E, signUp, startChatRailE2E } from "./chatRail";
import { screenshot, type TrackedPage } from "./harness";

let env: ChatRailE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startChatRailE2E("palette");
  tracked = env.tracked;
});

after(async () => {
  await env?.close();
});

const palette = () => tracked.page.getByTestId("command-palette");

async function runInPalette(query: string): Promise<void> {
  const { page } = tracked;
  await page.keyboard.press("Control+K");
  const input = palette().getByTestId("command-palette-input");
  await input.waitFor();
  await input.fill(query);
  await input.press("Enter");
  await palette().waitFor({ state: "detached" });
}

const chatBodies = () =>
  env.standin
    .log()
    .filter((r) => r.path === "/chat/stream" && r.method === "POST")
    .map((r) => JSON.parse(r.body) as { messages: { role: string; content: string }[]; forceAgent?: string });

test("commands run from the palette come back as its recents, newest first", async () => {
  const { page } = tracked;
  await signUp(page, "palette");
  for (const query of ["dash", "port", "aapl fa"]) await runInPalette(query);
  await page.getByRole("tab", { name: /AAPL/ }).first().waitFor();

  await page.keyboard.press("Control+K");
  await palette().getByText("Recent", { exact: true }).waitFor();
  const rows = await palette().getByRole("option").allTextContents();
  assert.match(rows[0] ?? "", /AAPL — fundamentals/);
  assert.match(rows[1] ?? "", /Open Portfolio/);
  assert.match(rows[2] ?? "", /Open Dashboard/);
  await screenshot(page, "palette-recents");
  await page.keyboard.press("Escape");
  await palette().waitFor({ state: "detached" });
});

test("/compare aapl msft sends the comparison prompt with the comparison agent", async () => {
  const { page } = tracked;
  const before = chatBodies().length;
  await runInPalette("/compare aapl msft");
  const rail = page.getByTestId("chat-panel");
  await rail.locator('[data-testid="answer"][data-streaming="false"]').last().waitFor({ timeout: 20_000 });
  const sent = chatBodies().slice(before);
  assert.equal(sent.length, 1);
  assert.equal(sent[0]?.forceAgent, "comparison");
  assert.match(sent[0]?.messages.at(-1)?.content ?? "", /^Compare AAPL vs MSFT side by side\./);
  await screenshot(page, "palette-compare-sent");
});

test("during an answer, Escape closes only the palette; the next Escape stops the answer and keeps its text", async () => {
  const { page } = tracked;
  env.standin.script({
    method: "POST",
    path: "/chat/stream",
    times: 1,
    stream: {
      frames: ['data: {"content":"Rates are "}\n\n', 'data: {"content":"falling, and"}\n\n'],
      gapMs: 30,
      after: "stall",
    },
  });
  const rail = page.getByTestId("chat-panel");
  const input = rail.getByTestId("chat-input");
  await input.fill("What about bond yields?");
  await input.press("Enter");
  const streaming = rail.locator('[data-testid="answer"][data-streaming="true"]');
  await streaming.getByText("Rates are falling, and").waitFor();

  await page.keyboard.press("Control+K");
  await palette().waitFor();
  await page.keyboard.press("Escape");
  await palette().waitFor({ state: "detached" });
  assert.equal(await streaming.count(), 1, "the answer still streams after the palette closed");
  await screenshot(page, "palette-escape-closed-only-palette");

  await page.keyboard.press("Escape");
  await streaming.waitFor({ state: "detached" });
  const stopped = rail.locator('[data-testid="answer"][data-streaming="false"]').last();
  assert.match((await stopped.textContent()) ?? "", /Rates are falling, and/);
  await screenshot(page, "palette-escape-stopped-stream");
  assert.deepEqual(
    tracked.errors.filter(
      (e) => !/favicons|ERR_NAME_NOT_RESOLVED|ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(e),
    ),
    [],
  );
});
