// What the client remembers between requests: identical requests in flight, and the last good
// answer of each read for a rate-limited moment.
import { STALE_RESPONSE_MAX_AGE_MS } from "./constants";

/** Method, path and body text, so identical requests meet under one key. */
export function requestKey(method: string, path: string, body?: unknown): string {
  return `${method}:${path}:${bodyText(body)}`;
}

function bodyText(body: unknown): string {
  if (body === undefined || body === null) return "";
  if (typeof body === "string") return body;
  try {
    return JSON.stringify(body) ?? String(body);
  } catch {
    return String(body);
  }
}

const inFlight = new Map<string, Promise<unknown>>();

/** The pending promise of an identical request, if one is on its way. */
export function sharedRequest<T>(key: string): Promise<T> | undefined {
  return inFlight.get(key) as Promise<T> | undefined;
}

/** Runs the request and lets identical ones join it until it settles. */
export function shareRequest<T>(key: string, start: () => Promise<T>): Promise<T> {
  const pending = start();
  inFlight.set(key, pending);
  const forget = () => {
    if (inFlight.get(key) === pending) inFlight.delete(key);
  };
  // Bookkeeping only: the failure reaches the callers, never an unhandled rejection here.
  pending.then(forget, forget);
  return pending;
}

interface CacheEntry {
  data: unknown;
  storedAt: number;
}

const lastGood = new Map<string, CacheEntry>();

export function storeLastGood(key: string, data: unknown): void {
  lastGood.set(key, { data, storedAt: Date.now() });
}

/** Data at most 45 s old, else undefined (an older entry is dropped). */
export function lookupLastGood(key: string): unknown {
  const entry = lastGood.get(key);
  if (!entry) return undefined;
  if (Date.now() - entry.storedAt > STALE_RESPONSE_MAX_AGE_MS) {
    lastGood.delete(key);
    return undefined;
  }
  return entry.data ?? undefined;
}

/**
 * A new session must not see the previous one's answers: neither cached data nor a request still
 * on its way (that one fails for its own callers when it resumes).
 */
export function forgetSessionRequests(): void {
  lastGood.clear();
  inFlight.clear();
}
