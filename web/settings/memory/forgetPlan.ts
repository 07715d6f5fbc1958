// The memory section's filters and its matching delete: which bulk calls a category and symbol
// make, and their sums.
import type {
  MemoryBulkFilter,
  MemoryBulkResult,
  MemoryFact,
  MemoryFactsApi,
  MemoryFactType,
} from "./memoryFactsApi";

export const MEMORY_CATEGORIES = [
  { key: "all", types: [] },
  { key: "preferences", types: ["preference"] },
  { key: "positions", types: ["position"] },
  { key: "goals", types: ["goal"] },
  { key: "insights", types: ["opinion", "decision", "context"] },
] as const satisfies readonly { key: string; types: readonly MemoryFactType[] }[];

export type MemoryCategory = (typeof MEMORY_CATEGORIES)[number]["key"];

export const NO_FILTER_ACTIVE = "No filter active";

const typesOf = (category: MemoryCategory): readonly MemoryFactType[] =>
  MEMORY_CATEGORIES.find((c) => c.key === category)?.types ?? [];

/** The symbol field as it filters: trimmed, upper case. */
export const symbolQuery = (field: string): string => field.trim().toUpperCase();

export function isFilterActive(category: MemoryCategory, q: string): boolean {
  return category !== "all" || q !== "";
}

export function factMatches(fact: MemoryFact, category: MemoryCategory, q: string): boolean {
  const types = typesOf(category);
  if (types.length > 0 && !(types as readonly string[]).includes(fact.type)) return false;
  return q === "" || fact.symbols.some((s) => s.toUpperCase() === q);
}

/** The bulk calls of a matching delete, in order; "All" without a symbol has none to make. */
export function matchingDeletePlan(category: MemoryCategory, q: string): MemoryBulkFilter[] {
  const types = typesOf(category);
  const symbol = q === "" ? {} : { symbol: q };
  if (types.length === 0) {
    if (q === "") throw new Error(NO_FILTER_ACTIVE);
    return [{ symbol: q }];
  }
  return types.map((type) => ({ type, ...symbol }));
}

/** Runs the plan one call after another and sums what the service reports. */
export async function deleteMatching(
  api: Pick<MemoryFactsApi, "deleteMemoryFactsBulk">,
  category: MemoryCategory,
  q: string,
): Promise<MemoryBulkResult> {
  const total = { deleted: 0, attempted: 0 };
  for (const filter of matchingDeletePlan(category, q)) {
    const result = await api.deleteMemoryFactsBulk(filter);
    total.deleted += result.deleted;
    total.attempted += result.attempted;
  }
  return total;
}
