// Saved recipes: bounded, checked on every read, and changed under the user's lock when there is one.
import { describe, expect, it, vi } from "vitest";
import { DEFAULT_RECIPE } from "./recipe";
import { createSavedScreens, MAX_SAVED_SCREENS, type SavedScreen, savedScreensKey } from "./savedScreens";

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: vi.fn((key: string) => data.get(key) ?? null),
    setItem: vi.fn((key: string, value: string) => void data.set(key, value)),
  };
}

const screen = (id: string): SavedScreen => ({ id, name: `Screen ${id}`, recipe: DEFAULT_RECIPE });
const KEY = savedScreensKey("user/1");

function withLocks() {
  const names: string[] = [];
  return {
    names,
    locks: {
      request: async <T>(name: string, callback: () => Promise<T> | T) => {
        names.push(name);
        return callback();
      },
    },
  };
}

describe.each([
  ["with navigator.locks", true],
  ["without navigator.locks", false],
])("saved recipes %s", (_name, locked) => {
  const make = (storage = memoryStorage()) => {
    const lock = withLocks();
    return {
      storage,
      lock,
      store: createSavedScreens({ storage: () => storage, locks: () => (locked ? lock.locks : null) }),
    };
  };

  it("encodes the user id in the key and refuses the 21st recipe", async () => {
    expect(KEY).toBe("zuvo:screens:v1:user%2F1");
    const full = Array.from({ length: MAX_SAVED_SCREENS }, (_, i) => screen(`id-${i}`));
    const { storage, lock, store } = make(memoryStorage({ [KEY]: JSON.stringify(full) }));
    expect(await store.change("user/1", { kind: "add", screen: screen("extra") })).toEqual({
      ok: false,
      issue: "limit",
    });
    expect(storage.setItem).not.toHaveBeenCalled();
    expect(lock.names).toEqual(locked ? [KEY] : []);
  });

  it("re-reads before each change, so another tab's entry is kept", async () => {
    const { storage, store } = make();
    await store.change("user/1", { kind: "add", screen: screen("a") });
    storage.data.set(KEY, JSON.stringify([screen("a"), screen("b")]));
    const result = await store.change("user/1", { kind: "add", screen: screen("c") });
    expect(result.ok && result.screens.map((s) => s.id)).toEqual(["a", "b", "c"]);
    await store.change("user/1", { kind: "delete", id: "b" });
    expect(JSON.parse(storage.data.get(KEY) ?? "").map((s: SavedScreen) => s.id)).toEqual(["a", "c"]);
  });

  it("tells corrupt storage from broken storage, and clears only a corrupt list", async () => {
    const { storage, store } = make(memoryStorage({ [KEY]: JSON.stringify([screen("a"), screen("a")]) }));
    expect(store.read("user/1")).toEqual({ ok: false, issue: "corrupt" });
    expect(await store.change("user/1", { kind: "add", screen: screen("b") })).toEqual({
      ok: false,
      issue: "corrupt",
    });
    expect(await store.change("user/1", { kind: "clear-invalid" })).toEqual({ ok: true, screens: [] });
    expect(storage.data.get(KEY)).toBe("[]");

    storage.getItem.mockImplementation(() => {
      throw new Error("denied");
    });
    expect(store.read("user/1")).toEqual({ ok: false, issue: "storage" });
    expect(await store.change("user/1", { kind: "clear-invalid" })).toEqual({ ok: false, issue: "storage" });
  });

  it.each([
    ["unreadable JSON", "[{"],
    ["a blank name", JSON.stringify([{ ...screen("a"), name: "  " }])],
    ["an invalid recipe", JSON.stringify([{ ...screen("a"), recipe: { ...DEFAULT_RECIPE, limit: 0 } }])],
    ["text over 100,000 characters", JSON.stringify([screen("a")]).padEnd(100_001, " ")],
  ])("reads %s as corrupt", (_case, text) => {
    const { store } = make(memoryStorage({ [KEY]: text }));
    expect(store.read("user/1")).toEqual({ ok: false, issue: "corrupt" });
  });
});
