// The service's watchlist endpoints. The two reads go through cached fetchers; every write forgets
// them, so the next read asks the service again.
import { type CachedFetcher, createCachedFetcher } from "./cachedFetcher";
import type { AssetType, ServerFolder, ServerWatchlist, ServerWatchlistItem } from "./types";

/** The part of the API client these calls use. */
export interface WatchlistHttp {
  get<T>(path: string): Promise<T>;
  post<T>(path: string, body?: unknown): Promise<T>;
  put<T>(path: string, body?: unknown): Promise<T>;
  patch<T>(path: string, body?: unknown): Promise<T>;
  delete<T>(path: string): Promise<T | undefined>;
}

export interface WatchlistWriteCalls {
  createWatchlist(name: string): Promise<ServerWatchlist>;
  renameWatchlist(id: string, name: string): Promise<unknown>;
  addItem(id: string, symbol: string, type: AssetType): Promise<ServerWatchlistItem>;
  removeItem(id: string, itemId: string): Promise<unknown>;
}

export interface WatchlistApi extends WatchlistWriteCalls {
  fetchAllWatchlists(force?: boolean): Promise<ServerWatchlist[]>;
  fetchDefaultWatchlist(force?: boolean): Promise<ServerWatchlist>;
  subscribeDefaultWatchlist(listener: (list: ServerWatchlist) => void): () => void;
  invalidateWatchlistCache(): void;
  deleteWatchlist(id: string): Promise<unknown>;
  fetchWatchlistFolders(): Promise<ServerFolder[]>;
  saveWatchlistFolders(folders: ServerFolder[]): Promise<ServerFolder[]>;
  /** Test and restore seam: replaces some of the four write calls; null restores all four. */
  replaceWriteCalls(calls: Partial<WatchlistWriteCalls> | null): void;
}

const listOf = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

export function createWatchlistApi(http: WatchlistHttp, now: () => number = Date.now): WatchlistApi {
  const all: CachedFetcher<ServerWatchlist[]> = createCachedFetcher(
    async () => listOf<ServerWatchlist>(await http.get<unknown>("/watchlists/all")),
    now,
  );
  const byDefault: CachedFetcher<ServerWatchlist> = createCachedFetcher(
    () => http.get<ServerWatchlist>("/watchlists/default"),
    now,
  );
  const invalidate = () => {
    all.reset();
    byDefault.reset();
  };
  const after = async <T>(call: Promise<T>): Promise<T> => {
    const value = await call;
    invalidate();
    return value;
  };

  const removals = new Map<string, Promise<unknown>>();
  const service: WatchlistWriteCalls = {
    createWatchlist: (name) => after(http.post<ServerWatchlist>("/watchlists", { name })),
    renameWatchlist: (id, name) => after(http.patch(`/watchlists/${id}`, { name })),
    addItem: (id, symbol, type) =>
      after(http.post<ServerWatchlistItem>(`/watchlists/${id}/items`, { symbol, type })),
    removeItem(id, itemId) {
      const key = `${id}:${itemId}`;
      const running = removals.get(key);
      if (running) return running;
      const call = http.delete(`/watchlists/${id}/items/${itemId}`).finally(() => {
        removals.delete(key);
        invalidate();
      });
      removals.set(key, call);
      return call;
    },
  };
  let writes: WatchlistWriteCalls = { ...service };

  return {
    fetchAllWatchlists: (force = false) => all.fetch(force),
    fetchDefaultWatchlist: (force = false) => byDefault.fetch(force),
    subscribeDefaultWatchlist: (listener) => byDefault.subscribe(listener),
    invalidateWatchlistCache: invalidate,
    createWatchlist: (name) => writes.createWatchlist(name),
    renameWatchlist: (id, name) => writes.renameWatchlist(id, name),
    addItem: (id, symbol, type) => writes.addItem(id, symbol, type),
    removeItem: (id, itemId) => writes.removeItem(id, itemId),
    deleteWatchlist: (id) => after(http.delete(`/watchlists/${id}`)),
    fetchWatchlistFolders: async () => listOf<ServerFolder>(await http.get<unknown>("/watchlists/folders")),
    saveWatchlistFolders: async (folders) =>
      listOf<ServerFolder>(await http.put<unknown>("/watchlists/folders", { folders })),
    replaceWriteCalls(calls) {
      writes = calls === null ? { ...service } : { ...writes, ...calls };
    },
  };
}
