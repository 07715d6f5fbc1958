// The local research store: thesis versions and questions per account, workspace and asset, kept in
// local storage as one record per key, or, once research was adopted from a research space, as one
// head record that takes their place. Plain functions over a storage and a lock manager; each returns
// a result and never throws (the recovery builder excepted), and a refused write leaves storage as
// it was.
import { lookupTranslation, TRANSLATIONS, type UiLocale } from "../../foundation/i18n";
import type { AssetType } from "../types";
import {
  isForked,
  isResearchId,
  LOCAL_RESEARCH_LIMITS,
  parentOrder,
  parseQuestionRecord,
  parseVersionRecord,
  questionFields,
  questionOrder,
  type ResearchQuestion,
  type ResearchThesisVersion,
  serializeQuestion,
  serializeVersion,
  versionFields,
} from "./records";
import {
  type AuthoredResearch,
  parseResearchDocument,
  pickQuestion,
  pickVersion,
  type QuestionStatus,
} from "./researchFormat";
import {
  failure,
  newResearchId,
  normalizeResearchText,
  type ResearchFailure,
  type ResearchLocks,
  type ResearchResult,
  type ResearchScope,
  type ResearchStorage,
  scopePrefix,
  trimUpperSymbol,
  utf8Bytes,
} from "./scope";

export const HEAD_SCHEMA = "zuvo-authored-head";
export const COPY_SCHEMA = "zuvo-authored-copy";

export type KeyPairs = [string, string][];

/** Time and ids, replaceable in tests. */
export interface ResearchClock {
  now?: () => number;
  newId?: () => string;
}

export type ResearchEdit =
  | { kind: "thesis"; input: { thesis: string; invalidation: string }; parent: string | null }
  | { kind: "add-question"; text: string }
  | { kind: "question"; expected: ResearchQuestion; change: { text: string; status: QuestionStatus } };

export type ResearchEditOutcome =
  | { version: ResearchThesisVersion; unchanged: boolean }
  | { question: ResearchQuestion; unchanged: boolean };

export interface VersionsReading {
  versions: ResearchThesisVersion[];
  head: ResearchThesisVersion | null;
  forked: boolean;
}

export interface AuthoredReading extends VersionsReading {
  authored: AuthoredResearch;
  questions: ResearchQuestion[];
  headRaw: string | null;
  baselineId: string | null;
  token: string;
}

/** What a reading knows besides its result: the baseline pairs and the record keys as they are. */
interface FullReading extends AuthoredReading {
  baseline: KeyPairs | null;
  legacy: KeyPairs;
  previousCopyId: string | null;
}

interface Keys {
  versions: string;
  questions: string;
  head: string;
  copies: string;
}

function keysOf(scope: ResearchScope): Keys | null {
  const versions = scopePrefix("versions", scope);
  const questions = scopePrefix("questions", scope);
  const head = scopePrefix("head", scope);
  const copies = scopePrefix("copies", scope);
  return versions && questions && head && copies ? { versions, questions, head, copies } : null;
}

const byKey = (a: [string, string], b: [string, string]) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0);

/** Every [key, value] under `prefix`, in storage order. Throws what the storage throws. */
function pairsUnder(storage: ResearchStorage, prefix: string): KeyPairs {
  const out: KeyPairs = [];
  for (let i = 0; i < storage.length; i++) {
    const key = storage.key(i);
    if (key === null || !key.startsWith(prefix)) continue;
    const value = storage.getItem(key);
    if (value !== null) out.push([key, value]);
  }
  return out;
}

interface Scanned<T> {
  records: T[];
  bytes: number;
}

/** The records of one base: every key must carry a valid id and a valid record of that id. */
function parseScan<T extends { id: string }>(
  pairs: KeyPairs,
  prefix: string,
  parse: (raw: string) => T | null,
): Scanned<T> | null {
  const records: T[] = [];
  let bytes = 0;
  for (const [key, value] of pairs) {
    const id = key.slice(prefix.length);
    const record = isResearchId(id) ? parse(value) : null;
    if (!record || record.id !== id) return null;
    records.push(record);
    bytes += utf8Bytes(key) + utf8Bytes(value);
  }
  return { records, bytes };
}

function readVersionsFrom(
  pairs: KeyPairs,
  prefix: string,
): ResearchResult<VersionsReading & { bytes: number }> {
  const scanned = parseScan(pairs, prefix, parseVersionRecord);
  const versions = scanned ? parentOrder(scanned.records) : null;
  if (!scanned || !versions) return failure("corrupt");
  return {
    ok: true,
    versions,
    head: versions.at(-1) ?? null,
    forked: isForked(versions),
    bytes: scanned.bytes,
  };
}

function readQuestionsFrom(
  pairs: KeyPairs,
  prefix: string,
): ResearchResult<{ questions: ResearchQuestion[]; bytes: number }> {
  const scanned = parseScan(pairs, prefix, parseQuestionRecord);
  if (!scanned) return failure("corrupt");
  return { ok: true, questions: questionOrder(scanned.records), bytes: scanned.bytes };
}

function parseJson(raw: string | null): unknown {
  if (raw === null) return undefined;
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

interface HeadRecord {
  generation: string;
  baselineId: string;
  previousCopyId: string;
  authored: AuthoredResearch;
}

/** The head's authored research: entries valid as records, ids unique, the version order resolvable. */
function parseHeadAuthored(value: unknown): AuthoredResearch | null {
  if (!isObject(value) || value.schemaVersion !== 1) return null;
  if (!Array.isArray(value.versions) || !Array.isArray(value.questions)) return null;
  const versions: ResearchThesisVersion[] = [];
  for (const entry of value.versions) {
    const v = isObject(entry) ? versionFields(entry) : null;
    if (!v) return null;
    versions.push(v);
  }
  const questions: ResearchQuestion[] = [];
  for (const entry of value.questions) {
    const q = isObject(entry) ? questionFields(entry) : null;
    if (!q) return null;
    questions.push(q);
  }
  if (new Set(questions.map((q) => q.id)).size !== questions.length) return null;
  if (!parentOrder(versions)) return null;
  return { schemaVersion: 1, versions, questions };
}

function parseHead(raw: string): HeadRecord | null {
  const h = parseJson(raw);
  if (!isObject(h) || h.schema !== HEAD_SCHEMA || h.version !== 1) return null;
  if (!isResearchId(h.generation) || !isResearchId(h.baselineId) || !isResearchId(h.previousCopyId))
    return null;
  const authored = parseHeadAuthored(h.authored);
  if (!authored) return null;
  return { generation: h.generation, baselineId: h.baselineId, previousCopyId: h.previousCopyId, authored };
}

const isTextPairs = (value: unknown): value is KeyPairs =>
  Array.isArray(value) &&
  value.every(
    (p) => Array.isArray(p) && p.length === 2 && typeof p[0] === "string" && typeof p[1] === "string",
  );

/** A copy record's baseline pairs, or null when the text is not a copy record. */
function parseCopy(raw: string | null): { baseline: unknown } | null {
  const c = parseJson(raw);
  if (!isObject(c) || c.schema !== COPY_SCHEMA || c.version !== 1) return null;
  return { baseline: c.baseline };
}

/** The reading of a scope with everything the writers need; storage exceptions give "storage". */
function readFull(storage: ResearchStorage, keys: Keys): ResearchResult<FullReading> {
  try {
    const headRaw = storage.getItem(keys.head);
    const versionPairs = pairsUnder(storage, keys.versions);
    const questionPairs = pairsUnder(storage, keys.questions);
    const legacy = [...versionPairs, ...questionPairs].sort(byKey);
    const token = JSON.stringify([headRaw, legacy]);
    if (headRaw === null) {
      const v = readVersionsFrom(versionPairs, keys.versions);
      if (!v.ok) return v;
      const q = readQuestionsFrom(questionPairs, keys.questions);
      if (!q.ok) return q;
      return {
        ok: true,
        authored: { schemaVersion: 1, versions: v.versions, questions: q.questions },
        versions: v.versions,
        questions: q.questions,
        head: v.head,
        forked: v.forked,
        headRaw: null,
        baselineId: null,
        token,
        baseline: null,
        legacy,
        previousCopyId: null,
      };
    }
    const head = parseHead(headRaw);
    if (!head) return failure("corrupt");
    const baselineCopy = parseCopy(storage.getItem(keys.copies + head.baselineId));
    const previousCopy = parseCopy(storage.getItem(keys.copies + head.previousCopyId));
    if (!baselineCopy || !previousCopy || !isTextPairs(baselineCopy.baseline)) return failure("corrupt");
    if (JSON.stringify(legacy) !== JSON.stringify(baselineCopy.baseline)) return failure("legacy-drift");
    const versions = parentOrder(head.authored.versions) ?? [];
    return {
      ok: true,
      authored: head.authored,
      versions,
      questions: questionOrder(head.authored.questions),
      head: versions.at(-1) ?? null,
      forked: isForked(versions),
      headRaw,
      baselineId: head.baselineId,
      token,
      baseline: baselineCopy.baseline,
      legacy,
      previousCopyId: head.previousCopyId,
    };
  } catch {
    return failure("storage");
  }
}

function publicReading(full: FullReading): AuthoredReading {
  const { baseline: _b, legacy: _l, previousCopyId: _p, ...reading } = full;
  return reading;
}

/** The scope's research read from the adopted head, or from the record keys when there is none. */
export function readAuthoredResearch(
  storage: ResearchStorage | null,
  scope: ResearchScope,
): ResearchResult<AuthoredReading> {
  const keys = keysOf(scope);
  if (!keys) return failure("identity");
  if (!storage) return failure("storage");
  const full = readFull(storage, keys);
  return full.ok ? { ok: true, ...publicReading(full) } : full;
}

/** The research and the questions, each with its own result (one reading when a head exists). */
export function readResearchAndQuestions(
  storage: ResearchStorage | null,
  scope: ResearchScope,
): {
  research: ResearchResult<VersionsReading>;
  questions: ResearchResult<{ questions: ResearchQuestion[] }>;
} {
  const keys = keysOf(scope);
  if (!keys) return { research: failure("identity"), questions: failure("identity") };
  if (!storage) return { research: failure("storage"), questions: failure("storage") };
  try {
    if (storage.getItem(keys.head) !== null) {
      const reading = readAuthoredResearch(storage, scope);
      if (!reading.ok) return { research: reading, questions: reading };
      const { versions, head, forked, questions } = reading;
      return { research: { ok: true, versions, head, forked }, questions: { ok: true, questions } };
    }
    const v = readVersionsFrom(pairsUnder(storage, keys.versions), keys.versions);
    const q = readQuestionsFrom(pairsUnder(storage, keys.questions), keys.questions);
    return {
      research: v.ok ? { ok: true, versions: v.versions, head: v.head, forked: v.forked } : v,
      questions: q.ok ? { ok: true, questions: q.questions } : q,
    };
  } catch {
    return { research: failure("storage"), questions: failure("storage") };
  }
}

const tooLong = (text: string) => text.length > LOCAL_RESEARCH_LIMITS.textChars;

/** Writes one value after the key was checked to be free (or the same record); reads it back. */
function writeChecked(storage: ResearchStorage, key: string, value: string): ResearchFailure | null {
  storage.setItem(key, value);
  return storage.getItem(key) === value ? null : failure("storage");
}

/** One edit on the record keys of `storage`, with every check made before anything is written. */
function editRecords(
  storage: ResearchStorage,
  keys: Keys,
  edit: ResearchEdit,
  clock: Required<ResearchClock>,
): ResearchResult<ResearchEditOutcome> {
  try {
    if (storage.getItem(keys.head) !== null) {
      const head = readFull(storage, keys);
      return head.ok ? failure("locks") : head;
    }
    const stamp = new Date(clock.now()).toISOString();
    if (edit.kind === "thesis") {
      const thesis = normalizeResearchText(edit.input.thesis);
      const invalidation = normalizeResearchText(edit.input.invalidation);
      if (thesis === "" || tooLong(thesis) || tooLong(invalidation)) return failure("limit");
      const read = readVersionsFrom(pairsUnder(storage, keys.versions), keys.versions);
      if (!read.ok) return read;
      if ((read.head?.id ?? null) !== edit.parent) return failure("conflict");
      if (read.head && read.head.thesis === thesis && read.head.invalidation === invalidation) {
        return { ok: true, version: read.head, unchanged: true };
      }
      if (read.versions.length >= LOCAL_RESEARCH_LIMITS.versions) return failure("limit");
      const version: ResearchThesisVersion = {
        id: clock.newId(),
        parentVersionId: edit.parent,
        savedAt: stamp,
        thesis,
        invalidation,
      };
      const key = keys.versions + version.id;
      const value = serializeVersion(version);
      if (read.bytes + utf8Bytes(key) + utf8Bytes(value) > LOCAL_RESEARCH_LIMITS.scopeBytes)
        return failure("limit");
      if (storage.getItem(key) !== null) return failure("conflict");
      return writeChecked(storage, key, value) ?? { ok: true, version, unchanged: false };
    }

    const text = normalizeResearchText(edit.kind === "add-question" ? edit.text : edit.change.text);
    if (text === "" || tooLong(text)) return failure("limit");
    const read = readQuestionsFrom(pairsUnder(storage, keys.questions), keys.questions);
    if (!read.ok) return read;
    if (edit.kind === "add-question") {
      if (read.questions.length >= LOCAL_RESEARCH_LIMITS.questions) return failure("limit");
      const question: ResearchQuestion = {
        id: clock.newId(),
        text,
        status: "open",
        savedAt: stamp,
        updatedAt: stamp,
      };
      const key = keys.questions + question.id;
      const value = serializeQuestion(question);
      if (read.bytes + utf8Bytes(key) + utf8Bytes(value) > LOCAL_RESEARCH_LIMITS.questionScopeBytes) {
        return failure("limit");
      }
      if (storage.getItem(key) !== null) return failure("conflict");
      return writeChecked(storage, key, value) ?? { ok: true, question, unchanged: false };
    }

    const { expected, change } = edit;
    const stored = read.questions.find((q) => q.id === expected.id);
    if (
      !stored ||
      stored.text !== expected.text ||
      stored.status !== expected.status ||
      stored.savedAt !== expected.savedAt ||
      stored.updatedAt !== expected.updatedAt
    ) {
      return failure("conflict");
    }
    if (stored.text === text && stored.status === change.status)
      return { ok: true, question: stored, unchanged: true };
    const question: ResearchQuestion = { ...stored, text, status: change.status, updatedAt: stamp };
    const key = keys.questions + question.id;
    const value = serializeQuestion(question);
    const bytes = read.bytes - utf8Bytes(storage.getItem(key) ?? "") + utf8Bytes(value);
    if (bytes > LOCAL_RESEARCH_LIMITS.questionScopeBytes) return failure("limit");
    return writeChecked(storage, key, value) ?? { ok: true, question, unchanged: false };
  } catch {
    return failure("storage");
  }
}

/** A storage in memory, for laying out an adopted head's research as record keys. */
export class MemoryStorage implements ResearchStorage {
  private readonly items = new Map<string, string>();

  get length(): number {
    return this.items.size;
  }

  key(index: number): string | null {
    return [...this.items.keys()][index] ?? null;
  }

  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    this.items.set(key, String(value));
  }
}

function layOut(keys: Keys, authored: AuthoredResearch): MemoryStorage {
  const memory = new MemoryStorage();
  for (const v of authored.versions) memory.setItem(keys.versions + v.id, serializeVersion(v));
  for (const q of authored.questions) memory.setItem(keys.questions + q.id, serializeQuestion(q));
  return memory;
}

function headText(
  clock: Required<ResearchClock>,
  baselineId: string,
  previousCopyId: string,
  authored: AuthoredResearch,
): string {
  return JSON.stringify({
    schema: HEAD_SCHEMA,
    version: 1,
    generation: clock.newId(),
    baselineId,
    previousCopyId,
    authored: { schemaVersion: 1, versions: authored.versions, questions: authored.questions },
  });
}

async function underLock<T extends object>(
  locks: ResearchLocks,
  name: string,
  run: () => Promise<ResearchResult<T>>,
): Promise<ResearchResult<T>> {
  try {
    return await locks.request(name, { mode: "exclusive" }, run);
  } catch {
    return failure("locks");
  }
}

const withClock = (clock: ResearchClock): Required<ResearchClock> => ({
  now: clock.now ?? Date.now,
  newId: clock.newId ?? newResearchId,
});

/** The new research of a head after an edit that succeeded in its laid-out copy. */
function editedAuthored(authored: AuthoredResearch, outcome: ResearchEditOutcome): AuthoredResearch {
  if ("version" in outcome) {
    return {
      schemaVersion: 1,
      versions: [...authored.versions, outcome.version],
      questions: authored.questions,
    };
  }
  const { question } = outcome;
  const known = authored.questions.some((q) => q.id === question.id);
  return {
    schemaVersion: 1,
    versions: authored.versions,
    questions: known
      ? authored.questions.map((q) => (q.id === question.id ? question : q))
      : [...authored.questions, question],
  };
}

/** Every edit of the UI: under the scope's lock, on the record keys or through the adopted head. */
export async function applyResearchEdit(
  storage: ResearchStorage | null,
  locks: ResearchLocks | null,
  scope: ResearchScope,
  edit: ResearchEdit,
  isCurrent: () => boolean,
  clockOptions: ResearchClock = {},
): Promise<ResearchResult<ResearchEditOutcome>> {
  const keys = keysOf(scope);
  if (!keys) return failure("identity");
  if (!storage) return failure("storage");
  const clock = withClock(clockOptions);

  const run = async (): Promise<ResearchResult<ResearchEditOutcome>> => {
    if (!isCurrent()) return failure("stale");
    let hasHead: boolean;
    try {
      hasHead = storage.getItem(keys.head) !== null;
    } catch {
      return failure("storage");
    }
    if (!hasHead) return editRecords(storage, keys, edit, clock);

    const reading = readFull(storage, keys);
    if (!reading.ok) return reading;
    if (!locks) return failure("locks");
    const outcome = editRecords(layOut(keys, reading.authored), keys, edit, clock);
    if (!outcome.ok || outcome.unchanged) return outcome;
    const again = readFull(storage, keys);
    if (!again.ok) return again;
    if (!isCurrent()) return failure("stale");
    if (again.token !== reading.token) return failure("conflict");
    const next = editedAuthored(reading.authored, outcome);
    try {
      storage.setItem(
        keys.head,
        headText(clock, reading.baselineId ?? "", reading.previousCopyId ?? "", next),
      );
    } catch {
      return failure("storage");
    }
    return readFull(storage, keys).ok ? outcome : failure("unconfirmed");
  };

  return locks ? underLock(locks, keys.head, run) : run();
}

/** Writes research taken from a research space as the scope's adopted head. */
export async function adoptAuthoredResearch(
  storage: ResearchStorage | null,
  locks: ResearchLocks | null,
  scope: ResearchScope,
  authored: unknown,
  expectedToken: string,
  isCurrent: () => boolean,
  clockOptions: ResearchClock = {},
): Promise<ResearchResult> {
  const keys = keysOf(scope);
  if (!keys) return failure("identity");
  if (!locks) return failure("locks");
  if (!storage) return failure("storage");
  const parsed = parseResearchDocument(authored);
  if (!parsed.ok) return failure("corrupt");
  const research = parsed.value;
  const clock = withClock(clockOptions);

  return underLock(locks, keys.head, async (): Promise<ResearchResult> => {
    if (!isCurrent()) return failure("stale");
    const reading = readFull(storage, keys);
    if (!reading.ok) return reading;
    if (reading.token !== expectedToken) return failure("conflict");

    const copyId = clock.newId();
    const copyKey = keys.copies + copyId;
    const copy = JSON.stringify({
      schema: COPY_SCHEMA,
      version: 1,
      baseline: reading.baseline ?? reading.legacy,
      previous: { headRaw: reading.headRaw, legacy: reading.legacy },
    });
    try {
      if (storage.getItem(copyKey) !== null) return failure("conflict");
      const written = writeChecked(storage, copyKey, copy);
      if (written) return written;
    } catch {
      return failure("storage");
    }

    const again = readFull(storage, keys);
    if (!again.ok) return again;
    if (!isCurrent()) return failure("stale");
    if (again.token !== expectedToken) return failure("conflict");

    try {
      storage.setItem(keys.head, headText(clock, reading.baselineId ?? copyId, copyId, research));
    } catch {
      return failure("storage");
    }
    const final = readFull(storage, keys);
    return final.ok ? { ok: true } : { ok: false, error: final.error, published: true };
  });
}

export interface ResearchExport {
  schema: "zuvo-user-research";
  version: 1;
  exportedAt: string;
  storage: "browser-local";
  contentScope: "user-authored";
  asset: { symbol: string; assetType: AssetType };
  versions: ResearchThesisVersion[];
  questions: ResearchQuestion[];
}

export function buildResearchExport(
  asset: { symbol: string; assetType: AssetType },
  versions: readonly ResearchThesisVersion[],
  questions: readonly ResearchQuestion[],
  date: Date,
): ResearchExport {
  const ordered = parentOrder(versions) ?? [...versions];
  return {
    schema: "zuvo-user-research",
    version: 1,
    exportedAt: date.toISOString(),
    storage: "browser-local",
    contentScope: "user-authored",
    asset: { symbol: trimUpperSymbol(asset.symbol), assetType: asset.assetType },
    versions: ordered.map(pickVersion),
    questions: questions.map(pickQuestion),
  };
}

/** The export's file name: unsafe characters of the symbol replaced, the date of the export. */
export const researchExportFileName = (exported: ResearchExport): string =>
  `zuvo-research-${exported.asset.symbol.replace(/[^A-Za-z0-9._-]/g, "_")}-${exported.exportedAt.slice(0, 10)}.json`;

export const RECOVERY_FILE_NAME = "zuvo-local-research-recovery.json";

export interface ResearchRecovery {
  schema: "zuvo-local-research-recovery";
  branches: { legacy: ResearchExport | null; adopted: ResearchExport | null };
  version: 1;
  transfer: "never";
  asset: { assetType: AssetType; symbol: string };
  headRaw: string | null;
  legacy: KeyPairs;
  copies: KeyPairs;
}

/** Everything stored for the scope, valid or not, so research the store refuses can be rescued. */
export function buildResearchRecovery(
  storage: ResearchStorage,
  scope: ResearchScope,
  date: Date = new Date(),
): ResearchRecovery {
  const keys = keysOf(scope);
  if (!keys) throw new Error("identity");
  const asset = { symbol: scope.symbol, assetType: scope.assetType };
  const versionPairs = pairsUnder(storage, keys.versions);
  const questionPairs = pairsUnder(storage, keys.questions);
  const v = readVersionsFrom(versionPairs, keys.versions);
  const q = readQuestionsFrom(questionPairs, keys.questions);
  const headRaw = storage.getItem(keys.head);
  const head = headRaw === null ? null : parseHead(headRaw);
  return {
    schema: "zuvo-local-research-recovery",
    branches: {
      legacy: v.ok && q.ok ? buildResearchExport(asset, v.versions, q.questions, date) : null,
      adopted: head
        ? buildResearchExport(asset, head.authored.versions, head.authored.questions, date)
        : null,
    },
    version: 1,
    transfer: "never",
    asset: { assetType: scope.assetType, symbol: trimUpperSymbol(scope.symbol) },
    headRaw,
    legacy: [...versionPairs, ...questionPairs].sort(byKey),
    copies: pairsUnder(storage, keys.copies),
  };
}

export interface ResearchSelection {
  scope: ResearchScope;
  question: ResearchQuestion;
  version: ResearchThesisVersion;
  versionNumber: number;
}

/** The saved question and thesis version the user picked for the chat, checked against storage. */
export function selectResearchForChat(
  storage: ResearchStorage | null,
  scope: ResearchScope,
  question: ResearchQuestion,
  versionId: string,
): ResearchResult<{ selection: ResearchSelection }> {
  if (!scope.userId) return failure("identity");
  const reading = readAuthoredResearch(storage, scope);
  if (!reading.ok) return reading;
  const stored = reading.questions.find((q) => q.id === question.id);
  if (!stored) return failure("missing");
  if (
    stored.text !== question.text ||
    stored.status !== question.status ||
    stored.savedAt !== question.savedAt ||
    stored.updatedAt !== question.updatedAt
  ) {
    return failure("conflict");
  }
  const index = reading.versions.findIndex((v) => v.id === versionId);
  const version = reading.versions[index];
  if (!version) return failure("missing");
  return { ok: true, selection: { scope, question: stored, version, versionNumber: index + 1 } };
}

/** The text the chat sends for a selection, its labels in `language`. */
export function formatResearchSelection(selection: ResearchSelection, language: UiLocale): string {
  const label = (key: "question" | "thesis" | "invalidation", params?: Record<string, string | number>) =>
    lookupTranslation(TRANSLATIONS, language, `asset.research.selection.${key}`, params);
  const parts = [
    `${label("question")}:\n${selection.question.text}`,
    `${label("thesis", { n: selection.versionNumber, date: selection.version.savedAt.slice(0, 10) })}:\n${selection.version.thesis}`,
  ];
  if (selection.version.invalidation !== "") {
    parts.push(`${label("invalidation")}:\n${selection.version.invalidation}`);
  }
  return parts.join("\n\n");
}
