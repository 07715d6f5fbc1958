// The movers lists as the widget reads them: one load per view with its fallback, the sector
// filter and the sort with missing values last.
import { errorMessage } from "../../foundation/errors";

export type MoversView = "premarket" | "unusual-volume" | "52w-extremes";
export type SortKey = "symbol" | "price" | "percent_change" | "volume" | "vol_ratio" | "distance_pct";
export type SortDirection = "asc" | "desc";

export const MOVERS_LIMIT = 30;
export const PREMARKET_MIN_PCT = 2;
export const UNUSUAL_MULTIPLIER = 3;
export const MOVERS_REFRESH_MS = 120_000;

export const DEFAULT_SORT: Readonly<Record<MoversView, SortKey>> = {
  premarket: "percent_change",
  "unusual-volume": "vol_ratio",
  "52w-extremes": "distance_pct",
};

export interface MoversRow {
  symbol: string;
  price: number | null;
  change: number | null;
  percent_change: number | null;
  volume: number | null;
  currency: string | null;
  sector: string | null;
  exchange: string | null;
  vol_ratio?: number | null;
  distance_pct?: number | null;
  session?: string | null;
}

export interface MoversMeta {
  window?: { unsupported_exchange?: boolean; available_now?: boolean; server_et?: string };
  direction?: string;
  multiplier?: number;
  type?: string;
  lookback_days?: number;
  fallback?: "daily-movers";
}

export interface MoversLoad {
  rows: MoversRow[];
  meta: MoversMeta;
}

export interface MoversChoice {
  exchange: string;
  direction: "up" | "down";
  extremes: "highs" | "lows";
}

export interface MoversApi {
  fetchPremarketMovers: (direction: string, options: Record<string, unknown>) => Promise<unknown>;
  fetchUnusualVolume: (options: Record<string, unknown>) => Promise<unknown>;
  fetch52wExtremes: (type: string, options: Record<string, unknown>) => Promise<unknown>;
  fetchStockMovers: (options: { limit?: number; exchange?: string }) => Promise<unknown>;
}

type Obj = Record<string, unknown>;
const record = (value: unknown): Obj =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Obj) : {};
const num = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;
const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

function toRow(value: unknown, keep: "vol_ratio" | "distance_pct" | null): MoversRow {
  const r = record(value);
  const row: MoversRow = {
    symbol: text(r.symbol) ?? "",
    price: num(r.price),
    change: num(r.change),
    percent_change: num(r.percent_change),
    volume: num(r.volume),
    currency: text(r.currency),
    sector: text(r.sector),
    exchange: text(r.exchange),
    session: text(r.session),
  };
  if (keep === "vol_ratio") row.vol_ratio = num(r.vol_ratio);
  if (keep === "distance_pct") row.distance_pct = num(r.distance_pct);
  return row;
}

/** The session window of an answer, its known fields only; nothing when the answer has none. */
function sessionWindow(value: unknown): MoversMeta["window"] {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return undefined;
  const w = record(value);
  const window: NonNullable<MoversMeta["window"]> = {};
  if (typeof w.unsupported_exchange === "boolean") window.unsupported_exchange = w.unsupported_exchange;
  if (typeof w.available_now === "boolean") window.available_now = w.available_now;
  const serverEt = text(w.server_et);
  if (serverEt !== null) window.server_et = serverEt;
  return window;
}

const US_EXCHANGES: ReadonlySet<string> = new Set(["NYSE", "NASDAQ"]);

/** One load of a view; a failure is raised for the caller to keep its rows. */
export async function loadMovers(
  api: MoversApi,
  view: MoversView,
  choice: MoversChoice,
): Promise<MoversLoad> {
  const exchange = choice.exchange === "" ? undefined : choice.exchange;
  if (view === "premarket") {
    const answer = record(
      await api.fetchPremarketMovers(choice.direction, {
        limit: MOVERS_LIMIT,
        exchange,
        minPctChange: PREMARKET_MIN_PCT,
      }),
    );
    const meta: MoversMeta = { direction: text(answer.direction) ?? choice.direction };
    const window = sessionWindow(answer.window);
    if (window) meta.window = window;
    return { rows: list(answer.rows).map((row) => toRow(row, null)), meta };
  }
  if (view === "unusual-volume") {
    const answer = record(
      await api.fetchUnusualVolume({ limit: MOVERS_LIMIT, exchange, multiplier: UNUSUAL_MULTIPLIER }),
    );
    const meta: MoversMeta = { multiplier: num(answer.multiplier) ?? UNUSUAL_MULTIPLIER };
    // Whether the regular session is open decides the view's closed-session notice.
    const window = sessionWindow(answer.window);
    if (window) meta.window = window;
    return { rows: list(answer.rows).map((row) => toRow(row, "vol_ratio")), meta };
  }
  const answer = record(await api.fetch52wExtremes(choice.extremes, { limit: MOVERS_LIMIT, exchange }));
  const meta: MoversMeta = { type: text(answer.type) ?? choice.extremes };
  const days = num(answer.lookback_days);
  if (days !== null) meta.lookback_days = days;
  const rows = list(answer.rows).map((row) => toRow(row, "distance_pct"));
  if (rows.length > 0 || exchange === undefined || US_EXCHANGES.has(exchange)) return { rows, meta };
  // No 52-week list for this exchange: its daily movers stand in.
  const daily = record(await api.fetchStockMovers({ limit: MOVERS_LIMIT, exchange }));
  const side = list(choice.extremes === "highs" ? daily.gainers : daily.losers);
  return {
    rows: side.map((value) => {
      const r = record(value);
      return {
        symbol: text(r.symbol) ?? "",
        price: num(r.price),
        change: num(r.change),
        percent_change: num(r.percent_change),
        volume: 0,
        currency: text(r.currency),
        sector: null,
        exchange: text(daily.exchange) ?? exchange,
      };
    }),
    meta: { ...meta, fallback: "daily-movers" },
  };
}

/** The text of a failed load. */
export const moversError = (error: unknown) => errorMessage(error, "movers load failed");

/** Rows whose sector contains any chosen sector word; all rows without a choice. */
export function filterSectors(rows: readonly MoversRow[], sectors: readonly string[]): MoversRow[] {
  if (sectors.length === 0) return [...rows];
  const words = sectors.map((sector) => sector.toLowerCase());
  return rows.filter((row) => {
    const sector = row.sector?.toLowerCase() ?? "";
    return sector !== "" && words.some((word) => sector.includes(word));
  });
}

/** Sorted by the key; rows without a value for it come last either way. */
export function sortMovers(rows: readonly MoversRow[], key: SortKey, direction: SortDirection): MoversRow[] {
  const sign = direction === "asc" ? 1 : -1;
  return [...rows].sort((a, b) => {
    if (key === "symbol") return sign * a.symbol.localeCompare(b.symbol);
    const x = num(a[key]);
    const y = num(b[key]);
    if (x === null && y === null) return 0;
    if (x === null) return 1;
    if (y === null) return -1;
    return sign * (x - y);
  });
}

/** The sort after a click on a column header. */
export function nextSort(
  current: { key: SortKey; direction: SortDirection },
  clicked: SortKey,
): { key: SortKey; direction: SortDirection } {
  if (current.key === clicked)
    return { key: clicked, direction: current.direction === "asc" ? "desc" : "asc" };
  return { key: clicked, direction: clicked === "symbol" ? "asc" : "desc" };
}
