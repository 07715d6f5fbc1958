// Ratings of answers: each shown at once, put back when the service refuses it, and those of a
// reopened conversation loaded from the service.
import { create, type StoreApi, type UseBoundStore } from "zustand";

import {
  FEEDBACK_CATEGORIES,
  FEEDBACK_COMMENT_MAX_CHARS,
  FEEDBACK_RATINGS,
  type FeedbackCategory,
  type FeedbackRating,
} from "./categories";

export {
  FEEDBACK_CATEGORIES,
  FEEDBACK_COMMENT_MAX_CHARS,
  FEEDBACK_RATINGS,
  type FeedbackCategory,
  type FeedbackRating,
};

export interface FeedbackEntry {
  rating: FeedbackRating;
  category?: FeedbackCategory;
  comment?: string;
}

export interface FeedbackRecord extends FeedbackEntry {
  conversationId: string;
  messageId: string;
}

export interface ChatFeedbackApi {
  send(record: FeedbackRecord): Promise<void>;
  /** The service's answer for one conversation, read as it comes. */
  fetch(conversationId: string): Promise<unknown>;
}

export interface ChatFeedbackState {
  feedbackByMessageId: Readonly<Record<string, FeedbackEntry>>;
  /** Shows the rating at once; rejects with the service's error after putting the previous one back. */
  submitFeedback(record: FeedbackRecord): Promise<void>;
  hydrateFromConversation(conversationId: string): Promise<void>;
  reset(): void;
}

const isCategory = (v: unknown): v is FeedbackCategory =>
  typeof v === "string" && (FEEDBACK_CATEGORIES as readonly string[]).includes(v);

/** The entries of a service answer {feedback: [...]}; malformed ones are left out. */
export function feedbackEntries(answer: unknown): Record<string, FeedbackEntry> {
  const out: Record<string, FeedbackEntry> = {};
  const list =
    typeof answer === "object" && answer !== null ? (answer as { feedback?: unknown }).feedback : null;
  if (!Array.isArray(list)) return out;
  for (const item of list) {
    if (typeof item !== "object" || item === null) continue;
    const { messageId, rating, category, comment } = item as Record<string, unknown>;
    if (typeof messageId !== "string" || messageId === "") continue;
    if (!(FEEDBACK_RATINGS as readonly unknown[]).includes(rating)) continue;
    const entry: FeedbackEntry = { rating: rating as FeedbackRating };
    if (isCategory(category)) entry.category = category;
    if (typeof comment === "string" && comment !== "") entry.comment = comment;
    out[messageId] = entry;
  }
  return out;
}

export type ChatFeedbackStore = UseBoundStore<StoreApi<ChatFeedbackState>>;

export function createChatFeedbackStore(api: ChatFeedbackApi): ChatFeedbackStore {
  // Answers that arrive after a sign-out belong to the previous account and are dropped.
  let generation = 0;
  return create<ChatFeedbackState>((set, get) => ({
    feedbackByMessageId: {},

    submitFeedback: async (record) => {
      const { conversationId, messageId, rating, category, comment } = record;
      const previous = get().feedbackByMessageId[messageId];
      const entry: FeedbackEntry = { rating };
      if (category !== undefined) entry.category = category;
      if (comment !== undefined) entry.comment = comment;
      const asked = generation;
      set((s) => ({ feedbackByMessageId: { ...s.feedbackByMessageId, [messageId]: entry } }));
      try {
        await api.send({ conversationId, messageId, ...entry });
      } catch (error) {
        if (asked === generation) {
          set((s) => {
            const next = { ...s.feedbackByMessageId };
            if (previous) next[messageId] = previous;
            else delete next[messageId];
            return { feedbackByMessageId: next };
          });
        }
        throw error;
      }
    },

    hydrateFromConversation: async (conversationId) => {
      const asked = generation;
      let answer: unknown;
      try {
        answer = await api.fetch(conversationId);
      } catch {
        return;
      }
      if (asked !== generation) return;
      const entries = feedbackEntries(answer);
      if (Object.keys(entries).length === 0) return;
      set((s) => ({ feedbackByMessageId: { ...s.feedbackByMessageId, ...entries } }));
    },

    reset: () => {
      generation += 1;
      set({ feedbackByMessageId: {} });
    },
  }));
}
