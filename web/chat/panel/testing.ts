// The chat store for the panel's component tests: the real store over recording test doubles.
// Test files replace the page's store with it: vi.mock("../index", () => import("./testing")).
import { useAuthStore } from "../../session/authStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import type { DocumentsApi } from "../documents/api";
import type { ChatAttachment } from "../documents/records";
import { createChatFeedbackStore, type FeedbackRecord } from "../feedback/store";
import { researchScopeHolds } from "../researchIdentity";
import { createChatStore } from "../store";
import { testDeps } from "../testing";
import type { ChatMessage, ChatTab } from "../types";

/** The document endpoints of the panel's tests: uploads are recorded and stay unanswered. */
export const documentsTest = { uploads: [] as File[] };
const never = () => new Promise<never>(() => {});
const documentsApi: DocumentsApi = {
  uploadAttachment: ({ file }) => {
    documentsTest.uploads.push(file);
    return never();
  },
  fetchAttachment: () => never(),
  listAttachments: async (): Promise<ChatAttachment[]> => [],
  deleteAttachment: async () => {},
  waitForAttachmentReady: () => never(),
};

// Research drafts and documents belong to the page's account and workspace, as in the page's store.
export const panelTest = testDeps({
  researchIdentity: (scope) =>
    researchScopeHolds(scope, useAuthStore.getState().user, useWorkspaceStore.getState().activeWorkspaceId),
  documents: {
    api: documentsApi,
    user: () => useAuthStore.getState().user,
    workspaceId: () => useWorkspaceStore.getState().activeWorkspaceId,
    subscribe: (listener) => {
      const removers = [useAuthStore.subscribe(listener), useWorkspaceStore.subscribe(listener)];
      return () => {
        for (const remove of removers) remove();
      };
    },
  },
});
const handle = createChatStore(panelTest.deps);

export const useChatStore = handle.useChatStore;

/** Puts the store back to one empty tab. */
export function resetPanelStore(): void {
  const first = useChatStore.getState().tabs[0]!;
  const tab: ChatTab = {
    ...first,
    messages: [],
    title: "New Chat",
    isStreaming: false,
    suggestions: [],
    pendingAttachments: [],
    currentContext: [],
  };
  useChatStore.setState({ tabs: [tab], activeTabId: tab.id, historyOpen: false, conversations: [] });
  panelTest.streams.length = 0;
  panelTest.conversations.conversations = [];
  documentsTest.uploads.length = 0;
}

/** Replaces the active tab's fields. */
export function patchActiveTab(patch: Partial<ChatTab>): void {
  const s = useChatStore.getState();
  useChatStore.setState({ tabs: s.tabs.map((t) => (t.id === s.activeTabId ? { ...t, ...patch } : t)) });
}

let counter = 0;
export function message(patch: Partial<ChatMessage> & Pick<ChatMessage, "role">): ChatMessage {
  counter += 1;
  return { id: `m-${counter}`, content: "", timestamp: Date.UTC(2026, 0, 5, 14, 30), ...patch };
}

/** The answer ratings for the panel's tests, over a service the test answers by hand. */
export const feedbackTest = {
  sent: [] as FeedbackRecord[],
  /** The pending answer of each send, settled by the test. */
  pending: [] as { resolve: () => void; reject: (error: unknown) => void }[],
};
export const useChatFeedbackStore = createChatFeedbackStore({
  send: (record) =>
    new Promise<void>((resolve, reject) => {
      feedbackTest.sent.push(record);
      feedbackTest.pending.push({ resolve, reject });
    }),
  fetch: async () => ({ feedback: [] }),
});
