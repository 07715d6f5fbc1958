// How a request reaches the service: the transport (inside the shell the native HTTP commands,
// elsewhere the page's own fetch), the standard headers, and retries of network failures.
import { networkErrorMessage } from "../../foundation/connectivity";
import { IS_PLAY_STORE_BUILD, IS_WEB_BUILD } from "../../foundation/platform";
import { isNativeShell } from "../../shell/invoke";
import { authHooks } from "./authHooks";
import { NETWORK_RETRY_DELAYS_MS } from "./constants";
import { isAbortError, isNetworkTypeError } from "./errors";
import type { SessionGuard } from "./session";

export type FetchFn = (input: string, init?: RequestInit) => Promise<Response>;

/** The page's own fetch, looked up at each call so that a replaced global is honoured. */
export const pageFetch: FetchFn = (input, init) => globalThis.fetch(input, init);

/** Loads the page side of the native HTTP commands. */
export type NativeFetchLoader = () => Promise<FetchFn>;

const loadNativeFetch: NativeFetchLoader = async () => (await import("../../shell/http")).fetch;

/**
 * Decides the transport once for the page's life. The decision counts as made when the first call
 * begins: calls that arrive while the native module is still loading use the page's fetch.
 * `settled` is for requests that must not take that stand-in: it waits for the load.
 */
export class TransportResolver {
  private decided = false;
  private chosen: FetchFn = pageFetch;
  private loading: Promise<FetchFn> | null = null;

  constructor(
    private readonly preferNative: () => boolean = () => !IS_WEB_BUILD && isNativeShell(),
    private readonly load: NativeFetchLoader = loadNativeFetch,
  ) {}

  async resolve(): Promise<FetchFn> {
    if (this.decided) return this.chosen;
    this.decided = true;
    if (!this.preferNative()) return this.chosen;
    this.loading = this.loadNative();
    return await this.loading;
  }

  /**
   * The transport once the decision has finished: a pending native load is waited for. Every caller
   * gets the same promise, the first one included, so requests go out in the order they were made.
   */
  settled(): Promise<FetchFn> {
    if (!this.decided) void this.resolve();
    return this.loading ?? Promise.resolve(this.chosen);
  }

  private async loadNative(): Promise<FetchFn> {
    try {
      this.chosen = await this.load();
    } catch {
      // The page's own fetch stays in place.
    }
    return this.chosen;
  }
}

/** The `X-Client` value of a build; the Play build is checked first. */
export function xClientFor(playStoreBuild: boolean, webBuild: boolean): string {
  if (playStoreBuild) return "zuvo-play";
  return webBuild ? "zuvo-web" : "zuvo-desktop";
}

export const X_CLIENT: string = xClientFor(IS_PLAY_STORE_BUILD, IS_WEB_BUILD);

/** The standard headers, built afresh for each attempt so a refreshed token is picked up. */
export function standardHeaders(
  options: { json?: boolean; idempotencyKey?: string } = {},
): Record<string, string> {
  const headers: Record<string, string> = {};
  if (options.json !== false) headers["Content-Type"] = "application/json";
  const token = authHooks().getAccessToken();
  if (token) headers.Authorization = `Bearer ${token}`;
  headers["X-Client"] = X_CLIENT;
  if (options.idempotencyKey) headers["Idempotency-Key"] = options.idempotencyKey;
  return headers;
}

/** On the web build every request of the client carries the service's cookies. */
export function withCredentials(init: RequestInit): RequestInit {
  return IS_WEB_BUILD ? { ...init, credentials: "include" } : init;
}

export function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** Waits, but ends early when the signal aborts; the timer never outlives the wait. */
export function abortableSleep(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    if (signal.aborted) {
      resolve();
      return;
    }
    const done = () => {
      clearTimeout(timer);
      signal.removeEventListener("abort", done);
      resolve();
    };
    const timer = setTimeout(done, ms);
    signal.addEventListener("abort", done);
  });
}

/**
 * Up to three attempts; only a TypeError (a network failure of the page's fetch) is retried,
 * after 500 and 1,000 ms. Aborts and every other failure, among them the native transport's
 * failure texts, pass at once. The first answer is returned whatever its status.
 */
export async function fetchWithNetworkRetry(
  doFetch: FetchFn,
  url: string,
  makeInit: () => RequestInit,
  guard: SessionGuard,
): Promise<Response> {
  let lastFailure: unknown;
  const attempts = NETWORK_RETRY_DELAYS_MS.length + 1;
  for (let attempt = 0; attempt < attempts; attempt += 1) {
    guard();
    try {
      return await doFetch(url, withCredentials(makeInit()));
    } catch (error) {
      if (isAbortError(error) || !isNetworkTypeError(error)) throw error;
      lastFailure = error;
    }
    const delay = NETWORK_RETRY_DELAYS_MS[attempt];
    if (delay !== undefined) await sleep(delay);
  }
  throw new Error(networkErrorMessage(), { cause: lastFailure });
}

/** The resolver shared by `apiClient` and the module's other requests. */
export const defaultTransport = new TransportResolver();

/** The transport of this page: the native HTTP commands inside the shell, else the page's fetch. */
export function getHttpFetch(): Promise<FetchFn> {
  return defaultTransport.resolve();
}

/** As `getHttpFetch`, but never the page's fetch while the native transport is still loading. */
export function getSettledHttpFetch(): Promise<FetchFn> {
  return defaultTransport.settled();
}
