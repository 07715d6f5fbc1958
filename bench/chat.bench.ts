// Frame processing of a long answer: a recorded 2 MB body of 20,000 frames cut into frames,
// mapped to events and folded into the tab's message, against JSON.parse of the same frames alone.
import { bench, describe } from "vitest";
import { CHAT_STORAGE_KEYS } from "../web/chat/persistence";
import type { ChatStreamEvent } from "../web/chat/protocol";
import { createChatStore } from "../web/chat/store";
import { memoryStorage, testDeps } from "../web/chat/testing";
import { payloadEvents, SSEReader } from "../web/session/api/sse";

const FRAME_COUNT = 20_000;
const TARGET_BYTES = 2 * 1024 * 1024;

const WORDS =
  "revenue margin guidance quarter growth valuation multiple momentum support resistance volume breadth sector rotation yield spread inflation earnings outlook".split(
    " ",
  );

/** A deterministic answer body: mostly text deltas, with tool steps, sources and a done frame. */
function recordedBody(): { body: string; payloads: string[] } {
  const payloads: string[] = [];
  const perFrame = Math.floor(TARGET_BYTES / FRAME_COUNT);
  let seed = 7;
  const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed;
  };
  for (let i = 0; i < FRAME_COUNT - 1; i++) {
    if (i % 1000 === 0) {
      payloads.push(
        JSON.stringify({
          toolStep: {
            tool: "get_realtime_quote",
            displayName: `Quote ${i}`,
            status: "completed",
            args: { symbol: "NVDA" },
          },
        }),
      );
      continue;
    }
    if (i % 2500 === 1) {
      payloads.push(
        JSON.stringify({ type: "sources", items: [{ url: `https://example.test/${i}`, title: "Source" }] }),
      );
      continue;
    }
    let text = "";
    while (text.length < perFrame - 20) text += `${WORDS[next() % WORDS.length]} `;
    if (i % 40 === 0) text += "\n\n| a | b |\n|---|---|\n";
    payloads.push(JSON.stringify({ content: text }));
  }
  payloads.push(JSON.stringify({ done: true, messageId: "srv-bench" }));
  return { body: payloads.map((p) => `data: ${p}\n\n`).join(""), payloads };
}

const { body, payloads } = recordedBody();
// The body as the network hands it over, 16 KiB at a time.
const CHUNK = 16 * 1024;
const bytes = new TextEncoder().encode(body);
const chunks: Uint8Array[] = [];
for (let at = 0; at < bytes.byteLength; at += CHUNK) chunks.push(bytes.subarray(at, at + CHUNK));
// The events of each chunk, as the transport delivers them.
const chunkEvents: ChatStreamEvent[][] = (() => {
  const frames = new SSEReader();
  return chunks.map((chunk) => {
    const events: ChatStreamEvent[] = [];
    frames.push(chunk, (payload, plain) => payloadEvents(payload, plain, (event) => events.push(event)));
    return events;
  });
})();

/**
 * A store with one streaming tab whose event handler we drive directly. The restored tab already
 * has its conversation, so the send opens the stream without waiting.
 */
function streamingStore() {
  let deliver: (e: ChatStreamEvent) => void = () => {};
  const storage = memoryStorage({
    [CHAT_STORAGE_KEYS.tabs]: JSON.stringify([
      {
        id: "tab-bench",
        conversationId: "c-bench",
        title: "Bench",
        messages: [],
        currentContext: [],
        suggestions: [],
      },
    ]),
  });
  const t = testDeps({
    storage,
    openChatStream: (_request, onEvent) => {
      deliver = onEvent;
      return new AbortController();
    },
  });
  const handle = createChatStore(t.deps);
  handle.useChatStore.getState().sendMessage("Write a long market report");
  return { handle, deliver: (e: ChatStreamEvent) => deliver(e) };
}

/** The transport awaits the next chunk between deliveries; so does the benchmark. */
const nextChunk = () => Promise.resolve();

function finished(handle: ReturnType<typeof streamingStore>["handle"]) {
  const tab = handle.useChatStore.getState().activeTab();
  handle.dispose();
  if (tab.isStreaming || tab.messages[1]!.id !== "srv-bench") throw new Error("answer not finished");
}

describe(`answer of ${(body.length / 1048576).toFixed(1)} MB in ${FRAME_COUNT} frames`, () => {
  bench("baseline: JSON.parse of every frame", () => {
    let n = 0;
    for (const p of payloads) n += JSON.parse(p) ? 1 : 0;
    if (n !== payloads.length) throw new Error("parse lost frames");
  });

  bench("store: the frames' events into message state", async () => {
    const { handle, deliver } = streamingStore();
    for (const events of chunkEvents) {
      for (const event of events) deliver(event);
      await nextChunk();
    }
    finished(handle);
  });

  bench("transport and store: cut, map and fold the body", async () => {
    const { handle, deliver } = streamingStore();
    const frames = new SSEReader();
    const sink = (payload: string, plain: boolean) => payloadEvents(payload, plain, deliver);
    const text = (data: string) => deliver({ type: "text", data });
    for (const chunk of chunks) {
      frames.push(chunk, sink, text);
      await nextChunk();
    }
    finished(handle);
  });
});
