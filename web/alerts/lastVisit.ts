// The previous app-open time: the root rewrites "zuvo:last-app-open-ts" at each start, so the
// alerts module reads it once, when the page loads, before that happens.
export const LAST_APP_OPEN_KEY = "zuvo:last-app-open-ts";

const DAY_MS = 86_400_000;

/** The stored time in epoch ms; the start of the current UTC day when it is missing, unreadable or invalid. */
export function readLastVisitCutoff(read: () => string | null, now: number): number {
  let stored: string | null = null;
  try {
    stored = read();
  } catch {
    // Storage that cannot be read counts as no visit.
  }
  const ms = stored === null ? Number.NaN : Date.parse(stored);
  return Number.isFinite(ms) ? ms : Math.floor(now / DAY_MS) * DAY_MS;
}

export function pageStorageRead(key: string): () => string | null {
  return () => (typeof window === "undefined" ? null : window.localStorage.getItem(key));
}
