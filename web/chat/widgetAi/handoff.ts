// Hands a prompt to the chat as a fresh tab: the rail unfolds, a new tab opens (stopping an answer
// that streams in the tab that was active) and the short label shows while the model gets the prompt.
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { forceNextAgent } from "../forcedAgent";
import { useChatStore } from "../index";

export function sendToNewChatTab(label: string, prompt: string, forceAgent?: string): void {
  if (forceAgent) forceNextAgent(forceAgent);
  const layout = useLayoutStore.getState();
  if (layout.chatCollapsed) layout.toggleChat();
  useChatStore.getState().newTab();
  useChatStore.getState().sendMessage(label, label, prompt);
}
