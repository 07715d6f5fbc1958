// The options flow and dark pool bundle of a stock: its five sections parsed field by field (each
// field from the first listed key that holds a value), and one loader that keeps an answer a
// minute and shares a request already under way.
import { isRecord, text } from "../sections/rules";

export type SectionReason = string;

export type BundleSection<T> =
  | { available: true; data: T; reason: null }
  | { available: false; data: null; reason: SectionReason };

export interface FlowRow {
  side: "call" | "put" | "unknown";
  strike: number | null;
  expiry: string | null;
  premium: number | null;
  size: number | null;
  tag: "sweep" | "floor" | "multi" | null;
  rule: string | null;
  firedAt: string | null;
}

export interface OptionsVolume {
  date: string | null;
  callVolume: number | null;
  putVolume: number | null;
  callPremium: number | null;
  putPremium: number | null;
  callOpenInterest: number | null;
  putOpenInterest: number | null;
  avg30DayCallVolume: number | null;
  avg30DayPutVolume: number | null;
  putCallRatio: number | null;
  callPremiumShare: number | null;
}

export interface DarkPoolPrint {
  executedAt: string | null;
  size: number | null;
  price: number | null;
  notional: number | null;
  venue: string | null;
}

export interface GammaExposure {
  date: string | null;
  callGamma: number | null;
  putGamma: number | null;
  netGamma: number | null;
  callDelta: number | null;
  putDelta: number | null;
  regime: "long" | "short" | "unknown";
}

export interface MaxPainRow {
  expiry: string | null;
  maxPain: number | null;
  nextUpperStrike: number | null;
  nextLowerStrike: number | null;
  close: number | null;
}

export interface OptionsBundle {
  symbol: string | null;
  flow: BundleSection<FlowRow[]>;
  optionsVolume: BundleSection<OptionsVolume>;
  darkpool: BundleSection<DarkPoolPrint[]>;
  gex: BundleSection<GammaExposure>;
  maxPain: BundleSection<MaxPainRow[]>;
}

type Row = Record<string, unknown>;

/** The value of the first key that is present and not empty. */
function first(row: Row, keys: readonly string[]): unknown {
  for (const key of keys) {
    const value = row[key];
    if (value !== undefined && value !== null && value !== "") return value;
  }
  return undefined;
}

/** A number, numeric text included; null when missing or not finite. */
export function numberOf(value: unknown): number | null {
  const n =
    typeof value === "number"
      ? value
      : typeof value === "string" && value.trim() !== ""
        ? Number(value)
        : Number.NaN;
  return Number.isFinite(n) ? n : null;
}

const numAt = (row: Row, ...keys: string[]) => numberOf(first(row, keys));
const textAt = (row: Row, ...keys: string[]) => {
  const value = first(row, keys);
  return typeof value === "string" ? value : typeof value === "number" ? String(value) : null;
};
const round = (value: number, digits: number) => Number(value.toFixed(digits));

/** The rows of a list section: the data itself or its `data` member, objects only. */
function rowsOf(data: unknown): Row[] | null {
  const list = Array.isArray(data) ? data : isRecord(data) && Array.isArray(data.data) ? data.data : null;
  return list === null ? null : list.filter(isRecord);
}

function sideOf(row: Row): FlowRow["side"] {
  const raw = textAt(row, "type", "option_type")?.toLowerCase();
  if (raw === "call" || raw === "c") return "call";
  return raw === "put" || raw === "p" ? "put" : "unknown";
}

function flowOf(data: unknown): FlowRow[] | null {
  return (
    rowsOf(data)?.map((row) => ({
      side: sideOf(row),
      strike: numAt(row, "strike"),
      expiry: textAt(row, "expiry", "expiration"),
      premium: numAt(row, "total_premium", "premium"),
      size: numAt(row, "total_size", "volume", "size"),
      tag: row.has_sweep ? "sweep" : row.has_floor ? "floor" : row.has_multileg ? "multi" : null,
      rule: textAt(row, "rule_name", "alert_rule"),
      firedAt: textAt(row, "created_at", "executed_at"),
    })) ?? null
  );
}

function volumeOf(data: unknown): OptionsVolume | null {
  const row = isRecord(data) && isRecord(data.data) ? data.data : isRecord(data) ? data : null;
  if (row === null) return null;
  const callVolume = numAt(row, "call_volume", "total_call_volume");
  const putVolume = numAt(row, "put_volume", "total_put_volume");
  const callPremium = numAt(row, "call_premium", "total_call_premium");
  const putPremium = numAt(row, "put_premium", "total_put_premium");
  const premiums = callPremium !== null && putPremium !== null ? callPremium + putPremium : 0;
  return {
    date: textAt(row, "date"),
    callVolume,
    putVolume,
    callPremium,
    putPremium,
    callOpenInterest: numAt(row, "call_open_interest", "call_oi"),
    putOpenInterest: numAt(row, "put_open_interest", "put_oi"),
    avg30DayCallVolume: numAt(row, "avg_30_day_call_volume", "avg30_day_call_volume"),
    avg30DayPutVolume: numAt(row, "avg_30_day_put_volume", "avg30_day_put_volume"),
    putCallRatio:
      callVolume !== null && putVolume !== null && callVolume > 0 ? round(putVolume / callVolume, 3) : null,
    callPremiumShare:
      callPremium !== null && putPremium !== null && premiums > 0 ? round(callPremium / premiums, 4) : null,
  };
}

function darkpoolOf(data: unknown): DarkPoolPrint[] | null {
  return (
    rowsOf(data)?.map((row) => {
      const size = numAt(row, "size", "volume");
      const price = numAt(row, "price", "nbbo_price");
      const stated = numAt(row, "premium", "value", "notional");
      return {
        executedAt: textAt(row, "executed_at", "tape_time", "created_at"),
        size,
        price,
        notional: stated ?? (size !== null && price !== null ? round(size * price, 2) : null),
        venue: textAt(row, "market_center", "exchange", "venue"),
      };
    }) ?? null
  );
}

function gexOf(data: unknown): GammaExposure | null {
  const rows = rowsOf(data) ?? (isRecord(data) ? [data] : null);
  if (rows === null) return null;
  let latest: Row | null = null;
  for (const row of rows) {
    const date = textAt(row, "date") ?? "";
    if (latest === null || date > (textAt(latest, "date") ?? "")) latest = row;
  }
  const row = latest ?? {};
  const callGamma = numAt(row, "call_gamma");
  const putGamma = numAt(row, "put_gamma");
  const netGamma = callGamma === null && putGamma === null ? null : (callGamma ?? 0) + (putGamma ?? 0);
  return {
    date: textAt(row, "date"),
    callGamma,
    putGamma,
    netGamma,
    callDelta: numAt(row, "call_delta"),
    putDelta: numAt(row, "put_delta"),
    regime: netGamma === null ? "unknown" : netGamma >= 0 ? "long" : "short",
  };
}

function maxPainOf(data: unknown): MaxPainRow[] | null {
  const rows = rowsOf(data);
  if (rows === null) return null;
  return rows
    .map((row) => ({
      expiry: textAt(row, "expiry", "expiration"),
      maxPain: numAt(row, "max_pain"),
      nextUpperStrike: numAt(row, "next_upper_strike"),
      nextLowerStrike: numAt(row, "next_lower_strike"),
      close: numAt(row, "close"),
    }))
    .sort((a, b) => (a.expiry ?? "").localeCompare(b.expiry ?? ""));
}

function section<T>(value: unknown, parse: (data: unknown) => T | null): BundleSection<T> {
  if (!isRecord(value)) return { available: false, data: null, reason: "invalid_json" };
  if (value.available !== true) {
    return { available: false, data: null, reason: text(value.reason) ?? "internal_error" };
  }
  const data = parse(value.data);
  return data === null
    ? { available: false, data: null, reason: "invalid_json" }
    : { available: true, data, reason: null };
}

export function parseOptionsBundle(answer: unknown): OptionsBundle {
  const body = isRecord(answer) ? answer : {};
  return {
    symbol: text(body.symbol),
    flow: section(body.flow, flowOf),
    optionsVolume: section(body.optionsVolume, volumeOf),
    darkpool: section(body.darkpool, darkpoolOf),
    gex: section(body.gex, gexOf),
    maxPain: section(body.maxPain, maxPainOf),
  };
}

// ---- the loader -----------------------------------------------------------------------------------

export const BUNDLE_TTL_MS = 60_000;
export const DEFAULT_BUNDLE_LIMIT = 25;

/** The symbol trimmed and upper-cased, the limit floored into 1-100 (25 when it is no number). */
export function bundleRequest(symbol: string, limit: unknown = DEFAULT_BUNDLE_LIMIT) {
  const SYMBOL = symbol.trim().toUpperCase();
  const n = typeof limit === "number" && Number.isFinite(limit) ? Math.floor(limit) : DEFAULT_BUNDLE_LIMIT;
  const bounded = Math.min(100, Math.max(1, n));
  return {
    key: `${SYMBOL}:${bounded}`,
    path: `/uw/ticker/${encodeURIComponent(SYMBOL)}/bundle?limit=${bounded}`,
  };
}

export interface BundleLoaderDeps {
  get(path: string): Promise<unknown>;
  now(): number;
}

export function createBundleLoader(deps: BundleLoaderDeps) {
  const cache = new Map<string, { at: number; bundle: OptionsBundle }>();
  const inFlight = new Map<string, Promise<OptionsBundle>>();
  return function loadOptionsBundle(symbol: string, limit?: unknown): Promise<OptionsBundle> {
    const { key, path } = bundleRequest(symbol, limit);
    const cached = cache.get(key);
    if (cached && deps.now() - cached.at < BUNDLE_TTL_MS) return Promise.resolve(cached.bundle);
    const running = inFlight.get(key);
    if (running) return running;
    const request = deps
      .get(path)
      .then((answer) => {
        const bundle = parseOptionsBundle(answer);
        cache.set(key, { at: deps.now(), bundle });
        return bundle;
      })
      .finally(() => inFlight.delete(key));
    inFlight.set(key, request);
    return request;
  };
}
