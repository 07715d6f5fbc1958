// Chat documents in Chromium against the stand-in: a PDF attached to the next message is analysed
// before Send works, and its record is read again before the question goes out with its id.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { type ChatRailE2E, signUp, startChatRailE2E } from "./chatRail";
import { screenshot, type TrackedPage } from "./harness";

let env: ChatRailE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startChatRailE2E("chat-documents");
  tracked = env.tracked;
});

after(async () => {
  await env?.close();
});

test("a PDF is analysed, re-read and sent with the question, which the answer names", async () => {
  const { page } = tracked;
  await signUp(page, "docs");
  const rail = page.getByTestId("chat-panel");
  await rail.getByTestId("chat-file-input").setInputFiles({
    name: "10-K.pdf",
    mimeType: "application/pdf",
    buffer: Buffer.alloc(40_960, 0x25),
  });
  await rail.getByText("Analyzing files...").waitFor();
  await rail.getByTestId("chat-input").fill("What are the main risks in this filing?");
  const waiting = rail.getByRole("button", { name: "Wait until attached files finish analyzing" });
  assert.equal(await waiting.isDisabled(), true, "Send waits for the analysis");
  await screenshot(page, "chat-documents-analyzing");

  await rail.locator('[data-testid="document-chip"][data-status="READY"]').waitFor({ timeout: 15_000 });
  await rail.getByText("10p").waitFor();
  const seen = env.standin.log().length;
  await rail.getByRole("button", { name: "Send" }).click();
  const answer = rail.locator('[data-testid="answer"][data-streaming="false"]');
  await answer.waitFor({ timeout: 20_000 });
  assert.match((await answer.textContent()) ?? "", /Read from 10-K\.pdf/);
  assert.equal(await rail.getByTestId("document-chip").count(), 0, "the documents went with the message");

  const log = env.standin
    .log()
    .slice(seen)
    .filter((r) => r.method !== "OPTIONS");
  const read = log.findIndex((r) => /^\/attachments\/att-/.test(r.path) && r.method === "GET");
  const stream = log.findIndex((r) => r.path === "/chat/stream");
  assert.ok(read >= 0 && stream > read, "the record is read again before the question goes out");
  const body = JSON.parse(log[stream]!.body) as { attachmentIds?: string[] };
  assert.deepEqual(body.attachmentIds, [log[read]!.path.split("/").pop()]);
  await screenshot(page, "chat-documents-answer");
});
