// How a pin's payload is read for drawing: the rows and columns of a table pin, its cell texts, and
// the symbol a chart pin loads its year of bars for.
import type { AssetType } from "../../workspace/layout/panelIds";

export const PIN_TABLE_MAX_ROWS = 200;
export const PIN_TABLE_MAX_COLUMNS = 6;

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === "object" && v !== null && !Array.isArray(v);

const ROW_LISTS = ["rows", "data", "results", "tiles", "movers"] as const;

/** The object rows of a table payload: a list itself, or the first non-empty list of its row fields. */
export function pinTableRows(payload: unknown): Obj[] {
  if (Array.isArray(payload)) return payload.filter(isObj);
  if (!isObj(payload)) return [];
  for (const field of ROW_LISTS) {
    const value = payload[field];
    if (Array.isArray(value) && value.length > 0) return value.filter(isObj);
  }
  return [];
}

const PREFERRED = [
  "symbol",
  "ticker",
  "name",
  "company",
  "price",
  "last",
  "close",
  "change",
  "changepct",
  "change_pct",
  "pctchange",
  "volume",
  "avgvolume",
  "marketcap",
  "mcap",
  "date",
  "time",
  "timestamp",
  "sector",
  "industry",
  "exchange",
  "side",
  "transactiontype",
  "amount",
];

/** Up to six columns from the first row's keys: the well-known ones first, in their order. */
export function pinTableColumns(rows: readonly Obj[]): string[] {
  const keys = rows[0] ? Object.keys(rows[0]) : [];
  const rank = (key: string) => PREFERRED.indexOf(key.toLowerCase());
  const known = keys.filter((key) => rank(key) >= 0).sort((a, b) => rank(a) - rank(b));
  const rest = keys.filter((key) => rank(key) < 0);
  return [...known, ...rest].slice(0, PIN_TABLE_MAX_COLUMNS);
}

export function pinCellText(value: unknown): string {
  if (value === null || value === undefined || value === "") return "—";
  if (typeof value === "number") {
    const size = Math.abs(value);
    if (size >= 1e9) return `${(value / 1e9).toFixed(2)}B`;
    if (size >= 1e6) return `${(value / 1e6).toFixed(2)}M`;
    if (size >= 1e3) return `${(value / 1e3).toFixed(2)}k`;
    return Number.isInteger(value) ? String(value) : value.toFixed(2);
  }
  if (typeof value === "string") return value;
  if (typeof value === "boolean") return value ? "true" : "false";
  let json: string;
  try {
    json = JSON.stringify(value) ?? String(value);
  } catch {
    json = String(value);
  }
  return json.length > 60 ? `${json.slice(0, 57)}…` : json;
}

const CHART_TYPES: ReadonlySet<string> = new Set(["CRYPTO", "FOREX", "COMMODITY", "STOCK"]);

/** The asset a chart pin loads bars for, or null when the payload names none. */
export function pinChartAsset(payload: unknown): { symbol: string; type: AssetType } | null {
  if (!isObj(payload)) return null;
  const first = Array.isArray(payload.symbols) ? payload.symbols[0] : undefined;
  const symbol =
    typeof payload.symbol === "string" && payload.symbol !== ""
      ? payload.symbol
      : typeof first === "string" && first !== ""
        ? first
        : null;
  if (symbol === null) return null;
  const raw = typeof payload.assetType === "string" ? payload.assetType : payload.type;
  const upper = typeof raw === "string" ? raw.toUpperCase() : "";
  return { symbol, type: (CHART_TYPES.has(upper) ? upper : "STOCK") as AssetType };
}

/** The payload as indented JSON, or its text form when it cannot be serialised. */
export function pinJsonText(payload: unknown): string {
  try {
    return JSON.stringify(payload, null, 2) ?? String(payload);
  } catch {
    return String(payload);
  }
}
