import { describe, expect, it, vi } from "vitest";
import { deferred } from "../../test/deferred";
import type { AssetNote, AssetNotesApi } from "./api";
import { createAssetNotesStore } from "./store";

const NOW = Date.parse("2026-03-02T10:00:00.000Z");
const LATER = "2026-03-02T10:00:00.000Z";

const note = (id: string, extra: Partial<AssetNote> = {}): AssetNote => ({
  id,
  symbol: "AAPL",
  content: `note ${id}`,
  pinned: false,
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt: "2026-01-01T00:00:00.000Z",
  ...extra,
});

function setup(initial: AssetNote[] = [note("a", { pinned: true }), note("b"), note("c")]) {
  const pending = deferred<unknown>();
  const api: AssetNotesApi = {
    listAssetNotes: vi.fn(async () => ({ items: initial })),
    createAssetNote: vi.fn(() => pending.promise as Promise<AssetNote>),
    updateAssetNote: vi.fn(() => pending.promise as Promise<AssetNote>),
    togglePinAssetNote: vi.fn(() => pending.promise as Promise<AssetNote>),
    deleteAssetNote: vi.fn(() => pending.promise as Promise<void>),
  };
  let logout: () => void = () => {};
  const handle = createAssetNotesStore({
    api,
    now: () => NOW,
    localSuffix: () => "abc12345",
    onLogout: (handler) => {
      logout = handler;
      return () => {};
    },
  });
  const store = handle.useAssetNotesStore;
  return { api, store, pending, logout: () => logout(), list: () => store.getState().bySymbol.AAPL };
}

const refusal = new Error("Service refused");

describe("asset notes store", () => {
  it("loads a symbol upper-cased with the limit, and keeps only the error of a failed load", async () => {
    const { api, store } = setup();
    await store.getState().loadForSymbol("aapl");
    expect(api.listAssetNotes).toHaveBeenCalledWith({ symbol: "AAPL", limit: 100 });
    expect(store.getState().bySymbol.AAPL?.map((n) => n.id)).toEqual(["a", "b", "c"]);
    vi.mocked(api.listAssetNotes).mockRejectedValueOnce(new Error(""));
    await store.getState().loadForSymbol("AAPL");
    expect(store.getState().bySymbol.AAPL).toBeUndefined();
    expect(store.getState().errorBySymbol.AAPL).toBe("Failed to load notes");
    expect(store.getState().loadingSymbol.AAPL).toBe(false);
  });

  const created = note("n1", { content: "new", updatedAt: LATER, createdAt: LATER });
  const temporary = note("local-abc12345", { content: "new", createdAt: LATER, updatedAt: LATER });
  const a = note("a", { pinned: true });
  const b = note("b");
  const c = note("c");
  const bEdited = note("b", { content: "edited", updatedAt: "2026-03-02T10:00:01.000Z" });
  const bPinned = note("b", { pinned: true, updatedAt: "2026-03-02T10:00:01.000Z" });

  type Case = {
    name: string;
    run: (s: ReturnType<typeof setup>["store"]) => Promise<unknown>;
    during: AssetNote[];
    answer: unknown;
    answered: AssetNote[];
    refused: AssetNote[];
  };
  const cases: Case[] = [
    {
      name: "create",
      run: (s) => s.getState().createNote({ symbol: "aapl", content: "new" }),
      during: [temporary, a, b, c],
      answer: created,
      answered: [created, a, b, c],
      refused: [a, b, c],
    },
    {
      name: "update",
      run: (s) => s.getState().updateNote("b", { content: "edited" }),
      during: [a, { ...b, content: "edited", updatedAt: LATER }, c],
      answer: bEdited,
      answered: [a, bEdited, c],
      refused: [a, b, c],
    },
    {
      name: "pin",
      run: (s) => s.getState().togglePin("b"),
      during: [a, { ...b, pinned: true, updatedAt: LATER }, c],
      answer: bPinned,
      answered: [a, bPinned, c],
      refused: [a, b, c],
    },
    {
      name: "delete",
      run: (s) => s.getState().deleteNote("b"),
      during: [a, c],
      answer: undefined,
      answered: [a, c],
      // A refused delete puts the note back first.
      refused: [b, a, c],
    },
  ];

  it.each(cases)("$name shows at once and keeps the answer", async ({ run, during, answer, answered }) => {
    const t = setup();
    await t.store.getState().loadForSymbol("AAPL");
    const done = run(t.store);
    expect(t.list()).toEqual(during);
    t.pending.resolve(answer);
    await done;
    expect(t.list()).toEqual(answered);
    expect(t.api.listAssetNotes).toHaveBeenCalledTimes(1);
  });

  it.each(cases)("$name refused puts the list back without a reload", async ({ run, refused }) => {
    const t = setup();
    await t.store.getState().loadForSymbol("AAPL");
    const done = run(t.store);
    t.pending.reject(refusal);
    await expect(done).rejects.toBe(refusal);
    expect(t.list()).toEqual(refused);
    expect(t.api.listAssetNotes).toHaveBeenCalledTimes(1);
  });

  it("sends pinned only when given, and makes an update of an unlisted note only as a request", async () => {
    const t = setup();
    const create = t.store.getState().createNote({ symbol: "msft", content: "x", pinned: true });
    expect(t.api.createAssetNote).toHaveBeenCalledWith({ symbol: "MSFT", content: "x", pinned: true });
    expect(t.store.getState().bySymbol.MSFT?.[0]).toMatchObject({ id: "local-abc12345", pinned: true });
    t.pending.resolve(note("m", { symbol: "MSFT" }));
    await create;
    void t.store.getState().updateNote("nowhere", { pinned: true });
    expect(t.api.updateAssetNote).toHaveBeenCalledWith("nowhere", { pinned: true });
    expect(Object.keys(t.store.getState().bySymbol)).toEqual(["MSFT"]);
  });

  it.each([
    ["an answer", (p: ReturnType<typeof deferred<unknown>>) => p.resolve(note("late"))],
    ["a refusal", (p: ReturnType<typeof deferred<unknown>>) => p.reject(refusal)],
  ])("after sign-out %s to a request begun before it changes nothing", async (_name, settle) => {
    const t = setup();
    await t.store.getState().loadForSymbol("AAPL");
    const deleting = t.store
      .getState()
      .deleteNote("b")
      .catch(() => {});
    t.logout();
    expect(t.store.getState().bySymbol).toEqual({});
    settle(t.pending);
    await deleting;
    expect(t.store.getState()).toMatchObject({ bySymbol: {}, loadingSymbol: {}, errorBySymbol: {} });
  });

  it("a load answered after sign-out is dropped", async () => {
    const t = setup();
    const answer = deferred<{ items: AssetNote[] }>();
    vi.mocked(t.api.listAssetNotes).mockReturnValueOnce(answer.promise);
    const loading = t.store.getState().loadForSymbol("AAPL");
    t.logout();
    answer.resolve({ items: [note("a")] });
    await loading;
    expect(t.store.getState().bySymbol).toEqual({});
  });
});
