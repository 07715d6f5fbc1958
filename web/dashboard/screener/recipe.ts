// The screener's query ("recipe"), its strict reading from files, the query and sample files it
// writes, and the cleaning of the rows the service sends.

export const SCREEN_EXCHANGES = ["MC", "US", "PA", "AS", "MX"] as const;
export type ScreenExchange = (typeof SCREEN_EXCHANGES)[number];
export const SCREEN_SORTS = [
  "market_capitalization",
  "dividend_yield",
  "refund_1d_p",
  "refund_5d_p",
] as const;
export type ScreenSort = (typeof SCREEN_SORTS)[number];
/** The canonical column order: files and canonical recipes list the chosen columns so. */
export const SCREEN_COLUMNS = ["marketCap", "refund1d", "refund5d", "dividendYield"] as const;
export type ScreenColumn = (typeof SCREEN_COLUMNS)[number];

export const MAX_SCREEN_LIMIT = 50;
export const QUERY_FILE_NAME = "zuvo-screen-query.json";
export const SAMPLE_FILE_NAME = "zuvo-screen-sample.json";
export const QUERY_FILE_KIND = "zuvo-screen-query";
export const SAMPLE_FILE_KIND = "zuvo-screen-sample";
export const MAX_QUERY_FILE_BYTES = 65_536;
export const MAX_SAMPLE_FILE_BYTES = 1_048_576;
export const INVALID_QUERY_MESSAGE = "Invalid screen query";

export interface ScreenRecipe {
  version: 1;
  exchange: ScreenExchange;
  limit: number;
  minMarketCap?: number;
  sortBy: ScreenSort;
  sortDir: "asc" | "desc";
  columns: ScreenColumn[];
  horizons: { refund1d: "1D"; refund5d: "5D" };
}

export const DEFAULT_RECIPE: ScreenRecipe = {
  version: 1,
  exchange: "MC",
  limit: 30,
  sortBy: "market_capitalization",
  sortDir: "desc",
  columns: ["marketCap", "refund1d", "dividendYield"],
  horizons: { refund1d: "1D", refund5d: "5D" },
};

export interface ScreenRow {
  code: string;
  exchange: string;
  name: string;
  marketCap: number | null;
  refund1d: number | null;
  refund5d: number | null;
  dividendYield: number | null;
  currencySymbol: string | null;
  pricePerformanceDate: string | null;
}

export interface ScreenAnswer {
  rows: ScreenRow[];
  availability: string | null;
}

const includes = <T extends string>(values: readonly T[], value: unknown): value is T =>
  typeof value === "string" && (values as readonly string[]).includes(value);

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

export function isValidRecipe(value: unknown): value is ScreenRecipe {
  if (!isObject(value)) return false;
  const r = value;
  if (r.version !== 1 || !includes(SCREEN_EXCHANGES, r.exchange)) return false;
  if (typeof r.limit !== "number" || !Number.isInteger(r.limit) || r.limit < 1 || r.limit > MAX_SCREEN_LIMIT)
    return false;
  if (
    r.minMarketCap !== undefined &&
    (typeof r.minMarketCap !== "number" || !Number.isFinite(r.minMarketCap) || r.minMarketCap <= 0)
  )
    return false;
  if (!includes(SCREEN_SORTS, r.sortBy) || (r.sortDir !== "asc" && r.sortDir !== "desc")) return false;
  const columns = r.columns;
  if (!Array.isArray(columns) || columns.length === 0) return false;
  if (!columns.every((c) => includes(SCREEN_COLUMNS, c)) || new Set(columns).size !== columns.length)
    return false;
  const h = r.horizons;
  return isObject(h) && h.refund1d === "1D" && h.refund5d === "5D";
}

/**
 * A plain object (no array, no other prototype) whose own keys are all plain data properties
 * among the allowed ones, with every required key present.
 */
export function isStrictObject(
  value: unknown,
  required: readonly string[],
  optional: readonly string[] = [],
): value is Record<string, unknown> {
  if (!isObject(value)) return false;
  const proto = Object.getPrototypeOf(value);
  if (proto !== Object.prototype && proto !== null) return false;
  const allowed = new Set([...required, ...optional]);
  for (const key of Reflect.ownKeys(value)) {
    if (typeof key !== "string" || !allowed.has(key)) return false;
    const descriptor = Object.getOwnPropertyDescriptor(value, key);
    if (!descriptor || !("value" in descriptor)) return false;
  }
  return required.every((key) => Object.hasOwn(value, key));
}

const RECIPE_KEYS = ["version", "exchange", "limit", "sortBy", "sortDir", "columns", "horizons"];

/** The recipe rebuilt in canonical form; throws "Invalid screen query" for anything else. */
export function canonicalRecipe(value: unknown): ScreenRecipe {
  if (
    !isStrictObject(value, RECIPE_KEYS, ["minMarketCap"]) ||
    !isStrictObject(value.horizons, ["refund1d", "refund5d"]) ||
    !isValidRecipe(value)
  )
    throw new Error(INVALID_QUERY_MESSAGE);
  const chosen = new Set(value.columns);
  return {
    version: 1,
    exchange: value.exchange,
    limit: value.limit,
    sortBy: value.sortBy,
    sortDir: value.sortDir,
    ...(value.minMarketCap === undefined ? {} : { minMarketCap: value.minMarketCap }),
    columns: SCREEN_COLUMNS.filter((c) => chosen.has(c)),
    horizons: { refund1d: "1D", refund5d: "5D" },
  };
}

/**
 * True when no object of the JSON text repeats a key. Scans strings and brackets only, so it
 * expects text that already parsed; a key outside any object counts as a repeat.
 */
export function hasUniqueKeys(text: string): boolean {
  const stack: (Set<string> | null)[] = [];
  let i = 0;
  while (i < text.length) {
    const ch = text[i];
    if (ch === '"') {
      let end = i + 1;
      while (end < text.length && text[end] !== '"') end += text[end] === "\\" ? 2 : 1;
      const raw = text.slice(i, end + 1);
      i = end + 1;
      let next = i;
      while (next < text.length && /\s/.test(text[next] as string)) next += 1;
      if (text[next] !== ":") continue;
      const keys = stack[stack.length - 1];
      if (!keys) return false;
      const key = JSON.parse(raw) as string;
      if (keys.has(key)) return false;
      keys.add(key);
      continue;
    }
    if (ch === "{") stack.push(new Set());
    else if (ch === "[") stack.push(null);
    else if (ch === "}" || ch === "]") stack.pop();
    i += 1;
  }
  return true;
}

/** The recipe of a query file's bytes; throws for anything but a strict, canonical query. */
export function parseQueryFile(bytes: ArrayBuffer | Uint8Array): ScreenRecipe {
  const text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  const value: unknown = JSON.parse(text);
  if (!hasUniqueKeys(text)) throw new Error(INVALID_QUERY_MESSAGE);
  if (!isStrictObject(value, ["kind", "version", "recipe"])) throw new Error(INVALID_QUERY_MESSAGE);
  if (value.kind !== QUERY_FILE_KIND || value.version !== 1) throw new Error(INVALID_QUERY_MESSAGE);
  return canonicalRecipe(value.recipe);
}

export function queryFileText(recipe: ScreenRecipe): string {
  return JSON.stringify({ kind: QUERY_FILE_KIND, version: 1, recipe: canonicalRecipe(recipe) }, null, 2);
}

/** The symbol the rest of the app knows a row by. */
export function listingSymbolOf(row: Pick<ScreenRow, "code" | "exchange">): string {
  return row.code.includes(".") || row.exchange === "US" ? row.code : `${row.code}.${row.exchange}`;
}

const DATE_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;

/** The date when it is a real calendar day written as YYYY-MM-DD, else null. */
export function cleanCalendarDate(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const match = DATE_PATTERN.exec(value);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (month < 1 || month > 12 || day < 1) return null;
  const leap = (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
  const days = [31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1] as number;
  return day <= days ? value : null;
}

const HIDDEN_CHARACTERS = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}\p{Default_Ignorable_Code_Point}]/u;
const VISIBLE_CHARACTER = /[\p{L}\p{N}\p{P}\p{S}]/u;
const MAX_CURRENCY_SYMBOL_CHARS = 16;

/** The trimmed symbol when it is short, printable and says something, else null. */
export function cleanCurrencySymbol(value: unknown): string | null {
  if (typeof value !== "string" || HIDDEN_CHARACTERS.test(value)) return null;
  const trimmed = value.trim();
  if (trimmed.toUpperCase() === "NA" || [...trimmed].length > MAX_CURRENCY_SYMBOL_CHARS) return null;
  return VISIBLE_CHARACTER.test(trimmed) ? trimmed : null;
}

const numberOrNull = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;
const textOf = (value: unknown): string => (typeof value === "string" ? value : "");

export function cleanRow(value: unknown): ScreenRow {
  const row = isObject(value) ? value : {};
  return {
    code: textOf(row.code),
    exchange: textOf(row.exchange),
    name: textOf(row.name),
    marketCap: numberOrNull(row.marketCap),
    refund1d: numberOrNull(row.refund1d),
    refund5d: numberOrNull(row.refund5d),
    dividendYield: numberOrNull(row.dividendYield),
    currencySymbol: cleanCurrencySymbol(row.currencySymbol),
    pricePerformanceDate: cleanCalendarDate(row.pricePerformanceDate),
  };
}

export const RETURN_COLUMNS: readonly ScreenColumn[] = ["refund1d", "refund5d"];

export interface SampleInput {
  recipe: ScreenRecipe;
  rows: readonly ScreenRow[];
  availability: string | null;
  receivedAt: number;
  exportedAt: number;
}

/** The sample file's text; throws with the reason when the result cannot be exported. */
export function sampleFileText(input: SampleInput): string {
  const { recipe, rows } = input;
  if (
    !isValidRecipe(recipe) ||
    rows.length > MAX_SCREEN_LIMIT ||
    !Number.isFinite(input.receivedAt) ||
    !Number.isFinite(input.exportedAt)
  )
    throw new Error("Invalid screen sample");
  const canonical = canonicalRecipe(recipe);
  const columns = canonical.columns;
  const withCap = columns.includes("marketCap");
  const withReturns = columns.some((c) => RETURN_COLUMNS.includes(c));
  const sampleRows = rows.map((row) => {
    if (row.code.trim() === "" || row.exchange.trim() === "" || typeof row.name !== "string")
      throw new Error("Invalid sample instrument");
    const out: Record<string, unknown> = {
      code: row.code,
      exchange: row.exchange,
      symbol: listingSymbolOf(row),
      name: row.name,
    };
    for (const column of columns) {
      const metric = row[column];
      if (metric !== null && !(typeof metric === "number" && Number.isFinite(metric)))
        throw new Error("Invalid sample metric");
      out[column] = metric;
    }
    if (withCap) out.currencySymbol = row.currencySymbol;
    if (withReturns) out.pricePerformanceDate = row.pricePerformanceDate;
    return out;
  });
  const context: Record<string, unknown> = {
    coverage: "limited_sample",
    availability: input.availability ?? "unknown",
    cacheStatus: "unknown",
  };
  if (withCap)
    context.marketCap = {
      unit: "listing_currency",
      currency: "unknown",
      economicDate: null,
      definition: "unknown",
    };
  if (withReturns) context.returns = { unit: "percent", dateField: "pricePerformanceDate" };
  if (columns.includes("dividendYield")) context.dividendYield = { unit: "percent", economicDate: null };
  const text = JSON.stringify(
    {
      kind: SAMPLE_FILE_KIND,
      version: 1,
      recipe: canonical,
      rows: sampleRows,
      browserReceivedAt: new Date(input.receivedAt).toISOString(),
      browserExportedAt: new Date(input.exportedAt).toISOString(),
      context,
    },
    null,
    2,
  );
  if (new TextEncoder().encode(text).length > MAX_SAMPLE_FILE_BYTES)
    throw new Error("Screen sample too large");
  return text;
}
