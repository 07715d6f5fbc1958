// @vitest-environment node
import { describe, expect, it } from "vitest";
import { ACTIVE_WORKSPACE_KEY, SNAPSHOT_LIMIT_BYTES, snapshotBytes, WORKSPACES_KEY } from "./store";
import { testWorkspaceStore } from "./testing";
import type { Workspace } from "./types";

const ws = (id: string, name = id): Workspace => ({ id, name, createdAt: 1, updatedAt: 1, snapshot: {} });
const list = (...items: unknown[]) => JSON.stringify(items);

/** Text of exactly `bytes` UTF-8 bytes, mostly three-byte characters (so far fewer UTF-16 units). */
const textOfBytes = (bytes: number) => {
  const rest = bytes % 3;
  return "€".repeat(Math.floor(bytes / 3)) + (rest === 2 ? "é" : rest === 1 ? "a" : "");
};
/** A snapshot whose JSON text is exactly `bytes` UTF-8 bytes. */
const snapshotOf = (bytes: number) => ({ templateId: textOfBytes(bytes - '{"templateId":""}'.length) });

describe("loading", () => {
  it.each([
    ["an empty list", "[]", null, [], null],
    ["garbage", "{not json", null, [], null],
    ["an object instead of a list", '{"id":"a"}', null, [], null],
    [
      "mixed records: only whole ones are kept",
      list(
        ws("a"),
        null,
        "b",
        { ...ws("c"), snapshot: null },
        { ...ws("d"), createdAt: "1" },
        { id: "e", name: "E", createdAt: 1, updatedAt: 1 },
        { ...ws("f"), name: 7 },
        ws("g"),
      ),
      "g",
      ["a", "g"],
      "g",
    ],
    ["a dangling active id", list(ws("a")), "gone", ["a"], null],
    ["an active id of a dropped record", list(ws("a"), { ...ws("c"), snapshot: null }), "c", ["a"], null],
  ])("%s", (_, stored, active, ids, activeId) => {
    const initial: Record<string, string> = { [WORKSPACES_KEY]: stored };
    if (active !== null) initial[ACTIVE_WORKSPACE_KEY] = active;
    const { useWorkspaceStore, storage } = testWorkspaceStore(initial);
    const state = useWorkspaceStore.getState();
    expect(state.workspaces.map((w) => w.id)).toEqual(ids);
    expect(state.activeWorkspaceId).toBe(activeId);
    // Loading seeds nothing and writes nothing back.
    expect(storage.getItem(WORKSPACES_KEY)).toBe(stored);
  });

  it("seeds the two desks on a first start, persisted, none active, one millisecond apart", () => {
    const { useWorkspaceStore, storage } = testWorkspaceStore({}, 5_000);
    const { workspaces, activeWorkspaceId } = useWorkspaceStore.getState();
    expect(
      workspaces.map((w) => [w.id, w.name, w.icon, w.createdAt, w.updatedAt, w.snapshot.templateId]),
    ).toEqual([
      ["ws-5000-1", "Macro desk", "Globe", 5_000, 5_000, "macro"],
      ["ws-5001-2", "Crypto trader", "Bitcoin", 5_001, 5_001, "crypto"],
    ]);
    expect(workspaces[0]?.snapshot.watchlistSymbols).toEqual([]);
    expect(workspaces[1]?.snapshot.dashboardLayout?.lg[0]).toEqual({
      i: "crypto",
      x: 0,
      y: 0,
      w: 3,
      h: 4,
      minW: 2,
      minH: 3,
    });
    expect(activeWorkspaceId).toBeNull();
    expect(JSON.parse(storage.getItem(WORKSPACES_KEY) ?? "null")).toEqual(workspaces);
  });

  it("loads again on sign-out, seeding again when the list is gone", () => {
    const { useWorkspaceStore, storage, logout } = testWorkspaceStore({ [WORKSPACES_KEY]: list(ws("a")) });
    useWorkspaceStore.getState().switchTo("a");
    storage.values.clear();
    logout();
    const state = useWorkspaceStore.getState();
    expect(state.workspaces.map((w) => w.name)).toEqual(["Macro desk", "Crypto trader"]);
    expect(state.activeWorkspaceId).toBeNull();
  });
});

describe("the snapshot cap", () => {
  it("measures UTF-8 bytes, not UTF-16 units", () => {
    const snapshot = snapshotOf(SNAPSHOT_LIMIT_BYTES);
    expect(snapshotBytes(snapshot)).toBe(262_144);
    expect(JSON.stringify(snapshot).length).toBeLessThan(100_000);
  });

  it("accepts 262,144 bytes and refuses 262,145 with the toast and no change", () => {
    const { useWorkspaceStore, capToasts, storage } = testWorkspaceStore({ [WORKSPACES_KEY]: "[]" });
    const store = () => useWorkspaceStore.getState();
    const id = store().createWorkspace("Big", { snapshot: snapshotOf(262_144) });
    expect(id).not.toBe("");
    expect(capToasts).toEqual([]);

    const before = storage.getItem(WORKSPACES_KEY);
    expect(store().createWorkspace("Bigger", { snapshot: snapshotOf(262_145), activate: true })).toBe("");
    expect(store().workspaces).toHaveLength(1);
    expect(store().activeWorkspaceId).toBeNull();
    expect(capToasts).toEqual([262_144]);

    const record = store().workspaces[0];
    expect(store().updateSnapshot(id, snapshotOf(262_145))).toBe(false);
    expect(store().workspaces[0]).toBe(record);
    expect(storage.getItem(WORKSPACES_KEY)).toBe(before);
    expect(capToasts).toHaveLength(2);
  });

  it("counts a snapshot that cannot be serialised as over", () => {
    const { useWorkspaceStore, capToasts } = testWorkspaceStore({ [WORKSPACES_KEY]: "[]" });
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(useWorkspaceStore.getState().createWorkspace("Loop", { snapshot: cyclic })).toBe("");
    expect(capToasts).toHaveLength(1);
  });
});

describe("operations", () => {
  it("creates with a trimmed name or the untitled one, and activates only when asked", () => {
    const { useWorkspaceStore, storage, clock } = testWorkspaceStore({ [WORKSPACES_KEY]: "[]" }, 42);
    const store = () => useWorkspaceStore.getState();
    const first = store().createWorkspace("  Desk  ", { icon: "Zap" });
    clock.now = 43;
    const second = store().createWorkspace("   ", { activate: true });
    expect([first, second]).toEqual(["ws-42-1", "ws-43-2"]);
    expect(store().workspaces.map((w) => [w.name, w.icon, w.createdAt, w.snapshot])).toEqual([
      ["Desk", "Zap", 42, {}],
      ["Untitled workspace", undefined, 43, {}],
    ]);
    expect(store().activeWorkspaceId).toBe(second);
    expect(storage.getItem(ACTIVE_WORKSPACE_KEY)).toBe(second);
  });

  it("keeps a rename and a delete across a reload", () => {
    const handle = testWorkspaceStore({ [WORKSPACES_KEY]: list(ws("a", "Alpha"), ws("b", "Beta")) });
    const store = () => handle.useWorkspaceStore.getState();
    handle.clock.now = 9;
    store().rename("a", "  Gamma ");
    store().rename("b", "   ");
    store().switchTo("b");
    store().deleteWorkspace("b");
    expect(store().activeWorkspaceId).toBeNull();
    expect(handle.storage.getItem(ACTIVE_WORKSPACE_KEY)).toBeNull();

    const reloaded = testWorkspaceStore(Object.fromEntries(handle.storage.values));
    expect(reloaded.useWorkspaceStore.getState().workspaces.map((w) => [w.name, w.updatedAt])).toEqual([
      ["Gamma", 9],
    ]);
  });

  it("ignores an unknown id for switching, and null detaches", () => {
    const { useWorkspaceStore } = testWorkspaceStore({ [WORKSPACES_KEY]: list(ws("a")) });
    const store = () => useWorkspaceStore.getState();
    store().switchTo("a");
    store().switchTo("nope");
    expect(store().getActive()?.id).toBe("a");
    store().switchTo(null);
    expect(store().getActive()).toBeNull();
  });

  it("merges a partial snapshot and stamps the update", () => {
    const { useWorkspaceStore, clock } = testWorkspaceStore({
      [WORKSPACES_KEY]: list({ ...ws("a"), snapshot: { templateId: "macro", watchlistSymbols: ["X"] } }),
    });
    clock.now = 77;
    expect(useWorkspaceStore.getState().updateSnapshot("a", { watchlistSymbols: ["Y"] })).toBe(true);
    expect(useWorkspaceStore.getState().workspaces[0]).toMatchObject({
      updatedAt: 77,
      snapshot: { templateId: "macro", watchlistSymbols: ["Y"] },
    });
  });

  it("changes memory when storage refuses every write", () => {
    const { useWorkspaceStore, storage } = testWorkspaceStore({ [WORKSPACES_KEY]: "[]" });
    storage.failWrites = true;
    const store = () => useWorkspaceStore.getState();
    const id = store().createWorkspace("Desk", { activate: true });
    store().rename(id, "Renamed");
    expect(store().getActive()?.name).toBe("Renamed");
    store().deleteWorkspace(id);
    expect(store().workspaces).toEqual([]);
    expect(storage.getItem(WORKSPACES_KEY)).toBe("[]");
  });
});
