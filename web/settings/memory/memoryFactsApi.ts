// The service's AI memory endpoints. Answers are checked before anyone sees them; a service that
// does not know the replace endpoint gets a clear followed by a plain injection.
import { ApiError } from "../../session/api/errors";

export const MEMORY_FACT_TYPES = [
  "position",
  "goal",
  "preference",
  "opinion",
  "decision",
  "context",
] as const;
export type MemoryFactType = (typeof MEMORY_FACT_TYPES)[number];

/** A fact as the service returns it; a type this program does not know is kept as its text. */
export interface MemoryFact {
  id: string;
  type: MemoryFactType | (string & {});
  content: string;
  symbols: string[];
  recordedAt?: string;
}

/** What is sent back on injection. */
export type MemoryFactInput = Pick<MemoryFact, "id" | "type" | "content" | "symbols">;

export interface MemoryInjectionResult {
  injected: number;
  reasons: { duplicate: number; malformed: number };
}

/** The part of the API client these calls use. */
export interface MemoryFactsHttp {
  get<T>(path: string): Promise<T>;
  post<T>(path: string, body?: unknown): Promise<T>;
  delete<T>(path: string, options?: { body?: unknown }): Promise<T | undefined>;
}

/** What the bulk delete matches: a type, a symbol, or both. */
export interface MemoryBulkFilter {
  type?: MemoryFactType;
  symbol?: string;
}

export interface MemoryBulkResult {
  deleted: number;
  attempted: number;
}

export interface MemoryFactsApi {
  fetchMemoryFacts(): Promise<{ facts: MemoryFact[] }>;
  deleteMemoryFact(id: string): Promise<void>;
  clearMemoryFacts(): Promise<void>;
  deleteMemoryFactsBulk(filter: MemoryBulkFilter): Promise<MemoryBulkResult>;
  injectMemoryFacts(facts: readonly MemoryFactInput[]): Promise<MemoryInjectionResult>;
  replaceMemoryFacts(facts: readonly MemoryFactInput[]): Promise<MemoryInjectionResult>;
}

const isText = (value: unknown): value is string => typeof value === "string";

/** The fact in `value`, or null when it is not one. */
export function parseMemoryFact(value: unknown): MemoryFact | null {
  if (typeof value !== "object" || value === null) return null;
  const v = value as Record<string, unknown>;
  if (!isText(v.id) || !isText(v.type) || !isText(v.content)) return null;
  if (!Array.isArray(v.symbols) || !v.symbols.every(isText)) return null;
  const fact: MemoryFact = { id: v.id, type: v.type, content: v.content, symbols: [...v.symbols] };
  if (isText(v.recordedAt)) fact.recordedAt = v.recordedAt;
  return fact;
}

const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

function bulkResultOf(value: unknown): MemoryBulkResult {
  const v = typeof value === "object" && value !== null ? (value as Record<string, unknown>) : null;
  if (!v || typeof v.deleted !== "number" || typeof v.attempted !== "number")
    throw new Error("The service answered with something that is not a bulk-delete result");
  return { deleted: v.deleted, attempted: v.attempted };
}

function injectionOf(value: unknown): MemoryInjectionResult {
  const v = typeof value === "object" && value !== null ? (value as Record<string, unknown>) : null;
  if (!v || typeof v.injected !== "number")
    throw new Error("The service answered with something that is not an injection result");
  const reasons =
    typeof v.reasons === "object" && v.reasons !== null ? (v.reasons as Record<string, unknown>) : {};
  return {
    injected: v.injected,
    reasons: { duplicate: count(reasons.duplicate), malformed: count(reasons.malformed) },
  };
}

export function createMemoryFactsApi(http: MemoryFactsHttp): MemoryFactsApi {
  const api: MemoryFactsApi = {
    async fetchMemoryFacts() {
      const answer = await http.get<{ facts?: unknown } | null>("/memory/facts");
      if (!Array.isArray(answer?.facts)) throw new Error("The service answered without a list of facts");
      return { facts: answer.facts.flatMap((f) => parseMemoryFact(f) ?? []) };
    },
    async deleteMemoryFact(id) {
      await http.delete<unknown>(`/memory/facts/${encodeURIComponent(id)}`);
    },
    async clearMemoryFacts() {
      await http.delete<unknown>("/memory/facts");
    },
    deleteMemoryFactsBulk: async (filter) =>
      bulkResultOf(await http.delete<unknown>("/memory/facts/bulk", { body: { ...filter } })),
    injectMemoryFacts: async (facts) => injectionOf(await http.post<unknown>("/memory/facts", { facts })),
    async replaceMemoryFacts(facts) {
      try {
        return injectionOf(await http.post<unknown>("/memory/facts/replace", { facts }));
      } catch (error) {
        if (!(error instanceof ApiError) || error.status !== 404) throw error;
      }
      console.warn("[backup] /memory/facts/replace not available, falling back to 2-step");
      try {
        await api.clearMemoryFacts();
      } catch (error) {
        console.warn("[backup] clearAllFacts failed before inject:", error);
      }
      return api.injectMemoryFacts(facts);
    },
  };
  return api;
}
