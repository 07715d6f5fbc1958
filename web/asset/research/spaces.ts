// Research spaces on the service: the strict reading of every answer, the content digest, the four
// requests, the local link record of an account and workspace, and the checks that an operation
// still belongs to the account session it started in.
import type { ApiRequestOptions } from "../../session/api/client";
import { ApiError } from "../../session/api/errors";
import {
  type AuthoredResearch,
  expectExactKeys,
  isIsoTimestampMs,
  isPositiveInt32,
  isSha256Hex,
  isUuid,
  parseResearchDocument,
  RESEARCH_SYNC_LIMITS,
} from "./researchFormat";
import { type ResearchScope, type ResearchStorage, utf8Bytes } from "./scope";

export interface ResearchSpace {
  id: string;
  label: string;
  createdAt: string;
  updatedAt: string;
}

export interface ResearchSpacesPage {
  items: ResearchSpace[];
  nextCursor: string | null;
}

export interface RemoteResearchDocument {
  documentId: string;
  spaceId: string;
  assetType: string;
  symbol: string;
  revision: number;
  authored: AuthoredResearch;
  payloadDigest: string;
  committedAt: string;
}

export interface CommitReceipt {
  documentId: string;
  committedRevision: number;
  payloadDigest: string;
  replayed: boolean;
}

export type SyncErrorCode = "format" | "identity" | "storage";

/** A refusal of this module: an answer or record out of format, no identity, or storage failing. */
export class ResearchSyncError extends Error {
  override name = "ResearchSyncError";
  constructor(readonly code: SyncErrorCode) {
    super(code);
  }
}

const formatError = () => new ResearchSyncError("format");

export const SPACES_PATH = "/research/spaces";
const SPACES_PAGE_MAX = 50;
const LABEL_MAX_CHARS = 120;
const MAX_EXPECTED_REVISION = 2_147_483_646;

/** SHA-256 of the compact JSON text of the body, as 64 lower-case hexadecimal digits. */
export async function researchDigest(authored: AuthoredResearch): Promise<string> {
  const text = JSON.stringify({
    schemaVersion: authored.schemaVersion,
    versions: authored.versions,
    questions: authored.questions,
  });
  const hash = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  return [...new Uint8Array(hash)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

const isLabel = (value: unknown): value is string =>
  typeof value === "string" &&
  value.length >= 1 &&
  value.length <= LABEL_MAX_CHARS &&
  value.trim() !== "" &&
  !value.includes("\u0000");

export function parseResearchSpaceRef(value: unknown): ResearchSpace {
  const s = expectExactKeys(value, ["id", "label", "createdAt", "updatedAt"]);
  if (
    !s ||
    !isUuid(s.id) ||
    !isLabel(s.label) ||
    !isIsoTimestampMs(s.createdAt) ||
    !isIsoTimestampMs(s.updatedAt)
  )
    throw formatError();
  return { id: s.id, label: s.label, createdAt: s.createdAt, updatedAt: s.updatedAt };
}

export function parseSpacesPage(value: unknown): ResearchSpacesPage {
  const page = expectExactKeys(value, ["items", "nextCursor"]);
  if (!page || !Array.isArray(page.items) || page.items.length > SPACES_PAGE_MAX) throw formatError();
  const items = page.items.map(parseResearchSpaceRef);
  if (new Set(items.map((s) => s.id)).size !== items.length) throw formatError();
  const { nextCursor } = page;
  if (nextCursor !== null && (!isUuid(nextCursor) || nextCursor !== items.at(-1)?.id)) throw formatError();
  return { items, nextCursor };
}

/** The document answer, checked against what was asked and against its own digest. */
export async function parseRemoteDocument(
  value: unknown,
  asked: { spaceId: string; assetType: string; symbol: string },
): Promise<RemoteResearchDocument> {
  const d = expectExactKeys(value, [
    "documentId",
    "spaceId",
    "assetType",
    "symbol",
    "revision",
    "authored",
    "payloadDigest",
    "committedAt",
  ]);
  if (
    !d ||
    !isUuid(d.documentId) ||
    d.spaceId !== asked.spaceId ||
    d.assetType !== asked.assetType ||
    d.symbol !== asked.symbol ||
    !isPositiveInt32(d.revision) ||
    !isSha256Hex(d.payloadDigest) ||
    !isIsoTimestampMs(d.committedAt)
  ) {
    throw formatError();
  }
  const authored = parseResearchDocument(d.authored);
  if (!authored.ok || (await researchDigest(authored.value)) !== d.payloadDigest) throw formatError();
  return {
    documentId: d.documentId,
    spaceId: asked.spaceId,
    assetType: asked.assetType,
    symbol: asked.symbol,
    revision: d.revision,
    authored: authored.value,
    payloadDigest: d.payloadDigest,
    committedAt: d.committedAt,
  };
}

/** A receipt counts only for the next revision, the known document and the digest that was sent. */
export function parseCommitReceipt(
  value: unknown,
  expected: { revision: number; documentId: string | null; digest: string },
): CommitReceipt {
  const r = expectExactKeys(value, ["documentId", "committedRevision", "payloadDigest", "replayed"]);
  if (
    !r ||
    !isUuid(r.documentId) ||
    (expected.documentId !== null && r.documentId !== expected.documentId) ||
    !isPositiveInt32(r.committedRevision) ||
    r.committedRevision !== expected.revision + 1 ||
    !isSha256Hex(r.payloadDigest) ||
    r.payloadDigest !== expected.digest ||
    typeof r.replayed !== "boolean"
  ) {
    throw formatError();
  }
  return {
    documentId: r.documentId,
    committedRevision: r.committedRevision,
    payloadDigest: r.payloadDigest,
    replayed: r.replayed,
  };
}

export interface CommitRequest {
  expectedRevision: number;
  commandId: string;
  authored: AuthoredResearch;
}

/** The request as the text that every attempt sends. */
export const freezeCommitRequest = (request: CommitRequest): string =>
  JSON.stringify({
    expectedRevision: request.expectedRevision,
    commandId: request.commandId,
    authored: request.authored,
  });

export function parseFrozenRequest(text: string): CommitRequest {
  if (utf8Bytes(text) > RESEARCH_SYNC_LIMITS.requestBytes) throw formatError();
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw formatError();
  }
  const r = expectExactKeys(value, ["expectedRevision", "commandId", "authored"]);
  if (
    !r ||
    typeof r.expectedRevision !== "number" ||
    !Number.isInteger(r.expectedRevision) ||
    r.expectedRevision < 0 ||
    r.expectedRevision > MAX_EXPECTED_REVISION ||
    !isUuid(r.commandId)
  ) {
    throw formatError();
  }
  const authored = parseResearchDocument(r.authored);
  if (!authored.ok) throw formatError();
  return { expectedRevision: r.expectedRevision, commandId: r.commandId, authored: authored.value };
}

/** What the requests need of the API client. */
export interface ResearchApiClient {
  get<T = unknown>(path: string, options?: ApiRequestOptions): Promise<T>;
  postOnce<T = unknown>(
    path: string,
    body: unknown,
    assertScope?: () => void,
    beforeSend?: () => void,
  ): Promise<T>;
}

export type ScopeCheck = () => void;

/** The text body form of the client: given in, so this module does not pick the page's client. */
export type TextBody = (text: string) => unknown;

const documentPath = (spaceId: string, scope: Pick<ResearchScope, "assetType" | "symbol">) => {
  if (!isUuid(spaceId)) throw formatError();
  return `${SPACES_PATH}/${encodeURIComponent(spaceId)}/assets/${encodeURIComponent(scope.assetType)}/${encodeURIComponent(scope.symbol)}`;
};

export interface ResearchSpacesApi {
  list(scopeCheck: ScopeCheck, cursor?: string | null): Promise<ResearchSpacesPage>;
  create(label: string, scopeCheck: ScopeCheck): Promise<ResearchSpace>;
  get(spaceId: string, scope: ResearchScope, scopeCheck: ScopeCheck): Promise<RemoteResearchDocument | null>;
  commit(
    spaceId: string,
    scope: ResearchScope,
    frozenRequest: string,
    documentId: string | null,
    scopeCheck: ScopeCheck,
    localCheck: () => void,
  ): Promise<CommitReceipt>;
}

export function createResearchSpacesApi(client: ResearchApiClient, textBody: TextBody): ResearchSpacesApi {
  const readOptions = (scopeCheck: ScopeCheck): ApiRequestOptions => ({
    noStore: true,
    requireStatus200: true,
    assertScope: scopeCheck,
  });
  return {
    async list(scopeCheck, cursor = null) {
      if (cursor !== null && !isUuid(cursor)) throw formatError();
      const query = cursor === null ? "" : `?cursor=${encodeURIComponent(cursor)}`;
      const answer = await client.get(`${SPACES_PATH}${query}`, readOptions(scopeCheck));
      scopeCheck();
      return parseSpacesPage(answer);
    },
    async create(label, scopeCheck) {
      const trimmed = label.trim();
      if (!isLabel(trimmed)) throw formatError();
      const answer = await client.postOnce(SPACES_PATH, { label: trimmed }, scopeCheck);
      scopeCheck();
      return parseResearchSpaceRef(answer);
    },
    async get(spaceId, scope, scopeCheck) {
      const path = documentPath(spaceId, scope);
      let answer: unknown;
      try {
        answer = await client.get(path, readOptions(scopeCheck));
      } catch (error) {
        if (error instanceof ApiError && error.status === 404) {
          scopeCheck();
          return null;
        }
        throw error;
      }
      const document = await parseRemoteDocument(answer, {
        spaceId,
        assetType: scope.assetType,
        symbol: scope.symbol,
      });
      scopeCheck();
      return document;
    },
    async commit(spaceId, scope, frozenRequest, documentId, scopeCheck, localCheck) {
      const path = `${documentPath(spaceId, scope)}/commit`;
      const request = parseFrozenRequest(frozenRequest);
      const digest = await researchDigest(request.authored);
      scopeCheck();
      const answer = await client.postOnce(path, textBody(frozenRequest), scopeCheck, localCheck);
      scopeCheck();
      return parseCommitReceipt(answer, { revision: request.expectedRevision, documentId, digest });
    },
  };
}

export type ResearchLimit = { kind: "spaces" | "documents"; n: number };

/** The limit a 403 answer names, or null for any other failure. */
export function researchLimitOf(error: unknown): ResearchLimit | null {
  if (!(error instanceof ApiError) || error.status !== 403 || error.detail === undefined) return null;
  const spaces = /^Research space limit of (\d+) reached$/.exec(error.detail);
  if (spaces) return { kind: "spaces", n: Number(spaces[1]) };
  const documents = /^Research document limit of (\d+) per space reached$/.exec(error.detail);
  return documents ? { kind: "documents", n: Number(documents[1]) } : null;
}

// --- The link record: which space an account and workspace use --------------------------------

export const RESEARCH_LINK_PREFIX = "zuvo:research-link:v1:";
export const RESEARCH_LINK_SCHEMA = "zuvo-research-link";

export const researchLinkKey = (userId: string, workspaceId: string | null): string =>
  RESEARCH_LINK_PREFIX + JSON.stringify([userId, workspaceId]);

export interface ResearchLinkReading {
  /** The stored text, null when there is none. */
  raw: string | null;
  space: ResearchSpace | null;
}

function linkKeyOf(scope: ResearchScope): string {
  if (!scope.userId) throw new ResearchSyncError("identity");
  return researchLinkKey(scope.userId, scope.workspaceId);
}

export function parseLinkRecord(raw: string): ResearchSpace | null {
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    throw formatError();
  }
  const r = expectExactKeys(value, ["schema", "version", "generation", "space"]);
  if (!r || r.schema !== RESEARCH_LINK_SCHEMA || r.version !== 1 || !isUuid(r.generation))
    throw formatError();
  return r.space === null ? null : parseResearchSpaceRef(r.space);
}

/** The scope's link; throws "identity" without a user, "format" for a malformed record, "storage". */
export function readResearchLink(storage: ResearchStorage | null, scope: ResearchScope): ResearchLinkReading {
  const key = linkKeyOf(scope);
  if (!storage) throw new ResearchSyncError("storage");
  let raw: string | null;
  try {
    raw = storage.getItem(key);
  } catch {
    throw new ResearchSyncError("storage");
  }
  return { raw, space: raw === null ? null : parseLinkRecord(raw) };
}

/** Writes a fresh record and reads it back; the reading that is now stored. */
export function writeResearchLink(
  storage: ResearchStorage | null,
  scope: ResearchScope,
  space: ResearchSpace | null,
  newId: () => string = () => crypto.randomUUID(),
): ResearchLinkReading {
  const key = linkKeyOf(scope);
  if (!storage) throw new ResearchSyncError("storage");
  const raw = JSON.stringify({ schema: RESEARCH_LINK_SCHEMA, version: 1, generation: newId(), space });
  try {
    storage.setItem(key, raw);
    if (storage.getItem(key) !== raw) throw new ResearchSyncError("storage");
  } catch {
    throw new ResearchSyncError("storage");
  }
  return { raw, space };
}

// --- The account session ------------------------------------------------------------------------

export interface AccountSession {
  user: { id: string; role: string; email: string } | null;
  accessToken: string | null;
}

function tokenPayload(token: string): Record<string, unknown> | null {
  const parts = token.split(".");
  if (parts.length !== 3 || !parts[1]) return null;
  try {
    const base64 = parts[1].replace(/-/g, "+").replace(/_/g, "/");
    const binary = atob(base64.padEnd(Math.ceil(base64.length / 4) * 4, "="));
    const text = new TextDecoder("utf-8", { fatal: true }).decode(
      Uint8Array.from(binary, (c) => c.charCodeAt(0)),
    );
    const value: unknown = JSON.parse(text);
    return typeof value === "object" && value !== null && !Array.isArray(value)
      ? (value as Record<string, unknown>)
      : null;
  } catch {
    return null;
  }
}

/** A registered account whose access token was issued to it, as itself; anything else is false. */
export function hasAccountSession(session: AccountSession, scope: Pick<ResearchScope, "userId">): boolean {
  const { user, accessToken } = session;
  if (!user || user.id !== scope.userId || !isUuid(user.id) || user.role === "GUEST") return false;
  if (typeof user.email !== "string" || user.email === "" || !accessToken) return false;
  const payload = tokenPayload(accessToken);
  if (!payload || payload.sub !== user.id || payload.email !== user.email) return false;
  return !["type", "app", "scope"].some((claim) => Object.hasOwn(payload, claim));
}

// --- The research generation and the scope check ------------------------------------------------

let generation = 0;
const generationListeners = new Set<() => void>();

export const researchGeneration = (): number => generation;

/** The workspace or the account's id, role or tokens changed: every running operation is stale. */
export function advanceResearchGeneration(): void {
  generation += 1;
  for (const listener of [...generationListeners]) listener();
}

export function onResearchGeneration(listener: () => void): () => void {
  generationListeners.add(listener);
  return () => generationListeners.delete(listener);
}

export const SCOPE_CHANGED = "Research scope changed";
export const DESTINATION_CHANGED = "Research destination changed";

export interface ScopeCheckDeps {
  /** Captures the API session; the returned guard throws once it changed. */
  captureSession(): () => void;
  isMounted(): boolean;
  session(): AccountSession;
  activeWorkspaceId(): string | null;
  /** The link record's text as stored now. */
  linkRaw(): string | null;
}

/** A check for one operation of `scope` that started from the link text `linkRaw`. */
export function captureScopeCheck(
  deps: ScopeCheckDeps,
  scope: ResearchScope,
  linkRaw: string | null,
): ScopeCheck {
  const session = deps.captureSession();
  const started = generation;
  return () => {
    if (
      !deps.isMounted() ||
      generation !== started ||
      !hasAccountSession(deps.session(), scope) ||
      deps.activeWorkspaceId() !== scope.workspaceId
    ) {
      throw new DOMException(SCOPE_CHANGED, "AbortError");
    }
    let raw: string | null;
    try {
      raw = deps.linkRaw();
    } catch {
      raw = null;
    }
    if (raw !== linkRaw) throw new DOMException(DESTINATION_CHANGED, "AbortError");
    session();
  };
}
