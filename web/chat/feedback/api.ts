// The service's answer-rating endpoints.
import { apiClient } from "../../session/api";
import type { ChatFeedbackApi, FeedbackRecord } from "./store";

export const CHAT_FEEDBACK_PATH = "/chat/feedback";

export async function sendChatFeedback(record: FeedbackRecord): Promise<void> {
  await apiClient.post(CHAT_FEEDBACK_PATH, {
    conversationId: record.conversationId,
    messageId: record.messageId,
    rating: record.rating,
    category: record.category,
    comment: record.comment,
  });
}

export function fetchConversationFeedback(conversationId: string): Promise<unknown> {
  return apiClient.get(`/chat/conversations/${encodeURIComponent(conversationId)}/feedback`, {
    noStore: true,
  });
}

export const chatFeedbackApi: ChatFeedbackApi = { send: sendChatFeedback, fetch: fetchConversationFeedback };
