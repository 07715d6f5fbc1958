// Readers for the loosely typed answers of the research widgets: each takes an unknown value and
// gives the shape the widget draws, or a default.

export type Json = Record<string, unknown>;

export const isRecord = (value: unknown): value is Json =>
  typeof value === "object" && value !== null && !Array.isArray(value);

export const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

export const textOf = (value: unknown, fallback = ""): string =>
  typeof value === "string" ? value : fallback;

export const finite = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;

export const numberOr = (value: unknown, fallback: number): number => finite(value) ?? fallback;

/** A number, or a non-blank text that reads as one; anything else is missing. */
export function numeric(value: unknown): number | null {
  if (typeof value === "string") {
    if (value.trim() === "") return null;
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : null;
  }
  return finite(value);
}

export const numbersOf = (value: unknown): number[] =>
  listOf(value).flatMap((entry) => {
    const n = finite(entry);
    return n === null ? [] : [n];
  });
