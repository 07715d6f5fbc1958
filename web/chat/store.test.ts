import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CHAT_STORAGE_KEYS } from "./persistence";
import { chatStreamCall, TECHNICAL_PROBLEM_TEXT } from "./protocol";
import { type ChatStoreDeps, type ChatStoreHandle, createChatStore, SAVE_DELAY_MS } from "./store";
import { memoryStorage, testDeps } from "./testing";
import type { ChatTab, ToolStep } from "./types";

let handle: ChatStoreHandle | null = null;

function setup(overrides: Partial<ChatStoreDeps> = {}) {
  const t = testDeps(overrides);
  handle = createChatStore(t.deps);
  const store = handle.useChatStore;
  return { ...t, store, state: () => store.getState() };
}

/** Lets the awaited conversation creation settle. */
const settle = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

const lastMessage = (tab: ChatTab) => tab.messages[tab.messages.length - 1]!;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2026-03-02T10:00:00Z"));
});

afterEach(() => {
  handle?.dispose();
  handle = null;
  vi.useRealTimers();
  delete window.__zuvoForceAgent;
  delete window.__zuvoForceAgentTs;
});

describe("sending", () => {
  it("creates the conversation, appends both messages and opens the stream", async () => {
    const { state, streams } = setup();
    state().sendMessage("  How is NVDA doing?  ");
    await settle();
    const tab = state().activeTab();
    expect(tab.conversationId).toBe("conv-1");
    expect(tab.title).toBe("How is NVDA doing?");
    expect(tab.isStreaming).toBe(true);
    expect(tab.messages.map((m) => [m.role, m.content, m.isStreaming])).toEqual([
      ["user", "How is NVDA doing?", undefined],
      ["assistant", "", true],
    ]);
    expect(tab.messages[0]!.id).toMatch(/^msg-\d+-1$/);
    expect(tab.abortController).toBe(streams[0]!.controller);
    expect(streams[0]!.request).toEqual({
      messages: [{ role: "user", content: "How is NVDA doing?" }],
      conversationId: "conv-1",
      useTools: true,
      useRAG: true,
      mode: "fast",
    });
  });

  it("sends the chip prefix and persona tag as the model text, keeping the typed text shown", async () => {
    const { state, streams } = setup();
    state().addContext({ symbol: "AAPL", type: "STOCK" });
    state().addContext({ symbol: "BTC-USD", type: "CRYPTO" });
    state().addContext({ symbol: "AAPL", type: "STOCK" });
    state().setPersona("trader");
    state().sendMessage("Which one is stronger?");
    await settle();
    expect(state().activeTab().messages[0]!.content).toBe("Which one is stronger?");
    expect(state().activeTab().messages[0]!.context).toHaveLength(2);
    expect(streams[0]!.request.messages.at(-1)!.content).toBe(
      "[Compare assets: AAPL (STOCK) and BTC-USD (CRYPTO)]\n\nWhich one is stronger?\n\n" +
        "[Persona: trader — entry/exit/stop levels, momentum, no thesis essays]",
    );
    expect(streams[0]!.request.persona).toBe("trader");
  });

  const onScreen = (q: string) => `[ON_SCREEN STATE]\nNVDA 100.00 +1.2%\n\n${q}`;
  it.each([
    ["names only another ticker: no prefix, no on-screen state", "What about MSFT?", "What about MSFT?"],
    [
      "names the chip and another",
      "Compare NVDA and MSFT",
      `[Context: NVDA (STOCK)]\n\n${onScreen("Compare NVDA and MSFT")}`,
    ],
    ["names no ticker", "Is it cheap?", `[Context: NVDA (STOCK)]\n\n${onScreen("Is it cheap?")}`],
  ])("with the chip NVDA, a question that %s", async (_name, text, model) => {
    const { state, streams } = setup();
    state().addContext({ symbol: "NVDA", type: "STOCK" });
    state().sendMessage(text, undefined, onScreen(text));
    await settle();
    expect(streams[0]!.request.messages.at(-1)!.content).toBe(model);
  });

  it("sends earlier messages with their model text, leaving out empty ones", async () => {
    const { state, streams } = setup();
    state().sendMessage("Short label", undefined, "Long prompt for the model");
    await settle();
    streams[0]!.end();
    state().sendMessage("Next");
    await settle();
    expect(state().activeTab().messages[0]!.llmContent).toBe("Long prompt for the model");
    expect(streams[1]!.request.messages).toEqual([
      { role: "user", content: "Long prompt for the model" },
      { role: "user", content: "Next" },
    ]);
  });

  it("does not keep llmContent equal to the content", async () => {
    const { state } = setup();
    state().sendMessage("Same", undefined, " Same ");
    await settle();
    expect(state().activeTab().messages[0]!.llmContent).toBeUndefined();
  });

  it.each([
    ["a 41-character text", "a".repeat(41), `${"a".repeat(40)}...`],
    ["a 40-character text", "b".repeat(40), "b".repeat(40)],
  ])("titles the tab from %s", async (_n, text, title) => {
    const { state } = setup();
    state().sendMessage(text);
    await settle();
    expect(state().activeTab().title).toBe(title);
  });

  it("titles the tab from the display label", async () => {
    const { state } = setup();
    state().sendMessage("A long research prompt", "Analyze NVDA");
    await settle();
    expect(state().activeTab().title).toBe("Analyze NVDA");
    expect(state().activeTab().messages[0]!.displayLabel).toBe("Analyze NVDA");
  });

  it("ignores a blank text, a second send while streaming and a double send before the stream opens", async () => {
    const { state, streams } = setup();
    state().sendMessage("   ");
    await settle();
    expect(state().activeTab().messages).toHaveLength(0);
    state().sendMessage("one");
    state().sendMessage("two");
    await settle();
    state().sendMessage("three");
    await settle();
    expect(streams).toHaveLength(1);
    expect(state().activeTab().messages).toHaveLength(2);
  });

  it("sends without a conversation id when the conversation cannot be created", async () => {
    const { state, streams, conversations } = setup();
    conversations.create = async () => {
      throw new Error("down");
    };
    state().sendMessage("Hi");
    await settle();
    expect(streams[0]!.request.conversationId).toBeUndefined();
    expect(state().activeTab().conversationId).toBeNull();
  });

  it("sends web search questions with useSearch (the transport sends them to deep research)", async () => {
    const { state, streams } = setup();
    state().setUseSearch(true);
    state().setChatMode("deep");
    state().sendMessage("Latest on rates");
    await settle();
    expect(streams[0]!.request).toMatchObject({ useSearch: true, mode: "deep" });
    expect(chatStreamCall(streams[0]!.request, "en", "en")).toEqual({
      path: "/chat/deep-research",
      body: { query: "Latest on rates", locale: "en" },
    });
  });

  it.each([
    ["set 6 s before the send is dropped", 6000, undefined],
    ["set 1 s before the send is used", 1000, "macro-agent"],
  ])("a forced agent %s, and both globals go", async (_n, age, want) => {
    const { state, streams } = setup();
    window.__zuvoForceAgent = "macro-agent";
    window.__zuvoForceAgentTs = Date.now() - age;
    state().sendMessage("Go");
    await settle();
    expect(streams[0]!.request.forceAgent).toBe(want);
    expect(window.__zuvoForceAgent).toBeUndefined();
    expect(window.__zuvoForceAgentTs).toBeUndefined();
  });

  it("submitDraft sends the draft and empties it; a blank draft is not ready", async () => {
    const { state, streams } = setup();
    const id = state().activeTabId;
    expect(state().submitDraft()).toEqual({ ok: false, error: "not-ready" });
    state().setDraft(id, "From the composer");
    expect(state().submitDraft()).toEqual({ ok: true });
    expect(state().activeTab().draft).toEqual({ kind: "ordinary", text: "" });
    await settle();
    expect(streams[0]!.request.messages[0]!.content).toBe("From the composer");
    state().setDraft(id, "while streaming");
    expect(state().submitDraft()).toEqual({ ok: false, error: "not-ready" });
  });

  it("retryMessage replaces the last answer and its question", async () => {
    const { state, streams } = setup();
    state().sendMessage("Q");
    await settle();
    streams[0]!.event("text", "bad");
    streams[0]!.end();
    state().retryMessage("Q");
    await settle();
    expect(
      state()
        .activeTab()
        .messages.map((m) => m.content),
    ).toEqual(["Q", ""]);
    expect(streams).toHaveLength(2);
  });

  it("retry of a question sent under a label shows the label and sends the full prompt again", async () => {
    const { state, streams } = setup();
    state().sendMessage("Short label", "Short label", "[Widget Context: W | w]\nThe long prompt");
    await settle();
    streams[0]!.end();
    state().retryMessage("Short label");
    await settle();
    const [asked] = state().activeTab().messages;
    expect([asked!.content, asked!.displayLabel, asked!.llmContent]).toEqual([
      "Short label",
      "Short label",
      "[Widget Context: W | w]\nThe long prompt",
    ]);
    expect(streams[1]!.request.messages.at(-1)!.content).toBe("[Widget Context: W | w]\nThe long prompt");
  });
});

describe("streams address their own tab", () => {
  it("switching tabs never mixes answers; two tabs stream at once", async () => {
    const { state, streams } = setup();
    const first = state().activeTabId;
    state().sendMessage("About A");
    await settle();
    state().newTab();
    // newTab stopped the first tab's stream; start it again in a fresh pair of tabs
    const second = state().activeTabId;
    state().sendMessage("About B");
    await settle();
    state().switchTab(first);
    state().sendMessage("About A again");
    await settle();
    const [, b, a2] = streams;
    a2!.event("text", "answer A");
    b!.event("text", "answer B");
    state().switchTab(second);
    a2!.event("text", " more A");
    await settle();
    const tabs = state().tabs;
    expect(lastMessage(tabs.find((t) => t.id === first)!).content).toBe("answer A more A");
    expect(lastMessage(tabs.find((t) => t.id === second)!).content).toBe("answer B");
  });

  it("a new tab aborts the running stream at once and keeps its partial text", async () => {
    const { state, streams } = setup();
    const first = state().activeTabId;
    state().sendMessage("Q");
    await settle();
    streams[0]!.event("text", "Partial ");
    state().newTab();
    expect(streams[0]!.controller.signal.aborted).toBe(true);
    const tab = state().tabs.find((t) => t.id === first)!;
    expect(tab).toMatchObject({ isStreaming: false, abortController: null });
    expect(lastMessage(tab)).toMatchObject({ content: "Partial ", isStreaming: false });
    // A frame that was already on its way changes nothing.
    streams[0]!.event("text", "late");
    streams[0]!.event("done", { done: true, fullContent: "late full" });
    expect(lastMessage(state().tabs.find((t) => t.id === first)!).content).toBe("Partial ");
  });

  it("stop aborts the active tab's stream and keeps the partial text", async () => {
    const { state, streams } = setup();
    state().sendMessage("Q");
    await settle();
    streams[0]!.event("text", "Half");
    state().stopStreaming();
    expect(streams[0]!.controller.signal.aborted).toBe(true);
    expect(state().activeTab()).toMatchObject({ isStreaming: false, abortController: null });
    expect(lastMessage(state().activeTab())).toMatchObject({ content: "Half", isStreaming: false });
    streams[0]!.event("text", " more");
    expect(lastMessage(state().activeTab()).content).toBe("Half");
  });

  it("the done frame finishes the answer, reloads the history and ignores frames after it", async () => {
    const { state, streams, conversations } = setup();
    conversations.conversations = [{ id: "conv-1", title: "Q" }];
    state().sendMessage("Q");
    await settle();
    streams[0]!.event("text", "Hel");
    streams[0]!.event("text", "lo");
    streams[0]!.event("done", { done: true, messageId: "srv-1", suggestions: ["Next?"] });
    streams[0]!.event("done", "{}");
    streams[0]!.event("text", "dup");
    await settle();
    const tab = state().activeTab();
    expect(lastMessage(tab)).toMatchObject({ id: "srv-1", content: "Hello", isStreaming: false });
    expect(lastMessage(tab).clientId).toMatch(/^msg-/);
    expect(tab.suggestions).toEqual(["Next?"]);
    expect(state().conversations).toEqual([{ id: "conv-1", title: "Q" }]);
  });

  it("an error at once (offline) finishes the tab with the technical-problem text", async () => {
    const { state } = setup({
      openChatStream: (_r, _e, onError) => {
        onError(new Error("offline"));
        return new AbortController();
      },
    });
    state().sendMessage("Q");
    await settle();
    expect(state().activeTab()).toMatchObject({ isStreaming: false, abortController: null });
    expect(lastMessage(state().activeTab()).content).toBe(TECHNICAL_PROBLEM_TEXT);
  });

  it("folds a burst of events read in one task into one update when the fold runs as a task", async () => {
    const { state, streams, store } = setup({ scheduleFold: (fold) => void setTimeout(fold, 0) });
    state().sendMessage("Q");
    await settle();
    const updates = vi.fn();
    const unsubscribe = store.subscribe(updates);
    // As the stream's reader delivers chunks already received: each after a microtask.
    for (const word of ["One ", "two ", "three"]) {
      streams[0]!.event("text", word);
      await Promise.resolve();
    }
    expect(lastMessage(state().activeTab()).content).toBe("");
    vi.advanceTimersByTime(0);
    expect(lastMessage(state().activeTab()).content).toBe("One two three");
    expect(updates).toHaveBeenCalledTimes(1);
    unsubscribe();
  });

  it("an error after text keeps the text, marks it interrupted, asks nothing again; a restart keeps the mark", async () => {
    const { state, streams, storage, deps } = setup();
    state().sendMessage("Q");
    await settle();
    streams[0]!.event("text", "Good so far");
    streams[0]!.error(new TypeError("Failed to fetch"));
    expect(lastMessage(state().activeTab())).toMatchObject({
      content: "Good so far",
      isStreaming: false,
      interrupted: expect.any(String),
    });
    vi.advanceTimersByTime(SAVE_DELAY_MS * 10);
    expect(streams).toHaveLength(1);
    handle!.dispose();
    handle = createChatStore({ ...deps, storage });
    expect(lastMessage(handle.useChatStore.getState().activeTab())).toMatchObject({
      content: "Good so far",
      interrupted: expect.any(String),
    });
  });

  it("closing a streaming tab aborts its stream", async () => {
    const { state, streams } = setup();
    state().sendMessage("Q");
    await settle();
    state().closeTab(state().activeTabId);
    expect(streams[0]!.controller.signal.aborted).toBe(true);
    expect(state().tabs).toHaveLength(1);
    expect(state().activeTab().messages).toHaveLength(0);
  });
});

describe("usage events", () => {
  const named = (events: [string, Record<string, unknown>][], name: string) =>
    events.filter(([n]) => n === name).map(([, meta]) => meta);

  it("reports every send, and the device's first chat once", async () => {
    const { state, streams, usageEvents, storage } = setup();
    state().addContext({ symbol: "AAPL", type: "STOCK" });
    state().setPersona("pm");
    state().setUseSearch(true);
    state().sendMessage("x".repeat(60));
    await settle();
    streams[0]!.event("done", {});
    await settle();
    state().sendMessage("Second");
    await settle();
    state().newTab();
    state().sendMessage("Other tab");
    await settle();

    expect(named(usageEvents, "first_chat")).toEqual([{ chat_mode: "fast", app: "zuvo" }]);
    expect(storage.data.get(CHAT_STORAGE_KEYS.firstChatTracked)).toBe("1");
    const sent = named(usageEvents, "chat.message_sent");
    expect(sent[0]).toEqual({
      messageIndex: 0,
      isFirstMessage: true,
      chatMode: "fast",
      useSearch: true,
      persona: "pm",
      contextTypes: ["STOCK"],
      contextSymbolCount: 1,
      contentLengthBucket: "50-200",
      conversationId: "conv-1",
    });
    expect(sent.map((m) => [m.messageIndex, m.isFirstMessage, m.contentLengthBucket])).toEqual([
      [0, true, "50-200"],
      [1, false, "<50"],
      [0, true, "<50"],
    ]);
    // The cloud analytics hear each tab's first question and every send with its first chip.
    expect(named(usageEvents, "cloud.first_query")).toEqual([
      { symbol: undefined, mode: "fast" },
      { symbol: undefined, mode: "fast" },
    ]);
    expect(named(usageEvents, "cloud.use_ai_analysis")).toEqual([
      { mode: "fast", assetType: "STOCK", symbolCount: 1 },
      { mode: "fast", assetType: "STOCK", symbolCount: 1 },
      { mode: "fast", assetType: undefined, symbolCount: undefined },
    ]);
  });

  it("reports each answer once: by its done frame, its failure, or the user's stop", async () => {
    const { state, streams, usageEvents } = setup();
    state().sendMessage("Q1");
    await settle();
    streams[0]!.event("tool_step", { tool: "quote", status: "done" });
    vi.advanceTimersByTime(6_000);
    streams[0]!.event("done", { agentUsed: "market", routingMeta: { category: "other" } });
    streams[0]!.event("done", {});
    await settle();
    state().sendMessage("Q2");
    await settle();
    streams[1]!.event("done", { routingMeta: { category: "research" } });
    await settle();
    state().sendMessage("Q3");
    await settle();
    streams[2]!.error(new Error("offline"));
    state().sendMessage("Q4");
    await settle();
    state().stopStreaming();
    state().stopStreaming();

    expect(named(usageEvents, "chat.response_received")).toEqual([
      {
        messageIndex: 1,
        latencyMsBucket: "5-15s",
        hadToolStep: true,
        toolStepCount: 1,
        agentUsed: "market",
        stoppedByUser: false,
      },
      {
        messageIndex: 2,
        latencyMsBucket: "<1s",
        hadToolStep: false,
        toolStepCount: 0,
        agentUsed: "research",
        stoppedByUser: false,
      },
      {
        messageIndex: 3,
        latencyMsBucket: "<1s",
        hadToolStep: false,
        toolStepCount: 0,
        agentUsed: null,
        stoppedByUser: false,
      },
      {
        messageIndex: 4,
        latencyMsBucket: "<1s",
        hadToolStep: false,
        toolStepCount: 0,
        agentUsed: null,
        stoppedByUser: true,
      },
    ]);
  });

  it("reports mode, web search and persona changes, not repeated values", () => {
    const { state, usageEvents } = setup();
    state().setChatMode("deep");
    state().setChatMode("deep");
    state().setUseSearch(true);
    state().setUseSearch(true);
    state().setPersona("analyst");
    state().setPersona(null);
    expect(usageEvents).toEqual([
      ["chat.mode_toggled", { chatMode: "deep" }],
      ["chat.search_toggled", { useSearch: true }],
      ["chat.persona_changed", { persona: "analyst" }],
      ["chat.persona_changed", { persona: null }],
    ]);
  });
});

describe("tabs", () => {
  it("closing the only tab leaves one new tab", () => {
    const { state } = setup();
    const only = state().activeTabId;
    state().closeTab(only);
    expect(state().tabs).toHaveLength(1);
    expect(state().activeTabId).not.toBe(only);
    expect(state().activeTab().title).toBe("New Chat");
  });

  it("closing the active middle tab activates its right neighbour; the active last tab the new last", () => {
    const { state } = setup();
    state().newTab();
    state().newTab();
    const [a, b, c] = state().tabs.map((t) => t.id);
    state().switchTab(b!);
    state().closeTab(b!);
    expect(state().activeTabId).toBe(c);
    state().closeTab(c!);
    expect(state().activeTabId).toBe(a);
  });

  it("newTab and switchTab close the history view", () => {
    const { state } = setup();
    state().toggleHistory();
    expect(state().historyOpen).toBe(true);
    state().newTab();
    expect(state().historyOpen).toBe(false);
    state().toggleHistory();
    state().switchTab(state().tabs[0]!.id);
    expect(state().historyOpen).toBe(false);
  });

  it("chips: no duplicate symbols, removal, and suggestions cleared", () => {
    const { state } = setup();
    state().addContext({ symbol: "NVDA", type: "STOCK" });
    state().addContext({ symbol: "NVDA", type: "STOCK", name: "Nvidia" });
    expect(state().activeTab().currentContext).toEqual([{ symbol: "NVDA", type: "STOCK" }]);
    state().removeContext("NVDA");
    expect(state().activeTab().currentContext).toEqual([]);
  });

  it("the persona event sets, clears and ignores unknown values", () => {
    const { state, bus } = setup();
    bus.emit("zuvo:set-chat-persona", { persona: "pm" });
    expect(state().persona).toBe("pm");
    bus.emit("zuvo:set-chat-persona", { persona: "wizard" });
    expect(state().persona).toBe("pm");
    bus.emit("zuvo:set-chat-persona", {});
    expect(state().persona).toBeNull();
  });

  it("setChatMode stores the mode", () => {
    const { state, storage } = setup();
    state().setChatMode("deep");
    expect(storage.data.get(CHAT_STORAGE_KEYS.mode)).toBe("deep");
  });
});

describe("conversations", () => {
  it("loadConversation opens a tab with the server messages, or activates the tab that has it", async () => {
    const { state, conversations } = setup();
    conversations.conversations = [
      {
        id: "c9",
        title: null,
        messages: [
          { id: "s0", role: "SYSTEM", content: "sys", createdAt: "2026-01-01T00:00:00Z" },
          { id: "s1", role: "USER", content: "What moved markets today?", createdAt: "2026-01-01T00:00:01Z" },
          {
            id: "s2",
            role: "ASSISTANT",
            content: "Rates.",
            createdAt: "2026-01-01T00:00:02Z",
            chartData: { kind: "bar" },
          },
        ],
      },
    ];
    await state().loadConversation("c9");
    const tab = state().activeTab();
    expect(tab.conversationId).toBe("c9");
    expect(tab.title).toBe("What moved markets today?");
    expect(tab.messages.map((m) => [m.id, m.role])).toEqual([
      ["s1", "user"],
      ["s2", "assistant"],
    ]);
    expect(tab.messages[1]!.chartData).toEqual({ kind: "bar" });
    expect(tab.messages[0]!.timestamp).toBe(Date.parse("2026-01-01T00:00:01Z"));
    state().switchTab(state().tabs[0]!.id);
    await state().loadConversation("c9");
    expect(state().activeTabId).toBe(tab.id);
    expect(state().tabs).toHaveLength(2);
  });

  it("loads the ratings of a conversation opened or activated from the history, not of a missing one", async () => {
    const rated: string[] = [];
    const { state, conversations } = setup({ loadRatings: (id) => rated.push(id) });
    conversations.conversations = [{ id: "c9", title: "t", messages: [] }];
    await state().loadConversation("c9");
    state().switchTab(state().tabs[0]!.id);
    await state().loadConversation("c9");
    await state().loadConversation("gone");
    expect(rated).toEqual(["c9", "c9"]);
  });

  it("removeConversation deletes it and closes its tab; failures change nothing", async () => {
    const { state, conversations } = setup();
    conversations.conversations = [{ id: "c1", title: "One", messages: [] }];
    await state().loadConversations();
    await state().loadConversation("c1");
    expect(state().tabs).toHaveLength(2);
    await state().removeConversation("c1");
    expect(state().conversations).toEqual([]);
    expect(state().tabs).toHaveLength(1);
    conversations.remove = async () => {
      throw new Error("no");
    };
    conversations.conversations = [{ id: "c2" }];
    await state().loadConversations();
    await state().removeConversation("c2");
    expect(state().conversations).toHaveLength(1);
  });

  it("a conversation the service answers 404 for leaves the history; another failure keeps it", async () => {
    const { state, conversations } = setup();
    conversations.conversations = [{ id: "gone" }, { id: "kept" }];
    await state().loadConversations();
    conversations.conversations = [{ id: "kept" }];
    await state().loadConversation("gone");
    expect(state().conversations.map((c) => c.id)).toEqual(["kept"]);
    conversations.get = async () => {
      throw Object.assign(new Error("busy"), { status: 503 });
    };
    await state().loadConversation("kept");
    expect(state().conversations.map((c) => c.id)).toEqual(["kept"]);
    expect(state().tabs).toHaveLength(1);
  });

  it("a stream answered 404 for its conversation fails, and the retry starts a new conversation", async () => {
    const { state, streams, conversations } = setup();
    state().sendMessage("Still there?");
    await settle();
    expect(streams[0]!.request.conversationId).toBe("conv-1");
    streams[0]!.error(Object.assign(new Error("Conversation not found"), { status: 404 }));
    const failed = state().activeTab();
    expect(failed.isStreaming).toBe(false);
    expect(failed.conversationId).toBeNull();
    expect(streams).toHaveLength(1);
    state().retryMessage("Still there?");
    await settle();
    expect(conversations.created).toBe(2);
    expect(streams[1]!.request.conversationId).toBe("conv-2");
  });

  it("loadConversations reads `data` too and keeps the list on failure", async () => {
    const { state, conversations } = setup();
    conversations.list = async () => ({ data: [{ id: "d1" }, { nope: true }] });
    await state().loadConversations();
    expect(state().conversations).toEqual([{ id: "d1" }]);
    conversations.list = async () => {
      throw new Error("down");
    };
    await state().loadConversations();
    expect(state().conversations).toEqual([{ id: "d1" }]);
    expect(state().conversationsLoading).toBe(false);
  });
});

describe("persistence", () => {
  it("saves 500 ms after a change, never while a tab streams, and once the last stream ends", async () => {
    const { state, streams, storage } = setup();
    state().sendMessage("Q");
    await settle();
    vi.advanceTimersByTime(SAVE_DELAY_MS * 4);
    // The conversation id arrived before streaming began; that change was saved... but superseded.
    storage.data.clear();
    streams[0]!.event("text", "Answer");
    vi.advanceTimersByTime(SAVE_DELAY_MS * 4);
    expect(storage.data.has(CHAT_STORAGE_KEYS.tabs)).toBe(false);
    streams[0]!.end();
    vi.advanceTimersByTime(SAVE_DELAY_MS - 1);
    expect(storage.data.has(CHAT_STORAGE_KEYS.tabs)).toBe(false);
    vi.advanceTimersByTime(1);
    const saved = JSON.parse(storage.data.get(CHAT_STORAGE_KEYS.tabs)!);
    expect(saved[0].messages.map((m: { content: string }) => m.content)).toEqual(["Q", "Answer"]);
    expect(storage.data.get(CHAT_STORAGE_KEYS.activeTab)).toBe(state().activeTabId);
  });

  it("writes the tabs again only when what is stored of them changed", async () => {
    const { state, streams, storage } = setup();
    const id = state().activeTabId;
    state().sendMessage("Q");
    await settle();
    streams[0]!.event("text", "A long answer");
    streams[0]!.end();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    const write = vi.spyOn(storage, "write");
    // A draft is not stored: the tabs' record stays as it was and is not written again.
    state().setDraft(id, "typing");
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    expect(write.mock.calls.map(([key]) => key)).toEqual([CHAT_STORAGE_KEYS.activeTab]);
    state().newTab();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    expect(write.mock.calls.map(([key]) => key)).toContain(CHAT_STORAGE_KEYS.tabs);
    expect(JSON.parse(storage.data.get(CHAT_STORAGE_KEYS.tabs)!)).toHaveLength(2);
  });

  it("flush writes a pending save at once and leaves no timer behind; without one it writes nothing", () => {
    const { state, storage } = setup();
    handle!.flush();
    expect(storage.data.size).toBe(0);
    state().newTab();
    handle!.flush();
    expect(JSON.parse(storage.data.get(CHAT_STORAGE_KEYS.tabs)!)).toHaveLength(2);
    storage.data.clear();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    expect(storage.data.size).toBe(0);
  });

  it("stores only the allowed fields and drops empty assistant messages", async () => {
    const { state, streams, storage } = setup();
    const id = state().activeTabId;
    const sentAt = Date.now();
    state().sendMessage("Shown", "Label", "Model only text");
    await settle();
    streams[0]!.event("cta", { type: "cta", action: "open_markets", label: "Markets" });
    streams[0]!.event("suggestions", { type: "suggestions", items: ["S"] });
    streams[0]!.event("done", { done: true, messageId: "srv-1" });
    await settle();
    state().setDraft(id, "unsent draft");
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    const [tab] = JSON.parse(storage.data.get(CHAT_STORAGE_KEYS.tabs)!);
    expect(Object.keys(tab)).toEqual([
      "id",
      "conversationId",
      "title",
      "messages",
      "currentContext",
      "suggestions",
    ]);
    // The done frame carried no text: the empty answer is not stored.
    expect(tab.messages).toHaveLength(1);
    expect(tab.messages[0]).toEqual({
      id: expect.stringMatching(/^msg-/),
      role: "user",
      content: "Shown",
      timestamp: sentAt,
      displayLabel: "Label",
    });
    expect(JSON.stringify(tab)).not.toMatch(/Model only text|unsent draft|clientId|cta|llmContent/);
  });

  it("restores tabs and the active tab, none streaming; a stopped answer comes back", async () => {
    const first = setup();
    first.state().sendMessage("Finished one");
    await settle();
    first.streams[0]!.event("text", "Full answer");
    first.streams[0]!.event("done", { done: true, messageId: "srv-1" });
    first.state().newTab();
    first.state().sendMessage("Stopped one");
    await settle();
    first.streams[1]!.event("text", "Half");
    first.state().stopStreaming();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    const activeBefore = first.state().activeTabId;
    handle!.dispose();

    handle = createChatStore({ ...first.deps, storage: first.storage });
    const s = handle.useChatStore.getState();
    expect(s.tabs.map((t) => t.messages.map((m) => m.content))).toEqual([
      ["Finished one", "Full answer"],
      ["Stopped one", "Half"],
    ]);
    expect(s.activeTabId).toBe(activeBefore);
    expect(s.tabs.every((t) => !t.isStreaming && t.messages.every((m) => !m.isStreaming))).toBe(true);
    expect(s.tabs[0]!.messages[1]!.id).toBe("srv-1");
  });

  it.each([
    ["unreadable JSON", "{not json"],
    ["not a list", JSON.stringify({ tabs: [] })],
    ["an empty list", "[]"],
    ["records without ids", JSON.stringify([{ title: "x" }, 5, null])],
  ])("falls back to one new tab for %s", (_n, raw) => {
    const storage = memoryStorage({ [CHAT_STORAGE_KEYS.tabs]: raw, [CHAT_STORAGE_KEYS.activeTab]: "tab-x" });
    const { state } = setup({ storage });
    expect(state().tabs).toHaveLength(1);
    expect(state().activeTab().title).toBe("New Chat");
  });

  it("keeps the good tabs and messages of partly damaged data", () => {
    const raw = JSON.stringify([
      {
        id: "tab-1",
        title: "Kept",
        messages: [
          { id: "m1", role: "user", content: "hi", timestamp: 1 },
          { id: "m2", role: "robot" },
        ],
      },
      { id: 7 },
    ]);
    const { state } = setup({ storage: memoryStorage({ [CHAT_STORAGE_KEYS.tabs]: raw }) });
    expect(state().tabs.map((t) => [t.id, t.title, t.messages.length])).toEqual([["tab-1", "Kept", 1]]);
  });

  it("a full storage loses nothing in memory and the chat goes on", async () => {
    const { state, streams, storage } = setup();
    storage.setFull(true);
    state().sendMessage("Q");
    await settle();
    streams[0]!.event("text", "A");
    streams[0]!.end();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    expect(
      state()
        .activeTab()
        .messages.map((m) => m.content),
    ).toEqual(["Q", "A"]);
    storage.setFull(false);
    state().newTab();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    expect(JSON.parse(storage.data.get(CHAT_STORAGE_KEYS.tabs)!)).toHaveLength(2);
  });

  it("reads the chat mode", () => {
    const { state } = setup({ storage: memoryStorage({ [CHAT_STORAGE_KEYS.mode]: "deep" }) });
    expect(state().chatMode).toBe("deep");
  });
});

describe("sign-out", () => {
  it("resets the store, aborts every stream, leaves no save pending and drops late frames", async () => {
    const { state, streams, storage, bus, conversations } = setup();
    conversations.conversations = [{ id: "c1" }];
    await state().loadConversations();
    state().sendMessage("Q");
    await settle();
    streams[0]!.event("text", "Secret answer");
    state().newTab();
    storage.data.clear();
    bus.emit("zuvo:auth-logout");
    expect(streams[0]!.controller.signal.aborted).toBe(true);
    expect(state().tabs).toHaveLength(1);
    expect(state().activeTab().messages).toEqual([]);
    expect(state().conversations).toEqual([]);
    streams[0]!.event("text", "late");
    vi.advanceTimersByTime(SAVE_DELAY_MS * 4);
    expect(storage.data.size).toBe(0);
    expect(JSON.stringify(state().tabs)).not.toContain("late");
  });

  it("a send awaiting its conversation when the user signs out never starts", async () => {
    const { state, streams, bus, conversations } = setup();
    let resolve: (v: { id: string }) => void = () => {};
    conversations.create = () =>
      new Promise((r) => {
        resolve = r;
      });
    state().sendMessage("Q");
    bus.emit("zuvo:auth-logout");
    resolve({ id: "c-late" });
    await settle();
    expect(streams).toHaveLength(0);
    expect(state().activeTab().messages).toEqual([]);
  });

  it("a history answer arriving after sign-out is dropped", async () => {
    const { state, bus, conversations } = setup();
    let resolve: (v: unknown) => void = () => {};
    conversations.list = () =>
      new Promise((r) => {
        resolve = r;
      });
    const pending = state().loadConversations();
    bus.emit("zuvo:auth-logout");
    resolve({ conversations: [{ id: "old-user" }] });
    await pending;
    expect(state().conversations).toEqual([]);
  });
});

describe("owner-bound chats (web build)", () => {
  it("restores only the owner's record on the first owner, and saves under that owner", async () => {
    const record = {
      version: 1,
      ownerId: "u1",
      tabs: [
        {
          id: "tab-9",
          conversationId: null,
          title: "Mine",
          messages: [],
          currentContext: [],
          suggestions: [],
        },
      ],
    };
    const storage = memoryStorage({ [CHAT_STORAGE_KEYS.tabs]: JSON.stringify(record) });
    const { state } = setup({ storage, ownerBound: true });
    expect(state().activeTab().title).toBe("New Chat");
    state().newTab();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    expect(JSON.parse(storage.data.get(CHAT_STORAGE_KEYS.tabs)!)).toEqual(record);
    state().setOwner("u1");
    expect(state().tabs.map((t) => t.title)).toEqual(["Mine"]);
    state().newTab();
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    const saved = JSON.parse(storage.data.get(CHAT_STORAGE_KEYS.tabs)!);
    expect(saved).toMatchObject({ version: 1, ownerId: "u1" });
    expect(saved.tabs).toHaveLength(2);
  });

  it("another owner's record is ignored and both keys are removed", () => {
    const storage = memoryStorage({
      [CHAT_STORAGE_KEYS.tabs]: JSON.stringify({ version: 1, ownerId: "u1", tabs: [{ id: "t" }] }),
      [CHAT_STORAGE_KEYS.activeTab]: "t",
    });
    const { state } = setup({ storage, ownerBound: true });
    state().setPersona("pm");
    state().setOwner("u2");
    expect(state().tabs).toHaveLength(1);
    expect(state().persona).toBeNull();
    expect(storage.data.has(CHAT_STORAGE_KEYS.tabs)).toBe(false);
    expect(storage.data.has(CHAT_STORAGE_KEYS.activeTab)).toBe(false);
  });

  it("an owner change aborts streams and drops their late frames", async () => {
    const { state, streams } = setup({ ownerBound: true });
    state().setOwner("u1");
    state().sendMessage("Q");
    await settle();
    state().setOwner("u2");
    expect(streams[0]!.controller.signal.aborted).toBe(true);
    streams[0]!.event("text", "late");
    expect(state().activeTab().messages).toEqual([]);
  });
});

describe("the live activity of an answer", () => {
  it("reports each step as merged after the fold, keeping the arguments a completed frame leaves out", async () => {
    const reported: ToolStep[] = [];
    const { state, streams } = setup({ onToolStep: (step) => reported.push(step) });
    state().sendMessage("NVDA?");
    await settle();
    const s = streams[0]!;
    s.event("tool_step", {
      tool: "get_realtime_quote",
      displayName: "Quote",
      status: "running",
      args: { symbol: "NVDA" },
      toolCallId: "c1",
    });
    s.event("tool_step", { tool: "plan", status: "completed", synthetic: true });
    await settle();
    s.event("tool_step", {
      tool: "get_realtime_quote",
      displayName: "Quote",
      status: "completed",
      toolCallId: "c1",
    });
    await settle();
    expect(reported.map((r) => [r.status, r.args])).toEqual([
      ["running", { symbol: "NVDA" }],
      ["completed", { symbol: "NVDA" }],
    ]);
  });

  it("keeps the answer whole when the listener throws", async () => {
    const { state, streams } = setup({
      onToolStep: () => {
        throw new Error("feed broke");
      },
    });
    state().sendMessage("NVDA?");
    await settle();
    streams[0]!.event("tool_step", { tool: "get_realtime_quote", status: "running" });
    streams[0]!.event("text", "Up 2%.");
    await settle();
    const last = lastMessage(state().activeTab());
    expect([last.content, last.toolSteps?.length, last.isStreaming]).toEqual(["Up 2%.", 1, true]);
  });
});
