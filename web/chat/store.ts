// The chat store: tabs, their messages and chips, the chat mode, web search and persona, and the
// history list. It opens one answer stream per tab and keeps the tabs in local storage.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { ResearchScope } from "../asset/research/scope";
import { formatResearchSelection, type ResearchSelection } from "../asset/research/store";
import type { UiLocale } from "../foundation/i18n";
import {
  type CheckedDocuments,
  createDocumentWork,
  type DocumentDeps,
  type DocumentWork,
} from "./documents/actions";
import { buildLlmContent, MAX_CHAT_MESSAGE_CHARS, stripOnScreenState } from "./llmContent";
import {
  CHAT_STORAGE_KEYS,
  type ChatStorage,
  type PersistedTab,
  readChatMode,
  restoreOwnerTabs,
  restoreTabs,
  saveTabs,
} from "./persistence";
import {
  type ChatStreamEvent,
  type ChatTextLookup,
  foldChatEnd,
  foldChatError,
  foldChatEvents,
  foldChatStop,
  foldedToolSteps,
  responseReceivedProps,
  type UiLanguage,
} from "./protocol";
import { relatesToContext } from "./tickers";
import type {
  ChatContextItem,
  ChatMessage,
  ChatMode,
  ChatModelMessage,
  ChatPersona,
  ChatRequest,
  ChatTab,
  Conversation,
  DocumentScope,
  ResearchSendOptions,
  ServerConversation,
  ToolStep,
} from "./types";

export const NEW_CHAT_TITLE = "New Chat";
export const SAVE_DELAY_MS = 500;
export const FORCED_AGENT_MAX_AGE_MS = 5000;
const TITLE_MAX_CHARS = 40;

/** The service calls of the history list and of a tab's conversation. */
export interface ConversationsApi {
  list(page: number, limit: number): Promise<unknown>;
  get(id: string, assertScope?: () => void): Promise<ServerConversation>;
  create(assertScope?: () => void): Promise<{ id?: unknown }>;
  remove(id: string): Promise<unknown>;
}

export type OpenChatStream = (
  request: ChatRequest,
  onEvent: (event: ChatStreamEvent) => void,
  onError: (error: unknown) => void,
  onEnd: () => void,
  assertScope?: () => void,
) => AbortController;

export interface ChatStoreDeps {
  openChatStream: OpenChatStream;
  conversations: ConversationsApi;
  storage: ChatStorage;
  /** Web build: chats belong to the signed-in user and are restored by `setOwner`. */
  ownerBound: boolean;
  uiLocale: () => UiLanguage;
  t: ChatTextLookup;
  /** Adds a listener on the in-page event bus; returns its remover. */
  onAppEvent: (name: string, handler: (detail: unknown) => void) => () => void;
  now?: () => number;
  /**
   * Runs the fold of the events that arrived, after them. The default is a microtask; the page
   * passes a task (see the chat's index), so that a burst of network chunks read in one go is
   * folded and rendered once rather than once per chunk.
   */
  scheduleFold?: (fold: () => void) => void;
  /** Where the chat's usage events go (the page's usage tracker). */
  usage: ChatUsage;
  /** The chat's named events in the cloud analytics. */
  cloud: ChatCloudEvents;
  /** Loads the answer ratings of a conversation opened or activated from the history. */
  loadRatings?: (conversationId: string) => void;
  /**
   * A research scope still belongs to the page's account and workspace: a signed-in user who is
   * not a guest, with the scope's user id, in the scope's workspace. Without it no research draft
   * is made.
   */
  researchIdentity?: (scope: ResearchScope) => boolean;
  /** Calls back whenever the signed-in user or the active workspace changes; returns its remover. */
  onIdentityChange?: (listener: () => void) => () => void;
  /** Documents in the chat: their endpoints and the identity they are bound to. */
  documents?: DocumentDeps;
  /** Receives each data read of a running answer, after its events were folded. */
  onToolStep?: (step: ToolStep) => void;
}

export interface ChatUsage {
  track(event: string, metadata: Record<string, unknown>): void;
  emit(surface: string, action: string, meta: Record<string, unknown>): void;
}

export interface ChatCloudEvents {
  trackFirstQuery(symbol?: string, mode?: string): void;
  trackAIAnalysis(mode: string, assetType?: string, symbolCount?: number): void;
}

export function contentLengthBucket(length: number): "<50" | "50-200" | "200-500" | "500+" {
  if (length < 50) return "<50";
  if (length < 200) return "50-200";
  if (length < 500) return "200-500";
  return "500+";
}

export type SubmitResult = { ok: true } | { ok: false; error: "not-ready" | "identity" | "too-long" };

export type PrepareResearchResult =
  | { ok: true; tabId: string }
  | { ok: false; error: "identity" | "too-long" };

export interface ChatState {
  tabs: ChatTab[];
  activeTabId: string;
  chatMode: ChatMode;
  useSearch: boolean;
  persona: ChatPersona | null;
  conversations: Conversation[];
  conversationsLoading: boolean;
  historyOpen: boolean;

  activeTab: () => ChatTab;
  setChatMode: (mode: ChatMode) => void;
  setUseSearch: (on: boolean) => void;
  setPersona: (persona: ChatPersona | null) => void;
  setOwner: (userId: string | null) => void;
  newTab: () => void;
  closeTab: (id: string) => void;
  switchTab: (id: string) => void;
  setDraft: (tabId: string, text: string) => void;
  submitDraft: () => SubmitResult;
  prepareResearchChat: (selection: ResearchSelection, locale: UiLocale) => PrepareResearchResult;
  discardResearchDraft: (tabId: string) => void;
  sendMessage: (
    text: string,
    displayLabel?: string,
    llmContent?: string,
    research?: ResearchSendOptions,
  ) => void;
  retryMessage: (text: string) => void;
  addSuggestion: (text: string) => void;
  addContext: (item: ChatContextItem) => void;
  removeContext: (symbol: string) => void;
  clearSuggestions: () => void;
  newConversation: () => void;
  stopStreaming: () => void;
  loadConversations: () => Promise<void>;
  loadConversation: (id: string) => Promise<void>;
  removeConversation: (id: string) => Promise<void>;
  toggleHistory: () => void;
  attachFiles: (files: readonly File[]) => void;
  removeAttachment: (id: string) => void;
  clearPendingAttachments: () => void;
  openRecentDocuments: () => void;
  closeRecentDocuments: () => void;
  selectRecentDocument: (id: string) => void;
  currentDocumentScope: (tabId: string) => DocumentScope | null;
  documentScopeHolds: (scope: DocumentScope) => boolean;
  assertDocumentScope: (scope: DocumentScope) => void;
}

export type ChatStore = UseBoundStore<StoreApi<ChatState>>;

export interface ChatStoreHandle {
  useChatStore: ChatStore;
  /** Writes a pending save of the tabs at once (the page is being left). */
  flush: () => void;
  /** Removes the event listeners and the pending save. */
  dispose: () => void;
}

declare global {
  interface Window {
    __zuvoForceAgent?: string;
    __zuvoForceAgentTs?: number;
  }
}

interface StreamToken {
  controller: AbortController | null;
  /** Events that arrived and are not folded yet. */
  pending: ChatStreamEvent[];
  flushQueued: boolean;
  flush: () => void;
}

const PERSONAS = new Set<ChatPersona>(["analyst", "trader", "pm"]);

/** The service answered 404: the conversation named in the request is gone (deleted elsewhere). */
const isNotFound = (error: unknown): boolean =>
  typeof error === "object" && error !== null && (error as { status?: unknown }).status === 404;

export function createChatStore(deps: ChatStoreDeps): ChatStoreHandle {
  const now = deps.now ?? Date.now;
  const scheduleFold = deps.scheduleFold ?? queueMicrotask;
  let messageCounter = 0;
  let tabCounter = 0;
  const messageId = () => `msg-${now()}-${++messageCounter}`;
  const tabId = () => `tab-${now()}-${++tabCounter}`;

  // Work that awaits resumes only while this is unchanged (owner change, sign-out).
  let ownerGeneration = 0;
  let ownerId: string | null = null;
  // What the last save wrote of the tabs, while the storage can be taken to still hold it (a new
  // owner or a sign-out may have removed it).
  let savedTabs: string | null = null;
  let ownerRestored = false;
  // The running stream of each tab; a handler whose stream is no longer registered changes nothing.
  const streams = new Map<string, StreamToken>();
  // Streams that carry documents, by tab; an identity or tab change stops them.
  const documentStreams = new Map<string, StreamToken>();
  let documents: DocumentWork | null = null;
  let updateTabOf: (id: string, fn: (tab: ChatTab) => ChatTab) => void = () => {};
  // Tabs between the start of a send and the opening of its stream.
  const sending = new Set<string>();
  let saveTimer: ReturnType<typeof setTimeout> | null = null;
  let suppressSave = false;

  const freshTab = (): ChatTab => ({
    id: tabId(),
    conversationId: null,
    title: NEW_CHAT_TITLE,
    messages: [],
    isStreaming: false,
    currentContext: [],
    abortController: null,
    suggestions: [],
    streamStartedAt: 0,
    lastEventAt: 0,
    pendingAttachments: [],
    recentDocuments: { kind: "closed" },
    checkingDocuments: false,
    documentError: null,
    draft: { kind: "ordinary", text: "" },
  });

  const fromPersisted = (p: PersistedTab): ChatTab => ({
    ...freshTab(),
    id: p.id,
    conversationId: p.conversationId,
    title: p.title,
    messages: p.messages,
    currentContext: p.currentContext,
    suggestions: p.suggestions,
  });

  function restoredState(
    tabs: PersistedTab[],
    active: string | null,
  ): { tabs: ChatTab[]; activeTabId: string } {
    if (tabs.length === 0) {
      const tab = freshTab();
      return { tabs: [tab], activeTabId: tab.id };
    }
    const restored = tabs.map(fromPersisted);
    const activeTabId = restored.some((t) => t.id === active) ? (active as string) : restored[0]!.id;
    return { tabs: restored, activeTabId };
  }

  const initial = deps.ownerBound
    ? restoredState([], null)
    : (() => {
        const r = restoreTabs(deps.storage);
        return restoredState(r.tabs, r.activeTabId);
      })();

  /** Ends a tab's stream at once; `keepArrived` first folds the events that already arrived. */
  const abortStream = (id: string, keepArrived: boolean) => {
    const s = streams.get(id);
    if (!s) return;
    if (keepArrived) s.flush();
    else s.pending = [];
    streams.delete(id);
    s.controller?.abort();
  };

  /** Owner change and sign-out: nothing of the running answers is kept. */
  const abortAll = () => {
    for (const id of [...streams.keys()]) abortStream(id, false);
    sending.clear();
  };

  const cancelSave = () => {
    if (saveTimer !== null) clearTimeout(saveTimer);
    saveTimer = null;
  };

  /** The research scope is the page's now, and (web build) the chats' owner's. */
  const researchIdentityHolds = (scope: ResearchScope) =>
    (deps.researchIdentity?.(scope) ?? false) && (!deps.ownerBound || ownerId === scope.userId);

  const tooLongForOneMessage = (text: string, chips: ChatContextItem[], persona: ChatPersona | null) =>
    buildLlmContent(text, chips, persona).length > MAX_CHAT_MESSAGE_CHARS;

  const discardedDraft = (text = "") => ({ kind: "ordinary" as const, text, discardedResearch: true });

  const useChatStore = create<ChatState>()((set, get) => {
    const updateTab = (id: string, fn: (tab: ChatTab) => ChatTab) => {
      const { tabs } = get();
      const i = tabs.findIndex((t) => t.id === id);
      if (i < 0) return;
      const next = fn(tabs[i]!);
      if (next === tabs[i]) return;
      const copy = tabs.slice();
      copy[i] = next;
      set({ tabs: copy });
    };

    updateTabOf = updateTab;

    const findTab = (id: string) => get().tabs.find((t) => t.id === id);

    const reportResponse = (tab: ChatTab, done: string | null, stoppedByUser: boolean) =>
      deps.usage.emit("chat", "response_received", responseReceivedProps(tab, done, now(), stoppedByUser));

    /** Stops a tab's stream at once; the text received so far stays. */
    const stopTab = (id: string) => {
      abortStream(id, true);
      updateTab(id, foldChatStop);
    };

    const appendTab = (tab: ChatTab, stopPrevious: boolean) => {
      if (stopPrevious) stopTab(get().activeTabId);
      set((s) => ({ tabs: [...s.tabs, tab], activeTabId: tab.id, historyOpen: false }));
    };

    const resetTabs = () => {
      const tab = freshTab();
      return { tabs: [tab], activeTabId: tab.id };
    };

    const modelMessages = (tab: ChatTab): ChatModelMessage[] =>
      tab.messages
        .map((m) => ({ role: m.role, content: m.role === "user" ? (m.llmContent ?? m.content) : m.content }))
        .filter((m) => m.content !== "");

    const takeForcedAgent = (): string | undefined => {
      if (typeof window === "undefined") return undefined;
      const agent = window.__zuvoForceAgent;
      const ts = window.__zuvoForceAgentTs;
      delete window.__zuvoForceAgent;
      delete window.__zuvoForceAgentTs;
      if (!agent) return undefined;
      return typeof ts === "number" && now() - ts <= FORCED_AGENT_MAX_AGE_MS ? agent : undefined;
    };

    async function send(
      text: string,
      displayLabel?: string,
      llmContent?: string,
      research?: ResearchSendOptions,
    ): Promise<void> {
      const generation = ownerGeneration;
      const start = get().activeTab();
      const id = start.id;
      // Only the research send itself goes without a forced agent; another send from the same tab keeps it.
      const fromResearchDraft = research !== undefined;
      if (start.isStreaming || start.checkingDocuments || sending.has(id) || text.trim() === "") return;
      const {
        chatMode: mode,
        persona,
        useSearch,
      } = research
        ? { chatMode: research.chatMode, persona: research.persona, useSearch: research.useSearch }
        : get();
      sending.add(id);
      try {
        let checked: CheckedDocuments | null = null;
        if (start.pendingAttachments.length > 0) {
          if (!documents) return;
          const modelText = buildLlmContent(llmContent ?? text.trim(), start.currentContext, persona);
          checked = await documents.checkBeforeSend({
            tab: start,
            useSearch,
            modelText,
            maxChars: MAX_CHAT_MESSAGE_CHARS,
          });
          if (!checked || generation !== ownerGeneration) return;
        }
        const docScope = checked?.scope;
        const assertScope =
          docScope && documents ? () => documents?.assertDocumentScope(docScope) : undefined;
        let conversationId = start.conversationId;
        if (!conversationId) {
          try {
            const created = await deps.conversations.create(assertScope);
            if (generation !== ownerGeneration) return;
            if (typeof created?.id === "string" && created.id !== "") {
              conversationId = created.id;
              const cid = conversationId;
              updateTab(id, (t) => ({ ...t, conversationId: cid }));
            }
          } catch {
            if (generation !== ownerGeneration) return;
            // Documents go only into a conversation made under their scope.
            if (docScope) {
              documents?.failSend(docScope);
              return;
            }
            // Without a conversation the service answers without history.
          }
        }
        if (docScope && !documents?.documentScopeHolds(docScope)) {
          documents?.failSend(docScope);
          return;
        }
        const found = findTab(id);
        if (generation !== ownerGeneration || !found) return;
        let tab = found;

        const trimmed = text.trim();
        if (research) {
          const identityHolds = researchIdentityHolds(research.selection.scope);
          if (!identityHolds || tooLongForOneMessage(trimmed, tab.currentContext, persona)) {
            const madeHere = start.conversationId === null;
            updateTab(id, (t) =>
              identityHolds
                ? { ...t, draft: { kind: "research", text, selection: research.selection } }
                : {
                    ...t,
                    draft: discardedDraft(t.draft.text),
                    currentContext: [],
                    conversationId: madeHere ? null : t.conversationId,
                  },
            );
            return;
          }
          tab = findTab(id) ?? tab;
        }
        const sentAt = now();
        const chips = tab.currentContext;
        const user: ChatMessage = { id: messageId(), role: "user", content: trimmed, timestamp: sentAt };
        if (chips.length > 0) user.context = chips.map((c) => ({ ...c }));
        if (displayLabel) user.displayLabel = displayLabel;
        if (llmContent !== undefined && llmContent.trim() !== trimmed) user.llmContent = llmContent;
        const ready = (checked?.documents ?? []).filter((d) => d.status === "READY");
        if (ready.length > 0) {
          user.attachments = ready.map((d) => ({
            id: d.id,
            filename: d.filename,
            pageCount: d.pageCount,
            mimeType: d.mimeType,
          }));
        }
        const assistant: ChatMessage = {
          id: messageId(),
          role: "assistant",
          content: "",
          timestamp: sentAt,
          toolSteps: [],
          isStreaming: true,
        };
        const isFirst = !tab.messages.some((m) => m.role === "user");
        let title = tab.title;
        if (isFirst) {
          const base = displayLabel || trimmed;
          title = base.length > TITLE_MAX_CHARS ? `${base.slice(0, TITLE_MAX_CHARS)}...` : base;
        }
        if (isFirst) deps.cloud.trackFirstQuery(undefined, mode);
        if (isFirst && deps.storage.read(CHAT_STORAGE_KEYS.firstChatTracked) !== "1") {
          deps.storage.write(CHAT_STORAGE_KEYS.firstChatTracked, "1");
          deps.usage.track("first_chat", { chat_mode: mode, app: "zuvo" });
        }
        deps.usage.emit("chat", "message_sent", {
          messageIndex: tab.messages.filter((m) => m.role === "user").length,
          isFirstMessage: isFirst,
          chatMode: mode,
          useSearch,
          persona: persona ?? null,
          contextTypes: chips.map((c) => c.type),
          contextSymbolCount: chips.length,
          contentLengthBucket: contentLengthBucket(trimmed.length),
          conversationId: conversationId ?? id,
        });
        deps.cloud.trackAIAnalysis(mode, chips[0]?.type, chips.length > 0 ? chips.length : undefined);
        const earlier = modelMessages(tab);
        updateTab(id, (t) => ({
          ...t,
          title,
          messages: [...t.messages, user, assistant],
          isStreaming: true,
          suggestions: [],
          streamStartedAt: sentAt,
          lastEventAt: sentAt,
          ...(checked
            ? {
                pendingAttachments: [],
                checkingDocuments: false,
                draft:
                  t.draft === start.draft && t.draft.text === text ? { kind: "ordinary", text: "" } : t.draft,
              }
            : {}),
        }));

        const forced = takeForcedAgent();
        const forceAgent = fromResearchDraft ? undefined : forced;
        const source = user.llmContent ?? user.content;
        const symbols = chips.map((c) => c.symbol);
        const modelText = relatesToContext(trimmed, symbols)
          ? buildLlmContent(source, chips, persona)
          : buildLlmContent(stripOnScreenState(source), [], persona);

        if (generation !== ownerGeneration || !findTab(id)) return;
        const request: ChatRequest = {
          messages: [...earlier, { role: "user", content: modelText }],
          ...(conversationId ? { conversationId } : {}),
          useTools: true,
          useRAG: true,
          mode,
          ...(useSearch ? { useSearch: true as const } : {}),
          ...(forceAgent ? { forceAgent } : {}),
          ...(persona ? { persona } : {}),
          ...(checked ? { attachmentIds: checked.documents.map((d) => d.id) } : {}),
        };
        openStream(id, request, generation, assertScope);
      } finally {
        sending.delete(id);
      }
    }

    /** The answer is already folded; whatever the listener does cannot touch it. */
    const reportToolSteps = (steps: readonly ToolStep[]) => {
      if (!deps.onToolStep) return;
      for (const step of steps) {
        if (step.synthetic) continue;
        try {
          deps.onToolStep(step);
        } catch {
          // The feed missing one step is no reason to lose the answer.
        }
      }
    };

    function openStream(id: string, request: ChatRequest, generation: number, assertScope?: () => void) {
      const token: StreamToken = { controller: null, pending: [], flushQueued: false, flush: () => {} };
      streams.set(id, token);
      if (assertScope) documentStreams.set(id, token);
      const live = () => generation === ownerGeneration && streams.get(id) === token;
      const finish = () => {
        if (streams.get(id) === token) streams.delete(id);
      };
      const withSearch = request.useSearch === true;
      const foldContext = () => ({ now: now(), uiLocale: deps.uiLocale(), t: deps.t });

      // Events are folded in batches: the transport delivers the frames of one network chunk in a
      // row, and they reach the tab together before anything else runs.
      token.flush = () => {
        token.flushQueued = false;
        if (token.pending.length === 0) return;
        const batch = token.pending;
        token.pending = [];
        if (!live()) return;
        const doneAt = batch.findIndex((e) => e.type === "done");
        const events = doneAt < 0 ? batch : batch.slice(0, doneAt + 1);
        let ended: ChatTab | null = null;
        let steps: ToolStep[] = [];
        updateTab(id, (tab) => {
          const next = foldChatEvents(tab, events, foldContext());
          if (doneAt >= 0 && next !== tab && !next.isStreaming) ended = next;
          if (next !== tab) steps = foldedToolSteps(next, events);
          return next;
        });
        reportToolSteps(steps);
        if (ended) {
          reportResponse(ended, batch[doneAt]!.data, false);
          // Frames after the done frame would repeat the answer; the stream is over.
          finish();
          void get().loadConversations();
        }
      };
      const onEvent = (event: ChatStreamEvent) => {
        if (!live()) return;
        token.pending.push(event);
        if (!token.flushQueued) {
          token.flushQueued = true;
          scheduleFold(token.flush);
        }
      };
      const onError = (error: unknown) => {
        token.flush();
        if (!live()) return;
        finish();
        const tab = findTab(id);
        if (tab?.isStreaming) reportResponse(tab, null, false);
        updateTab(id, (tab) => {
          const failed = foldChatError(tab, error, withSearch, { uiLocale: deps.uiLocale(), t: deps.t });
          // A retry must not name the vanished conversation again: it starts a new one.
          return isNotFound(error) && failed.conversationId === request.conversationId
            ? { ...failed, conversationId: null }
            : failed;
        });
      };
      const onEnd = () => {
        token.flush();
        if (!live()) return;
        finish();
        updateTab(id, foldChatEnd);
      };
      const controller = deps.openChatStream(request, onEvent, onError, onEnd, assertScope);
      // A stream that failed at once (offline) has already finished its tab.
      if (streams.get(id) !== token) return;
      token.controller = controller;
      updateTab(id, (t) => ({ ...t, abortController: controller }));
    }

    return {
      ...initial,
      chatMode: readChatMode(deps.storage),
      useSearch: false,
      persona: null,
      conversations: [],
      conversationsLoading: false,
      historyOpen: false,

      activeTab: () => {
        const { tabs, activeTabId } = get();
        return tabs.find((t) => t.id === activeTabId) ?? tabs[0]!;
      },

      setChatMode: (mode) => {
        if (get().chatMode === mode) return;
        deps.storage.write(CHAT_STORAGE_KEYS.mode, mode);
        deps.usage.emit("chat", "mode_toggled", { chatMode: mode });
        set({ chatMode: mode });
      },

      setUseSearch: (on) => {
        if (get().useSearch === on) return;
        deps.usage.emit("chat", "search_toggled", { useSearch: on });
        set({ useSearch: on });
      },

      setPersona: (persona) => {
        if (get().persona === persona) return;
        deps.usage.emit("chat", "persona_changed", { persona });
        set({ persona });
      },

      setOwner: (userId) => {
        if (!deps.ownerBound || userId === ownerId) return;
        let restored: PersistedTab[] = [];
        let active: string | null = null;
        if (userId !== null && !ownerRestored) {
          ownerRestored = true;
          const r = restoreOwnerTabs(deps.storage, userId);
          restored = r.tabs;
          active = r.activeTabId;
        }
        ownerId = userId;
        ownerGeneration++;
        savedTabs = null;
        cancelSave();
        abortAll();
        if (restored.length === 0) {
          deps.storage.remove(CHAT_STORAGE_KEYS.tabs);
          deps.storage.remove(CHAT_STORAGE_KEYS.activeTab);
        }
        set({
          ...restoredState(restored, active),
          conversations: [],
          conversationsLoading: false,
          historyOpen: false,
          persona: null,
        });
      },

      newTab: () => appendTab(freshTab(), true),

      closeTab: (id) => {
        const { tabs, activeTabId } = get();
        const index = tabs.findIndex((t) => t.id === id);
        if (index < 0) return;
        abortStream(id, false);
        sending.delete(id);
        const rest = tabs.filter((t) => t.id !== id);
        if (rest.length === 0) {
          set(resetTabs());
          return;
        }
        const nextActive = activeTabId === id ? rest[Math.min(index, rest.length - 1)]!.id : activeTabId;
        set({ tabs: rest, activeTabId: nextActive });
      },

      switchTab: (id) => {
        if (!findTab(id)) return;
        set({ activeTabId: id, historyOpen: false });
      },

      setDraft: (id, text) => {
        const tab = findTab(id);
        if (!tab || tab.checkingDocuments) return;
        updateTab(id, (t) => ({
          ...t,
          draft: t.draft.kind === "research" ? { ...t.draft, text } : { kind: "ordinary", text },
        }));
      },

      submitDraft: () => {
        const tab = get().activeTab();
        const analyzing = tab.pendingAttachments.some((d) => d.status === "PROCESSING");
        if (tab.isStreaming || tab.checkingDocuments || analyzing || tab.draft.text.trim() === "") {
          return { ok: false, error: "not-ready" };
        }
        let research: ResearchSendOptions | undefined;
        if (tab.draft.kind === "research") {
          const { selection } = tab.draft;
          if (!researchIdentityHolds(selection.scope)) {
            updateTab(tab.id, (t) => ({ ...t, draft: discardedDraft(), currentContext: [] }));
            return { ok: false, error: "identity" };
          }
          const { persona, chatMode, useSearch } = get();
          if (tooLongForOneMessage(tab.draft.text.trim(), tab.currentContext, persona)) {
            return { ok: false, error: "too-long" };
          }
          research = { selection, persona, chatMode, useSearch };
        }
        get().sendMessage(tab.draft.text, undefined, undefined, research);
        // With documents the draft stays until their checks pass.
        if (tab.pendingAttachments.length === 0) {
          updateTab(tab.id, (t) => ({ ...t, draft: { kind: "ordinary", text: "" } }));
        }
        return { ok: true };
      },

      prepareResearchChat: (selection, locale) => {
        if (!researchIdentityHolds(selection.scope)) return { ok: false, error: "identity" };
        const text = formatResearchSelection(selection, locale);
        const chip: ChatContextItem = { symbol: selection.scope.symbol, type: selection.scope.assetType };
        if (tooLongForOneMessage(text, [chip], get().persona)) return { ok: false, error: "too-long" };
        const tab: ChatTab = {
          ...freshTab(),
          currentContext: [chip],
          draft: { kind: "research", text, selection },
        };
        appendTab(tab, true);
        return { ok: true, tabId: tab.id };
      },

      discardResearchDraft: (id) => {
        updateTab(id, (t) =>
          t.draft.kind === "research"
            ? { ...t, draft: { kind: "ordinary", text: "" }, currentContext: [] }
            : t,
        );
      },

      sendMessage: (text, displayLabel, llmContent, research) => {
        void send(text, displayLabel, llmContent, research);
      },

      retryMessage: (text) => {
        const tab = get().activeTab();
        if (tab.isStreaming || tab.checkingDocuments) return;
        // A question sent under a short label goes again as it went: the label shown, the full prompt sent.
        const asked = tab.messages.findLast((m) => m.role === "user");
        const same = asked !== undefined && asked.content === text.trim();
        if (tab.pendingAttachments.length === 0) {
          const messages = tab.messages.slice();
          if (messages[messages.length - 1]?.role === "assistant") {
            messages.pop();
            if (messages[messages.length - 1]?.role === "user") messages.pop();
          }
          updateTab(tab.id, (t) => ({ ...t, messages }));
        }
        if (same) get().sendMessage(text, asked.displayLabel, asked.llmContent);
        else get().sendMessage(text);
      },

      addSuggestion: (text) => get().sendMessage(text),

      addContext: (item) => {
        const tab = get().activeTab();
        if (tab.currentContext.some((c) => c.symbol === item.symbol)) return;
        updateTab(tab.id, (t) => ({ ...t, currentContext: [...t.currentContext, item] }));
      },

      removeContext: (symbol) => {
        const tab = get().activeTab();
        if (!tab.currentContext.some((c) => c.symbol === symbol)) return;
        updateTab(tab.id, (t) => ({
          ...t,
          currentContext: t.currentContext.filter((c) => c.symbol !== symbol),
        }));
      },

      clearSuggestions: () => {
        const tab = get().activeTab();
        if (tab.suggestions.length === 0) return;
        updateTab(tab.id, (t) => ({ ...t, suggestions: [] }));
      },

      newConversation: () => get().newTab(),

      stopStreaming: () => {
        const id = get().activeTab().id;
        abortStream(id, true);
        const tab = findTab(id);
        const last = tab?.messages[tab.messages.length - 1];
        if (tab && last?.role === "assistant" && last.isStreaming) reportResponse(tab, null, true);
        updateTab(id, foldChatStop);
      },

      loadConversations: async () => {
        const generation = ownerGeneration;
        set({ conversationsLoading: true });
        try {
          const answer = await deps.conversations.list(1, 30);
          if (generation !== ownerGeneration) return;
          set({ conversations: conversationList(answer), conversationsLoading: false });
        } catch {
          if (generation !== ownerGeneration) return;
          set({ conversationsLoading: false });
        }
      },

      loadConversation: async (id) => {
        const open = get().tabs.find((t) => t.conversationId === id);
        if (open) {
          set({ activeTabId: open.id, historyOpen: false });
          deps.loadRatings?.(id);
          return;
        }
        const generation = ownerGeneration;
        let answer: ServerConversation;
        try {
          answer = await deps.conversations.get(id);
        } catch (error) {
          // A conversation the service no longer has leaves the history list.
          if (generation === ownerGeneration && isNotFound(error)) {
            set({ conversations: get().conversations.filter((c) => c.id !== id) });
          }
          return;
        }
        if (generation !== ownerGeneration || !answer || typeof answer !== "object") return;
        const messages: ChatMessage[] = (Array.isArray(answer.messages) ? answer.messages : [])
          .filter((m) => m && typeof m === "object" && m.role !== "SYSTEM")
          .map((m) => {
            const msg: ChatMessage = {
              id: String(m.id),
              role: m.role === "USER" ? "user" : "assistant",
              content: typeof m.content === "string" ? m.content : "",
              timestamp: Date.parse(m.createdAt) || 0,
            };
            if (m.chartData && typeof m.chartData === "object") msg.chartData = m.chartData;
            return msg;
          });
        const title =
          (typeof answer.title === "string" && answer.title) ||
          (messages[0] ? messages[0].content.slice(0, 40) : "") ||
          "Conversation";
        appendTab({ ...freshTab(), conversationId: id, title, messages }, false);
        deps.loadRatings?.(id);
      },

      removeConversation: async (id) => {
        try {
          await deps.conversations.remove(id);
        } catch {
          return;
        }
        set((s) => ({ conversations: s.conversations.filter((c) => c.id !== id) }));
        const open = get().tabs.find((t) => t.conversationId === id);
        if (open) get().closeTab(open.id);
      },

      toggleHistory: () => {
        const opening = !get().historyOpen;
        set({ historyOpen: opening });
        if (opening) void get().loadConversations();
      },

      attachFiles: (files) => void documents?.attachFiles(files),
      removeAttachment: (id) => documents?.removeAttachment(id),
      clearPendingAttachments: () => documents?.clearPendingAttachments(),
      openRecentDocuments: () => void documents?.openRecentDocuments(),
      closeRecentDocuments: () => documents?.closeRecentDocuments(),
      selectRecentDocument: (id) => void documents?.selectRecentDocument(id),
      currentDocumentScope: (tabId) => documents?.currentDocumentScope(tabId) ?? null,
      documentScopeHolds: (scope) => documents?.documentScopeHolds(scope) ?? false,
      assertDocumentScope: (scope) => {
        if (!documents) throw new DOMException("Document scope changed", "AbortError");
        documents.assertDocumentScope(scope);
      },
    };
  });

  if (deps.documents) {
    documents = createDocumentWork(deps.documents, {
      tabs: () => useChatStore.getState().tabs,
      activeTab: () => useChatStore.getState().activeTab(),
      activeTabId: () => useChatStore.getState().activeTabId,
      setTabs: (tabs) => useChatStore.setState({ tabs }),
      updateTab: (id, fn) => updateTabOf(id, fn),
      now,
      ownerIs: (userId) => !deps.ownerBound || ownerId === userId,
      getConversation: (id, assertScope) => deps.conversations.get(id, assertScope),
      stopDocumentStreams: () => {
        for (const [id, token] of [...documentStreams]) {
          documentStreams.delete(id);
          if (streams.get(id) !== token) continue;
          abortStream(id, true);
          const { tabs } = useChatStore.getState();
          useChatStore.setState({ tabs: tabs.map((t) => (t.id === id ? foldChatStop(t) : t)) });
        }
      },
      subscribe: (listener) => useChatStore.subscribe(listener),
    });
  }

  const save = () => {
    saveTimer = null;
    const { tabs, activeTabId } = useChatStore.getState();
    if (deps.ownerBound && ownerId === null) return;
    savedTabs = saveTabs(deps.storage, tabs, activeTabId, deps.ownerBound ? ownerId : null, savedTabs);
  };

  const unsubscribeSave = useChatStore.subscribe((state) => {
    cancelSave();
    if (suppressSave) return;
    if (deps.ownerBound && ownerId === null) return;
    if (state.tabs.some((t) => t.isStreaming)) return;
    const generation = ownerGeneration;
    saveTimer = setTimeout(() => {
      if (generation === ownerGeneration) save();
    }, SAVE_DELAY_MS);
  });

  const signOut = () => {
    ownerGeneration++;
    savedTabs = null;
    abortAll();
    suppressSave = true;
    try {
      const tab = freshTab();
      useChatStore.setState({
        tabs: [tab],
        activeTabId: tab.id,
        conversations: [],
        conversationsLoading: false,
        historyOpen: false,
      });
    } finally {
      suppressSave = false;
    }
    cancelSave();
  };

  // A research draft whose account or workspace is no longer the page's is thrown away with its chips.
  const dropForeignResearchDrafts = () => {
    const { tabs } = useChatStore.getState();
    const foreign = (t: ChatTab) =>
      t.draft.kind === "research" && !researchIdentityHolds(t.draft.selection.scope);
    if (!tabs.some(foreign)) return;
    useChatStore.setState({
      tabs: tabs.map((t) => (foreign(t) ? { ...t, draft: discardedDraft(), currentContext: [] } : t)),
    });
  };

  const removers = [
    deps.onIdentityChange?.(dropForeignResearchDrafts) ?? (() => {}),
    deps.onAppEvent("zuvo:auth-logout", signOut),
    deps.onAppEvent("zuvo:set-chat-persona", (detail) => {
      const persona =
        detail && typeof detail === "object" ? (detail as { persona?: unknown }).persona : undefined;
      if (persona === undefined || persona === null) useChatStore.getState().setPersona(null);
      else if (typeof persona === "string" && PERSONAS.has(persona as ChatPersona)) {
        useChatStore.getState().setPersona(persona as ChatPersona);
      }
    }),
  ];

  return {
    useChatStore,
    flush: () => {
      if (saveTimer === null) return;
      cancelSave();
      save();
    },
    dispose: () => {
      cancelSave();
      unsubscribeSave();
      documents?.dispose();
      for (const remove of removers) remove();
    },
  };
}

function conversationList(answer: unknown): Conversation[] {
  if (!answer || typeof answer !== "object") return [];
  const a = answer as { conversations?: unknown; data?: unknown };
  const list = Array.isArray(a.conversations) ? a.conversations : Array.isArray(a.data) ? a.data : [];
  return list.filter((c): c is Conversation => !!c && typeof c === "object" && typeof c.id === "string");
}

// ---------------------------------------------------------------------------------------------
// Selectors and derived values for the chat panel

export const selectTabs = (s: ChatState) => s.tabs;
export const selectActiveTabId = (s: ChatState) => s.activeTabId;
export const selectActiveTab = (s: ChatState): ChatTab =>
  s.tabs.find((t) => t.id === s.activeTabId) ?? s.tabs[0]!;
export const selectIsAnyStreaming = (s: ChatState) => s.tabs.some((t) => t.isStreaming);
export const selectChatMode = (s: ChatState) => s.chatMode;
export const selectUseSearch = (s: ChatState) => s.useSearch;
export const selectPersona = (s: ChatState) => s.persona;
export const selectConversations = (s: ChatState) => s.conversations;
export const selectConversationsLoading = (s: ChatState) => s.conversationsLoading;
export const selectHistoryOpen = (s: ChatState) => s.historyOpen;
