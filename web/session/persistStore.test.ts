import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { StoreProtection } from "../shell/store";
import {
  GET_TIMEOUT_MS,
  isInvalidResourceError,
  type NativeStoreModule,
  OPEN_TIMEOUT_MS,
  PENDING_REMOVAL_KEY,
  PersistStore,
} from "./persistStore";

const ACCESS = "zuvo:accessToken";
const REFRESH = "zuvo:refreshToken";
const USER = "zuvo:user";

type Behaviour = "ok" | "hang" | "fail" | "invalid";

/** A native store over one in-memory "file", with scripted answers per command. */
class FakeNative implements NativeStoreModule {
  file = new Map<string, unknown>();
  unsaved = new Map<string, unknown | undefined>();
  nextRid = 1;
  open = new Set<number>();
  closed: number[] = [];
  calls: string[] = [];
  loadBehaviour: Behaviour[] = [];
  getBehaviour: (Behaviour | number)[] = [];
  setBehaviour: Behaviour[] = [];
  removeBehaviour: Behaviour[] = [];
  lateLoad: ((rid: number) => void) | null = null;

  private answer<T>(behaviour: Behaviour | undefined, rid: number, value: () => T): Promise<T> {
    if (behaviour === "hang") return new Promise(() => undefined);
    if (behaviour === "fail") return Promise.reject("store is busy");
    if (behaviour === "invalid") return Promise.reject(`resource id ${rid} is invalid`);
    return Promise.resolve().then(value);
  }

  load = vi.fn((_path: string, _options: unknown): Promise<number> => {
    this.calls.push("load");
    const behaviour = this.loadBehaviour.shift();
    if (behaviour === "hang") {
      return new Promise((resolve) => {
        this.lateLoad = (rid) => resolve(rid);
      });
    }
    if (behaviour === "fail") return Promise.reject("store plugin missing");
    const rid = this.nextRid++;
    this.open.add(rid);
    return Promise.resolve(rid);
  });

  get = vi.fn((rid: number, key: string): Promise<[unknown, boolean]> => {
    this.calls.push(`get ${key}`);
    const behaviour = this.getBehaviour.shift();
    if (typeof behaviour === "number") {
      return new Promise((resolve) => setTimeout(() => resolve(this.pair(key)), behaviour));
    }
    return this.answer(behaviour, rid, () => this.pair(key));
  });

  set = vi.fn((rid: number, key: string, value: unknown): Promise<void> => {
    this.calls.push(`set ${key}`);
    return this.answer(this.setBehaviour.shift(), rid, () => {
      this.unsaved.set(key, value);
    });
  });

  remove = vi.fn((rid: number, key: string): Promise<boolean> => {
    this.calls.push(`delete ${key}`);
    return this.answer(this.removeBehaviour.shift(), rid, () => {
      this.unsaved.set(key, undefined);
      return true;
    });
  });

  save = vi.fn((_rid: number): Promise<void> => {
    this.calls.push("save");
    for (const [key, value] of this.unsaved) {
      if (value === undefined) this.file.delete(key);
      else this.file.set(key, value);
    }
    this.unsaved.clear();
    return Promise.resolve();
  });

  close = vi.fn((rid: number): Promise<void> => {
    this.closed.push(rid);
    this.open.delete(rid);
    return Promise.resolve();
  });

  protectionHandler: ((report: StoreProtection) => void) | null = null;
  unlistened = 0;
  onProtection = vi.fn((handler: (report: StoreProtection) => void): Promise<() => Promise<void>> => {
    this.calls.push("listen");
    this.protectionHandler = handler;
    return Promise.resolve(async () => {
      this.unlistened += 1;
    });
  });

  private pair(key: string): [unknown, boolean] {
    return this.file.has(key) ? [this.file.get(key), true] : [null, false];
  }
}

function makeStore(
  native: FakeNative,
  options: {
    inShell?: boolean;
    dev?: boolean;
    importHangs?: boolean;
    onProtection?: (report: StoreProtection) => void;
  } = {},
) {
  const store = new PersistStore({
    loadModule: () => (options.importHangs ? new Promise(() => undefined) : Promise.resolve(native)),
    inShell: () => options.inShell ?? true,
    devLocalhost: () => options.dev ?? false,
    onProtection: options.onProtection,
  });
  stores.push(store);
  return store;
}

const stores: PersistStore[] = [];
let warn: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  vi.useFakeTimers();
  warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.spyOn(console, "info").mockImplementation(() => undefined);
});

afterEach(() => {
  for (const store of stores.splice(0)) store.dispose();
  vi.useRealTimers();
});

describe("PersistStore inside the shell", () => {
  it("hears, from before its load, where the native store keeps the session file's tokens", async () => {
    const native = new FakeNative();
    const heard: StoreProtection[] = [];
    const store = makeStore(native, { onProtection: (report) => heard.push(report) });
    await store.persistGet(REFRESH);
    await store.persistGet(ACCESS);
    expect(native.calls.slice(0, 2)).toEqual(["listen", "load"]);
    expect(native.onProtection).toHaveBeenCalledTimes(1);
    native.protectionHandler?.({ path: "prefs.json", state: "memoryOnly", reason: "noKeyring" });
    native.protectionHandler?.({ path: "session.json", state: "asking", reason: "keyringSilent" });
    native.protectionHandler?.({ path: "session.json", state: "sealed", reason: "" });
    expect(heard.map((r) => r.state)).toEqual(["asking", "sealed"]);
    store.dispose();
    await vi.runAllTimersAsync();
    expect(native.unlistened).toBe(1);
  });

  it("writes the session into the native file and keeps only the user in local storage", async () => {
    const native = new FakeNative();
    const store = makeStore(native);
    await store.persistSet(ACCESS, "a-1");
    await store.persistSet(REFRESH, "r-1");
    await store.persistSet(USER, '{"id":"u1"}');

    expect(native.file.get(ACCESS)).toBe("a-1");
    expect(native.file.get(REFRESH)).toBe("r-1");
    expect(native.file.get(USER)).toBe('{"id":"u1"}');
    expect(localStorage.getItem(ACCESS)).toBeNull();
    expect(localStorage.getItem(REFRESH)).toBeNull();
    expect(localStorage.getItem(USER)).toBe('{"id":"u1"}');
    expect(sessionStorage.length).toBe(0);
    expect(native.load).toHaveBeenCalledTimes(1);
    expect(native.load.mock.calls[0]).toEqual([
      "session.json",
      { autoSave: true, defaults: {}, protectedKeys: [ACCESS, REFRESH] },
    ]);
    await expect(store.persistGet(ACCESS)).resolves.toBe("a-1");
    await expect(store.persistGet("zuvo:absent")).resolves.toBeNull();
  });

  it("shares one open between reads that start together", async () => {
    const native = new FakeNative();
    native.file.set(ACCESS, "a").set(REFRESH, "r");
    const store = makeStore(native);
    await expect(Promise.all([store.persistGet(ACCESS), store.persistGet(REFRESH)])).resolves.toEqual([
      "a",
      "r",
    ]);
    expect(native.load).toHaveBeenCalledTimes(1);
  });

  it("falls back for the page's life when the load never answers, and closes a late handle", async () => {
    const native = new FakeNative();
    native.file.set(ACCESS, "old");
    native.loadBehaviour = ["hang"];
    const store = makeStore(native);

    const setting = store.persistSet(ACCESS, "a-1");
    await vi.advanceTimersByTimeAsync(OPEN_TIMEOUT_MS);
    await setting;
    expect(warn).toHaveBeenCalledWith(expect.stringMatching(/^\[PersistStore\].*timed out/));
    await store.persistSet(USER, '{"id":"u1"}');

    expect(localStorage.getItem(ACCESS)).toBeNull();
    expect(localStorage.getItem(USER)).toBe('{"id":"u1"}');
    await expect(store.persistGet(ACCESS)).resolves.toBe("a-1");
    expect(native.load).toHaveBeenCalledTimes(1);

    native.lateLoad?.(42);
    await vi.advanceTimersByTimeAsync(0);
    expect(native.closed).toContain(42);
  });

  it("warns and falls back when the store module does not load in 3 s", async () => {
    const native = new FakeNative();
    const store = makeStore(native, { importHangs: true });
    const reading = store.persistGet(REFRESH);
    await vi.advanceTimersByTimeAsync(OPEN_TIMEOUT_MS);
    await expect(reading).resolves.toBeNull();
    expect(warn).toHaveBeenCalledWith(expect.stringMatching(/^\[PersistStore\].*import timed out/));
    expect(native.load).not.toHaveBeenCalled();
  });

  it("counts a get answered after 2.5 s as failed and tries once more on a new handle", async () => {
    const native = new FakeNative();
    native.file.set(ACCESS, "a-1");
    native.getBehaviour = [2_500];
    const store = makeStore(native);

    const reading = store.persistGet(ACCESS);
    await vi.advanceTimersByTimeAsync(GET_TIMEOUT_MS);
    await expect(reading).resolves.toBe("a-1");
    expect(native.load).toHaveBeenCalledTimes(2);
    expect(native.closed).toEqual([1]);
    expect(native.get.mock.calls.map((c) => c[0])).toEqual([1, 2]);
  });

  it("reads the fallback after a second failed get and drops that handle too", async () => {
    const native = new FakeNative();
    native.file.set(USER, '{"id":"native"}');
    localStorage.setItem(USER, '{"id":"mirror"}');
    native.getBehaviour = ["fail", "fail"];
    const store = makeStore(native);
    await expect(store.persistGet(USER)).resolves.toBe('{"id":"mirror"}');
    expect(native.closed).toEqual([1, 2]);
  });

  it("sends a set refused as an invalid resource to the fallback without retrying it natively", async () => {
    const native = new FakeNative();
    native.setBehaviour = ["invalid"];
    const store = makeStore(native);
    await store.persistSet(REFRESH, "r-1");
    expect(native.set).toHaveBeenCalledTimes(1);
    expect(native.closed).toEqual([1]);
    expect(localStorage.getItem(REFRESH)).toBeNull();
    // The next operation opens again.
    await store.persistSet(USER, "{}");
    expect(native.load).toHaveBeenCalledTimes(2);
  });

  it("rejects a set with any other native error", async () => {
    const native = new FakeNative();
    native.setBehaviour = ["fail"];
    const store = makeStore(native);
    await expect(store.persistSet(ACCESS, "a-1")).rejects.toBe("store is busy");
    expect(native.file.has(ACCESS)).toBe(false);
  });

  it("retries a failed removal until the file no longer holds the key", async () => {
    const native = new FakeNative();
    native.file.set(ACCESS, "a-1");
    native.removeBehaviour = ["fail", "fail"];
    const store = makeStore(native);

    await expect(store.persistRemove(ACCESS)).rejects.toBe("store is busy");
    expect(localStorage.getItem(PENDING_REMOVAL_KEY)).toBe(JSON.stringify([ACCESS]));
    // Until the file has caught up, the stale native value is not read back.
    await expect(store.persistGet(ACCESS)).resolves.toBeNull();

    await vi.advanceTimersByTimeAsync(2_000); // first retry fails too
    expect(native.file.has(ACCESS)).toBe(true);
    await vi.advanceTimersByTimeAsync(4_000);
    expect(native.file.has(ACCESS)).toBe(false);
    expect(localStorage.getItem(PENDING_REMOVAL_KEY)).toBeNull();
  });

  it("never brings back an older session from a file it could not open at start-up", async () => {
    const native = new FakeNative();
    native.file.set(ACCESS, "old-a").set(REFRESH, "old-r").set(USER, '{"id":"old"}');
    native.loadBehaviour = ["fail", "fail", "fail"];
    const first = makeStore(native);

    // Signed in and out while the native store was unavailable.
    await first.persistSet(ACCESS, "new-a");
    for (const key of [ACCESS, REFRESH, USER]) await first.persistRemove(key);
    expect(JSON.parse(localStorage.getItem(PENDING_REMOVAL_KEY) ?? "[]")).toEqual([ACCESS, REFRESH, USER]);
    first.dispose();

    // Restart with the native store working again.
    native.loadBehaviour = [];
    const second = makeStore(native);
    await expect(second.persistGet(ACCESS)).resolves.toBeNull();
    await expect(second.persistGet(USER)).resolves.toBeNull();
    await vi.advanceTimersByTimeAsync(0);
    expect([...native.file.keys()]).toEqual([]);
    expect(localStorage.getItem(PENDING_REMOVAL_KEY)).toBeNull();
  });

  it("cancels a pending removal when a newer value reaches the file", async () => {
    const native = new FakeNative();
    native.removeBehaviour = ["fail"];
    const store = makeStore(native);
    await expect(store.persistRemove(ACCESS)).rejects.toBeDefined();
    await store.persistSet(ACCESS, "fresh");
    await vi.advanceTimersByTimeAsync(60_000);
    expect(native.file.get(ACCESS)).toBe("fresh");
    await expect(store.persistGet(ACCESS)).resolves.toBe("fresh");
  });
});

describe("PersistStore outside the shell", () => {
  it("keeps tokens in session storage and memory and the user in local storage", async () => {
    const native = new FakeNative();
    const store = makeStore(native, { inShell: false });
    await store.persistSet(ACCESS, "a-1");
    await store.persistSet(USER, '{"id":"u1"}');
    expect(sessionStorage.getItem(ACCESS)).toBe("a-1");
    expect(localStorage.getItem(ACCESS)).toBeNull();
    expect(localStorage.getItem(USER)).toBe('{"id":"u1"}');
    expect(native.load).not.toHaveBeenCalled();

    sessionStorage.clear();
    await expect(store.persistGet(ACCESS)).resolves.toBe("a-1"); // from memory
    await store.persistRemove(ACCESS);
    await store.persistRemove(USER);
    await expect(store.persistGet(ACCESS)).resolves.toBeNull();
    expect(localStorage.getItem(USER)).toBeNull();
    expect(localStorage.getItem(PENDING_REMOVAL_KEY)).toBeNull();
  });

  it("uses local storage for tokens only in development-localhost mode", async () => {
    const native = new FakeNative();
    const store = makeStore(native, { inShell: false, dev: true });
    await store.persistSet(REFRESH, "r-1");
    expect(localStorage.getItem(REFRESH)).toBe("r-1");
    expect(sessionStorage.getItem(REFRESH)).toBeNull();
    await expect(store.persistGet(REFRESH)).resolves.toBe("r-1");
  });
});

describe("isInvalidResourceError", () => {
  it.each([
    ["resource id 12 is invalid", true],
    ["The Resource ID 3 IS INVALID", true],
    [new Error("resource id 7 is invalid"), true],
    ["resource id is invalid", false],
    ["store is busy", false],
    [undefined, false],
  ])("%s → %s", (error, expected) => {
    expect(isInvalidResourceError(error)).toBe(expected);
  });
});
