import { describe, expect, it } from "vitest";
import { type ResearchQuestion, type ResearchThesisVersion, serializeVersion } from "./records";
import type { ResearchLocks, ResearchScope } from "./scope";
import {
  adoptAuthoredResearch,
  applyResearchEdit,
  buildResearchExport,
  buildResearchRecovery,
  formatResearchSelection,
  MemoryStorage,
  type ResearchEdit,
  readAuthoredResearch,
  readResearchAndQuestions,
  researchExportFileName,
  selectResearchForChat,
} from "./store";

const SCOPE: ResearchScope = { userId: "user 1", workspaceId: "ws/1", assetType: "STOCK", symbol: " aapl " };
const PREFIX = "user%201:w.ws%2F1:STOCK:AAPL:";
const VKEY = `zuvo:research:v1:${PREFIX}`;
const QKEY = `zuvo:research-question:v1:${PREFIX}`;
const HEAD = `zuvo:research-authored:v1:${PREFIX}`;

class FakeStorage extends MemoryStorage {
  failWrites = false;
  /** Replaces what is written under a key, to make a read-back or a final reading fail. */
  spoil: ((key: string, value: string) => string) | null = null;
  override setItem(key: string, value: string): void {
    if (this.failWrites) throw new DOMException("quota", "QuotaExceededError");
    super.setItem(key, this.spoil ? this.spoil(key, value) : value);
  }
  snapshot(): string {
    return JSON.stringify(
      Array.from({ length: this.length }, (_, i) => [this.key(i), this.getItem(this.key(i)!)]),
    );
  }
}

function fakeLocks(fail = false) {
  const names: string[] = [];
  const locks: ResearchLocks = {
    async request(name, _options, callback) {
      names.push(name);
      if (fail) throw new Error("lock refused");
      return callback();
    },
  };
  return { locks, names };
}

let counter = 0;
const uuid = () => {
  counter += 1;
  return `00000000-0000-4000-8000-${String(counter).padStart(12, "0")}`;
};
let tick = Date.parse("2026-01-01T00:00:00.000Z");
const clock = {
  now: () => {
    tick += 1000;
    return tick;
  },
  newId: uuid,
};
const yes = () => true;

const edit = (storage: FakeStorage, e: ResearchEdit, locks: ResearchLocks | null = null, scope = SCOPE) =>
  applyResearchEdit(storage, locks, scope, e, yes, clock);

const thesis = (text: string, parent: string | null, invalidation = ""): ResearchEdit => ({
  kind: "thesis",
  input: { thesis: text, invalidation },
  parent,
});

async function saveChain(storage: FakeStorage, count: number, text = (i: number) => `t${i}`) {
  let parent: string | null = null;
  for (let i = 0; i < count; i++) {
    const result = await edit(storage, thesis(text(i), parent));
    if (!result.ok || !("version" in result)) throw new Error(`save ${i} failed`);
    parent = result.version.id;
  }
  return parent;
}

describe("research store", () => {
  it.each([
    ["a guest", { ...SCOPE, userId: null }],
    ["an empty symbol", { ...SCOPE, symbol: "  " }],
  ])("%s gets identity from every operation", async (_name, scope) => {
    const storage = new FakeStorage();
    const { locks } = fakeLocks();
    expect(readAuthoredResearch(storage, scope)).toEqual({ ok: false, error: "identity" });
    expect(readResearchAndQuestions(storage, scope).research).toEqual({ ok: false, error: "identity" });
    expect(await edit(storage, thesis("x", null), locks, scope)).toEqual({ ok: false, error: "identity" });
    expect(await adoptAuthoredResearch(storage, locks, scope, {}, "", yes)).toEqual({
      ok: false,
      error: "identity",
    });
    expect(() => buildResearchRecovery(storage, scope)).toThrow("identity");
    expect(storage.length).toBe(0);
  });

  it("stores a version as exact JSON text under the scope's key, the lock named by the head key", async () => {
    const storage = new FakeStorage();
    const { locks, names } = fakeLocks();
    tick = Date.parse("2026-01-01T00:00:00.000Z");
    counter = 0;
    const result = await edit(storage, thesis("  Margins expand\r\nstill \r", null, "\r\nbelow 150 "), locks);
    expect(result).toMatchObject({ ok: true, unchanged: false });
    expect(names).toEqual([HEAD]);
    const id = "00000000-0000-4000-8000-000000000001";
    expect(storage.getItem(VKEY + id)).toBe(
      `{"schema":"zuvo-research-thesis","version":1,"id":"${id}","parentVersionId":null,` +
        `"savedAt":"2026-01-01T00:00:01.000Z","thesis":"Margins expand\\nstill","invalidation":"below 150"}`,
    );
    const q = await edit(storage, { kind: "add-question", text: " Why?\r\n " });
    expect(q.ok && "question" in q && storage.getItem(QKEY + q.question.id)).toBe(
      `{"schema":"zuvo-research-question","version":1,"id":"${id.replace(/1$/, "2")}","text":"Why?",` +
        `"status":"open","savedAt":"2026-01-01T00:00:02.000Z","updatedAt":"2026-01-01T00:00:02.000Z"}`,
    );
    // The same texts after normalising write nothing.
    const before = storage.snapshot();
    const same = await edit(storage, thesis("Margins expand\nstill", id, "below 150"));
    expect(same).toMatchObject({ ok: true, unchanged: true, version: { id } });
    expect(storage.snapshot()).toBe(before);
  });

  it("takes the 20th version and refuses the 21st, leaving storage byte-identical", async () => {
    const storage = new FakeStorage();
    const head = await saveChain(storage, 20);
    const before = storage.snapshot();
    expect(await edit(storage, thesis("one more", head))).toEqual({ ok: false, error: "limit" });
    expect(storage.snapshot()).toBe(before);
  });

  it("takes the 30th question and refuses the 31st", async () => {
    const storage = new FakeStorage();
    for (let i = 0; i < 30; i++)
      expect((await edit(storage, { kind: "add-question", text: `q${i}` })).ok).toBe(true);
    const before = storage.snapshot();
    expect(await edit(storage, { kind: "add-question", text: "q30" })).toEqual({ ok: false, error: "limit" });
    expect(storage.snapshot()).toBe(before);
  });

  it.each([
    ["16,384 units", "a".repeat(16_384), true],
    ["16,385 units", "a".repeat(16_385), false],
    ["8,192 emoji (16,384 units)", "😀".repeat(8_192), true],
    ["blank after trimming", " \r\n ", false],
  ])("a thesis of %s is taken: %s", async (_name, text, taken) => {
    const storage = new FakeStorage();
    const result = await edit(storage, thesis(text, null));
    expect(result.ok).toBe(taken);
    if (!taken) expect(result).toEqual({ ok: false, error: "limit" });
  });

  it("counts UTF-8 bytes of keys and values against the scope's 262,144", async () => {
    const storage = new FakeStorage();
    // Each "€" is 3 bytes in UTF-8: five versions of 16,000 of them pass 240,000 bytes.
    const head = await saveChain(storage, 5, (i) => `${i}${"€".repeat(16_000)}`.slice(0, 16_000));
    const used = readAuthoredResearch(storage, SCOPE);
    expect(used.ok && used.versions).toHaveLength(5);
    const before = storage.snapshot();
    expect(await edit(storage, thesis("€".repeat(16_000), head))).toEqual({ ok: false, error: "limit" });
    expect(storage.snapshot()).toBe(before);
    // A short one still fits.
    expect((await edit(storage, thesis("short", head))).ok).toBe(true);
  });

  it("refuses a stale parent and a write the storage throws on, changing nothing", async () => {
    const storage = new FakeStorage();
    const head = await saveChain(storage, 1);
    const before = storage.snapshot();
    expect(await edit(storage, thesis("x", null))).toEqual({ ok: false, error: "conflict" });
    storage.failWrites = true;
    expect(await edit(storage, thesis("x", head))).toEqual({ ok: false, error: "storage" });
    expect(storage.snapshot()).toBe(before);
    expect(await applyResearchEdit(storage, fakeLocks(true).locks, SCOPE, thesis("x", head), yes)).toEqual({
      ok: false,
      error: "locks",
    });
    expect(await applyResearchEdit(storage, null, SCOPE, thesis("x", head), () => false)).toEqual({
      ok: false,
      error: "stale",
    });
  });

  it("two versions with one parent are forked, the head being the one saved last", async () => {
    const storage = new FakeStorage();
    const root = await saveChain(storage, 1);
    const a = await edit(storage, thesis("branch a", root));
    // A second window edited the same head before seeing branch a.
    const fork: ResearchThesisVersion = {
      id: "fork-b",
      parentVersionId: root,
      savedAt: new Date(clock.now()).toISOString(),
      thesis: "branch b",
      invalidation: "",
    };
    storage.setItem(VKEY + fork.id, serializeVersion(fork));
    const reading = readAuthoredResearch(storage, SCOPE);
    expect(a.ok).toBe(true);
    expect(reading).toMatchObject({ ok: true, forked: true, head: { id: "fork-b" } });
    expect(reading.ok && reading.versions.map((v) => v.thesis)).toEqual(["t0", "branch a", "branch b"]);
  });

  it.each([
    [
      "a version whose parent is absent",
      (s: FakeStorage) =>
        s.setItem(
          `${VKEY}v1`,
          serializeVersion({
            id: "v1",
            parentVersionId: "gone",
            savedAt: "2026-01-01",
            thesis: "x",
            invalidation: "",
          }),
        ),
    ],
    ["a foreign key under the prefix", (s: FakeStorage) => s.setItem(`${VKEY}not_an_id!`, "{}")],
    [
      "a record whose id is not its key",
      (s: FakeStorage) =>
        s.setItem(
          `${VKEY}v2`,
          serializeVersion({
            id: "v3",
            parentVersionId: null,
            savedAt: "2026-01-01",
            thesis: "x",
            invalidation: "",
          }),
        ),
    ],
  ])("%s makes the scope corrupt, and nothing is repaired", async (_name, plant) => {
    const storage = new FakeStorage();
    plant(storage);
    const before = storage.snapshot();
    expect(readAuthoredResearch(storage, SCOPE)).toEqual({ ok: false, error: "corrupt" });
    expect(await edit(storage, thesis("x", null))).toEqual({ ok: false, error: "corrupt" });
    expect(storage.snapshot()).toBe(before);
  });

  it("keeps another scope's keys out of this one", async () => {
    const storage = new FakeStorage();
    await saveChain(storage, 1);
    const other = { ...SCOPE, workspaceId: null };
    expect(readAuthoredResearch(storage, other)).toMatchObject({ ok: true, versions: [] });
  });

  describe("adopted research", () => {
    const authored = () => ({
      schemaVersion: 1,
      versions: [
        {
          id: "11111111-1111-4111-8111-111111111111",
          parentVersionId: null,
          savedAt: "2026-02-01T00:00:00.000Z",
          thesis: "remote",
          invalidation: "",
        },
      ],
      questions: [],
    });

    async function adopted() {
      const storage = new FakeStorage();
      await saveChain(storage, 1);
      const { locks } = fakeLocks();
      const reading = readAuthoredResearch(storage, SCOPE);
      if (!reading.ok) throw new Error("unreadable");
      const result = await adoptAuthoredResearch(
        storage,
        locks,
        SCOPE,
        authored(),
        reading.token,
        yes,
        clock,
      );
      const legacyKey = `${VKEY}${reading.versions[0]!.id}`;
      return { storage, locks, result, legacyKey, legacy: storage.getItem(legacyKey) };
    }

    it("writes a head that takes the place of the record keys; edits rewrite the head only", async () => {
      const { storage, locks, result, legacyKey, legacy } = await adopted();
      expect(result).toEqual({ ok: true });
      const reading = readAuthoredResearch(storage, SCOPE);
      expect(reading).toMatchObject({ ok: true, head: { thesis: "remote" }, headRaw: expect.any(String) });
      expect(await edit(storage, thesis("plain", null))).toEqual({ ok: false, error: "locks" });
      const headId = "11111111-1111-4111-8111-111111111111";
      const edited = await edit(storage, thesis("through the head", headId), locks);
      expect(edited).toMatchObject({ ok: true, unchanged: false, version: { parentVersionId: headId } });
      const after = readAuthoredResearch(storage, SCOPE);
      expect(after.ok && after.versions.map((v) => v.thesis)).toEqual(["remote", "through the head"]);
      const frozen = readResearchAndQuestions(storage, SCOPE);
      expect(frozen.research.ok && frozen.research.versions).toHaveLength(2);
      // The record keys stay as the baseline, untouched.
      expect(legacy).toMatch(/"thesis":"t0"/);
      expect(storage.getItem(legacyKey)).toBe(legacy);
      expect(storage.length).toBe(3);
    });

    it("an edit through the head that cannot be read back is unconfirmed", async () => {
      const { storage, locks } = await adopted();
      storage.spoil = (key, value) => (key === HEAD ? value.replace('"version":1', '"version":2') : value);
      const headId = "11111111-1111-4111-8111-111111111111";
      expect(await edit(storage, thesis("lost", headId), locks)).toEqual({ ok: false, error: "unconfirmed" });
    });

    it("a record key edited by hand after adoption reads as legacy-drift", async () => {
      const { storage } = await adopted();
      storage.setItem(
        `${VKEY}hand`,
        serializeVersion({
          id: "hand",
          parentVersionId: null,
          savedAt: "2026-01-01",
          thesis: "x",
          invalidation: "",
        }),
      );
      expect(readAuthoredResearch(storage, SCOPE)).toEqual({ ok: false, error: "legacy-drift" });
    });

    it("refuses research that is not a valid document, a wrong token, and a missing lock manager", async () => {
      const storage = new FakeStorage();
      const { locks } = fakeLocks();
      const reading = readAuthoredResearch(storage, SCOPE);
      const token = reading.ok ? reading.token : "";
      const extra = { ...authored(), extra: 1 };
      expect(await adoptAuthoredResearch(storage, locks, SCOPE, extra, token, yes)).toEqual({
        ok: false,
        error: "corrupt",
      });
      expect(await adoptAuthoredResearch(storage, locks, SCOPE, authored(), "old", yes)).toEqual({
        ok: false,
        error: "conflict",
      });
      expect(await adoptAuthoredResearch(storage, null, SCOPE, authored(), token, yes)).toEqual({
        ok: false,
        error: "locks",
      });
      expect(storage.length).toBe(0);
    });

    it("a head written but not readable back is reported as published", async () => {
      const storage = new FakeStorage();
      const { locks } = fakeLocks();
      const reading = readAuthoredResearch(storage, SCOPE);
      storage.spoil = (key, value) => (key === HEAD ? `${value}}` : value);
      const result = await adoptAuthoredResearch(
        storage,
        locks,
        SCOPE,
        authored(),
        reading.ok ? reading.token : "",
        yes,
      );
      expect(result).toEqual({ ok: false, error: "corrupt", published: true });
    });

    it("recovery is produced with a corrupt head: its adopted branch is null", async () => {
      const { storage } = await adopted();
      storage.setItem(HEAD, "{broken");
      const recovery = buildResearchRecovery(storage, SCOPE, new Date("2026-03-01T00:00:00.000Z"));
      expect(Object.keys(recovery)).toEqual([
        "schema",
        "branches",
        "version",
        "transfer",
        "asset",
        "headRaw",
        "legacy",
        "copies",
      ]);
      expect(recovery.headRaw).toBe("{broken");
      expect(recovery.branches.adopted).toBeNull();
      expect(recovery.branches.legacy?.versions.map((v) => v.thesis)).toEqual(["t0"]);
      expect(recovery.copies).toHaveLength(1);
      expect(recovery.asset).toEqual({ assetType: "STOCK", symbol: "AAPL" });
    });
  });

  it("selects a saved question and version for the chat and formats them", async () => {
    const storage = new FakeStorage();
    const first = await saveChain(storage, 2);
    const added = await edit(storage, { kind: "add-question", text: "Will margins hold?" });
    const question = (added.ok && "question" in added ? added.question : null) as ResearchQuestion;
    const picked = selectResearchForChat(storage, SCOPE, question, first!);
    expect(picked).toMatchObject({ ok: true, selection: { versionNumber: 2, version: { thesis: "t1" } } });
    expect(selectResearchForChat(storage, SCOPE, { ...question, text: "edited" }, first!)).toEqual({
      ok: false,
      error: "conflict",
    });
    expect(selectResearchForChat(storage, SCOPE, question, "nope")).toEqual({ ok: false, error: "missing" });
    if (!picked.ok) throw new Error("not picked");
    const savedOn = picked.selection.version.savedAt.slice(0, 10);
    expect(formatResearchSelection(picked.selection, "en")).toBe(
      `My saved question:\nWill margins hold?\n\nMy saved thesis v2 (saved ${savedOn}):\nt1`,
    );
    const withInvalidation = {
      ...picked.selection,
      version: { ...picked.selection.version, invalidation: "below 150" },
    };
    expect(formatResearchSelection(withInvalidation, "de")).toMatch(
      /\n\nInvalidierungsbedingung:\nbelow 150$/,
    );
  });

  it("names the export file after a safe symbol and the export date", () => {
    const exported = buildResearchExport(
      { symbol: " brk/b ", assetType: "STOCK" },
      [],
      [],
      new Date("2026-03-04T05:06:07.000Z"),
    );
    expect(exported.asset.symbol).toBe("BRK/B");
    expect(researchExportFileName(exported)).toBe("zuvo-research-BRK_B-2026-03-04.json");
  });
});
