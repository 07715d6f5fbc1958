// A read that shares the request in flight and reuses a fresh answer for a short while.

export const CACHED_FETCH_REUSE_MS = 2000;

export interface CachedFetcher<T> {
  /** Without force: the request in flight, or an answer younger than the reuse time, else a new request. */
  fetch(force?: boolean): Promise<T>;
  /** Forgets the stored answer; a request in flight continues. */
  reset(): void;
  subscribe(listener: (value: T) => void): () => void;
}

export function createCachedFetcher<T>(
  request: () => Promise<T>,
  now: () => number = Date.now,
): CachedFetcher<T> {
  let stored: { value: T; at: number } | null = null;
  let inFlight: Promise<T> | null = null;
  const listeners = new Set<(value: T) => void>();

  const start = (): Promise<T> => {
    const promise: Promise<T> = request().then(
      (value) => {
        stored = { value, at: now() };
        if (inFlight === promise) inFlight = null;
        for (const listener of [...listeners]) {
          try {
            listener(value);
          } catch {
            // One subscriber's fault does not keep the answer from the others.
          }
        }
        return value;
      },
      (error: unknown) => {
        if (inFlight === promise) inFlight = null;
        throw error;
      },
    );
    inFlight = promise;
    return promise;
  };

  return {
    fetch(force = false) {
      if (!force) {
        if (inFlight) return inFlight;
        if (stored && now() - stored.at < CACHED_FETCH_REUSE_MS) return Promise.resolve(stored.value);
      }
      return start();
    },
    reset() {
      stored = null;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
