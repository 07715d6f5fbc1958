// Hands the selected companies to the chat: the rail unfolded, a new tab with up to ten symbols as
// context, and one message asking for their earnings (the prompt is English whatever the UI).
import type { ChatContextItem } from "../../chat/types";

export const ANALYZE_LIMIT = 10;

export interface AnalyzeDeps {
  chatFolded: () => boolean;
  unfoldChat: () => void;
  newTab: () => void;
  addContext: (item: ChatContextItem) => void;
  sendMessage: (text: string, displayLabel?: string) => void;
  clearSelection: () => void;
}

export function earningsPrompt(symbols: readonly string[]): { label: string; prompt: string } {
  const list = symbols.slice(0, ANALYZE_LIMIT).join(", ");
  const prompt =
    symbols.length === 1
      ? `Analyze ${symbols[0]} earnings expectations. Cover: recent beat/miss history, estimate revisions, key metrics to watch, and potential surprise factors.`
      : `Analyze upcoming earnings for: ${list}. For each company, briefly cover: EPS estimate consensus, recent trend, and what to watch for.`;
  return { label: `Earnings Analysis: ${list}`, prompt };
}

export function analyzeEarnings(symbols: readonly string[], deps: AnalyzeDeps): void {
  if (symbols.length === 0) return;
  if (deps.chatFolded()) deps.unfoldChat();
  deps.newTab();
  for (const symbol of symbols.slice(0, ANALYZE_LIMIT)) deps.addContext({ symbol, type: "STOCK" });
  const { label, prompt } = earningsPrompt(symbols);
  deps.sendMessage(prompt, label);
  deps.clearSelection();
}
