// The options-flow feeds: their requests, the availability envelope every answer comes in, the
// rows of each feed, and option symbols in the OCC format.

export const DEFAULT_FLOW_LIMIT = 25;
const MAX_FLOW_LIMIT = 100;

export type OptionSide = "call" | "put" | "unknown";
export type FlowTag = "sweep" | "floor" | "multi";

export interface FlowRow {
  ticker: string;
  side: OptionSide;
  strike: number | null;
  expiry: string;
  premium: number | null;
  size: number | null;
  tags: FlowTag[];
  rule: string;
  firedAt: string;
}

export interface TidePoint {
  timestamp: string;
  netCallPremium: number | null;
  netPutPremium: number | null;
  netVolume: number | null;
  netFlow: number | null;
}

export interface DarkPoolPrint {
  ticker: string;
  size: number | null;
  price: number | null;
  value: number | null;
  venue: string;
  executedAt: string;
}

export interface OiRow {
  ticker: string;
  side: OptionSide;
  oiChange: number | null;
  oiGrowthMultiple: number | null;
  currentOi: number | null;
  strike: number | null;
  expiry: string;
}

interface Availability {
  available: boolean;
  reason: string | null;
}
export type MarketFlowResult = Availability & { rows: FlowRow[] };
export type MarketTideResult = Availability & { series: TidePoint[]; latest: TidePoint | null };
export type DarkPoolResult = Availability & { rows: DarkPoolPrint[] };
export type OiChangeResult = Availability & { rows: OiRow[] };

export interface ParsedOptionSymbol {
  root: string | null;
  expiry: string | null;
  side: "call" | "put" | null;
  strike: number | null;
}

const NO_SYMBOL: ParsedOptionSymbol = { root: null, expiry: null, side: null, strike: null };
const OCC_PATTERN = /^([A-Z0-9]{1,6})(\d{2})(\d{2})(\d{2})([CP])(\d{8})$/;

export function parseOptionSymbol(value: unknown): ParsedOptionSymbol {
  if (typeof value !== "string") return NO_SYMBOL;
  const match = OCC_PATTERN.exec(value.trim().toUpperCase());
  if (!match) return NO_SYMBOL;
  const [, root, year, month, day, side, strike] = match as unknown as string[];
  const m = Number(month);
  const d = Number(day);
  if (m < 1 || m > 12 || d < 1 || d > 31) return NO_SYMBOL;
  return {
    root: root as string,
    expiry: `20${year}-${month}-${day}`,
    side: side === "C" ? "call" : "put",
    strike: Number(strike) / 1000,
  };
}

/** The integer part of the limit; 0 or no number gives 25; then within 1..100. */
export function clampLimit(limit: unknown): number {
  const n = Math.trunc(Number(limit));
  const wanted = n === 0 || Number.isNaN(n) ? DEFAULT_FLOW_LIMIT : n;
  return Math.min(MAX_FLOW_LIMIT, Math.max(1, wanted));
}

/** A finite number from a number or numeric text; null for anything else. */
export function readNumber(value: unknown): number | null {
  if (value === null || value === undefined || value === "") return null;
  if (typeof value !== "number" && typeof value !== "string") return null;
  const n = typeof value === "number" ? value : Number(value);
  return Number.isFinite(n) ? n : null;
}

type Raw = Record<string, unknown>;
const isRecord = (value: unknown): value is Raw =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : "");
const firstText = (...values: unknown[]): string =>
  text(values.find((v) => typeof v === "string" && v !== "") ?? "");
const firstNumber = (...values: unknown[]): number | null => {
  for (const value of values) {
    const n = readNumber(value);
    if (n !== null) return n;
  }
  return null;
};
const tickerOf = (value: unknown) => text(value).trim().toUpperCase();

function sideOf(value: unknown): OptionSide {
  const side = text(value).trim().toLowerCase();
  if (side === "call" || side === "c") return "call";
  if (side === "put" || side === "p") return "put";
  return "unknown";
}

export function toFlowRow(raw: Raw): FlowRow {
  const tags: FlowTag[] = [];
  if (raw.has_sweep === true) tags.push("sweep");
  if (raw.has_floor === true) tags.push("floor");
  if (raw.has_multileg === true) tags.push("multi");
  return {
    ticker: tickerOf(raw.ticker),
    side: sideOf(typeof raw.type === "string" && raw.type !== "" ? raw.type : raw.option_type),
    strike: readNumber(raw.strike),
    expiry: firstText(raw.expiry, raw.expiration),
    premium: firstNumber(raw.total_premium, raw.premium),
    size: firstNumber(raw.total_size, raw.volume),
    tags,
    rule: firstText(raw.rule_name, raw.alert_rule),
    firedAt: firstText(raw.created_at, raw.executed_at),
  };
}

export function toTidePoint(raw: Raw): TidePoint {
  const call = readNumber(raw.net_call_premium);
  const put = readNumber(raw.net_put_premium);
  return {
    timestamp: firstText(raw.timestamp, raw.date),
    netCallPremium: call,
    netPutPremium: put,
    netVolume: readNumber(raw.net_volume),
    netFlow: call !== null && put !== null ? call - put : null,
  };
}

export function toDarkPoolPrint(raw: Raw): DarkPoolPrint {
  const size = readNumber(raw.size);
  const price = readNumber(raw.price);
  const premium = readNumber(raw.premium);
  return {
    ticker: tickerOf(raw.ticker),
    size,
    price,
    value: premium ?? (size !== null && price !== null ? size * price : null),
    venue: text(raw.market_center),
    executedAt: text(raw.executed_at),
  };
}

export function toOiRow(raw: Raw): OiRow {
  const parsed = parseOptionSymbol(raw.option_symbol);
  return {
    ticker: tickerOf(raw.underlying_symbol) || parsed.root || "",
    side: parsed.side ?? "unknown",
    oiChange: readNumber(raw.oi_diff_plain),
    oiGrowthMultiple: readNumber(raw.oi_change),
    currentOi: readNumber(raw.curr_oi),
    strike: parsed.strike,
    expiry: parsed.expiry ?? "",
  };
}

/** The availability and the entries of an envelope; unavailable answers carry a reason. */
export function readEnvelope(answer: unknown): { available: boolean; reason: string | null; entries: Raw[] } {
  if (!isRecord(answer)) return { available: false, reason: "invalid_json", entries: [] };
  if (answer.available === false) {
    const reason =
      typeof answer.reason === "string" && answer.reason !== "" ? answer.reason : "internal_error";
    return { available: false, reason, entries: [] };
  }
  if (answer.available !== true) return { available: false, reason: "invalid_json", entries: [] };
  const data = isRecord(answer.data) ? answer.data.data : answer.data;
  const entries = Array.isArray(data) ? data.filter(isRecord) : [];
  return { available: true, reason: null, entries };
}

const timeOf = (point: TidePoint) => Date.parse(point.timestamp);

export function normalizeMarketFlow(answer: unknown): MarketFlowResult {
  const { entries, ...availability } = readEnvelope(answer);
  return { ...availability, rows: entries.map(toFlowRow).filter((row) => row.ticker !== "") };
}

export function normalizeMarketTide(answer: unknown): MarketTideResult {
  const { entries, ...availability } = readEnvelope(answer);
  const series = entries
    .map(toTidePoint)
    .filter((p) => p.timestamp !== "" || p.netCallPremium !== null || p.netPutPremium !== null)
    .sort((a, b) => {
      const x = timeOf(a);
      const y = timeOf(b);
      return Number.isNaN(x) || Number.isNaN(y) ? 0 : x - y;
    });
  return { ...availability, series, latest: series[series.length - 1] ?? null };
}

export function normalizeDarkPool(answer: unknown): DarkPoolResult {
  const { entries, ...availability } = readEnvelope(answer);
  return { ...availability, rows: entries.map(toDarkPoolPrint).filter((row) => row.ticker !== "") };
}

export function normalizeOiChange(answer: unknown): OiChangeResult {
  const { entries, ...availability } = readEnvelope(answer);
  return { ...availability, rows: entries.map(toOiRow).filter((row) => row.ticker !== "") };
}

export type FlowGet = (path: string) => Promise<unknown>;

export function createFlowRequests(get: FlowGet) {
  return {
    /** The raw envelope of any options-flow path. */
    optionsFlowGet: (path: string) => get(path),
    fetchMarketFlow: async (limit?: unknown) =>
      normalizeMarketFlow(await get(`/uw/market-flow?limit=${clampLimit(limit)}`)),
    fetchMarketTide: async () => normalizeMarketTide(await get("/uw/market-tide")),
    fetchDarkPool: async (limit?: unknown) =>
      normalizeDarkPool(await get(`/uw/market-darkpool?limit=${clampLimit(limit)}`)),
    fetchOiChange: async (limit?: unknown) =>
      normalizeOiChange(await get(`/uw/oi-change?limit=${clampLimit(limit)}`)),
  };
}

export type DegradedKey =
  | "dashboard.uw.degraded.paused"
  | "dashboard.uw.degraded.disabled"
  | "dashboard.uw.degraded.notConfigured"
  | "dashboard.uw.degraded.unreachable"
  | "dashboard.uw.degraded.unavailableTemp"
  | "dashboard.uw.degraded.unavailable";

/** The notice of an unavailable feed's reason. */
export function degradedNoticeKey(reason: string | null): DegradedKey {
  switch (reason) {
    case "budget_exhausted":
      return "dashboard.uw.degraded.paused";
    case "disabled":
      return "dashboard.uw.degraded.disabled";
    case "api_key_missing":
      return "dashboard.uw.degraded.notConfigured";
    case "timeout":
    case "network_error":
      return "dashboard.uw.degraded.unreachable";
    case "invalid_json":
    case "internal_error":
      return "dashboard.uw.degraded.unavailableTemp";
    default:
      return reason?.startsWith("http_")
        ? "dashboard.uw.degraded.unavailableTemp"
        : "dashboard.uw.degraded.unavailable";
  }
}
