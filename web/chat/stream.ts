// Opens one answer stream through the API client's event-stream transport.
import { aiAnswerLanguage, getLocale } from "../foundation/i18n";
import { apiClient } from "../session/api";
import { type ChatStreamEvent, chatStreamCall } from "./protocol";
import type { ChatRequest } from "./types";

/**
 * Posts the request to the chat stream, or to deep research when web search is on, and hands its
 * events to the three handlers. `assertScope` is checked before every network step and event.
 */
export function openChatStream(
  request: ChatRequest,
  onEvent: (event: ChatStreamEvent) => void,
  onError: (error: unknown) => void,
  onEnd: () => void,
  assertScope?: () => void,
): AbortController {
  const uiLocale = getLocale();
  const { path, body } = chatStreamCall(request, uiLocale, aiAnswerLanguage(uiLocale));
  return apiClient.streamSSE(path, body, onEvent, onError, onEnd, assertScope);
}
