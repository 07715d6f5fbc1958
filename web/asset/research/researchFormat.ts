// The strict checks of research exchanged with a research space, shared by everything that takes such
// research in: exact keys, UUID ids, millisecond ISO times, the size limits and resolvable parent chains.

export const RESEARCH_SYNC_LIMITS = {
  versions: 20,
  questions: 30,
  textChars: 16_384,
  authoredBytes: 262_144,
  requestBytes: 1_048_576,
} as const;

export interface AuthoredVersion {
  id: string;
  parentVersionId: string | null;
  savedAt: string;
  thesis: string;
  invalidation: string;
}

export type QuestionStatus = "open" | "answered";

export interface AuthoredQuestion {
  id: string;
  text: string;
  status: QuestionStatus;
  savedAt: string;
  updatedAt: string;
}

export interface AuthoredResearch {
  schemaVersion: 1;
  versions: AuthoredVersion[];
  questions: AuthoredQuestion[];
}

export type FormatResult<T> = { ok: true; value: T } | { ok: false; error: "format" };

/** The version's fields alone, in their order. */
export const pickVersion = (v: AuthoredVersion): AuthoredVersion => ({
  id: v.id,
  parentVersionId: v.parentVersionId,
  savedAt: v.savedAt,
  thesis: v.thesis,
  invalidation: v.invalidation,
});

/** The question's fields alone, in their order. */
export const pickQuestion = (q: AuthoredQuestion): AuthoredQuestion => ({
  id: q.id,
  text: q.text,
  status: q.status,
  savedAt: q.savedAt,
  updatedAt: q.updatedAt,
});

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const ISO_MS = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

export const isUuid = (value: unknown): value is string => typeof value === "string" && UUID.test(value);

/** Exactly YYYY-MM-DDTHH:MM:SS.mmmZ, and the same text after a round trip through a date. */
export function isIsoTimestampMs(value: unknown): value is string {
  if (typeof value !== "string" || !ISO_MS.test(value)) return false;
  const at = Date.parse(value);
  return !Number.isNaN(at) && new Date(at).toISOString() === value;
}

export const isPositiveInt32 = (value: unknown): value is number =>
  typeof value === "number" && Number.isInteger(value) && value >= 1 && value <= 2_147_483_647;

export const isSha256Hex = (value: unknown): value is string =>
  typeof value === "string" && /^[0-9a-f]{64}$/.test(value);

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The object when it has exactly `keys`, no more and no fewer; else null. */
export function expectExactKeys(value: unknown, keys: readonly string[]): Record<string, unknown> | null {
  if (!isPlainObject(value)) return null;
  const own = Object.keys(value);
  if (own.length !== keys.length || !keys.every((key) => Object.hasOwn(value, key))) return null;
  return value;
}

/** Text of `min` to `textChars` UTF-16 units without NUL. */
const isText = (value: unknown, min: number): value is string =>
  typeof value === "string" &&
  value.length >= min &&
  value.length <= RESEARCH_SYNC_LIMITS.textChars &&
  !value.includes("\u0000");

const utf8Length = (text: string) => new TextEncoder().encode(text).length;

/** The UTF-8 length of the JSON text of {versions, questions}. */
export function researchPayloadBytes(research: Pick<AuthoredResearch, "versions" | "questions">): number {
  return utf8Length(JSON.stringify({ versions: research.versions, questions: research.questions }));
}

function parseVersion(value: unknown): AuthoredVersion | null {
  const v = expectExactKeys(value, ["id", "parentVersionId", "savedAt", "thesis", "invalidation"]);
  if (!v || !isUuid(v.id) || !(v.parentVersionId === null || isUuid(v.parentVersionId))) return null;
  if (!isIsoTimestampMs(v.savedAt) || !isText(v.thesis, 1) || !isText(v.invalidation, 0)) return null;
  return pickVersion(v as unknown as AuthoredVersion);
}

function parseQuestion(value: unknown): AuthoredQuestion | null {
  const q = expectExactKeys(value, ["id", "text", "status", "savedAt", "updatedAt"]);
  if (!q || !isUuid(q.id) || !isText(q.text, 1)) return null;
  if (q.status !== "open" && q.status !== "answered") return null;
  if (!isIsoTimestampMs(q.savedAt) || !isIsoTimestampMs(q.updatedAt)) return null;
  return pickQuestion(q as unknown as AuthoredQuestion);
}

/** Every parent chain ends at null without reaching an unknown id or coming back to one. */
function chainsResolve(versions: readonly AuthoredVersion[]): boolean {
  const parentOf = new Map(versions.map((v) => [v.id, v.parentVersionId]));
  for (const start of versions) {
    const seen = new Set<string>();
    let at: string | null = start.id;
    while (at !== null) {
      if (seen.has(at) || !parentOf.has(at)) return false;
      seen.add(at);
      at = parentOf.get(at) ?? null;
    }
  }
  return true;
}

/** A research body as it travels: validated whole and rebuilt with its keys in order, or "format". */
export function parseResearchDocument(value: unknown): FormatResult<AuthoredResearch> {
  const fail = { ok: false, error: "format" } as const;
  const body = expectExactKeys(value, ["schemaVersion", "versions", "questions"]);
  if (!body || body.schemaVersion !== 1 || !Array.isArray(body.versions) || !Array.isArray(body.questions))
    return fail;
  if (body.versions.length > RESEARCH_SYNC_LIMITS.versions) return fail;
  if (body.questions.length > RESEARCH_SYNC_LIMITS.questions) return fail;
  const versions: AuthoredVersion[] = [];
  for (const entry of body.versions) {
    const version = parseVersion(entry);
    if (!version) return fail;
    versions.push(version);
  }
  const questions: AuthoredQuestion[] = [];
  for (const entry of body.questions) {
    const question = parseQuestion(entry);
    if (!question) return fail;
    questions.push(question);
  }
  const ids = [...versions, ...questions].map((item) => item.id);
  if (new Set(ids).size !== ids.length || !chainsResolve(versions)) return fail;
  if (researchPayloadBytes({ versions, questions }) > RESEARCH_SYNC_LIMITS.authoredBytes) return fail;
  return { ok: true, value: { schemaVersion: 1, versions, questions } };
}
