// The research records as stored: their JSON text with the fields in a fixed order, their strict
// validation, and the parent order of a set of thesis versions.
import { type AuthoredQuestion, type AuthoredVersion, pickQuestion, pickVersion } from "./researchFormat";
import { RESEARCH_ID_PATTERN } from "./scope";

export const LOCAL_RESEARCH_LIMITS = {
  textChars: 16_384,
  versions: 20,
  scopeBytes: 262_144,
  questions: 30,
  questionScopeBytes: 262_144,
} as const;

export const THESIS_SCHEMA = "zuvo-research-thesis";
export const QUESTION_SCHEMA = "zuvo-research-question";

export type ResearchThesisVersion = AuthoredVersion;
export type ResearchQuestion = AuthoredQuestion;

export const isResearchId = (value: unknown): value is string =>
  typeof value === "string" && RESEARCH_ID_PATTERN.test(value);

const isDateText = (value: unknown): value is string =>
  typeof value === "string" && !Number.isNaN(Date.parse(value));

const withinLimit = (value: unknown, min: number): value is string =>
  typeof value === "string" && value.length >= min && value.length <= LOCAL_RESEARCH_LIMITS.textChars;

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

export function serializeVersion(v: ResearchThesisVersion): string {
  return JSON.stringify({
    schema: THESIS_SCHEMA,
    version: 1,
    id: v.id,
    parentVersionId: v.parentVersionId,
    savedAt: v.savedAt,
    thesis: v.thesis,
    invalidation: v.invalidation,
  });
}

export function serializeQuestion(q: ResearchQuestion): string {
  return JSON.stringify({
    schema: QUESTION_SCHEMA,
    version: 1,
    id: q.id,
    text: q.text,
    status: q.status,
    savedAt: q.savedAt,
    updatedAt: q.updatedAt,
  });
}

/** The version's fields when they are valid (schema and version not looked at). */
export function versionFields(v: Record<string, unknown>): ResearchThesisVersion | null {
  if (!isResearchId(v.id) || !(v.parentVersionId === null || isResearchId(v.parentVersionId))) return null;
  if (!isDateText(v.savedAt) || !withinLimit(v.thesis, 1) || !withinLimit(v.invalidation, 0)) return null;
  return pickVersion(v as unknown as ResearchThesisVersion);
}

export function questionFields(q: Record<string, unknown>): ResearchQuestion | null {
  if (!isResearchId(q.id) || !withinLimit(q.text, 1)) return null;
  if (q.status !== "open" && q.status !== "answered") return null;
  if (!isDateText(q.savedAt) || !isDateText(q.updatedAt)) return null;
  return pickQuestion(q as unknown as ResearchQuestion);
}

function parseJson(raw: string): unknown {
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

export function parseVersionRecord(raw: string): ResearchThesisVersion | null {
  const v = parseJson(raw);
  if (!isObject(v) || v.schema !== THESIS_SCHEMA || v.version !== 1) return null;
  return versionFields(v);
}

export function parseQuestionRecord(raw: string): ResearchQuestion | null {
  const q = parseJson(raw);
  if (!isObject(q) || q.schema !== QUESTION_SCHEMA || q.version !== 1) return null;
  return questionFields(q);
}

const byTimeThenId = (a: { savedAt: string; id: string }, b: { savedAt: string; id: string }) =>
  Date.parse(a.savedAt) - Date.parse(b.savedAt) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

/**
 * The display order: by time, then id; then again and again the first remaining version whose
 * parent is null or already taken. Null when a parent is missing or the links have a cycle.
 */
export function parentOrder(versions: readonly ResearchThesisVersion[]): ResearchThesisVersion[] | null {
  const ids = new Set(versions.map((v) => v.id));
  if (ids.size !== versions.length) return null;
  if (versions.some((v) => v.parentVersionId !== null && !ids.has(v.parentVersionId))) return null;
  const remaining = [...versions].sort(byTimeThenId);
  const taken = new Set<string>();
  const out: ResearchThesisVersion[] = [];
  while (remaining.length > 0) {
    const index = remaining.findIndex((v) => v.parentVersionId === null || taken.has(v.parentVersionId));
    if (index < 0) return null;
    const [next] = remaining.splice(index, 1) as [ResearchThesisVersion];
    taken.add(next.id);
    out.push(next);
  }
  return out;
}

/** More than one version that is nobody's parent. */
export function isForked(versions: readonly ResearchThesisVersion[]): boolean {
  const parents = new Set(versions.map((v) => v.parentVersionId));
  return versions.filter((v) => !parents.has(v.id)).length > 1;
}

export const questionOrder = (questions: readonly ResearchQuestion[]): ResearchQuestion[] =>
  [...questions].sort(byTimeThenId);
