// ApiClient: the page's one client of the service API. Every request gets the standard headers,
// the transport of this build, one refresh-and-replay on 401, the per-path breaker, the limit of
// requests in flight, sharing of identical requests and, for reads, the last good answer on 429.
import { useConnectivityStore } from "../../foundation/connectivity";
import { forceLogout } from "./authHooks";
import { clearAuthStrikes, isPathBlocked, recordAuthStrike } from "./breaker";
import { API_BASE_URL } from "./config";
import {
  MAX_CONCURRENT_REQUESTS,
  SSE_MAX_ATTEMPTS,
  SSE_MAX_RETRY_AFTER_MS,
  SSE_RETRY_DELAY_MS,
  STALE_REFETCH_DELAY_MS,
} from "./constants";
import {
  ApiError,
  type ApiMethod,
  isAbortError,
  isNetworkTypeError,
  OfflineError,
  readApiErrorBody,
} from "./errors";
import { RequestLimiter } from "./limiter";
import { refreshAccessToken } from "./refresh";
import { lookupLastGood, requestKey, sharedRequest, shareRequest, storeLastGood } from "./requestState";
import { captureSessionGuard, onApiSessionReset, type SessionGuard } from "./session";
import { payloadEvents, SSEReader, type StreamEvent } from "./sse";
import {
  abortableSleep,
  defaultTransport,
  type FetchFn,
  fetchWithNetworkRetry,
  pageFetch,
  standardHeaders,
  type TransportResolver,
  withCredentials,
} from "./transport";

export interface ApiRequestOptions {
  /** Called at every checkpoint of the request; throws to cancel it. */
  assertScope?: () => void;
  /** Neither shared, cached nor served from the cache; fetch cache mode "no-store". */
  noStore?: boolean;
  /** Any status but 200 fails; only together with `noStore`. */
  requireStatus200?: boolean;
  signal?: AbortSignal;
}

export interface ApiDeleteOptions {
  /** Sent as JSON; with it the answer is parsed and returned. */
  body?: unknown;
}

export interface ApiUploadOptions {
  onProgress?: (loaded: number, total: number) => void;
}

/** What the client needs besides the module state; replaced in tests and benchmarks. */
/** A request body that is already JSON text: sent as these bytes, not stringified again. */
export class JsonText {
  constructor(readonly text: string) {}
}

export interface ApiClientEnvironment {
  transport?: TransportResolver;
  /** The page's own fetch, for uploads and streams. */
  pageFetch?: FetchFn;
  limiter?: RequestLimiter;
}

const sharedLimiter = new RequestLimiter(MAX_CONCURRENT_REQUESTS);

function isOffline(): boolean {
  return !useConnectivityStore.getState().isOnline;
}

/** The retry delay of a stream's failed answer, or null when it is not retried. */
export function sseRetryDelay(response: Response, attempt: number, now = Date.now()): number | null {
  if (attempt >= SSE_MAX_ATTEMPTS) return null;
  const status = response.status;
  if (status === 429) return retryAfterMs(response.headers.get("Retry-After"), now);
  if (status === 408) return SSE_RETRY_DELAY_MS;
  if (status >= 500) return SSE_RETRY_DELAY_MS;
  return null;
}

function retryAfterMs(header: string | null, now: number): number | null {
  const value = header?.trim() ?? "";
  if (value === "") return null;
  let delay: number;
  if (/^\d+$/.test(value)) delay = Number(value) * 1_000;
  else {
    const at = Date.parse(value);
    if (Number.isNaN(at)) return null;
    delay = Math.max(0, at - now);
  }
  return delay > SSE_MAX_RETRY_AFTER_MS ? null : delay;
}

/** Releases a body nobody will read. */
function discardBody(response: Response): void {
  response.body?.cancel().catch(() => {});
}

interface StreamState {
  contentSeen: boolean;
}

export class ApiClient {
  private readonly transport: TransportResolver;
  private readonly pageFetch: FetchFn;
  private readonly limiter: RequestLimiter;
  /** The one pending re-fetch of each rate-limited read, by "GET:" and its path. */
  private readonly scheduledRefetches = new Map<string, ReturnType<typeof setTimeout>>();

  constructor(
    public baseUrl: string = API_BASE_URL,
    environment: ApiClientEnvironment = {},
  ) {
    this.transport = environment.transport ?? defaultTransport;
    this.pageFetch = environment.pageFetch ?? pageFetch;
    this.limiter = environment.limiter ?? sharedLimiter;
    // A re-fetch belongs to the session that was limited: none leaves for the previous one.
    onApiSessionReset(() => this.cancelRefetches());
  }

  private cancelRefetches(): void {
    for (const timer of this.scheduledRefetches.values()) clearTimeout(timer);
    this.scheduledRefetches.clear();
  }

  // -------------------------------------------------------------------------------------------
  // JSON requests

  async get<T = unknown>(path: string, options: ApiRequestOptions = {}): Promise<T> {
    const guard = captureSessionGuard(options.assertScope);
    guard();
    if (isOffline()) throw new OfflineError();
    if (isPathBlocked(path)) throw new ApiError(401, path, "GET");
    if (options.requireStatus200 && !options.noStore) throw new Error("requireStatus200 requires noStore");
    const key = requestKey("GET", path);
    const start = () =>
      this.resolvedAndLimited((doFetch) => this.getExchange<T>(doFetch, path, key, options, guard));
    if (options.noStore) return start();
    const shared = sharedRequest<T>(key);
    if (shared) return shared;
    return shareRequest(key, start);
  }

  private async getExchange<T>(
    doFetch: FetchFn,
    path: string,
    key: string,
    options: ApiRequestOptions,
    guard: SessionGuard,
  ): Promise<T> {
    const noStore = options.noStore === true;
    const makeInit = (): RequestInit => {
      const init: RequestInit = { method: "GET", headers: standardHeaders() };
      if (options.signal) init.signal = options.signal;
      if (noStore) init.cache = "no-store";
      return init;
    };
    let response = await fetchWithNetworkRetry(doFetch, this.baseUrl + path, makeInit, guard);
    guard();
    if (response.status === 429) {
      discardBody(response);
      if (!noStore) {
        const cached = lookupLastGood(key);
        if (cached !== undefined) {
          this.scheduleRefetch(path, options.signal);
          return cached as T;
        }
      }
      throw new ApiError(429, path, "GET");
    }
    response = await this.refreshOn401(response, path, doFetch, makeInit, guard, { logoutOnSecond401: true });
    if (!response.ok || (options.requireStatus200 && response.status !== 200)) {
      discardBody(response);
      throw new ApiError(response.status, path, "GET");
    }
    const data = (await response.json()) as T;
    guard();
    if (!noStore) storeLastGood(key, data);
    return data;
  }

  /** One re-fetch of a path served from the cache, however many 429 answers come meanwhile. */
  private scheduleRefetch(path: string, signal: AbortSignal | undefined): void {
    const mark = `GET:${path}`;
    if (this.scheduledRefetches.has(mark)) return;
    const timer = setTimeout(() => {
      this.scheduledRefetches.delete(mark);
      if (signal?.aborted) return;
      queueMicrotask(() => {
        this.get(path).catch(() => {});
      });
    }, STALE_REFETCH_DELAY_MS);
    this.scheduledRefetches.set(mark, timer);
  }

  async post<T = unknown>(path: string, body?: unknown, assertScope?: () => void): Promise<T> {
    const guard = captureSessionGuard(assertScope);
    guard();
    if (isOffline()) throw new OfflineError();
    if (isPathBlocked(path)) throw new ApiError(401, path, "POST");
    const key = requestKey("POST", path, body);
    const start = () =>
      this.resolvedAndLimited((doFetch) => this.writeExchange<T>(doFetch, "POST", path, body, guard));
    if (assertScope) return start();
    const shared = sharedRequest<T>(key);
    if (shared) return shared;
    return shareRequest(key, start);
  }

  async put<T = unknown>(path: string, body?: unknown): Promise<T> {
    return this.unsharedWrite<T>("PUT", path, body);
  }

  async patch<T = unknown>(path: string, body?: unknown): Promise<T> {
    return this.unsharedWrite<T>("PATCH", path, body);
  }

  private async unsharedWrite<T>(method: "PUT" | "PATCH", path: string, body: unknown): Promise<T> {
    const guard = captureSessionGuard();
    guard();
    if (isOffline()) throw new OfflineError();
    if (isPathBlocked(path)) throw new ApiError(401, path, method);
    return this.resolvedAndLimited((doFetch) => this.writeExchange<T>(doFetch, method, path, body, guard));
  }

  /** POST, PUT and PATCH: a POST keeps one idempotency key across retries and the replay. */
  private async writeExchange<T>(
    doFetch: FetchFn,
    method: "POST" | "PUT" | "PATCH",
    path: string,
    body: unknown,
    guard: SessionGuard,
  ): Promise<T> {
    const idempotencyKey = method === "POST" ? crypto.randomUUID() : undefined;
    const text = body ? JSON.stringify(body) : undefined;
    const makeInit = (): RequestInit => {
      const init: RequestInit = { method, headers: standardHeaders({ idempotencyKey }) };
      if (text !== undefined) init.body = text;
      return init;
    };
    let response = await fetchWithNetworkRetry(doFetch, this.baseUrl + path, makeInit, guard);
    guard();
    response = await this.refreshOn401(response, path, doFetch, makeInit, guard, {
      logoutOnSecond401: false,
    });
    if (!response.ok) {
      if (method !== "POST") {
        discardBody(response);
        throw new ApiError(response.status, path, method);
      }
      const { message } = await readApiErrorBody(response);
      throw new ApiError(response.status, path, method, message);
    }
    const data = (await response.json()) as T;
    guard();
    return data;
  }

  async delete<T = unknown>(path: string, options?: ApiDeleteOptions): Promise<T | undefined> {
    const guard = captureSessionGuard();
    guard();
    if (isOffline()) throw new OfflineError();
    const withBody = options !== undefined && "body" in options;
    const text = withBody ? JSON.stringify(options.body) : undefined;
    const makeInit = (headers: Record<string, string>): RequestInit => {
      const init: RequestInit = { method: "DELETE", headers };
      if (text !== undefined) init.body = text;
      return init;
    };
    // Built before waiting for a slot; only the replay builds fresh ones.
    const firstInit = makeInit(standardHeaders());
    const doFetch = await this.transport.resolve();
    if (isPathBlocked(path)) throw new ApiError(401, path, "DELETE");
    return this.limited(async () => {
      let response = await fetchWithNetworkRetry(doFetch, this.baseUrl + path, () => firstInit, guard);
      guard();
      response = await this.refreshOn401(response, path, doFetch, () => makeInit(standardHeaders()), guard, {
        logoutOnSecond401: false,
      });
      if (!response.ok) {
        discardBody(response);
        throw new ApiError(response.status, path, "DELETE");
      }
      if (!withBody || response.status === 204) {
        discardBody(response);
        return undefined;
      }
      const answer = await response.text();
      guard();
      if (answer === "") return undefined;
      try {
        return JSON.parse(answer) as T;
      } catch {
        return undefined;
      }
    });
  }

  /** A multipart POST through the page's own fetch (the form sets its own Content-Type). */
  async upload<T = unknown>(path: string, formData: FormData, options: ApiUploadOptions = {}): Promise<T> {
    const guard = captureSessionGuard();
    guard();
    if (isOffline()) throw new OfflineError();
    if (isPathBlocked(path)) throw new ApiError(401, path, "POST");
    const makeInit = (): RequestInit => ({
      method: "POST",
      headers: standardHeaders({ json: false }),
      body: formData,
    });
    options.onProgress?.(0, 1);
    let response = await fetchWithNetworkRetry(this.pageFetch, this.baseUrl + path, makeInit, guard);
    guard();
    response = await this.refreshOn401(response, path, this.pageFetch, makeInit, guard, {
      logoutOnSecond401: true,
    });
    options.onProgress?.(1, 1);
    if (!response.ok) throw new ApiError(response.status, path, "POST", await uploadErrorDetail(response));
    const data = (await response.json()) as T;
    guard();
    return data;
  }

  /** One attempt, nothing else: no limiter, sharing, retry, breaker or refresh. */
  async postOnce<T = unknown>(
    path: string,
    body: unknown,
    assertScope?: () => void,
    beforeSend?: () => void,
  ): Promise<T> {
    const guard = captureSessionGuard(assertScope);
    guard();
    if (isOffline()) throw new OfflineError();
    const doFetch = await this.transport.resolve();
    guard();
    beforeSend?.();
    const response = await doFetch(
      this.baseUrl + path,
      withCredentials({
        method: "POST",
        headers: standardHeaders(),
        body: body instanceof JsonText ? body.text : JSON.stringify(body),
      }),
    );
    guard();
    if (!response.ok) {
      const { message } = await readApiErrorBody(response);
      throw new ApiError(response.status, path, "POST", message);
    }
    const data = (await response.json()) as T;
    guard();
    return data;
  }

  /**
   * After a 401: a strike, one refresh, and when it gave fresh tokens one replay with fresh
   * headers. A non-401 replay answer clears the path's strikes; for reads and uploads a second 401
   * signs the user out. Any other successful answer clears the strikes too.
   */
  private async refreshOn401(
    response: Response,
    path: string,
    doFetch: FetchFn,
    makeInit: () => RequestInit,
    guard: SessionGuard,
    policy: { logoutOnSecond401: boolean },
  ): Promise<Response> {
    if (response.status !== 401) {
      if (response.ok) clearAuthStrikes(path);
      return response;
    }
    recordAuthStrike(path);
    const refreshed = await refreshAccessToken(guard);
    guard();
    if (!refreshed) return response;
    discardBody(response);
    const replay = await fetchWithNetworkRetry(doFetch, this.baseUrl + path, makeInit, guard);
    guard();
    if (replay.status !== 401) clearAuthStrikes(path);
    else if (policy.logoutOnSecond401) forceLogout();
    return replay;
  }

  private limited<T>(task: () => Promise<T>): Promise<T> {
    return this.limiter.run(task);
  }

  /** Resolves the transport, then holds a limiter slot for the whole exchange. */
  private async resolvedAndLimited<T>(exchange: (doFetch: FetchFn) => Promise<T>): Promise<T> {
    const doFetch = await this.transport.resolve();
    return this.limited(() => exchange(doFetch));
  }

  // -------------------------------------------------------------------------------------------
  // Server-sent-event streams

  /**
   * Opens a POST stream and returns its controller at once. Events go to `onEvent`; `onDone` is
   * called once when the body ends; `onError` gets the error that ends the stream, never an abort.
   */
  streamSSE(
    path: string,
    body: unknown,
    onEvent: (event: StreamEvent) => void,
    onError?: (error: unknown) => void,
    onDone?: () => void,
    assertScope?: () => void,
  ): AbortController {
    const controller = new AbortController();
    const guard = captureSessionGuard(assertScope);
    if (isOffline()) {
      onError?.(new OfflineError());
      return controller;
    }
    if (isPathBlocked(path)) {
      onError?.(new ApiError(401, path, "SSE"));
      return controller;
    }
    void this.runStream(path, body, controller.signal, guard, onEvent, onError, onDone);
    return controller;
  }

  private async runStream(
    path: string,
    body: unknown,
    signal: AbortSignal,
    guard: SessionGuard,
    onEvent: (event: StreamEvent) => void,
    onError: ((error: unknown) => void) | undefined,
    onDone: (() => void) | undefined,
  ): Promise<void> {
    const url = this.baseUrl + path;
    const text = JSON.stringify(body);
    const send = () =>
      this.pageFetch(
        url,
        withCredentials({ method: "POST", headers: standardHeaders(), body: text, signal }),
      );
    const state: StreamState = { contentSeen: false };
    const read = (response: Response) =>
      this.readStream(response, path, onEvent, onDone, guard, state, signal);
    const retryLater = async (ms: number) => {
      await abortableSleep(ms, signal);
      return !signal.aborted;
    };

    try {
      for (let attempt = 0; ; attempt += 1) {
        guard();
        let response: Response;
        try {
          response = await send();
        } catch (error) {
          if (signal.aborted) return;
          if (isNetworkTypeError(error) && attempt < SSE_MAX_ATTEMPTS) {
            if (await retryLater(SSE_RETRY_DELAY_MS)) continue;
            return;
          }
          throw error;
        }
        guard();

        if (response.status === 401) {
          recordAuthStrike(path);
          const refreshed = await refreshAccessToken(guard);
          guard();
          if (!refreshed) {
            discardBody(response);
            throw new ApiError(401, path, "SSE");
          }
          discardBody(response);
          const replay = await send();
          guard();
          if (replay.status !== 401) clearAuthStrikes(path);
          else forceLogout();
          await read(replay);
          return;
        }

        if (response.ok) clearAuthStrikes(path);
        else {
          const delay = sseRetryDelay(response, attempt);
          if (delay !== null) {
            discardBody(response);
            if (await retryLater(delay)) continue;
            return;
          }
          const { message, code } = await readApiErrorBody(response);
          throw new ApiError(response.status, path, "SSE", message, code);
        }

        try {
          await read(response);
          return;
        } catch (error) {
          if (signal.aborted || isAbortError(error)) return;
          if (!state.contentSeen && attempt < SSE_MAX_ATTEMPTS) {
            if (await retryLater(SSE_RETRY_DELAY_MS)) continue;
            return;
          }
          throw error;
        }
      }
    } catch (error) {
      if (signal.aborted || isAbortError(error)) return;
      onError?.(error);
    }
  }

  /** Reads one stream answer to its end, delivering its events; resolves after `onDone`. */
  processSSEResponse(
    response: Response,
    path: string,
    onEvent: (event: StreamEvent) => void,
    onDone?: () => void,
  ): Promise<void> {
    return this.readStream(response, path, onEvent, onDone, () => {}, { contentSeen: false });
  }

  private async readStream(
    response: Response,
    path: string,
    onEvent: (event: StreamEvent) => void,
    onDone: (() => void) | undefined,
    guard: SessionGuard,
    state: StreamState,
    signal?: AbortSignal,
  ): Promise<void> {
    if (!response.ok || !response.body) {
      discardBody(response);
      throw new ApiError(response.status, path, "SSE");
    }
    const reader = response.body.getReader();
    const frames = new SSEReader();
    const emit = (event: StreamEvent) => {
      guard();
      if (event.type === "text" || event.type === "tool_step") state.contentSeen = true;
      onEvent(event);
    };
    const deliver = (payload: string, plain: boolean) => payloadEvents(payload, plain, emit);
    const deliverText = (data: string) => emit({ type: "text", data });
    // The caller's abort lets go of the body even when the transport keeps it open.
    const onAbort = () => {
      reader.cancel().catch(() => {});
    };
    signal?.addEventListener("abort", onAbort);
    let finished = false;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (signal?.aborted) throw new DOMException("The stream was aborted.", "AbortError");
        if (done) break;
        frames.push(value, deliver, deliverText);
      }
      finished = true;
    } finally {
      // Whatever ended the read early, the body is released: no reader is left hanging.
      signal?.removeEventListener("abort", onAbort);
      if (!finished) reader.cancel().catch(() => {});
    }
    // A last frame without its blank line is incomplete and is dropped.
    guard();
    onDone?.();
  }
}

/** The upload error's detail: the plain text form of the body's `message`, when there is one. */
async function uploadErrorDetail(response: Response): Promise<string | undefined> {
  try {
    const body: unknown = await response.json();
    if (typeof body !== "object" || body === null) return undefined;
    const message = (body as Record<string, unknown>).message;
    return message === undefined || message === null ? undefined : String(message);
  } catch {
    return undefined;
  }
}

export type { ApiMethod };
