// The AI summary's stream and state: one stream at a time; a start aborts the running one and
// clears everything, and each stream carries a token so that frames of a superseded or disposed
// stream never land.
import type { OutlookFrame, OutlookHandlers } from "../outlookStream";
import { isRecord } from "../read";

export type SummaryStatus = "idle" | "streaming" | "done" | "error";

export type OutlookIndicators = Record<string, unknown>;

export interface SummaryState {
  status: SummaryStatus;
  text: string;
  indicators: OutlookIndicators | null;
  generatedAt: string | null;
  summarySource: string | null;
}

const IDLE_SUMMARY: SummaryState = {
  status: "idle",
  text: "",
  indicators: null,
  generatedAt: null,
  summarySource: null,
};

/** The state after one frame of the stream. */
function applyOutlookFrame(state: SummaryState, frame: OutlookFrame): SummaryState {
  switch (frame.type) {
    case "data":
      return frame.section === "macro_indicators" && isRecord(frame.data)
        ? { ...state, indicators: frame.data }
        : state;
    case "summary_chunk":
      return typeof frame.content === "string" ? { ...state, text: state.text + frame.content } : state;
    case "done":
      return {
        ...state,
        status: "done",
        generatedAt: typeof frame.generatedAt === "string" ? frame.generatedAt : null,
        summarySource: typeof frame.summarySource === "string" ? frame.summarySource : null,
      };
    case "error":
      return { ...state, status: "error" };
    default:
      return state;
  }
}

export type StartStream = (handlers: OutlookHandlers) => AbortController;

export function createOutlookSummary(stream: StartStream) {
  let state = IDLE_SUMMARY;
  let controller: AbortController | null = null;
  let token = 0;
  const listeners = new Set<() => void>();
  const set = (next: SummaryState) => {
    state = next;
    for (const listener of listeners) listener();
  };

  return {
    getState: (): SummaryState => state,
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    start(): void {
      controller?.abort();
      const mine = ++token;
      set({ ...IDLE_SUMMARY, status: "streaming" });
      controller = stream({
        onFrame: (frame) => {
          if (mine === token) set(applyOutlookFrame(state, frame));
        },
        onError: () => {
          if (mine === token) set({ ...state, status: "error" });
        },
        // A stream that ends without its end frame still counts as done.
        onEnd: () => {
          if (mine === token && state.status === "streaming") set({ ...state, status: "done" });
        },
      });
    },
    dispose(): void {
      token += 1;
      controller?.abort();
      controller = null;
    },
  };
}
