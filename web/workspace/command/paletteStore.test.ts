// @vitest-environment node
import {
  createCommandPaletteStore,
  parseRecents,
  RECENTS_STORAGE_KEY,
  type RecentsStorage,
} from "./paletteStore";

function memoryStorage(initial?: string): RecentsStorage & { data: Map<string, string> } {
  const data = new Map<string, string>();
  if (initial !== undefined) data.set(RECENTS_STORAGE_KEY, initial);
  return {
    data,
    getItem: (key) => data.get(key) ?? null,
    setItem: (key, value) => void data.set(key, value),
  };
}

const failing: RecentsStorage = {
  getItem: () => {
    throw new Error("denied");
  },
  setItem: () => {
    throw new Error("quota");
  },
};

describe("recents", () => {
  it("keeps one entry per id, newest first, at most five, and persists them", () => {
    const storage = memoryStorage();
    let clock = 1000;
    const store = createCommandPaletteStore({ storage: () => storage, now: () => clock++ });
    const push = (id: string) => store.getState().pushRecent({ id, kind: "global", query: id });
    for (const id of ["a", "b", "a", "c", "d", "e", "f"]) push(id);
    expect(store.getState().recents.map((r) => r.id)).toEqual(["f", "e", "d", "c", "a"]);
    expect(store.getState().recents[0]?.executedAt).toBe(1006);
    expect(parseRecents(storage.data.get(RECENTS_STORAGE_KEY) ?? null)).toEqual(store.getState().recents);
    store.getState().clearRecents();
    expect(storage.data.get(RECENTS_STORAGE_KEY)).toBe("[]");
  });

  it.each<[string, string[]]>([
    ["not json", []],
    ['{"id":"x"}', []],
    [
      JSON.stringify([
        null,
        { id: "ok", kind: "asset", query: "aapl", executedAt: 1 },
        { id: 7, executedAt: 2 },
        { id: "no-time" },
        { id: "stringy-time", executedAt: "3" },
        "text",
        { id: "two", executedAt: 4 },
        { id: "three", executedAt: 5 },
        { id: "four", executedAt: 6 },
        { id: "five", executedAt: 7 },
        { id: "six", executedAt: 8 },
      ]),
      ["ok", "two", "three", "four", "five"],
    ],
  ])("loads %j as %j", (raw, ids) => {
    const store = createCommandPaletteStore({ storage: () => memoryStorage(raw) });
    expect(store.getState().recents.map((r) => r.id)).toEqual(ids);
  });

  it("works in memory when the storage refuses to read and write", () => {
    const store = createCommandPaletteStore({ storage: () => failing });
    expect(store.getState().recents).toEqual([]);
    store.getState().pushRecent({ id: "global:status", kind: "global", query: "status", executedAt: 5 });
    expect(store.getState().recents).toEqual([
      { id: "global:status", kind: "global", query: "status", executedAt: 5 },
    ]);
  });
});

describe("open state", () => {
  it("closing clears the query and selection; toggle opens empty", () => {
    const store = createCommandPaletteStore({ storage: () => null });
    store.getState().openPalette("/alert");
    store.getState().setSelectedIndex(3);
    expect(store.getState()).toMatchObject({ open: true, query: "/alert", selectedIndex: 3 });
    store.getState().setQuery("aapl");
    expect(store.getState().selectedIndex).toBe(0);
    store.getState().toggle();
    expect(store.getState()).toMatchObject({ open: false, query: "", selectedIndex: 0 });
    store.getState().toggle();
    expect(store.getState()).toMatchObject({ open: true, query: "" });
  });
});
