import { describe, expect, it } from "vitest";
import { type FeedSituation, isTokenCurrent, type ObservationSample, offeredSamples } from "./feed";
import {
  acknowledgeNotice,
  defaultObservationRecord,
  describeObservationKey,
  isObservationKey,
  observationKeysFor,
  parseObservationRecord,
  type ResearchObservationRecord,
  readObservationRecord,
  recordObservations,
  serializeObservationRecord,
  setObservationEnabled,
  writeObservationLocked,
} from "./observations";
import type { ResearchLocks, ResearchScope } from "./scope";
import { MemoryStorage } from "./store";

const T1 = "2026-01-01T00:00:00.000Z";
const T2 = "2026-01-02T00:00:00.000Z";
const SCOPE: ResearchScope = { userId: "u1", workspaceId: null, assetType: "STOCK", symbol: "aapl" };
const KEY = "zuvo:research-observation:v1:u1:none:STOCK:AAPL:record";
const acc = (n: number) => `sec:0000320193-26-${String(n).padStart(6, "0")}`;

const locks: ResearchLocks = { request: (_name, _options, callback) => callback() };
const enabled = (): ResearchObservationRecord => ({ ...defaultObservationRecord(), enabled: true });

function earnings(
  rows: { periodEnd: string; currency?: string; fp?: string; fy?: number; legacy?: boolean }[],
) {
  return {
    evidence: { version: 1, history: "rows" },
    history: rows.map((r) =>
      r.legacy
        ? { date: r.periodEnd, epsActual: 1 }
        : {
            date: r.periodEnd,
            evidence: {
              version: 1,
              source: "income_statement",
              periodEnd: r.periodEnd,
              fiscalPeriod: r.fp ?? "Q1",
              fiscalYear: r.fy ?? 2026,
              currency: r.currency ?? "USD",
            },
          },
    ),
  };
}

describe("observation keys", () => {
  it.each([
    ["filings", acc(1), true],
    ["filings", "sec:0000320193-26-00001", false],
    ["filings", "0000320193-26-000001", false],
    ["earnings", "income_statement:v1:2026-03-31:Q1:2026", true],
    ["earnings", "income_statement:v1:2026-03-31::", true],
    ["earnings", "income_statement:v1:2026-03-31:Q%201:2026", true],
    ["earnings", "income_statement:v1:2026-03-31:Q 1:2026", false],
    ["earnings", "income_statement:v1:2026-03-31:Q%2f1:2026", false],
    ["earnings", "income_statement:v1:2026-02-30:Q1:2026", false],
    ["earnings", `income_statement:v1:2026-03-31:${"Q".repeat(240)}:2026`, false],
  ] as const)("%s key %s is valid: %s", (dataset, key, valid) => {
    expect(isObservationKey(dataset, key)).toBe(valid);
  });

  it("takes the sorted distinct keys of a qualifying answer, and none of one that does not qualify", () => {
    expect(
      observationKeysFor("filings", [
        { accessionNo: acc(2).slice(4) },
        { accessionNo: acc(1).slice(4) },
        { accessionNo: acc(2).slice(4) },
      ]),
    ).toEqual([acc(1), acc(2)]);
    expect(observationKeysFor("filings", [])).toBeNull();
    expect(observationKeysFor("filings", [{ accessionNo: "x" }])).toBeNull();
    expect(observationKeysFor("earnings", earnings([{ periodEnd: "2026-03-31", fp: "Q 1" }]))).toEqual([
      "income_statement:v1:2026-03-31:Q%201:2026",
    ]);
    const legacy = earnings([{ periodEnd: "2026-03-31" }, { periodEnd: "2025-12-31", legacy: true }]);
    expect(observationKeysFor("earnings", legacy)).toBeNull();
    const mixed = earnings([{ periodEnd: "2026-03-31" }, { periodEnd: "2025-12-31", currency: "EUR" }]);
    expect(observationKeysFor("earnings", mixed)).toBeNull();
    expect(describeObservationKey("earnings", "income_statement:v1:2026-03-31:Q%201:")).toEqual({
      periodEnd: "2026-03-31",
      fiscalPeriod: "Q 1",
      fiscalYear: null,
    });
  });
});

describe("observation record", () => {
  it("the first recording makes no notice; a later one makes one per new key", () => {
    const first = recordObservations(enabled(), "filings", [acc(2), acc(1), acc(1)], T1);
    expect(first).toMatchObject({ ok: true, changed: true });
    if (!first.ok) throw new Error("refused");
    expect(first.record.datasets.filings).toEqual({ checkedAt: T1, seen: [acc(1), acc(2)] });
    expect(first.record.notices).toEqual([]);
    const later = recordObservations(first.record, "filings", [acc(4), acc(1), acc(3)], T2);
    if (!later.ok) throw new Error("refused");
    expect(later.record.datasets.filings?.seen).toEqual([acc(1), acc(2), acc(3), acc(4)]);
    expect(later.record.notices).toEqual([
      { dataset: "filings", key: acc(3), observedAt: T2, acknowledgedAt: null },
      { dataset: "filings", key: acc(4), observedAt: T2, acknowledgedAt: null },
    ]);
    const once = acknowledgeNotice(later.record, "filings", acc(3), T2);
    if (!once.ok) throw new Error("refused");
    expect(once.changed).toBe(true);
    expect(acknowledgeNotice(once.record, "filings", acc(3), T1)).toEqual({
      ok: true,
      record: once.record,
      changed: false,
    });
    expect(acknowledgeNotice(once.record, "earnings", acc(3), T1)).toEqual({ ok: false, error: "stale" });
    expect(recordObservations(defaultObservationRecord(), "filings", [acc(1)], T1)).toMatchObject({
      changed: false,
    });
    expect(setObservationEnabled(enabled(), true)).toMatchObject({ changed: false });
  });

  it("takes the 512th seen key and refuses the 513th", () => {
    const keys = Array.from({ length: 512 }, (_, i) => acc(i));
    const full = recordObservations(enabled(), "filings", keys, T1);
    expect(full.ok).toBe(true);
    if (!full.ok) throw new Error("refused");
    expect(recordObservations(full.record, "filings", [acc(512)], T2)).toEqual({ ok: false, error: "limit" });
    expect(recordObservations(enabled(), "filings", ["sec:bad"], T2)).toEqual({ ok: false, error: "limit" });
  });

  const valid = () => ({
    schema: "zuvo-research-observation",
    version: 1,
    enabled: true,
    datasets: { filings: { checkedAt: T1, seen: [acc(1)] }, earnings: null },
    notices: [{ dataset: "filings", key: acc(1), observedAt: T1, acknowledgedAt: null }],
  });

  it.each([
    ["an extra top-level key", (r: ReturnType<typeof valid>) => Object.assign(r, { more: 1 })],
    ["an extra dataset", (r: ReturnType<typeof valid>) => Object.assign(r.datasets, { news: null })],
    [
      "an extra key on a dataset",
      (r: ReturnType<typeof valid>) => Object.assign(r.datasets.filings, { x: 1 }),
    ],
    ["an extra key on a notice", (r: ReturnType<typeof valid>) => Object.assign(r.notices[0]!, { x: 1 })],
    [
      "a notice for an unseen key",
      (r: ReturnType<typeof valid>) => Object.assign(r.notices[0]!, { key: acc(9) }),
    ],
    ["a notice twice", (r: ReturnType<typeof valid>) => r.notices.push({ ...r.notices[0]! })],
    ["an empty seen list", (r: ReturnType<typeof valid>) => Object.assign(r.datasets.filings, { seen: [] })],
    [
      "a time without milliseconds",
      (r: ReturnType<typeof valid>) =>
        Object.assign(r.datasets.filings, { checkedAt: "2026-01-01T00:00:00Z" }),
    ],
  ])("refuses a record with %s", (_name, spoil) => {
    const record = valid();
    expect(parseObservationRecord(record)).not.toBeNull();
    spoil(record);
    expect(parseObservationRecord(record)).toBeNull();
  });

  it("writes under its key and lock; a corrupt record blocks saves and is never overwritten", async () => {
    const storage = new MemoryStorage();
    const names: string[] = [];
    const namedLocks: ResearchLocks = {
      request: (name, options, callback) => {
        names.push(name);
        return locks.request(name, options, callback);
      },
    };
    const enable = (r: ResearchObservationRecord) => setObservationEnabled(r, true);
    expect(
      await writeObservationLocked(
        () => storage,
        namedLocks,
        SCOPE,
        enable,
        () => true,
      ),
    ).toMatchObject({ ok: true });
    expect(names).toEqual([KEY]);
    expect(storage.getItem(KEY)).toBe(serializeObservationRecord(enabled()));
    expect(storage.getItem(KEY)?.startsWith('{"schema":"zuvo-research-observation","version":1,')).toBe(true);

    const bad = JSON.stringify({
      ...valid(),
      notices: [{ dataset: "filings", key: acc(7), observedAt: T1, acknowledgedAt: null }],
    });
    storage.setItem(KEY, bad);
    const observe = (r: ResearchObservationRecord, now: string) =>
      recordObservations(r, "filings", [acc(1)], now);
    expect(
      await writeObservationLocked(
        () => storage,
        locks,
        SCOPE,
        observe,
        () => true,
      ),
    ).toEqual({ ok: false, error: "corrupt" });
    expect(storage.getItem(KEY)).toBe(bad);
    expect(readObservationRecord(storage, SCOPE)).toEqual({ ok: false, error: "corrupt" });
  });

  it("records nothing for a sample that stops being live on the way", async () => {
    const storage = new MemoryStorage();
    let calls = 0;
    const liveTwice = () => ++calls <= 2;
    const enable = (r: ResearchObservationRecord) => setObservationEnabled(r, true);
    expect(await writeObservationLocked(() => storage, locks, SCOPE, enable, liveTwice)).toEqual({
      ok: false,
      error: "stale",
    });
    expect(storage.length).toBe(0);
    expect(
      await writeObservationLocked(
        () => storage,
        null,
        SCOPE,
        enable,
        () => true,
      ),
    ).toEqual({ ok: false, error: "locks" });
    expect(
      await writeObservationLocked(
        () => storage,
        locks,
        { ...SCOPE, userId: null },
        enable,
        () => true,
      ),
    ).toEqual({
      ok: false,
      error: "identity",
    });
  });
});

describe("observation feed", () => {
  const answer = [{ accessionNo: "0000320193-26-000001" }];
  const sample = (extra: Partial<ObservationSample> = {}): ObservationSample => ({
    sequence: 1,
    dataset: "filings",
    token: { generation: 1, read: 3, scope: SCOPE, sessionHolds: () => true },
    keys: [acc(1)],
    answer,
    consumed: false,
    ...extra,
  });
  const situation = (extra: Partial<FeedSituation> = {}): FeedSituation => ({
    latestRead: { filings: 3, earnings: 0 },
    shown: { filings: answer, earnings: null },
    keysOfShown: (dataset) => observationKeysFor(dataset, dataset === "filings" ? answer : null),
    documentVisible: true,
    tabActive: true,
    tabVisible: true,
    onScreen: new Set(["filings"]),
    ...extra,
  });

  it.each([
    ["offered when everything holds", sample(), situation(), true],
    ["not when consumed", sample({ consumed: true }), situation(), false],
    ["not after a newer read", sample(), situation({ latestRead: { filings: 4, earnings: 0 } }), false],
    [
      "not when another answer is shown",
      sample(),
      situation({ shown: { filings: [...answer], earnings: null } }),
      false,
    ],
    [
      "not when the session changed",
      sample({ token: { ...sample().token, sessionHolds: () => false } }),
      situation(),
      false,
    ],
    ["not when the keys differ", sample({ keys: [acc(2)] }), situation(), false],
    ["not when the document is hidden", sample(), situation({ documentVisible: false }), false],
    ["not when the tab is not active", sample(), situation({ tabActive: false }), false],
    ["not when the tab is not visible", sample(), situation({ tabVisible: false }), false],
    [
      "not when only the other section is on screen",
      sample(),
      situation({ onScreen: new Set(["earnings"]) }),
      false,
    ],
  ])("a sample is %s", (_name, s, view, offered) => {
    expect(offeredSamples([s], view)).toEqual(offered ? [s] : []);
  });
});

describe("observation token", () => {
  const token = { generation: 2, read: 1, scope: SCOPE, sessionHolds: () => true };
  it.each([
    ["the same view", { mounted: true, generation: 2, scope: { ...SCOPE } }, true],
    ["an unmounted view", { mounted: false, generation: 2, scope: SCOPE }, false],
    ["a new generation", { mounted: true, generation: 3, scope: SCOPE }, false],
    ["another workspace", { mounted: true, generation: 2, scope: { ...SCOPE, workspaceId: "w" } }, false],
    ["a signed-out user", { mounted: true, generation: 2, scope: { ...SCOPE, userId: null } }, false],
  ])("is current for %s: %s", (_name, now, current) => {
    expect(isTokenCurrent(token, now)).toBe(current);
  });
});
