// Pure metadata rules of the usage events: what is removed as personal or financial, how a record
// is cut to its size, and the time buckets that stand in for exact durations.
import { KEPT_WORDS, PII_KEYS } from "./constants";

export type Metadata = Record<string, unknown>;

const TICKER_LIKE = /^[A-Z]{1,6}(?:USD|=F|\.[A-Z]{1,3})?$/;
const REFERENCE_PREFIX = /^(?:asset|slash|ws|sym):/i;

function scrubbedText(value: string): boolean {
  if (KEPT_WORDS.has(value)) return false;
  return TICKER_LIKE.test(value) || REFERENCE_PREFIX.test(value);
}

/**
 * A copy without the personal keys and without texts that name an asset (ticker-like, or a
 * reference such as "asset:…"). Only the record's own fields are looked at; nested values stay.
 */
export function scrubPiiClient<T extends Metadata | null | undefined>(meta: T): T {
  if (meta === null || meta === undefined) return meta;
  const out: Metadata = {};
  for (const key of Object.keys(meta)) {
    if (PII_KEYS.has(key.toLowerCase())) continue;
    const value = meta[key];
    if (typeof value === "string" && scrubbedText(value)) continue;
    out[key] = value;
  }
  return out as T;
}

function serialised(value: unknown): string | undefined {
  try {
    return JSON.stringify(value);
  } catch {
    return undefined;
  }
}

const isSimple = (value: unknown): value is null | string | number | boolean =>
  value === null || typeof value === "string" || typeof value === "number" || typeof value === "boolean";

/**
 * The record itself when its JSON fits `limit` characters; otherwise its leading simple fields (null,
 * text, number, boolean), in order, up to the first one that would not fit. Nothing for a record
 * that cannot be serialised.
 */
export function clampMeta(meta: Metadata, limit: number): Metadata | undefined {
  const whole = serialised(meta);
  if (whole === undefined) return undefined;
  if (whole.length <= limit) return meta;
  const out: Metadata = {};
  // The length of "{" + fields joined by "," + "}" as it grows.
  let length = 2;
  for (const key of Object.keys(meta)) {
    const value = meta[key];
    if (!isSimple(value)) continue;
    const field = JSON.stringify(key).length + 1 + (JSON.stringify(value) as string).length;
    const next = length + field + (length > 2 ? 1 : 0);
    if (next > limit) break;
    out[key] = value;
    length = next;
  }
  return out;
}

export type DurationBucket = "<1s" | "1-5s" | "5-15s" | "15-60s" | "1-5m" | "5m+";

export function bucketMs(ms: number): DurationBucket {
  if (ms < 1_000) return "<1s";
  if (ms < 5_000) return "1-5s";
  if (ms < 15_000) return "5-15s";
  if (ms < 60_000) return "15-60s";
  if (ms < 300_000) return "1-5m";
  return "5m+";
}
