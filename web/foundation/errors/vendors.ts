/** One vendor or model name and the neutral phrase that replaces it. */
export interface VendorPhrase {
  /** Regular-expression fragment; "[\s_-]*" allows a blank, "_" or "-" between its parts. */
  readonly pattern: string;
  readonly phrase: string;
  /** "identifier": counts only directly before or after an underscore ("series_fred"). */
  readonly scope?: "identifier";
  readonly caseSensitive?: boolean;
}

/** Applied in this order. */
export const DATA_VENDOR_PHRASES: readonly VendorPhrase[] = [
  { pattern: "unusual[\\s_-]*whales", phrase: "options-flow data" },
  { pattern: "periscope", phrase: "options-flow data" },
  {
    pattern: "repeated[\\s_]*hits(?:[\\s_]*(?:ascending|descending))?(?:[\\s_]*fill)?",
    phrase: "repeated same-strike flow",
  },
  { pattern: "sweep[\\s_]*hit", phrase: "sweep flow" },
  { pattern: "quiver[\\s_-]*quant", phrase: "congressional & insider data" },
  { pattern: "quiver", phrase: "congressional & insider data" },
  { pattern: "openinsider", phrase: "insider-filing data" },
  { pattern: "capitol[\\s_-]*trades", phrase: "congressional-disclosure data" },
  { pattern: "defi[\\s_-]*llama", phrase: "on-chain data" },
  { pattern: "etherscan(?:\\.io)?", phrase: "on-chain data" },
  { pattern: "moralis", phrase: "on-chain data" },
  { pattern: "financial[\\s_-]*modeling[\\s_-]*prep", phrase: "fundamentals data" },
  { pattern: "fmp", phrase: "fundamentals data" },
  { pattern: "finra", phrase: "short-interest data" },
  { pattern: "eodhd", phrase: "market data" },
  { pattern: "polygon(?:\\.io)?", phrase: "market data" },
  { pattern: "massive\\.com", phrase: "market data" },
  { pattern: "massive", phrase: "market data", scope: "identifier" },
  { pattern: "alpaca", phrase: "market data" },
  { pattern: "yahoo(?:[\\s_-]*finance)?", phrase: "market data" },
  { pattern: "alpha[\\s_-]*vantage", phrase: "market data" },
  { pattern: "finnhub", phrase: "market data" },
  { pattern: "histdata", phrase: "market data" },
  { pattern: "coingecko", phrase: "market data" },
  { pattern: "coinpaprika", phrase: "market data" },
  { pattern: "coinbase", phrase: "market data", scope: "identifier" },
  { pattern: "binance", phrase: "market data", scope: "identifier" },
  { pattern: "nasdaq", phrase: "market data", scope: "identifier" },
  { pattern: "tradingview", phrase: "market data", scope: "identifier" },
  { pattern: "aws", phrase: "market data", scope: "identifier" },
  { pattern: "oecd", phrase: "macro data" },
  { pattern: "FRED", phrase: "macro data", caseSensitive: true },
  { pattern: "fred", phrase: "macro data", scope: "identifier" },
  { pattern: "world[\\s_-]*bank", phrase: "macro data", scope: "identifier" },
  { pattern: "ecb", phrase: "macro data", scope: "identifier" },
  { pattern: "eia", phrase: "energy data", scope: "identifier" },
  { pattern: "edgar", phrase: "SEC filings", scope: "identifier" },
  { pattern: "openai", phrase: "the AI model" },
  { pattern: "gpt(?:-?\\d[\\w.-]*)?", phrase: "the AI model" },
  { pattern: "grok(?:-[\\w.-]+)?", phrase: "the AI model" },
  { pattern: "xai", phrase: "the AI model" },
  { pattern: "mistral", phrase: "the AI model" },
  { pattern: "ollama", phrase: "the AI model" },
  { pattern: "snaptrade", phrase: "the brokerage connection" },
];

/** Public names of tools whose own names give a vendor away. */
export const PUBLIC_TOOL_NAMES: ReadonlyMap<string, string> = new Map([
  ["xai_web_search", "web_search"],
  ["xai_x_search", "social_search"],
  ["get_ecb_rate", "get_policy_rate"],
  ["get_oecd_country_series", "get_country_macro_series"],
  ["get_eia_daily_spot", "get_energy_daily_spot"],
]);

/** Object keys (lower case) that may name where data came from. */
export const SOURCE_FIELD_NAMES: ReadonlySet<string> = new Set([
  "source",
  "_source",
  "provider",
  "vendor",
  "datasource",
  "data_source",
  "datasources",
]);

// "Whole word": no letter or digit directly before or after.
const BEFORE_WORD = "(?<![\\p{L}\\p{N}])";
const AFTER_WORD = "(?![\\p{L}\\p{N}])";

function scrubRegex(row: VendorPhrase): RegExp {
  const flags = row.caseSensitive ? "gu" : "giu";
  const body = `(?:${row.pattern})`;
  if (row.scope === "identifier") {
    return new RegExp(`(?<=_)${body}${AFTER_WORD}|${BEFORE_WORD}${body}(?=_)`, flags);
  }
  return new RegExp(`${BEFORE_WORD}${body}${AFTER_WORD}`, flags);
}

const SCRUBBERS = DATA_VENDOR_PHRASES.map((row) => ({ regex: scrubRegex(row), phrase: row.phrase }));

const ANY_VENDOR = new RegExp(
  `${BEFORE_WORD}(?:${DATA_VENDOR_PHRASES.map((row) => row.pattern).join("|")})${AFTER_WORD}`,
  "iu",
);

/** The text with every vendor and AI-model name replaced by its neutral phrase; "" for none. */
export function scrubVendorNames(text: string | null | undefined): string {
  if (text === null || text === undefined) return "";
  let out = String(text);
  for (const { regex, phrase } of SCRUBBERS) out = out.replace(regex, () => phrase);
  return out;
}

/** Whether any vendor or model name occurs as a whole word, in any case. */
export function mentionsDataVendor(text: string | null | undefined): boolean {
  return typeof text === "string" && ANY_VENDOR.test(text);
}

/** The name a tool step is shown under. */
export function publicToolName(toolName: string): string {
  return PUBLIC_TOOL_NAMES.get(toolName) ?? (mentionsDataVendor(toolName) ? "get_market_data" : toolName);
}

/** The label of a news source, or `fallback` when it is empty or names a vendor. */
export function newsSourceLabel(source: string | null | undefined, fallback = "Market News"): string {
  const trimmed = typeof source === "string" ? source.trim() : "";
  return trimmed === "" || mentionsDataVendor(trimmed) ? fallback : trimmed;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (typeof value !== "object" || value === null) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

/**
 * A deep copy without the source fields (see `SOURCE_FIELD_NAMES`) whose value names a vendor.
 * Keys are copied as data, so a "__proto__" key stays an ordinary key.
 */
export function stripVendorSourceFields<T>(value: T): T {
  return strip(value) as T;
}

function strip(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(strip);
  if (!isPlainObject(value)) return value;
  const kept: [string, unknown][] = [];
  for (const [key, field] of Object.entries(value)) {
    if (SOURCE_FIELD_NAMES.has(key.toLowerCase()) && mentionsDataVendor(jsonText(field))) continue;
    kept.push([key, strip(field)]);
  }
  return Object.fromEntries(kept);
}

function jsonText(value: unknown): string {
  try {
    return JSON.stringify(value) ?? "";
  } catch {
    return String(value);
  }
}
