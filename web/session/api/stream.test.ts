// @vitest-environment node
import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { useConnectivityStore } from "../../foundation/connectivity";
import { configureApiAuth } from "./authHooks";
import { ApiClient } from "./client";
import { API_BASE_URL } from "./config";
import { ApiError, OfflineError } from "./errors";
import { RequestLimiter } from "./limiter";
import { resetApiSession } from "./session";
import type { StreamEvent } from "./sse";
import { resetApiStateForTests } from "./testing";
import { type FetchFn, TransportResolver } from "./transport";

const enc = new TextEncoder();
const BODY = 'data: {"content":"Hel"}\n\ndata: {"content":"lo"}\n\ndata: [DONE]\n\n';
const EXPECTED: StreamEvent[] = [
  { type: "text", data: "Hel" },
  { type: "text", data: "lo" },
  { type: "done", data: "{}" },
];

/** A body that gives its chunks one per read, then ends, fails, or stays open; it records a cancel. */
function eventBody(chunks: (string | Uint8Array)[], end: "close" | "error" | "open" = "close") {
  const state = { cancelled: false };
  const queue = [...chunks];
  const stream = new ReadableStream<Uint8Array>({
    pull(controller) {
      const chunk = queue.shift();
      if (chunk !== undefined) {
        controller.enqueue(typeof chunk === "string" ? enc.encode(chunk) : chunk);
        return;
      }
      if (end === "close") controller.close();
      if (end === "error") controller.error(new TypeError("network connection was lost"));
      if (end === "open") return new Promise<void>(() => {});
    },
    cancel() {
      state.cancelled = true;
    },
  });
  return { stream, state };
}

const sse = (body: ReadableStream<Uint8Array> | string, status = 200, headers: Record<string, string> = {}) =>
  new Response(body, { status, headers: { "Content-Type": "text/event-stream", ...headers } });

let tokens = { access: "a1", refresh: "r1" };
const onAuthFailed = vi.fn();
const server = setupServer();

interface Harness {
  client: ApiClient;
  fetch: ReturnType<typeof vi.fn<FetchFn>>;
  events: StreamEvent[];
  onError: ReturnType<typeof vi.fn>;
  onDone: ReturnType<typeof vi.fn>;
  start(path?: string, assertScope?: () => void): AbortController;
}

/** A client whose page fetch answers from the given list in turn. */
function harness(answers: (() => Response | Promise<Response>)[]): Harness {
  let i = 0;
  const fetch = vi.fn<FetchFn>(async () => {
    const answer = answers[Math.min(i, answers.length - 1)]!;
    i += 1;
    return answer();
  });
  const client = new ApiClient(API_BASE_URL, {
    pageFetch: fetch,
    limiter: new RequestLimiter(8),
    transport: new TransportResolver(() => false),
  });
  const events: StreamEvent[] = [];
  const onError = vi.fn();
  const onDone = vi.fn();
  return {
    client,
    fetch,
    events,
    onError,
    onDone,
    start: (path = "/chat/stream", assertScope) =>
      client.streamSSE(path, { message: "hi" }, (e) => events.push(e), onError, onDone, assertScope),
  };
}

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  resetApiStateForTests();
  tokens = { access: "a1", refresh: "r1" };
  onAuthFailed.mockReset();
  configureApiAuth({
    getAccessToken: () => tokens.access,
    getRefreshToken: () => tokens.refresh,
    onTokenRefreshed: async (access, refresh) => {
      tokens = { access, refresh };
    },
    onAuthFailed,
  });
  useConnectivityStore.setState({ isOnline: true });
  server.use(
    http.post(`${API_BASE_URL}/auth/refresh`, () =>
      HttpResponse.json({
        accessToken: "a2",
        refreshToken: "r2",
        user: { id: "u1", email: "a@b.c", role: "USER", createdAt: "2026-01-01T00:00:00Z" },
      }),
    ),
  );
});
afterEach(() => {
  server.resetHandlers();
  vi.useRealTimers();
});

describe("streamSSE over the page's fetch", () => {
  it("posts the body with the standard headers and delivers a chunked stream (msw)", async () => {
    const seen: Request[] = [];
    server.use(
      http.post(`${API_BASE_URL}/chat/stream`, ({ request }) => {
        seen.push(request.clone());
        const bytes = enc.encode(BODY);
        // Split in the middle of a line and of the "[DONE]" marker.
        return new HttpResponse(
          eventBody([bytes.slice(0, 11), bytes.slice(11, 40), bytes.slice(40)]).stream,
          {
            headers: { "Content-Type": "text/event-stream" },
          },
        );
      }),
    );
    const client = new ApiClient(API_BASE_URL, {
      limiter: new RequestLimiter(8),
      transport: new TransportResolver(() => false),
    });
    const events: StreamEvent[] = [];
    const onDone = vi.fn();
    const onError = vi.fn();
    client.streamSSE("/chat/stream", { message: "hi" }, (e) => events.push(e), onError, onDone);
    await vi.waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
    expect(events).toEqual(EXPECTED);
    expect(onError).not.toHaveBeenCalled();
    const request = seen[0]!;
    expect(request.method).toBe("POST");
    expect(request.headers.get("authorization")).toBe("Bearer a1");
    expect(request.headers.get("x-client")).toBe("zuvo-desktop");
    expect(request.headers.get("content-type")).toBe("application/json");
    expect(request.headers.get("idempotency-key")).toBeNull();
    expect(await request.text()).toBe('{"message":"hi"}');
  });

  it("frames a stream whose lines end in CR LF", async () => {
    const h = harness([() => sse(BODY.replaceAll("\n", "\r\n"))]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.events).toEqual(EXPECTED);
    expect(h.onDone).toHaveBeenCalledTimes(1);
  });

  it("drops a last frame without its blank line, then reports done", async () => {
    const h = harness([() => sse('data: {"content":"a"}\n\ndata: {"content":"b"}')]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.events).toEqual([{ type: "text", data: "a" }]);
    expect(h.onDone).toHaveBeenCalledTimes(1);
  });

  it("offline: an OfflineError at once and nothing sent", () => {
    useConnectivityStore.setState({ isOnline: false });
    const h = harness([() => sse(BODY)]);
    h.start();
    expect(h.onError).toHaveBeenCalledWith(expect.any(OfflineError));
    expect(h.fetch).not.toHaveBeenCalled();
  });
});

describe("stream retries", () => {
  it("a 503 followed by success after 3 s delivers the stream", async () => {
    const h = harness([() => sse("busy", 503), () => sse(BODY)]);
    h.start();
    await vi.advanceTimersByTimeAsync(2_999);
    expect(h.fetch).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(2);
    expect(h.events).toEqual(EXPECTED);
    expect(h.onError).not.toHaveBeenCalled();
  });

  it("six 503 answers in a row end with an ApiError 503", async () => {
    const h = harness([() => sse(JSON.stringify({ message: "Down for maintenance.", code: "MAINT" }), 503)]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(6);
    const error = h.onError.mock.calls[0]![0] as ApiError;
    expect([error.status, error.method, error.path, error.detail, error.code]).toEqual([
      503,
      "SSE",
      "/chat/stream",
      "Down for maintenance.",
      "MAINT",
    ]);
    expect(h.onDone).not.toHaveBeenCalled();
  });

  it.each<[string, Record<string, string>, number | null]>([
    ["Retry-After 2", { "Retry-After": "2" }, 2_000],
    ["Retry-After 30", { "Retry-After": "30" }, 30_000],
    ["Retry-After 45", { "Retry-After": "45" }, null],
    ["no Retry-After", {}, null],
    ["an unreadable Retry-After", { "Retry-After": "soon" }, null],
    [
      "a Retry-After date 10 s ahead",
      { "Retry-After": new Date(Date.UTC(2026, 0, 1, 0, 0, 10)).toUTCString() },
      10_000,
    ],
    ["a Retry-After date in the past", { "Retry-After": new Date(Date.UTC(2025, 0, 1)).toUTCString() }, 0],
  ])("429 with %s", async (_label, headers, delayMs) => {
    vi.setSystemTime(Date.UTC(2026, 0, 1));
    const h = harness([
      () => sse(JSON.stringify({ message: ["Slow down.", "Try later."] }), 429, headers),
      () => sse(BODY),
    ]);
    h.start();
    await vi.advanceTimersByTimeAsync(0);
    if (delayMs === null) {
      const error = h.onError.mock.calls[0]![0] as ApiError;
      expect([error.status, error.detail]).toEqual([429, "Slow down., Try later."]);
      expect(h.fetch).toHaveBeenCalledTimes(1);
      return;
    }
    if (delayMs > 0) {
      await vi.advanceTimersByTimeAsync(delayMs - 1);
      expect(h.fetch).toHaveBeenCalledTimes(1);
    }
    await vi.advanceTimersByTimeAsync(1);
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(2);
    expect(h.events).toEqual(EXPECTED);
  });

  it.each([
    [408, 2],
    [500, 2],
    [400, 1],
    [404, 1],
  ])("status %i is sent %i time(s) before the stream ends or succeeds", async (code, requests) => {
    const h = harness([() => sse("{}", code), () => sse(BODY)]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(requests);
    if (requests === 1) expect((h.onError.mock.calls[0]![0] as ApiError).status).toBe(code);
    else expect(h.events).toEqual(EXPECTED);
  });

  it("network failures are retried 3 s apart, five times, then reported", async () => {
    const h = harness([
      () => {
        throw new TypeError("Failed to fetch");
      },
    ]);
    h.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.fetch).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(3_000);
    expect(h.fetch).toHaveBeenCalledTimes(2);
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(6);
    expect(h.onError.mock.calls[0]![0]).toBeInstanceOf(TypeError);
  });

  it("a body broken before any text is retried; the retry delivers everything once", async () => {
    const broken = eventBody([': hello\n\ndata: {"type":"processing"}\n\n'], "error");
    const h = harness([() => sse(broken.stream), () => sse(BODY)]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(2);
    expect(h.events).toEqual([{ type: "processing", data: "{}" }, ...EXPECTED]);
    expect(h.onError).not.toHaveBeenCalled();
    expect(h.onDone).toHaveBeenCalledTimes(1);
  });

  it("a connection dropped after the first text ends with onError and is not retried", async () => {
    const broken = eventBody(['data: {"content":"Hel"}\n\n'], "error");
    const h = harness([() => sse(broken.stream), () => sse(BODY)]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(1);
    expect(h.events).toEqual([{ type: "text", data: "Hel" }]);
    expect(h.onError).toHaveBeenCalledWith(expect.any(TypeError));
    expect(h.onDone).not.toHaveBeenCalled();
  });
});

describe("stream refresh", () => {
  it("a 401 is refreshed and replayed once with fresh headers", async () => {
    const h = harness([() => sse("", 401), () => sse(BODY)]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.events).toEqual(EXPECTED);
    const auth = h.fetch.mock.calls.map(
      ([, init]) => (init?.headers as Record<string, string>).Authorization,
    );
    expect(auth).toEqual(["Bearer a1", "Bearer a2"]);
    expect(onAuthFailed).not.toHaveBeenCalled();
  });

  it("a replay refused again signs out and ends with an ApiError 401", async () => {
    const h = harness([() => sse("", 401)]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(2);
    expect(onAuthFailed).toHaveBeenCalledTimes(1);
    expect((h.onError.mock.calls[0]![0] as ApiError).status).toBe(401);
  });

  it("without a refresh the stream ends with an ApiError 401", async () => {
    server.use(http.post(`${API_BASE_URL}/auth/refresh`, () => HttpResponse.error()));
    const h = harness([() => sse("", 401)]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(1);
    const error = h.onError.mock.calls[0]![0] as ApiError;
    expect([error.status, error.method]).toEqual([401, "SSE"]);
  });

  it("a failing replay is not retried", async () => {
    const h = harness([
      () => sse("", 401),
      () => {
        throw new TypeError("Failed to fetch");
      },
    ]);
    h.start();
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(2);
    expect(h.onError).toHaveBeenCalledWith(expect.any(TypeError));
  });
});

describe("stream abort, session change and readers", () => {
  it("aborting during a 3 s retry wait sends nothing more and reports nothing", async () => {
    const h = harness([() => sse("", 503), () => sse(BODY)]);
    const controller = h.start();
    await vi.advanceTimersByTimeAsync(1_000);
    controller.abort();
    await vi.runAllTimersAsync();
    expect(h.fetch).toHaveBeenCalledTimes(1);
    expect(h.onError).not.toHaveBeenCalled();
    expect(h.onDone).not.toHaveBeenCalled();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("aborting mid-stream delivers nothing more and reports nothing", async () => {
    const open = eventBody(['data: {"content":"Hel"}\n\n'], "open");
    // A transport that does not end the body on abort: the client itself lets go of the reader.
    const h = harness([() => sse(open.stream)]);
    const controller = h.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.events).toEqual([{ type: "text", data: "Hel" }]);
    controller.abort();
    await vi.runAllTimersAsync();
    expect(open.state.cancelled).toBe(true);
    expect(h.onError).not.toHaveBeenCalled();
    expect(h.onDone).not.toHaveBeenCalled();
  });

  it("a session change mid-stream ends it silently, without onDone, and cancels the reader", async () => {
    let push: (text: string) => void = () => {};
    let cancelled = false;
    const stream = new ReadableStream<Uint8Array>({
      start(controller) {
        push = (text) => controller.enqueue(enc.encode(text));
      },
      cancel() {
        cancelled = true;
      },
    });
    const h = harness([() => sse(stream)]);
    h.start();
    push('data: {"content":"old account"}\n\n');
    await vi.advanceTimersByTimeAsync(0);
    resetApiSession();
    push('data: {"content":"late"}\n\n');
    await vi.runAllTimersAsync();
    expect(h.events).toEqual([{ type: "text", data: "old account" }]);
    expect(cancelled).toBe(true);
    expect(h.onError).not.toHaveBeenCalled();
    expect(h.onDone).not.toHaveBeenCalled();
  });

  it("the caller's scope runs before every delivery; when it throws the reader is cancelled", async () => {
    const body = eventBody(['data: {"content":"a"}\n\ndata: {"content":"b"}\n\n'], "open");
    const h = harness([() => sse(body.stream)]);
    const scope = () => {
      if (h.events.length > 0) throw new DOMException("tab closed", "AbortError");
    };
    h.start("/chat/stream", scope);
    await vi.runAllTimersAsync();
    expect(h.events).toEqual([{ type: "text", data: "a" }]);
    expect(body.state.cancelled).toBe(true);
    expect(h.onError).not.toHaveBeenCalled();
  });

  it("an event handler that throws ends the stream with its error and cancels the reader", async () => {
    const body = eventBody(['data: {"content":"a"}\n\n'], "open");
    const client = new ApiClient(API_BASE_URL, {
      pageFetch: async () => sse(body.stream),
      limiter: new RequestLimiter(8),
      transport: new TransportResolver(() => false),
    });
    const onError = vi.fn();
    client.streamSSE(
      "/chat/stream",
      {},
      () => {
        throw new RangeError("render failed");
      },
      onError,
    );
    await vi.runAllTimersAsync();
    expect(onError).toHaveBeenCalledWith(expect.any(RangeError));
    expect(body.state.cancelled).toBe(true);
  });
});

describe("processSSEResponse", () => {
  const client = () => new ApiClient(API_BASE_URL, { limiter: new RequestLimiter(8) });

  it.each([
    ["a failed status", () => sse("nope", 502), 502],
    ["no body", () => new Response(null, { status: 200 }), 200],
  ])("throws ApiError for %s", async (_label, response, code) => {
    const error = (await client()
      .processSSEResponse(response(), "/p", () => {})
      .catch((e: unknown) => e)) as ApiError;
    expect(error).toBeInstanceOf(ApiError);
    expect([error.status, error.method, error.path, error.detail]).toEqual([code, "SSE", "/p", undefined]);
  });

  it("reads to the end and resolves after onDone", async () => {
    const events: StreamEvent[] = [];
    const order: string[] = [];
    await client().processSSEResponse(
      sse(BODY),
      "/p",
      (e) => events.push(e),
      () => order.push("done"),
    );
    order.push("resolved");
    expect(events).toEqual(EXPECTED);
    expect(order).toEqual(["done", "resolved"]);
  });
});
