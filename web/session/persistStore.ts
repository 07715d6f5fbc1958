// PersistStore: the session keys across restarts. Inside the shell they live in the native store
// file "session.json" (token values protected at rest by the native side); outside it, or when
// the native store cannot be opened in time, in page storage and memory.

import { BuildEnv } from "../foundation/buildEnv";
import { errorMessage } from "../foundation/errors";
import { isNativeShell } from "../shell/invoke";
import type { StoreLoadOptions, StoreProtection, StoreRid } from "../shell/store";
import { useSessionKeepingStore } from "./sessionKeeping";

export const SESSION_STORE_FILE = "session.json";
export const TOKEN_KEYS: readonly string[] = ["zuvo:accessToken", "zuvo:refreshToken"];

/**
 * Keys whose value in the native file is stale (a removal that did not reach it, or a newer value
 * that went to a fallback). They are read as absent from the native store and removed from it as
 * soon as it answers, across restarts, so a signed-out session never comes back.
 */
export const PENDING_REMOVAL_KEY = "zuvo:session-store-pending-removal";

export const OPEN_TIMEOUT_MS = 3_000;
export const GET_TIMEOUT_MS = 2_000;
const RETRY_FIRST_MS = 2_000;
const RETRY_MAX_MS = 60_000;

const LOAD_OPTIONS: StoreLoadOptions = { autoSave: true, defaults: {}, protectedKeys: TOKEN_KEYS };

/** The part of the page-side store module that this store drives. */
export interface NativeStoreModule {
  load(path: string, options: StoreLoadOptions): Promise<StoreRid>;
  get(rid: StoreRid, key: string): Promise<[unknown, boolean]>;
  set(rid: StoreRid, key: string, value: unknown): Promise<void>;
  save(rid: StoreRid): Promise<void>;
  remove(rid: StoreRid, key: string): Promise<boolean>;
  close(rid: StoreRid): Promise<void>;
  onProtection(handler: (report: StoreProtection) => void): Promise<() => Promise<void>>;
}

export interface PersistStoreDeps {
  loadModule: () => Promise<NativeStoreModule>;
  inShell: () => boolean;
  devLocalhost: () => boolean;
  /** Where the native store keeps the session's tokens, each time that changes. */
  onProtection?: (report: StoreProtection) => void;
}

const TIMED_OUT = Symbol("timed out");

function withTimeout<T>(promise: Promise<T>, ms: number): Promise<T | typeof TIMED_OUT> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => resolve(TIMED_OUT), ms);
    promise.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

/** The native side no longer knows the handle ("resource id 7 is invalid"). */
export function isInvalidResourceError(error: unknown): boolean {
  return /resource\s*id\s*\d+\s*is\s*invalid/i.test(errorMessage(error));
}

export function isTokenKey(key: string): boolean {
  return TOKEN_KEYS.includes(key);
}

export function isDevLocalhost(): boolean {
  const dev: unknown = BuildEnv.DEV;
  if (dev !== true && dev !== "true") return false;
  const host = typeof location === "undefined" ? "" : location.hostname;
  return host === "localhost" || host === "127.0.0.1" || host === "::1" || host === "[::1]";
}

function storeText(value: unknown): string | null {
  if (value === null || value === undefined) return null;
  return typeof value === "string" ? value : JSON.stringify(value);
}

export class PersistStore {
  private module: NativeStoreModule | null = null;
  private handle: StoreRid | null = null;
  private opening: Promise<StoreRid | null> | null = null;
  private openGaveNothing = false;
  private readonly memory = new Map<string, string>();
  private readonly pending: Set<string>;
  /** Native writes, removals and clean-up passes run one after another. */
  private writeChain: Promise<unknown> = Promise.resolve();
  private retryTimer: ReturnType<typeof setTimeout> | null = null;
  private retryDelay = RETRY_FIRST_MS;
  private disposed = false;
  private unlistenProtection: Promise<(() => Promise<void>) | null> | null = null;

  constructor(private readonly deps: PersistStoreDeps) {
    this.pending = new Set(readPendingList());
    if (this.pending.size > 0 && deps.inShell()) this.scheduleCleanup(0);
  }

  async persistGet(key: string): Promise<string | null> {
    const dev = this.deps.devLocalhost();
    if (dev) {
      const local = localStorage.getItem(key);
      if (local !== null) return local;
    }
    if (!this.pending.has(key)) {
      for (let attempt = 0; attempt < 2; attempt += 1) {
        const rid = await this.open();
        if (rid === null) break;
        try {
          const answer = await withTimeout(this.module!.get(rid, key), GET_TIMEOUT_MS);
          if (answer === TIMED_OUT) throw new Error("get timed out");
          const [value, exists] = answer;
          return exists ? storeText(value) : null;
        } catch {
          this.drop(rid);
        }
      }
    } else {
      this.scheduleCleanup(0);
    }
    return this.fallbackGet(key, dev);
  }

  persistSet(key: string, value: string): Promise<void> {
    return this.serial(async () => {
      const rid = await this.open();
      if (rid !== null) {
        try {
          await this.module!.set(rid, key, value);
          await this.module!.save(rid);
          this.unmarkPending(key);
          if (!isTokenKey(key) || this.deps.devLocalhost()) localStorage.setItem(key, value);
          return;
        } catch (error) {
          if (!isInvalidResourceError(error)) throw error;
          this.drop(rid);
        }
      }
      this.fallbackSet(key, value);
      // Whatever the native file still holds for this key is now older than the session.
      if (this.deps.inShell()) this.markPending(key);
    });
  }

  persistRemove(key: string): Promise<void> {
    return this.serial(async () => {
      const rid = await this.open();
      let failure: unknown = null;
      let removed = false;
      if (rid !== null) {
        try {
          await this.module!.remove(rid, key);
          await this.module!.save(rid);
          removed = true;
          this.unmarkPending(key);
        } catch (error) {
          if (isInvalidResourceError(error)) this.drop(rid);
          else failure = error;
        }
      }
      this.fallbackRemove(key);
      // A removal that did not reach the file is retried until it does, across restarts.
      if (!removed && this.deps.inShell()) this.markPending(key);
      if (failure !== null) throw failure;
    });
  }

  /** Stops the clean-up timer (tests, page teardown). */
  dispose(): void {
    this.disposed = true;
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
    void this.unlistenProtection?.then((unlisten) => unlisten?.().catch(() => undefined));
    this.unlistenProtection = null;
  }

  /** Listens, once per page, for where the native store keeps the session's tokens. */
  private watchProtection(module: NativeStoreModule): Promise<unknown> {
    const report = this.deps.onProtection;
    if (!report || this.unlistenProtection) return Promise.resolve();
    this.unlistenProtection = module
      .onProtection((protection) => {
        if (protection.path === SESSION_STORE_FILE) report(protection);
      })
      .catch((error: unknown) => {
        console.warn(
          "[PersistStore] Cannot hear where the native store keeps the session:",
          errorMessage(error),
        );
        return null;
      });
    return this.unlistenProtection;
  }

  private serial<T>(work: () => Promise<T>): Promise<T> {
    const run = this.writeChain.then(work, work);
    this.writeChain = run.catch(() => undefined);
    return run;
  }

  private async open(): Promise<StoreRid | null> {
    if (!this.deps.inShell()) return null;
    if (this.handle !== null) return this.handle;
    if (this.opening) return this.opening;
    if (this.openGaveNothing) return null;
    const opening = this.startOpen(false);
    this.opening = opening;
    const rid = await opening;
    if (this.opening === opening) {
      this.opening = null;
      if (rid === null) this.openGaveNothing = true;
      else this.handle = rid;
    }
    return rid;
  }

  private async startOpen(quiet: boolean): Promise<StoreRid | null> {
    try {
      const loaded = await withTimeout(
        this.module ? Promise.resolve(this.module) : this.deps.loadModule(),
        OPEN_TIMEOUT_MS,
      );
      if (loaded === TIMED_OUT) {
        if (!quiet) console.warn("[PersistStore] Native store import timed out; using local storage instead");
        return null;
      }
      this.module = loaded;
      // Listening first: the report may follow the load at once.
      if (!quiet) await withTimeout(this.watchProtection(loaded), OPEN_TIMEOUT_MS);
      const loading = loaded.load(SESSION_STORE_FILE, LOAD_OPTIONS);
      const rid = await withTimeout(loading, OPEN_TIMEOUT_MS);
      if (rid === TIMED_OUT) {
        if (!quiet) console.warn("[PersistStore] Native store timed out; using local storage instead");
        loading.then(
          (late) => loaded.close(late).catch(() => undefined),
          () => undefined,
        );
        return null;
      }
      if (!quiet) console.info("[PersistStore] Native store loaded successfully");
      return rid;
    } catch (error) {
      if (!quiet) console.warn("[PersistStore] Native store failed to load:", errorMessage(error));
      return null;
    }
  }

  private drop(rid: StoreRid): void {
    if (this.handle !== rid) return;
    this.handle = null;
    this.opening = null;
    this.openGaveNothing = false;
    this.module?.close(rid).catch(() => undefined);
  }

  private fallbackGet(key: string, dev: boolean): string | null {
    if (!isTokenKey(key)) return localStorage.getItem(key);
    if (dev) return localStorage.getItem(key);
    if (!this.deps.inShell()) {
      const session = sessionStorage.getItem(key);
      if (session !== null) return session;
    }
    return this.memory.get(key) ?? null;
  }

  private fallbackSet(key: string, value: string): void {
    if (!isTokenKey(key)) {
      localStorage.setItem(key, value);
      return;
    }
    if (this.deps.devLocalhost()) {
      localStorage.setItem(key, value);
      return;
    }
    if (!this.deps.inShell()) sessionStorage.setItem(key, value);
    this.memory.set(key, value);
  }

  private fallbackRemove(key: string): void {
    if (isTokenKey(key)) {
      this.memory.delete(key);
      if (!this.deps.inShell()) sessionStorage.removeItem(key);
    }
    localStorage.removeItem(key);
  }

  private markPending(key: string): void {
    this.pending.add(key);
    writePendingList(this.pending);
    this.scheduleCleanup(this.retryDelay);
  }

  private unmarkPending(key: string): void {
    if (!this.pending.delete(key)) return;
    writePendingList(this.pending);
  }

  private scheduleCleanup(delay: number): void {
    if (this.disposed || this.retryTimer !== null || this.pending.size === 0) return;
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null;
      void this.serial(() => this.cleanupPass());
    }, delay);
  }

  /** One attempt to remove every pending key from the native file. */
  private async cleanupPass(): Promise<void> {
    if (this.pending.size === 0 || !this.deps.inShell()) return;
    // The page's own handle when it has one; otherwise a short-lived one of its own, since the
    // page keeps to its fallbacks once an open gave nothing.
    let rid = this.handle;
    const own = rid === null;
    if (own) rid = await this.startOpen(true);
    if (rid !== null && this.module) {
      try {
        for (const key of [...this.pending]) await this.module.remove(rid, key);
        await this.module.save(rid);
        this.pending.clear();
        writePendingList(this.pending);
      } catch (error) {
        if (!own && isInvalidResourceError(error)) this.drop(rid);
      }
      if (own) this.module.close(rid).catch(() => undefined);
    }
    if (this.pending.size === 0) {
      this.retryDelay = RETRY_FIRST_MS;
      return;
    }
    this.retryDelay = Math.min(this.retryDelay * 2, RETRY_MAX_MS);
    this.scheduleCleanup(this.retryDelay);
  }
}

function readPendingList(): string[] {
  try {
    const raw = localStorage.getItem(PENDING_REMOVAL_KEY);
    const parsed: unknown = raw ? JSON.parse(raw) : [];
    return Array.isArray(parsed) ? parsed.filter((k): k is string => typeof k === "string") : [];
  } catch {
    return [];
  }
}

function writePendingList(keys: Set<string>): void {
  try {
    if (keys.size === 0) localStorage.removeItem(PENDING_REMOVAL_KEY);
    else localStorage.setItem(PENDING_REMOVAL_KEY, JSON.stringify([...keys]));
  } catch {
    // Storage refused: the in-memory list still drives this page's retries.
  }
}

const loadShellStore = async (): Promise<NativeStoreModule> => {
  const store = await import("../shell/store");
  return {
    load: store.load,
    get: store.get,
    set: store.set,
    save: store.save,
    remove: store.remove,
    close: store.close,
    onProtection: store.onProtection,
  };
};

export const persistStore = new PersistStore({
  loadModule: loadShellStore,
  inShell: isNativeShell,
  devLocalhost: isDevLocalhost,
  onProtection: (report) => useSessionKeepingStore.getState().report(report),
});

export const persistGet = (key: string): Promise<string | null> => persistStore.persistGet(key);
export const persistSet = (key: string, value: string): Promise<void> => persistStore.persistSet(key, value);
export const persistRemove = (key: string): Promise<void> => persistStore.persistRemove(key);
