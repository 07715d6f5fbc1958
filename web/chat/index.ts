// The chat: its one store and what other modules use of it.

import { onPageIdentityChange } from "../asset/research/pageIdentity";
import { onAppEvent } from "../foundation/events";
import { getLocale, lookupTranslation, TRANSLATIONS } from "../foundation/i18n";
import { pendingSaves } from "../foundation/lifecycle";
import { IS_WEB_BUILD } from "../foundation/platform";
import { addSignOutReset, useAuthStore } from "../session/authStore";
import { analytics, cloudAnalytics } from "../telemetry";
import { useWorkspaceStore } from "../workspace/workspaces/pageStore";
import { toolStepToActivity, useActivityStore } from "./activity";
import {
  createConversation,
  deleteConversation,
  getConversation,
  listConversations,
} from "./conversationsApi";
import { createDocumentsApi } from "./documents/api";
import { chatFeedbackApi } from "./feedback/api";
import { createChatFeedbackStore } from "./feedback/store";
import { safeStorage } from "./persistence";
import { type ChatTextLookup, deepResearchErrorText as deepResearchText, type UiLanguage } from "./protocol";
import { researchScopeHolds } from "./researchIdentity";
import { createChatStore } from "./store";
import { openChatStream } from "./stream";

const chatText: ChatTextLookup = (locale, key, params) =>
  lookupTranslation(TRANSLATIONS, locale, key, params);

/** The answer ratings of the page; emptied at every sign-out. */
export const useChatFeedbackStore = createChatFeedbackStore(chatFeedbackApi);
addSignOutReset(() => useChatFeedbackStore.getState().reset());

const chat = createChatStore({
  openChatStream,
  conversations: {
    list: listConversations,
    get: (id, assertScope) => getConversation(id, assertScope),
    create: (assertScope) => createConversation(undefined, assertScope),
    remove: deleteConversation,
  },
  storage: safeStorage(() => (typeof window === "undefined" ? null : window.localStorage)),
  ownerBound: IS_WEB_BUILD,
  uiLocale: getLocale,
  t: chatText,
  onAppEvent: (name, handler) => onAppEvent(name, handler),
  usage: analytics,
  cloud: cloudAnalytics,
  // The stream's reader takes every chunk already received within one task; folding in the next
  // task gives one render for all of them, however many arrived while the page was busy.
  scheduleFold: (fold) => {
    setTimeout(fold, 0);
  },
  loadRatings: (conversationId) => {
    void useChatFeedbackStore.getState().hydrateFromConversation(conversationId);
  },
  researchIdentity: (scope) =>
    researchScopeHolds(scope, useAuthStore.getState().user, useWorkspaceStore.getState().activeWorkspaceId),
  onIdentityChange: (listener) =>
    onPageIdentityChange((auth, workspaceId) => [auth.user?.id ?? null, workspaceId], listener),
  documents: {
    api: createDocumentsApi(),
    user: () => {
      const user = useAuthStore.getState().user;
      return user ? { id: user.id, role: user.role } : null;
    },
    workspaceId: () => useWorkspaceStore.getState().activeWorkspaceId ?? null,
    subscribe: (listener) =>
      onPageIdentityChange(
        (auth, workspaceId) => [auth.user?.id ?? null, auth.user?.role ?? null, workspaceId],
        listener,
      ),
  },
  onToolStep: (step) => useActivityStore.getState().pushLive(toolStepToActivity(step, Date.now())),
});

pendingSaves.register(chat.flush);

/** The chat store of the page. */
export const useChatStore = chat.useChatStore;

/** The deep-research text for a failed request in that language, or null for the generic text. */
export function deepResearchErrorText(error: unknown, locale: UiLanguage): string | null {
  return deepResearchText(error, locale, chatText);
}

export {
  createConversation,
  deleteConversation,
  getConversation,
  listConversations,
} from "./conversationsApi";
export {
  FEEDBACK_CATEGORIES,
  FEEDBACK_COMMENT_MAX_CHARS,
  type FeedbackCategory,
  type FeedbackEntry,
  type FeedbackRating,
} from "./feedback/store";
export { forceNextAgent } from "./forcedAgent";
export { buildLlmContent, MAX_CHAT_MESSAGE_CHARS, PERSONA_TAGS, stripOnScreenState } from "./llmContent";
export { CHAT_STORAGE_KEYS } from "./persistence";
export {
  PROGRESS_STALL_MS,
  PROGRESS_STUCK_MS,
  STALL_TEXT_KEYS,
  type StreamStall,
  streamStall,
} from "./progress";
export {
  CHAT_STREAM_PATH,
  DEEP_RESEARCH_PATH,
  DISCLAIMER_TEXTS,
  parseCta,
  parseDisclaimer,
  stripTrailingDisclaimer,
  TECHNICAL_PROBLEM_TEXT,
} from "./protocol";
export {
  type ChatState,
  NEW_CHAT_TITLE,
  type PrepareResearchResult,
  type SubmitResult,
  selectActiveTab,
  selectActiveTabId,
  selectChatMode,
  selectConversations,
  selectConversationsLoading,
  selectHistoryOpen,
  selectIsAnyStreaming,
  selectPersona,
  selectTabs,
  selectUseSearch,
} from "./store";
export { openChatStream } from "./stream";
export { extractMentionedTickers, relatesToContext } from "./tickers";
export type * from "./types";
