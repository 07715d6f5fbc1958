// The movers lists' cache, keyed by the full request path: an answer is served without a request
// for 60 s (from memory, else from local storage), and up to 15 min old in place of a failure.
// Local storage is a mirror only: when it is missing, full or broken the cache works from memory.

export const MOVERS_FRESH_MS = 60_000;
export const MOVERS_STALE_MS = 900_000;
export const MOVERS_STORAGE_PREFIX = "zuvo:movers-cache:";

interface Entry {
  data: unknown;
  storedAt: number;
}

export interface MoversCacheDeps {
  storage: () => Pick<Storage, "getItem" | "setItem"> | null | undefined;
  now: () => number;
}

export interface MoversCache {
  /** The cached answer of `path`, or `request()`'s, or a stale one when the request fails. */
  get<T>(path: string, request: () => Promise<T>): Promise<T>;
}

export function createMoversCache(deps: MoversCacheDeps): MoversCache {
  const memory = new Map<string, Entry>();

  const stored = (path: string): Entry | null => {
    try {
      const raw = deps.storage()?.getItem(MOVERS_STORAGE_PREFIX + path);
      if (raw === null || raw === undefined) return null;
      const parsed: unknown = JSON.parse(raw);
      if (typeof parsed !== "object" || parsed === null) return null;
      const { storedAt, data } = parsed as Partial<Entry>;
      return typeof storedAt === "number" && Number.isFinite(storedAt) ? { data, storedAt } : null;
    } catch {
      return null;
    }
  };

  const lookUp = (path: string, maxAgeMs: number): Entry | null => {
    const now = deps.now();
    const inMemory = memory.get(path);
    if (inMemory && now - inMemory.storedAt <= maxAgeMs) return inMemory;
    const fromStorage = stored(path);
    if (fromStorage && now - fromStorage.storedAt <= maxAgeMs) {
      memory.set(path, fromStorage);
      return fromStorage;
    }
    return null;
  };

  return {
    async get<T>(path: string, request: () => Promise<T>): Promise<T> {
      const fresh = lookUp(path, MOVERS_FRESH_MS);
      if (fresh) return fresh.data as T;
      let data: T;
      try {
        data = await request();
      } catch (error) {
        const stale = lookUp(path, MOVERS_STALE_MS);
        if (stale) return stale.data as T;
        throw error;
      }
      const entry: Entry = { data, storedAt: deps.now() };
      memory.set(path, entry);
      try {
        deps.storage()?.setItem(MOVERS_STORAGE_PREFIX + path, JSON.stringify(entry));
      } catch {
        // Full or unavailable storage: memory keeps the entry.
      }
      return data;
    },
  };
}
