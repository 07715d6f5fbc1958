// How long a running answer has gone without an event, for the progress line's stall texts.
import type { ChatTab } from "./types";

export const PROGRESS_STALL_MS = 45000;
export const PROGRESS_STUCK_MS = 90000;

export type StreamStall = "stalled" | "stuck";

/** null while events keep arriving (or the tab is idle); the level once none came for a while. */
export function streamStall(
  tab: Pick<ChatTab, "isStreaming" | "lastEventAt">,
  now: number,
): StreamStall | null {
  if (!tab.isStreaming) return null;
  const quiet = now - tab.lastEventAt;
  if (quiet >= PROGRESS_STUCK_MS) return "stuck";
  if (quiet >= PROGRESS_STALL_MS) return "stalled";
  return null;
}

/** Translation keys of the progress line's stall texts. */
export const STALL_TEXT_KEYS = {
  stalled: { title: "chat.ui.progress.stalled.title", note: "chat.ui.progress.stalled.note" },
  stuck: { title: "chat.ui.progress.stuck.title", note: "chat.ui.progress.stuck.note" },
  stop: "chat.ui.progress.stop",
} as const;
