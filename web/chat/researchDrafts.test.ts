// Research drafts of the chat: prepared from a saved selection without sending, refused for a foreign
// identity or a text too long for one message, sent with the options of the moment, and thrown away
// with their chips when the account or workspace changes.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ResearchSelection } from "../asset/research/store";
import { forceNextAgent } from "./forcedAgent";
import { CHAT_STORAGE_KEYS } from "./persistence";
import { type ChatStoreHandle, createChatStore, SAVE_DELAY_MS } from "./store";
import { testDeps } from "./testing";

const USER = "u-1";
const AT = "2026-03-01T10:00:00.000Z";
const selection = (thesis = "Margins expand", question = "Are buybacks sustainable?"): ResearchSelection => ({
  scope: { userId: USER, workspaceId: "ws-1", assetType: "STOCK", symbol: "AAPL" },
  question: { id: "q1", text: question, status: "open", savedAt: AT, updatedAt: AT },
  version: { id: "v1", parentVersionId: null, savedAt: AT, thesis, invalidation: "" },
  versionNumber: 1,
});

let handle: ChatStoreHandle | null = null;
function setup(options: { ownerBound?: boolean } = {}) {
  const page = { userId: USER as string | null, workspaceId: "ws-1" as string | null };
  let identityListener = () => {};
  const t = testDeps({
    ownerBound: options.ownerBound ?? false,
    researchIdentity: (scope) => page.userId === scope.userId && page.workspaceId === scope.workspaceId,
    onIdentityChange: (listener) => {
      identityListener = listener;
      return () => {};
    },
  });
  handle = createChatStore(t.deps);
  const state = () => handle!.useChatStore.getState();
  const change = (next: Partial<typeof page>) => {
    Object.assign(page, next);
    identityListener();
  };
  return { ...t, state, page, change };
}
const settle = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2026-03-02T10:00:00Z"));
});
afterEach(() => {
  handle?.dispose();
  handle = null;
  vi.useRealTimers();
});

describe("research drafts", () => {
  it("prepare a new active tab with the chip and the formatted text, sending nothing", () => {
    const { state, streams } = setup();
    const first = state().activeTabId;
    const result = state().prepareResearchChat(selection(), "en");
    expect(result.ok).toBe(true);
    const tab = state().activeTab();
    expect(tab.id).not.toBe(first);
    expect(result.ok && result.tabId).toBe(tab.id);
    expect(tab.currentContext).toEqual([{ symbol: "AAPL", type: "STOCK" }]);
    expect(tab.draft).toEqual({
      kind: "research",
      text: "My saved question:\nAre buybacks sustainable?\n\nMy saved thesis v1 (saved 2026-03-01):\nMargins expand",
      selection: selection(),
    });
    expect(streams).toEqual([]);
  });

  it.each([
    ["another user", { userId: "u-2" }],
    ["another workspace", { workspaceId: "ws-2" }],
    ["no user", { userId: null }],
  ])("are refused with identity for %s", (_name, page) => {
    const t = setup();
    Object.assign(t.page, page);
    const tabs = t.state().tabs.length;
    expect(t.state().prepareResearchChat(selection(), "en")).toEqual({ ok: false, error: "identity" });
    expect(t.state().tabs).toHaveLength(tabs);
  });

  it("in the web build need the chats' owner to be the scope's user", () => {
    const { state } = setup({ ownerBound: true });
    expect(state().prepareResearchChat(selection(), "en")).toEqual({ ok: false, error: "identity" });
    state().setOwner(USER);
    expect(state().prepareResearchChat(selection(), "en").ok).toBe(true);
  });

  it("are too long when prefix, text and persona tag pass 10,000 characters; one less fits", () => {
    const { state } = setup();
    state().setPersona("pm");
    // Measure the fixed parts once, then fill the thesis up to the limit exactly.
    const probe = state().prepareResearchChat(selection("x"), "en");
    const tab = state().activeTab();
    expect(probe.ok).toBe(true);
    const fixed =
      `[Context: AAPL (STOCK)]\n\n${tab.draft.text}\n\n[Persona: PM — risk-adjusted, position-sizing, correlation-aware]`
        .length - 1;
    const tabs = state().tabs.length;
    expect(state().prepareResearchChat(selection("x".repeat(10_001 - fixed)), "en")).toEqual({
      ok: false,
      error: "too-long",
    });
    expect(state().tabs).toHaveLength(tabs);
    expect(state().prepareResearchChat(selection("x".repeat(10_000 - fixed)), "en").ok).toBe(true);
  });

  it("keep kind and selection while edited, and are sent with the options of the moment", async () => {
    const { state, streams } = setup();
    state().prepareResearchChat(selection(), "en");
    const tab = state().activeTab();
    state().setDraft(tab.id, "Edited question text");
    expect(state().activeTab().draft).toMatchObject({ kind: "research", text: "Edited question text" });
    window.__zuvoForceAgent = "deep-agent";
    window.__zuvoForceAgentTs = Date.now();
    state().setChatMode("deep");
    expect(state().submitDraft()).toEqual({ ok: true });
    state().setChatMode("fast");
    await settle();
    expect(streams).toHaveLength(1);
    expect(streams[0]!.request).toMatchObject({ mode: "deep" });
    expect(streams[0]!.request.forceAgent).toBeUndefined();
    expect(window.__zuvoForceAgent).toBeUndefined();
    expect(streams[0]!.request.messages.at(-1)!.content).toBe(
      "[Context: AAPL (STOCK)]\n\nEdited question text",
    );
    expect(state().activeTab().draft).toEqual({ kind: "ordinary", text: "" });
  });

  it("leave a forced agent to a plain send made while the tab holds one", async () => {
    const { state, streams } = setup();
    state().prepareResearchChat(selection(), "en");
    forceNextAgent("deep-agent");
    state().sendMessage("What moved the market today?");
    await settle();
    expect(streams).toHaveLength(1);
    expect(streams[0]!.request.forceAgent).toBe("deep-agent");
    expect(state().activeTab().draft).toMatchObject({ kind: "research" });
  });

  it("refuse a send whose identity changed, discarding the draft and chips", () => {
    const { state, page, streams } = setup();
    state().prepareResearchChat(selection(), "en");
    page.workspaceId = "ws-2";
    expect(state().submitDraft()).toEqual({ ok: false, error: "identity" });
    expect(state().activeTab().draft).toEqual({ kind: "ordinary", text: "", discardedResearch: true });
    expect(state().activeTab().currentContext).toEqual([]);
    expect(streams).toEqual([]);
  });

  it("put the draft back when the identity changes while the conversation is created", async () => {
    const { state, page, streams, conversations } = setup();
    state().prepareResearchChat(selection(), "en");
    let finish = (_v: { id: string }) => {};
    conversations.create = () =>
      new Promise((resolve) => {
        finish = resolve;
      });
    expect(state().submitDraft()).toEqual({ ok: true });
    page.userId = "u-2";
    finish({ id: "conv-9" });
    await settle();
    expect(streams).toEqual([]);
    const tab = state().activeTab();
    expect(tab.draft).toMatchObject({ kind: "ordinary", discardedResearch: true });
    expect(tab.currentContext).toEqual([]);
    expect(tab.conversationId).toBeNull();
    expect(tab.messages).toEqual([]);
  });

  it("are thrown away with their chips on an identity change; ordinary drafts stay", () => {
    const { state, change } = setup();
    const ordinary = state().activeTabId;
    state().setDraft(ordinary, "plain text");
    state().prepareResearchChat(selection(), "en");
    const research = state().activeTabId;
    change({ userId: USER });
    expect(state().activeTab().draft.kind).toBe("research");
    change({ workspaceId: "ws-2" });
    const tabs = Object.fromEntries(state().tabs.map((t) => [t.id, t]));
    expect(tabs[research]!.draft).toEqual({ kind: "ordinary", text: "", discardedResearch: true });
    expect(tabs[research]!.currentContext).toEqual([]);
    expect(tabs[ordinary]!.draft).toEqual({ kind: "ordinary", text: "plain text" });
  });

  it("discardResearchDraft empties the draft and the chips", () => {
    const { state } = setup();
    state().prepareResearchChat(selection(), "en");
    state().discardResearchDraft(state().activeTabId);
    expect(state().activeTab().draft).toEqual({ kind: "ordinary", text: "" });
    expect(state().activeTab().currentContext).toEqual([]);
  });

  it("store a research draft's tab without its chip", () => {
    const { state, storage } = setup();
    state().prepareResearchChat(selection(), "en");
    vi.advanceTimersByTime(SAVE_DELAY_MS);
    const saved = JSON.parse(storage.data.get(CHAT_STORAGE_KEYS.tabs)!) as { currentContext: unknown[] }[];
    expect(saved.at(-1)!.currentContext).toEqual([]);
  });
});
