// A fetch-compatible function over the native HTTP commands. The shell performs the request (its
// scope allows only the service's hosts, HTTPS only); the page sees a standard Response whose
// body is pulled from the shell chunk by chunk.
import { invoke } from "./invoke";

export const REQUEST_CANCELLED_MESSAGE = "Request cancelled";

/** Statuses whose answers never carry a body. */
const NULL_BODY_STATUSES: ReadonlySet<number> = new Set([101, 103, 204, 205, 304]);

/** End-of-body marker: the last byte of a "fetch_read_body" reply. */
const BODY_END_FLAG = 1;

type HeaderPairs = [string, string][];

/** The record "plugin:http|fetch" takes; the connection options stay unset in this program. */
export interface ClientConfig {
  method: string;
  url: string;
  headers: HeaderPairs;
  data: number[] | null;
  maxRedirections?: number;
  connectTimeout?: number;
  proxy?: unknown;
  danger?: unknown;
}

/** The answer of "plugin:http|fetch_send"; `rid` is the body's resource id. */
export interface FetchSendResponse {
  status: number;
  statusText: string;
  url: string;
  headers: HeaderPairs;
  rid: number;
}

/** Like the page's fetch, an abort rejects with an abort-type error (callers ignore those). */
function cancelledError(): Error {
  return new DOMException(REQUEST_CANCELLED_MESSAGE, "AbortError");
}

/** The request's own headers (those its body implies) under the given ones, which win. */
function mergedHeaders(request: Request, given: HeadersInit | undefined): HeaderPairs {
  const merged = new Headers(request.headers);
  if (given !== undefined) {
    new Headers(given).forEach((value, name) => {
      merged.set(name, value);
    });
  }
  const pairs: HeaderPairs = [];
  merged.forEach((value, name) => {
    pairs.push([name, value]);
  });
  return pairs;
}

function toBytes(reply: unknown): Uint8Array {
  if (reply instanceof ArrayBuffer) return new Uint8Array(reply);
  if (ArrayBuffer.isView(reply)) return new Uint8Array(reply.buffer, reply.byteOffset, reply.byteLength);
  if (Array.isArray(reply)) return Uint8Array.from(reply as number[]);
  throw new Error("fetch_read_body returned no bytes");
}

function bodyStream(bodyRid: number, signal: AbortSignal | undefined): ReadableStream<Uint8Array> {
  let finished = false;
  let onAbort: (() => void) | undefined;
  const finish = (cancelNative: boolean) => {
    if (finished) return false;
    finished = true;
    if (onAbort) signal?.removeEventListener("abort", onAbort);
    if (cancelNative) invoke("plugin:http|fetch_cancel_body", { rid: bodyRid }).catch(() => {});
    return true;
  };
  return new ReadableStream<Uint8Array>({
    start(controller) {
      onAbort = () => {
        if (finish(true)) controller.error(cancelledError());
      };
      signal?.addEventListener("abort", onAbort);
    },
    async pull(controller) {
      let bytes: Uint8Array;
      try {
        bytes = toBytes(await invoke<unknown>("plugin:http|fetch_read_body", { rid: bodyRid }));
        if (bytes.byteLength === 0) throw new Error("fetch_read_body returned no end flag");
      } catch (error) {
        if (finish(true)) controller.error(error);
        return;
      }
      if (finished) return;
      if (bytes[bytes.byteLength - 1] === BODY_END_FLAG) {
        finish(false);
        controller.close();
        return;
      }
      controller.enqueue(bytes.slice(0, bytes.byteLength - 1));
    },
    cancel() {
      finish(true);
    },
  });
}

function buildResponse(answer: FetchSendResponse, body: ReadableStream<Uint8Array> | null): Response {
  const standard = answer.status >= 200 && answer.status <= 599;
  const response = new Response(body, {
    status: standard ? answer.status : 200,
    statusText: answer.statusText,
    headers: answer.headers,
  });
  // The constructor accepts only 200–599 and leaves `url` empty; the shell's values win.
  if (!standard) {
    Object.defineProperty(response, "status", { value: answer.status });
    Object.defineProperty(response, "ok", { value: false });
  }
  Object.defineProperty(response, "url", { value: answer.url });
  return response;
}

/** fetch over "plugin:http|fetch", "fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body". */
export async function fetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
  const signal = init?.signal ?? undefined;
  if (signal?.aborted) throw cancelledError();

  const request = new Request(input, init);
  const bytes = new Uint8Array(await request.arrayBuffer());
  const clientConfig: ClientConfig = {
    method: request.method,
    url: request.url,
    headers: mergedHeaders(request, init?.headers),
    data: bytes.byteLength > 0 ? Array.from(bytes) : null,
  };
  if (signal?.aborted) throw cancelledError();

  const rid = await invoke<number>("plugin:http|fetch", { clientConfig });

  let cancelSent = false;
  const cancelRequest = () => {
    if (cancelSent) return;
    cancelSent = true;
    invoke("plugin:http|fetch_cancel", { rid }).catch(() => {});
  };
  if (signal?.aborted) {
    cancelRequest();
    throw cancelledError();
  }

  let onAbort: (() => void) | undefined;
  const aborted = new Promise<never>((_, reject) => {
    onAbort = () => {
      cancelRequest();
      reject(cancelledError());
    };
  });
  // Never unhandled: a late abort only rejects a race that nobody awaits any more.
  aborted.catch(() => {});
  const stopListening = () => {
    if (onAbort) signal?.removeEventListener("abort", onAbort);
  };
  if (onAbort) signal?.addEventListener("abort", onAbort);

  let answer: FetchSendResponse;
  try {
    answer = await Promise.race([invoke<FetchSendResponse>("plugin:http|fetch_send", { rid }), aborted]);
  } catch (error) {
    stopListening();
    throw error;
  }

  // From here on an abort cancels the body, not the request.
  stopListening();
  if (NULL_BODY_STATUSES.has(answer.status)) return buildResponse(answer, null);
  return buildResponse(answer, bodyStream(answer.rid, signal));
}
