// Where one account's research on one asset lives in local storage: the scope, its key prefixes and
// the storage and lock interfaces the research functions work over.
import type { AssetType } from "../types";

export interface ResearchScope {
  /** Only a signed-in account that is not a guest has one. */
  userId: string | null;
  workspaceId: string | null;
  assetType: AssetType;
  symbol: string;
}

/** The part of the browser's local storage the research functions use. */
export interface ResearchStorage {
  readonly length: number;
  key(index: number): string | null;
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** The part of the browser's Web Locks manager used: exclusive requests only. */
export interface ResearchLocks {
  request<T>(name: string, options: { mode: "exclusive" }, callback: () => Promise<T>): Promise<T>;
}

export const RESEARCH_BASES = {
  versions: "zuvo:research:v1",
  questions: "zuvo:research-question:v1",
  head: "zuvo:research-authored:v1",
  copies: "zuvo:research-copy:v1",
  observation: "zuvo:research-observation:v1",
} as const;

export type ResearchBase = keyof typeof RESEARCH_BASES;

export const RESEARCH_ID_PATTERN = /^[A-Za-z0-9-]{1,64}$/;

export const trimUpperSymbol = (symbol: string): string => symbol.trim().toUpperCase();

export type ResearchError =
  | "identity"
  | "locks"
  | "limit"
  | "conflict"
  | "storage"
  | "corrupt"
  | "legacy-drift"
  | "stale"
  | "unconfirmed"
  | "missing";

export type ResearchFailure = { ok: false; error: ResearchError; published?: true };
export type ResearchResult<T extends object = object> = ({ ok: true } & T) | ResearchFailure;

export const failure = (error: ResearchError): ResearchFailure => ({ ok: false, error });

/** The scope's key prefix for `base`, or null when the scope has no user or an empty symbol. */
export function scopePrefix(base: ResearchBase, scope: ResearchScope): string | null {
  const symbol = trimUpperSymbol(scope.symbol);
  if (!scope.userId || symbol === "") return null;
  const ws = scope.workspaceId === null ? "none" : `w.${encodeURIComponent(scope.workspaceId)}`;
  return `${RESEARCH_BASES[base]}:${encodeURIComponent(scope.userId)}:${ws}:${scope.assetType}:${encodeURIComponent(symbol)}:`;
}

/** The page's local storage, or null when touching it throws. */
export function safeLocalStorage(): ResearchStorage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

export const utf8Bytes = (text: string): number => new TextEncoder().encode(text).length;

/** "\r\n" and lone "\r" become "\n", then the text is trimmed. */
export const normalizeResearchText = (text: string): string => text.replace(/\r\n?/g, "\n").trim();

export function newResearchId(): string {
  return crypto.randomUUID();
}
