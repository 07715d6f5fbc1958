// The exact text the model receives for a message: chip prefix, the question, the persona tag.
import type { ChatContextItem, ChatPersona } from "./types";

/** The longest model text one message may have, counted on `buildLlmContent`'s result. */
export const MAX_CHAT_MESSAGE_CHARS = 10000;

export const PERSONA_TAGS: Readonly<Record<ChatPersona, string>> = {
  analyst: "[Persona: analyst — bullets densos, sources visibles, valuation-first]",
  trader: "[Persona: trader — entry/exit/stop levels, momentum, no thesis essays]",
  pm: "[Persona: PM — risk-adjusted, position-sizing, correlation-aware]",
};

const chipText = (chip: ChatContextItem): string => `${chip.symbol} (${chip.type})`;

export function buildLlmContent(
  text: string,
  chips: readonly ChatContextItem[],
  persona: ChatPersona | null,
): string {
  let out = text;
  if (chips.length === 1) out = `[Context: ${chipText(chips[0]!)}]\n\n${text}`;
  else if (chips.length > 1) out = `[Compare assets: ${chips.map(chipText).join(" and ")}]\n\n${text}`;
  if (persona) out = `${out}\n\n${PERSONA_TAGS[persona]}`;
  return out;
}

const ON_SCREEN_STATE_MARK = "[ON_SCREEN STATE";

/**
 * Drops the on-screen state block the asset view puts before its prompts, so that a question about
 * another asset does not carry the state of the one on screen.
 */
export function stripOnScreenState(text: string): string {
  if (!text.startsWith(ON_SCREEN_STATE_MARK)) return text;
  const blank = text.indexOf("\n\n");
  return blank < 0 ? text : text.slice(blank + 2);
}
