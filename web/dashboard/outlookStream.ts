// The daily market-outlook stream. It goes around the API client (no token, no retries): one GET
// of an event stream whose blocks each carry one JSON frame on their last "data: " line.
import { translate } from "../foundation/i18n";
import { ApiError, type FetchFn, X_CLIENT } from "../session/api";
import { isAbortError, isNetworkTypeError } from "../session/api/errors";
import { SSEReader } from "../session/api/sse";

export const OUTLOOK_STREAM_PATH = "/market-outlook/daily/stream?includeAiSummary=true";

export type OutlookFrame = Record<string, unknown>;

export interface OutlookStreamDeps {
  /** The fetch of the page's transport, decided once per page. */
  resolveFetch: () => Promise<FetchFn>;
  apiOrigin: string;
}

export interface OutlookHandlers {
  onFrame: (frame: OutlookFrame) => void;
  onError: (error: unknown) => void;
  onEnd: () => void;
}

/** The frame of a block's payload: none when it is "[DONE]" or not a JSON object. */
export function outlookFrameOf(raw: string): OutlookFrame | null {
  const payload = raw.trim();
  if (payload === "[DONE]") return null;
  try {
    const parsed: unknown = JSON.parse(payload);
    return typeof parsed === "object" && parsed !== null ? (parsed as OutlookFrame) : null;
  } catch {
    return null;
  }
}

export function createOutlookStream(deps: OutlookStreamDeps) {
  async function run(controller: AbortController, handlers: OutlookHandlers): Promise<void> {
    const fetchFn = await deps.resolveFetch();
    let response: Response;
    try {
      response = await fetchFn(`${deps.apiOrigin}${OUTLOOK_STREAM_PATH}`, {
        method: "GET",
        headers: { Accept: "text/event-stream", "X-Client": X_CLIENT },
        signal: controller.signal,
      });
    } catch (error) {
      if (isNetworkTypeError(error))
        throw new Error(translate("portfolio.error.network.body"), { cause: error });
      throw error;
    }
    if (!response.ok || !response.body) throw new ApiError(response.status, OUTLOOK_STREAM_PATH, "GET");
    const reader = response.body.getReader();
    const frames = new SSEReader();
    const deliver = (payload: string) => {
      const frame = outlookFrameOf(payload);
      if (frame) handlers.onFrame(frame);
    };
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      frames.push(value, deliver);
    }
    handlers.onEnd();
  }

  /** Starts the stream and returns its abort handle at once; an abort calls no handler. */
  return function streamMarketOutlook(handlers: OutlookHandlers): AbortController {
    const controller = new AbortController();
    run(controller, handlers).catch((error: unknown) => {
      if (controller.signal.aborted || isAbortError(error)) return;
      handlers.onError(error);
    });
    return controller;
  };
}
