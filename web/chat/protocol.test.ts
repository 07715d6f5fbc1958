// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  type ChatStreamEvent,
  type ChatTextLookup,
  chatStreamCall,
  DISCLAIMER_TEXTS,
  deepResearchErrorText,
  type FoldContext,
  foldChatEnd,
  foldChatError,
  foldChatEvent,
  foldChatEvents,
  foldChatStop,
  parseCta,
  parseDisclaimer,
  stripTrailingDisclaimer,
  TECHNICAL_PROBLEM_TEXT,
} from "./protocol";
import type { ChatContextItem, ChatMessage, ChatRequest, ChatTab } from "./types";

const texts: Record<string, string> = {
  "chat.deepResearch.tooLong": "TOO LONG",
  "chat.deepResearch.rejected": "REJECTED",
  "chat.followUps.alert": "Create a price alert for {symbol}",
  "chat.followUps.watchlist": "Add {symbol} to my watchlist",
  "chat.followUps.peers": "Compare {symbol} with its closest peers",
  "chat.stream.broken": "LOST",
};
const t: ChatTextLookup = (_locale, key, params) =>
  Object.entries(params ?? {}).reduce((s, [k, v]) => s.replaceAll(`{${k}}`, v), texts[key] ?? key);
const ctx: FoldContext = { now: 5000, uiLocale: "en", t };

function streamingTab(
  opts: { chips?: ChatContextItem[]; question?: string; history?: ChatMessage[] } = {},
): ChatTab {
  return {
    id: "tab-1",
    conversationId: "c1",
    title: "t",
    messages: [
      ...(opts.history ?? []),
      { id: "msg-1-1", role: "user", content: opts.question ?? "How is it going?", timestamp: 1000 },
      { id: "msg-1-2", role: "assistant", content: "", timestamp: 1000, toolSteps: [], isStreaming: true },
    ],
    isStreaming: true,
    currentContext: opts.chips ?? [],
    abortController: null,
    suggestions: [],
    streamStartedAt: 1000,
    lastEventAt: 1000,
    pendingAttachments: [],
    recentDocuments: { kind: "closed" },
    checkingDocuments: false,
    documentError: null,
    draft: { kind: "ordinary", text: "" },
  };
}

const ev = (type: string, data: unknown): ChatStreamEvent => ({
  type,
  data: typeof data === "string" ? data : JSON.stringify(data),
});
const fold = (tab: ChatTab, events: ChatStreamEvent[]) =>
  events.reduce((tb, e) => foldChatEvent(tb, e, ctx), tab);
const last = (tab: ChatTab) => tab.messages[tab.messages.length - 1]!;

describe("folding recorded answers", () => {
  const cases: Array<{
    name: string;
    events: ChatStreamEvent[];
    expect: Partial<ChatMessage>;
    tab?: Partial<ChatTab>;
  }> = [
    {
      name: "text deltas then a done frame with full text and id",
      events: [
        ev("text", "Hel"),
        ev("text", "lo"),
        ev("done", { done: true, fullContent: "Hello world", messageId: "srv-9" }),
      ],
      expect: { content: "Hello world", id: "srv-9", clientId: "msg-1-2", isStreaming: false },
      tab: { isStreaming: false, abortController: null },
    },
    {
      name: "a full text with a marker does not replace a good streamed text",
      events: [ev("text", "Good answer"), ev("done", { done: true, fullContent: "x is not a function" })],
      expect: { content: "Good answer", isStreaming: false },
    },
    {
      name: "error-marker deltas after text are dropped",
      events: [
        ev("text", "Real text."),
        ev("text", " I hit a technical problem"),
        ev("text", " qualityFlags"),
      ],
      expect: { content: "Real text.", isStreaming: true },
      tab: { lastEventAt: 5000 },
    },
    {
      name: "a trailing technical-problem paragraph after a real answer is cut",
      events: [
        ev("text", "A long enough real answer.\n\nI hit a technical problem processing that request. Sorry."),
        ev("done", { done: true }),
      ],
      expect: { content: "A long enough real answer." },
    },
    {
      name: "[DONE] without fields keeps the text",
      events: [ev("text", "Partial"), ev("done", "{}")],
      expect: { content: "Partial", isStreaming: false, id: "msg-1-2" },
    },
    {
      name: "tool steps merge by display name and keep old args",
      events: [
        ev("tool_step", {
          tool: "get_quote",
          displayName: "Quote",
          status: "running",
          args: { symbol: "A" },
        }),
        ev("tool_step", {
          tool: "get_quote",
          displayName: "Quote",
          status: "completed",
          output_preview: "{}",
        }),
        ev("tool_step", { tool: "web_search", status: "running" }),
      ],
      expect: {
        toolSteps: [
          {
            tool: "get_quote",
            displayName: "Quote",
            status: "completed",
            args: { symbol: "A" },
            output_preview: "{}",
          },
          { tool: "web_search", status: "running" },
        ],
      },
    },
    {
      name: "sources append new urls only, first wins",
      events: [
        ev("sources", { type: "sources", items: [{ url: "https://a", title: "A" }, { url: "https://b" }] }),
        ev("sources", {
          type: "sources",
          items: [{ url: "https://a", title: "A2" }, { nope: 1 }, { url: "https://c" }],
        }),
      ],
      expect: { sources: [{ url: "https://a", title: "A" }, { url: "https://b" }, { url: "https://c" }] },
    },
    {
      name: "metadata, chart data and cta are kept on the message",
      events: [
        ev("metadata", { confidence: 0.8 }),
        ev("chart_data", { kind: "line", points: [1, 2] }),
        ev("cta", { type: "cta", cta: { action: "open_asset", label: " Open NVDA ", symbol: "NVDA" } }),
      ],
      expect: {
        metadata: { confidence: 0.8 },
        chartData: { kind: "line", points: [1, 2] },
        cta: { action: "open_asset", label: "Open NVDA", symbol: "NVDA" },
      },
    },
    {
      name: "a cta with an unknown action or blank label is ignored",
      events: [
        ev("cta", { type: "cta", action: "open_moon", label: "Go" }),
        ev("cta", { type: "cta", action: "open_markets", label: "  " }),
      ],
      expect: {},
      tab: { lastEventAt: 1000 },
    },
    {
      name: "a disclaimer strips the trailing disclaimer from the text",
      events: [
        ev("text", "Answer.\n\n---\n*Informational purposes only — not investment advice.*"),
        ev("disclaimer", { type: "disclaimer", text: "--- *Not advice.*" }),
      ],
      expect: { content: "Answer.", disclaimer: "Not advice." },
    },
    {
      name: "suggestions go to the message and the tab; the done frame's list wins",
      events: [
        ev("suggestions", { type: "suggestions", items: ["One", 2, "Two"] }),
        ev("done", { done: true, suggestions: ["Three"] }),
      ],
      expect: { suggestions: ["Three"] },
      tab: { suggestions: ["Three"] },
    },
    {
      name: "an empty suggestions frame clears the tab's suggestions",
      events: [
        ev("suggestions", { type: "suggestions", items: ["One"] }),
        ev("suggestions", { type: "suggestions", items: [] }),
      ],
      expect: { suggestions: ["One"] },
      tab: { suggestions: [] },
    },
    {
      name: "unknown events and unparsable typed data change nothing",
      events: [ev("mystery", "{}"), ev("tool_step", "not json"), ev("metadata", "[1]")],
      expect: { content: "", toolSteps: [] },
      tab: { lastEventAt: 1000 },
    },
  ];

  it.each(cases)("$name", ({ events, expect: want, tab: wantTab }) => {
    const out = fold(streamingTab(), events);
    expect(last(out)).toMatchObject(want);
    if (wantTab) expect(out).toMatchObject(wantTab);
  });

  it.each(cases)("$name: one batch gives the same tab as one event at a time", ({ events }) => {
    expect(foldChatEvents(streamingTab(), events, ctx)).toEqual(fold(streamingTab(), events));
  });

  it("a sources frame without a valid item does not touch lastEventAt", () => {
    const out = fold(streamingTab(), [ev("sources", { type: "sources", items: [{ title: "x" }] })]);
    expect(out.lastEventAt).toBe(1000);
    expect(last(out).sources).toBeUndefined();
  });

  it("processing only refreshes lastEventAt while streaming", () => {
    const tab = streamingTab();
    expect(foldChatEvent(tab, ev("processing", "{}"), ctx).lastEventAt).toBe(5000);
    const idle = { ...tab, isStreaming: false };
    expect(foldChatEvent(idle, ev("processing", "{}"), ctx)).toBe(idle);
  });

  it("unparsable suggestions still refresh lastEventAt", () => {
    const out = foldChatEvent(streamingTab(), ev("suggestions", "oops"), ctx);
    expect(out.lastEventAt).toBe(5000);
    expect(out.suggestions).toEqual([]);
  });

  it("a tab whose last message is not an assistant message is left alone", () => {
    const tab = streamingTab();
    const userOnly = { ...tab, messages: tab.messages.slice(0, 1) };
    expect(foldChatEvent(userOnly, ev("text", "x"), ctx)).toBe(userOnly);
    expect(foldChatError(userOnly, new Error("x"), false, ctx)).toBe(userOnly);
    expect(foldChatEnd(userOnly)).toBe(userOnly);
  });
});

describe("default follow-ups", () => {
  const NVDA: ChatContextItem = { symbol: "NVDA", type: "STOCK" };
  it("a first answer about the chip offers the three prompts", () => {
    const out = fold(streamingTab({ chips: [NVDA], question: "How is NVDA doing?" }), [
      ev("text", "Fine."),
      ev("done", { done: true }),
    ]);
    const want = [
      "Create a price alert for NVDA",
      "Add NVDA to my watchlist",
      "Compare NVDA with its closest peers",
    ];
    expect(last(out).suggestions).toEqual(want);
    expect(out.suggestions).toEqual(want);
  });
  it("a second answer in the same tab gets none", () => {
    const history: ChatMessage[] = [
      { id: "u0", role: "user", content: "NVDA?", timestamp: 1 },
      { id: "a0", role: "assistant", content: "Yes.", timestamp: 1 },
    ];
    const out = fold(streamingTab({ chips: [NVDA], history }), [ev("done", { done: true })]);
    expect(last(out).suggestions).toBeUndefined();
  });
  it("a first question about another ticker gets none", () => {
    const out = fold(streamingTab({ chips: [NVDA], question: "And MSFT?" }), [ev("done", { done: true })]);
    expect(out.suggestions).toEqual([]);
  });
});

describe("errors, end and stop", () => {
  it("an error before any text shows the technical-problem text", () => {
    const out = foldChatError(streamingTab(), { status: 400 }, false, ctx);
    expect(last(out)).toMatchObject({ content: TECHNICAL_PROBLEM_TEXT, isStreaming: false });
    expect(out).toMatchObject({ isStreaming: false, abortController: null });
  });
  it("a deep research 400 shows the deep research text", () => {
    expect(last(foldChatError(streamingTab(), { status: 400 }, true, ctx)).content).toBe("REJECTED");
    expect(
      last(foldChatError(streamingTab(), { code: "PROMPT_TOO_LONG", status: 422 }, true, ctx)).content,
    ).toBe("TOO LONG");
    expect(last(foldChatError(streamingTab(), { status: 503 }, true, ctx)).content).toBe(
      TECHNICAL_PROBLEM_TEXT,
    );
  });
  it("an error after text keeps the text and marks the answer interrupted", () => {
    const tab = fold(streamingTab(), [ev("text", "Half an answer")]);
    expect(last(foldChatError(tab, new TypeError("network error"), false, ctx))).toMatchObject({
      content: "Half an answer",
      isStreaming: false,
      interrupted: "LOST",
    });
  });
  it.each<[string, unknown, string]>([
    [
      "a presentable service error",
      Object.assign(new Error("Too many requests."), { name: "ApiError" }),
      "Too many requests.",
    ],
    [
      "an offline error",
      Object.assign(new Error("You are offline."), { name: "OfflineError" }),
      "You are offline.",
    ],
    ["a raw network failure", new TypeError("network error"), "LOST"],
    ["a thrown non-error", "boom", "LOST"],
  ])("after a tool step, %s gives its interruption text", (_label, error, want) => {
    const tab = fold(streamingTab(), [ev("tool_step", { tool: "get_news", status: "running" })]);
    expect(last(foldChatError(tab, error, false, ctx))).toMatchObject({
      content: TECHNICAL_PROBLEM_TEXT,
      interrupted: want,
    });
  });
  it("an error before any text or step is not an interruption", () => {
    expect(last(foldChatError(streamingTab(), new TypeError("x"), false, ctx)).interrupted).toBeUndefined();
  });
  it("an end without done keeps exactly what arrived", () => {
    const tab = fold(streamingTab(), [ev("text", "Half")]);
    const out = foldChatEnd(tab);
    expect(last(out)).toMatchObject({ content: "Half", isStreaming: false, id: "msg-1-2" });
    expect(out.isStreaming).toBe(false);
    expect(foldChatEnd(out)).toBe(out);
  });
  it("a stop keeps the partial text", () => {
    const tab = fold(streamingTab(), [ev("text", "Par")]);
    const out = foldChatStop(tab);
    expect(last(out)).toMatchObject({ content: "Par", isStreaming: false });
    expect(out).toMatchObject({ isStreaming: false, abortController: null });
  });
});

describe("deepResearchErrorText", () => {
  it.each([
    [{ code: "PROMPT_TOO_LONG" }, "TOO LONG"],
    [{ detail: "query: PROMPT_TOO_LONG" }, "TOO LONG"],
    [{ detail: "String should have be Shorter Than Or Equal To 2000 Characters" }, "TOO LONG"],
    [{ status: 400, detail: "bad" }, "REJECTED"],
    [{ status: 500 }, null],
    [null, null],
  ])("%j", (error, want) => {
    expect(deepResearchErrorText(error, "en", t)).toBe(want);
  });
});

describe("frame helpers", () => {
  it("parseDisclaimer", () => {
    expect(parseDisclaimer(JSON.stringify({ type: "disclaimer", content: "***  *Careful*" }))).toEqual({
      text: "Careful",
      mode: "global",
    });
    expect(parseDisclaimer(JSON.stringify({ text: " ", content: "x", mode: "m", version: "2" }))).toEqual({
      text: "x",
      mode: "m",
      version: "2",
    });
    expect(parseDisclaimer(JSON.stringify({ text: "---" }))).toBeNull();
    expect(parseDisclaimer("nope")).toBeNull();
  });
  it("stripTrailingDisclaimer", () => {
    expect(stripTrailingDisclaimer("Text\n---\n*Solo con fines informativos, no asesoramiento.* \n")).toBe(
      "Text",
    );
    expect(stripTrailingDisclaimer("Text stays  ")).toBe("Text stays");
    expect(stripTrailingDisclaimer("")).toBe("");
  });
  it("parseCta takes the frame itself without a cta object", () => {
    expect(
      parseCta(JSON.stringify({ type: "cta", action: "open_portfolio", label: "Go", labelEs: "Ir" })),
    ).toEqual({
      action: "open_portfolio",
      label: "Go",
      labelEs: "Ir",
    });
    expect(parseCta("nope")).toBeNull();
  });
  it("has a default disclaimer per language", () => {
    expect(DISCLAIMER_TEXTS.en).toBe("Informational purposes only — not investment advice.");
    expect(Object.keys(DISCLAIMER_TEXTS)).toEqual(["en", "es", "de", "fr"]);
  });
});

describe("request bodies", () => {
  const base: ChatRequest = {
    messages: [
      { role: "user", content: "first" },
      { role: "assistant", content: "answer" },
      { role: "user", content: "[Context: NVDA (STOCK)]\n\nsecond" },
    ],
    conversationId: "c1",
    useTools: true,
    useRAG: true,
    mode: "deep",
    persona: "pm",
  };
  it("the chat stream body has its keys in order and nothing more", () => {
    const { path, body } = chatStreamCall({ ...base, forceAgent: "ag" }, "es", "pt");
    expect(path).toBe("/chat/stream");
    expect(Object.keys(body)).toEqual([
      "messages",
      "conversationId",
      "useTools",
      "useRAG",
      "mode",
      "forceAgent",
      "persona",
      "platform",
      "locale",
    ]);
    expect(body).toMatchObject({ platform: "zuvo", locale: "pt", mode: "deep" });
  });
  it("optional keys stay out when absent", () => {
    const { body } = chatStreamCall(
      { messages: base.messages, useTools: true, useRAG: true, mode: "fast" },
      "en",
      "en",
    );
    expect(Object.keys(body)).toEqual(["messages", "useTools", "useRAG", "mode", "platform", "locale"]);
  });
  it("web search sends only the last user text and the interface language to deep research", () => {
    const { path, body } = chatStreamCall({ ...base, useSearch: true }, "de", "ja");
    expect(path).toBe("/chat/deep-research");
    expect(body).toEqual({ query: "[Context: NVDA (STOCK)]\n\nsecond", locale: "de" });
  });
});
