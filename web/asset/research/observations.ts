// Research observations: which SEC filings and reported earnings periods the asset view has shown
// this account on this browser, and a notice for each that appears later. One record per scope,
// strictly read (a bad record is never overwritten), changed by pure functions and written under a
// lock of its own.
import { normalizeEarnings } from "../earnings";
import { expectExactKeys, isIsoTimestampMs } from "./researchFormat";
import {
  failure,
  type ResearchLocks,
  type ResearchResult,
  type ResearchScope,
  type ResearchStorage,
  scopePrefix,
  utf8Bytes,
} from "./scope";

export const OBSERVATION_LIMITS = {
  seenPerDataset: 512,
  notices: 512,
  keyChars: 256,
  recordBytes: 131_072,
} as const;

export const OBSERVED_DATASETS = ["filings", "earnings"] as const;
export type ObservedDataset = (typeof OBSERVED_DATASETS)[number];

export const OBSERVATION_SCHEMA = "zuvo-research-observation";

export interface DatasetObservation {
  checkedAt: string;
  seen: string[];
}

export interface ObservationNotice {
  dataset: ObservedDataset;
  key: string;
  observedAt: string;
  acknowledgedAt: string | null;
}

export interface ResearchObservationRecord {
  schema: typeof OBSERVATION_SCHEMA;
  version: 1;
  enabled: boolean;
  datasets: Record<ObservedDataset, DatasetObservation | null>;
  notices: ObservationNotice[];
}

export const defaultObservationRecord = (): ResearchObservationRecord => ({
  schema: OBSERVATION_SCHEMA,
  version: 1,
  enabled: false,
  datasets: { filings: null, earnings: null },
  notices: [],
});

const ACCESSION = /^\d{10}-\d{2}-\d{6}$/;

function calendarDay(value: string): boolean {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(value)) return false;
  const at = Date.parse(`${value}T00:00:00Z`);
  return !Number.isNaN(at) && new Date(at).toISOString().slice(0, 10) === value;
}

function isCanonicalPart(part: string): boolean {
  try {
    return encodeURIComponent(decodeURIComponent(part)) === part;
  } catch {
    return false;
  }
}

export function isObservationKey(dataset: ObservedDataset, key: unknown): key is string {
  if (typeof key !== "string" || key.length > OBSERVATION_LIMITS.keyChars) return false;
  if (dataset === "filings") return key.startsWith("sec:") && ACCESSION.test(key.slice(4));
  const parts = key.split(":");
  if (parts.length !== 5 || parts[0] !== "income_statement" || parts[1] !== "v1") return false;
  const [, , periodEnd, fiscalPeriod, fiscalYear] = parts as [string, string, string, string, string];
  return calendarDay(periodEnd) && isCanonicalPart(fiscalPeriod) && isCanonicalPart(fiscalYear);
}

const sortedDistinct = (keys: readonly string[]) => [...new Set(keys)].sort();

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The sorted distinct keys of a filings or earnings answer, or null when the answer does not qualify. */
export function observationKeysFor(dataset: ObservedDataset, body: unknown): string[] | null {
  if (dataset === "filings") {
    if (!Array.isArray(body) || body.length === 0) return null;
    const keys: string[] = [];
    for (const entry of body) {
      const accession = isObject(entry) ? entry.accessionNo : undefined;
      if (typeof accession !== "string" || !ACCESSION.test(accession)) return null;
      keys.push(`sec:${accession}`);
    }
    return sortedDistinct(keys);
  }
  if (!isObject(body) || !isObject(body.evidence)) return null;
  if (body.evidence.version !== 1 || body.evidence.history !== "rows") return null;
  if (!Array.isArray(body.history) || body.history.length === 0) return null;
  for (const row of body.history) {
    const evidence = isObject(row) && isObject(row.evidence) ? row.evidence : null;
    if (!evidence || evidence.version !== 1 || evidence.source !== "income_statement") return null;
    if (typeof evidence.periodEnd !== "string" || !calendarDay(evidence.periodEnd)) return null;
  }
  const view = normalizeEarnings(body);
  if (view.legacy || view.mixedCurrency || view.rows.some((row) => row.legacy || row.date === null))
    return null;
  const keys = view.rows.map(
    (row) =>
      `income_statement:v1:${row.date}:${encodeURIComponent(row.fiscalPeriod ?? "")}:${encodeURIComponent(row.fiscalYear ?? "")}`,
  );
  return keys.every((key) => key.length <= OBSERVATION_LIMITS.keyChars) ? sortedDistinct(keys) : null;
}

export type ObservationKeyDescription =
  | { accession: string }
  | { periodEnd: string; fiscalPeriod: string | null; fiscalYear: string | null };

export function describeObservationKey(
  dataset: ObservedDataset,
  key: string,
): ObservationKeyDescription | null {
  if (!isObservationKey(dataset, key)) return null;
  if (dataset === "filings") return { accession: key.slice(4) };
  const [, , periodEnd, fiscalPeriod, fiscalYear] = key.split(":") as [
    string,
    string,
    string,
    string,
    string,
  ];
  const decoded = (part: string) => (part === "" ? null : decodeURIComponent(part));
  return { periodEnd, fiscalPeriod: decoded(fiscalPeriod), fiscalYear: decoded(fiscalYear) };
}

function parseDataset(dataset: ObservedDataset, value: unknown): DatasetObservation | null | undefined {
  if (value === null) return null;
  const d = expectExactKeys(value, ["checkedAt", "seen"]);
  if (!d || !isIsoTimestampMs(d.checkedAt) || !Array.isArray(d.seen)) return undefined;
  const seen = d.seen;
  if (seen.length === 0 || seen.length > OBSERVATION_LIMITS.seenPerDataset) return undefined;
  if (!seen.every((key) => isObservationKey(dataset, key)) || new Set(seen).size !== seen.length)
    return undefined;
  return { checkedAt: d.checkedAt, seen: [...seen] as string[] };
}

/** The record in `value` when every object has exactly its keys and every rule holds; else null. */
export function parseObservationRecord(value: unknown): ResearchObservationRecord | null {
  const r = expectExactKeys(value, ["schema", "version", "enabled", "datasets", "notices"]);
  if (!r || r.schema !== OBSERVATION_SCHEMA || r.version !== 1 || typeof r.enabled !== "boolean") return null;
  const d = expectExactKeys(r.datasets, ["filings", "earnings"]);
  if (!d) return null;
  const filings = parseDataset("filings", d.filings);
  const earnings = parseDataset("earnings", d.earnings);
  if (filings === undefined || earnings === undefined) return null;
  const datasets = { filings, earnings };
  if (!Array.isArray(r.notices) || r.notices.length > OBSERVATION_LIMITS.notices) return null;
  const notices: ObservationNotice[] = [];
  const pairs = new Set<string>();
  for (const entry of r.notices) {
    const n = expectExactKeys(entry, ["dataset", "key", "observedAt", "acknowledgedAt"]);
    if (!n || (n.dataset !== "filings" && n.dataset !== "earnings") || typeof n.key !== "string") return null;
    if (!datasets[n.dataset]?.seen.includes(n.key)) return null;
    if (!isIsoTimestampMs(n.observedAt) || !(n.acknowledgedAt === null || isIsoTimestampMs(n.acknowledgedAt)))
      return null;
    const pair = JSON.stringify([n.dataset, n.key]);
    if (pairs.has(pair)) return null;
    pairs.add(pair);
    notices.push({
      dataset: n.dataset,
      key: n.key,
      observedAt: n.observedAt,
      acknowledgedAt: n.acknowledgedAt,
    });
  }
  return { schema: OBSERVATION_SCHEMA, version: 1, enabled: r.enabled, datasets, notices };
}

/** The record's JSON text, schema word and version first. */
export const serializeObservationRecord = (record: ResearchObservationRecord): string =>
  JSON.stringify({
    schema: OBSERVATION_SCHEMA,
    version: 1,
    enabled: record.enabled,
    datasets: record.datasets,
    notices: record.notices,
  });

export const observationRecordKey = (scope: ResearchScope): string | null => {
  const prefix = scopePrefix("observation", scope);
  return prefix === null ? null : `${prefix}record`;
};

export type ObservationChange = ResearchResult<{ record: ResearchObservationRecord; changed: boolean }>;

/** The record with the keys of one answer recorded; new keys after the first recording become notices. */
export function recordObservations(
  record: ResearchObservationRecord,
  dataset: ObservedDataset,
  keys: readonly string[],
  now: string,
): ObservationChange {
  if (!record.enabled) return { ok: true, record, changed: false };
  const distinct = sortedDistinct(keys);
  if (distinct.length === 0 || !distinct.every((key) => isObservationKey(dataset, key)))
    return failure("limit");
  const before = record.datasets[dataset];
  let seen: string[];
  let notices = record.notices;
  if (before === null) {
    seen = distinct;
  } else {
    const known = new Set(before.seen);
    const fresh = distinct.filter((key) => !known.has(key));
    seen = [...before.seen, ...fresh];
    notices = [
      ...notices,
      ...fresh.map((key): ObservationNotice => ({ dataset, key, observedAt: now, acknowledgedAt: null })),
    ];
  }
  if (seen.length > OBSERVATION_LIMITS.seenPerDataset || notices.length > OBSERVATION_LIMITS.notices) {
    return failure("limit");
  }
  return {
    ok: true,
    record: { ...record, datasets: { ...record.datasets, [dataset]: { checkedAt: now, seen } }, notices },
    changed: true,
  };
}

export function acknowledgeNotice(
  record: ResearchObservationRecord,
  dataset: ObservedDataset,
  key: string,
  now: string,
): ObservationChange {
  const index = record.notices.findIndex((n) => n.dataset === dataset && n.key === key);
  const notice = record.notices[index];
  if (!notice) return failure("stale");
  if (notice.acknowledgedAt !== null) return { ok: true, record, changed: false };
  const notices = record.notices.map((n, i) => (i === index ? { ...n, acknowledgedAt: now } : n));
  return { ok: true, record: { ...record, notices }, changed: true };
}

export function setObservationEnabled(
  record: ResearchObservationRecord,
  enabled: boolean,
): ObservationChange {
  if (record.enabled === enabled) return { ok: true, record, changed: false };
  return { ok: true, record: { ...record, enabled }, changed: true };
}

/** The scope's record; a missing one reads as the default, a bad or oversized one as "corrupt". */
export function readObservationRecord(
  storage: ResearchStorage | null,
  scope: ResearchScope,
): ResearchResult<{ record: ResearchObservationRecord }> {
  const key = observationRecordKey(scope);
  if (key === null) return failure("identity");
  if (!storage) return failure("storage");
  let raw: string | null;
  try {
    raw = storage.getItem(key);
  } catch {
    return failure("storage");
  }
  if (raw === null) return { ok: true, record: defaultObservationRecord() };
  if (utf8Bytes(key) + utf8Bytes(raw) > OBSERVATION_LIMITS.recordBytes) return failure("corrupt");
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return failure("corrupt");
  }
  const record = parseObservationRecord(parsed);
  return record ? { ok: true, record } : failure("corrupt");
}

/** Reads, changes and writes the scope's record under its own lock, asking `isCurrent` at each step. */
export async function writeObservationLocked(
  getStorage: () => ResearchStorage | null,
  locks: ResearchLocks | null,
  scope: ResearchScope,
  change: (record: ResearchObservationRecord, now: string) => ObservationChange,
  isCurrent: () => boolean,
  now: () => number = Date.now,
): Promise<ObservationChange> {
  const key = observationRecordKey(scope);
  if (key === null) return failure("identity");
  if (!locks) return failure("locks");
  if (!isCurrent()) return failure("stale");
  const run = async (): Promise<ObservationChange> => {
    if (!isCurrent()) return failure("stale");
    const storage = getStorage();
    if (!storage) return failure("storage");
    const read = readObservationRecord(storage, scope);
    if (!read.ok) return read;
    const changed = change(read.record, new Date(now()).toISOString());
    if (!changed.ok || !changed.changed) return changed;
    const text = serializeObservationRecord(changed.record);
    if (utf8Bytes(key) + utf8Bytes(text) > OBSERVATION_LIMITS.recordBytes) return failure("limit");
    if (!isCurrent()) return failure("stale");
    try {
      storage.setItem(key, text);
    } catch {
      return failure("storage");
    }
    return changed;
  };
  try {
    return await locks.request(key, { mode: "exclusive" }, run);
  } catch {
    return failure("locks");
  }
}
