// Recorded answer bodies through the real event-stream transport into the store: every split of
// the bytes gives the same message, and the request bodies are exactly what the service expects.
import { afterEach, describe, expect, it } from "vitest";
import { ApiClient, type FetchFn } from "../session/api";
import { type ChatStreamEvent, chatStreamCall } from "./protocol";
import { type ChatStoreHandle, createChatStore } from "./store";
import { testDeps } from "./testing";
import type { ChatMessage, ChatRequest } from "./types";

const encoder = new TextEncoder();

const frame = (payload: unknown) =>
  `data: ${typeof payload === "string" ? payload : JSON.stringify(payload)}\n\n`;

/** A realistic answer: a tool step, text with multi-byte characters, sources, suggestions, done. */
const RECORDED = [
  frame({ type: "processing" }),
  frame({
    toolStep: {
      tool: "get_realtime_quote",
      displayName: "Quote NVDA",
      status: "running",
      args: { symbol: "NVDA" },
    },
  }),
  frame({
    toolStep: {
      tool: "get_realtime_quote",
      displayName: "Quote NVDA",
      status: "completed",
      output_preview: '{"price":131.2}',
    },
  }),
  frame({ content: "NVDA trades at 131.20 € — up 2.4 % 📈" }),
  frame({ content: "\n\n| Metric | Value |\n|---|---|\n| P/E | 54× |" }),
  "event: ping\n: comment\n\n",
  frame({
    type: "sources",
    items: [{ url: "https://example.test/a", title: "Größe" }, { url: "https://example.test/b" }],
  }),
  frame({ type: "suggestions", items: ["Compare with AMD", "Show the chart"] }),
  frame({ done: true, messageId: "srv-42" }),
  frame("[DONE]"),
].join("");

const EXPECTED_TEXT = "NVDA trades at 131.20 € — up 2.4 % 📈\n\n| Metric | Value |\n|---|---|\n| P/E | 54× |";

function bodyIn(chunks: Uint8Array[]): ReadableStream<Uint8Array> {
  return new ReadableStream({
    start(controller) {
      for (const c of chunks) controller.enqueue(c);
      controller.close();
    },
  });
}

function splitAt(bytes: Uint8Array, cuts: number[]): Uint8Array[] {
  const out: Uint8Array[] = [];
  let from = 0;
  for (const cut of [...cuts, bytes.length]) {
    out.push(bytes.slice(from, cut));
    from = cut;
  }
  return out;
}

interface Sent {
  url: string;
  body: unknown;
}

function harness(chunks: () => Uint8Array[]) {
  const sent: Sent[] = [];
  const fetchFn: FetchFn = async (input, init) => {
    sent.push({ url: String(input), body: JSON.parse(String(init?.body)) });
    return new Response(bodyIn(chunks()), { status: 200, headers: { "Content-Type": "text/event-stream" } });
  };
  const client = new ApiClient("https://api.test", { pageFetch: fetchFn });
  let finished: () => void = () => {};
  const done = new Promise<void>((r) => {
    finished = r;
  });
  const t = testDeps({
    openChatStream: (request, onEvent, onError, onEnd) => {
      const { path, body } = chatStreamCall(request, "en", "en");
      return client.streamSSE(
        path,
        body,
        onEvent,
        (e) => {
          onError(e);
          finished();
        },
        () => {
          onEnd();
          finished();
        },
      );
    },
  });
  handle = createChatStore(t.deps);
  return { store: handle.useChatStore, sent, done };
}

let handle: ChatStoreHandle | null = null;
afterEach(() => {
  handle?.dispose();
  handle = null;
});

async function ask(chunks: () => Uint8Array[]): Promise<ChatMessage> {
  const h = harness(chunks);
  h.store.getState().sendMessage("How is NVDA doing?");
  await h.done;
  const tab = h.store.getState().activeTab();
  expect(tab.isStreaming).toBe(false);
  return tab.messages[tab.messages.length - 1]!;
}

describe("recorded answers through the transport", () => {
  const bytes = encoder.encode(RECORDED);

  it("a whole body gives the full message", async () => {
    const msg = await ask(() => [bytes]);
    expect(msg).toMatchObject({
      id: "srv-42",
      content: EXPECTED_TEXT,
      isStreaming: false,
      sources: [{ url: "https://example.test/a", title: "Größe" }, { url: "https://example.test/b" }],
      suggestions: ["Compare with AMD", "Show the chart"],
      toolSteps: [
        {
          tool: "get_realtime_quote",
          displayName: "Quote NVDA",
          status: "completed",
          args: { symbol: "NVDA" },
          output_preview: '{"price":131.2}',
        },
      ],
    });
  });

  it("a split at every byte, inside multi-byte characters too, renders the text once", async () => {
    for (let cut = 1; cut < bytes.length; cut++) {
      const msg = await ask(() => splitAt(bytes, [cut]));
      expect(msg.content, `split at byte ${cut}`).toBe(EXPECTED_TEXT);
      expect(msg.toolSteps, `split at byte ${cut}`).toHaveLength(1);
      expect(msg.sources, `split at byte ${cut}`).toHaveLength(2);
      handle?.dispose();
    }
  });

  it("one byte per chunk gives the same message", async () => {
    const msg = await ask(() =>
      splitAt(
        bytes,
        Array.from({ length: bytes.length - 1 }, (_, i) => i + 1),
      ),
    );
    expect(msg.content).toBe(EXPECTED_TEXT);
    expect(msg.id).toBe("srv-42");
  });

  it("a body that ends without a done frame keeps its text and its client id", async () => {
    const cutBeforeDone = encoder.encode(RECORDED.slice(0, RECORDED.indexOf('data: {"done"')));
    const msg = await ask(() => [cutBeforeDone]);
    expect(msg.content).toBe(EXPECTED_TEXT);
    expect(msg.id).toMatch(/^msg-/);
    expect(msg.isStreaming).toBe(false);
  });

  it("an error field and a technical-problem full text never replace a good answer", async () => {
    const body = [
      frame({ content: "A real answer with substance." }),
      frame({ error: "eval_service failed" }),
      frame({ content: "I hit a technical problem processing that request." }),
      frame({
        done: true,
        fullContent: "I hit a technical problem processing that request. Please try again.",
      }),
    ].join("");
    const msg = await ask(() => [encoder.encode(body)]);
    expect(msg.content).toBe("A real answer with substance.");
  });
});

describe("request bodies on the wire", () => {
  const empty = () => [encoder.encode(frame({ done: true, fullContent: "ok" }))];

  it("/chat/stream carries exactly the chat keys, the persona and the AI answer language", async () => {
    localStorage.setItem("zuvo:ai-language", "pt");
    const sent: Sent[] = [];
    const fetchFn: FetchFn = async (input, init) => {
      sent.push({ url: String(input), body: JSON.parse(String(init?.body)) });
      return new Response(bodyIn(empty()), { status: 200 });
    };
    const client = new ApiClient("https://api.test", { pageFetch: fetchFn });
    const { aiAnswerLanguage } = await import("../foundation/i18n");
    const request: ChatRequest = {
      messages: [
        {
          role: "user",
          content:
            "[Context: NVDA (STOCK)]\n\nHi\n\n[Persona: PM — risk-adjusted, position-sizing, correlation-aware]",
        },
      ],
      conversationId: "c1",
      useTools: true,
      useRAG: true,
      mode: "fast",
      persona: "pm",
    };
    const { path, body } = chatStreamCall(request, "de", aiAnswerLanguage("de"));
    await new Promise<void>((resolve) => {
      client.streamSSE(
        path,
        body,
        () => {},
        () => resolve(),
        () => resolve(),
      );
    });
    expect(sent[0]!.url).toBe("https://api.test/chat/stream");
    expect(sent[0]!.body).toEqual({ ...request, platform: "zuvo", locale: "pt" });
    expect(Object.keys(sent[0]!.body as object)).toEqual([
      "messages",
      "conversationId",
      "useTools",
      "useRAG",
      "mode",
      "persona",
      "platform",
      "locale",
    ]);
  });

  it("a stop aborts the request at once, closes the body and keeps the partial text", async () => {
    let signal: AbortSignal | undefined;
    let cancelled = false;
    const fetchFn: FetchFn = async (_input, init) => {
      signal = init?.signal ?? undefined;
      const stream = new ReadableStream<Uint8Array>({
        start(c) {
          c.enqueue(encoder.encode(frame({ content: "Partial answer" })));
        },
        cancel() {
          cancelled = true;
        },
      });
      return new Response(stream, { status: 200 });
    };
    const client = new ApiClient("https://api.test", { pageFetch: fetchFn });
    const events: ChatStreamEvent[] = [];
    const t = testDeps({
      openChatStream: (request, onEvent, onError, onEnd) => {
        const { path, body } = chatStreamCall(request, "en", "en");
        return client.streamSSE(
          path,
          body,
          (e) => {
            events.push(e);
            onEvent(e);
          },
          onError,
          onEnd,
        );
      },
    });
    handle = createChatStore(t.deps);
    const s = () => handle!.useChatStore.getState();
    s().sendMessage("Q");
    for (let i = 0; i < 50 && events.length === 0; i++) await new Promise((r) => setTimeout(r, 0));
    await Promise.resolve();
    expect(s().activeTab().messages[1]!.content).toBe("Partial answer");
    s().stopStreaming();
    expect(signal?.aborted).toBe(true);
    for (let i = 0; i < 10 && !cancelled; i++) await new Promise((r) => setTimeout(r, 0));
    expect(cancelled).toBe(true);
    expect(s().activeTab()).toMatchObject({ isStreaming: false, abortController: null });
    expect(s().activeTab().messages[1]).toMatchObject({ content: "Partial answer", isStreaming: false });
  });
});
