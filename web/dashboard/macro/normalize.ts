// The macro dashboard answer, checked and put in one shape: missing texts empty, missing prices 0,
// entries that are not records dropped; an answer without `asOf` is refused.
export interface Tenor {
  label: string;
  seriesId: string;
  yield: number | null;
  change: number | null;
}

export interface YieldCurve {
  tenors: Tenor[];
  spread2s10s: number | null;
  inverted: boolean;
}

export interface MacroQuote {
  symbol: string;
  label: string;
  price: number;
  changePct: number;
  spark5d: number[];
  unit?: string;
}

export interface CryptoQuote {
  symbol: string;
  label: string;
  price: number;
  changePct24h: number;
  spark5d: number[];
}

export interface VolReading {
  price: number;
  changePct: number;
}

export type MacroRegion = "ES" | "AR" | "EU";

export interface RegionalIndicator {
  region: MacroRegion;
  label: string;
  value: number | null;
  unit: string;
  changePct: number | null;
  asOf?: string;
}

export interface MacroDashboard {
  asOf: string;
  yieldCurve: YieldCurve | null;
  fx: MacroQuote[];
  commodities: MacroQuote[];
  vol: { vix: VolReading | null; move: VolReading | null } | null;
  crypto: CryptoQuote[];
  regional: RegionalIndicator[];
}

type Fields = Record<string, unknown>;

const isRecord = (value: unknown): value is Fields =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const text = (value: unknown) => (typeof value === "string" ? value : "");
const numberOr = <T>(value: unknown, fallback: T): number | T => (isNumber(value) ? value : fallback);
const records = (value: unknown): Fields[] => (Array.isArray(value) ? value.filter(isRecord) : []);
const numbers = (value: unknown): number[] => (Array.isArray(value) ? value.filter(isNumber) : []);

function quote(entry: Fields): MacroQuote {
  const out: MacroQuote = {
    symbol: text(entry.symbol),
    label: text(entry.label),
    price: numberOr(entry.price, 0),
    changePct: numberOr(entry.changePct, 0),
    spark5d: numbers(entry.spark5d),
  };
  if (typeof entry.unit === "string") out.unit = entry.unit;
  return out;
}

function volReading(value: unknown): VolReading | null {
  return isRecord(value) && isNumber(value.price) && isNumber(value.changePct)
    ? { price: value.price, changePct: value.changePct }
    : null;
}

function yieldCurve(value: unknown): YieldCurve | null {
  if (!isRecord(value)) return null;
  return {
    tenors: records(value.tenors).map((tenor) => ({
      label: text(tenor.label),
      seriesId: text(tenor.seriesId),
      yield: numberOr(tenor.yield, null),
      change: numberOr(tenor.change, null),
    })),
    spread2s10s: numberOr(value.spread2s10s, null),
    inverted: value.inverted === true,
  };
}

function regional(entry: Fields): RegionalIndicator {
  const region = entry.region === "ES" || entry.region === "AR" ? entry.region : "EU";
  const out: RegionalIndicator = {
    region,
    label: text(entry.label),
    value: numberOr(entry.value, null),
    unit: text(entry.unit),
    changePct: numberOr(entry.changePct, null),
  };
  if (typeof entry.asOf === "string") out.asOf = entry.asOf;
  return out;
}

export function normalizeMacroDashboard(answer: unknown): MacroDashboard {
  if (!isRecord(answer)) throw new Error("Macro: payload is not an object");
  if (typeof answer.asOf !== "string" || answer.asOf === "") throw new Error("Macro: missing asOf");
  return {
    asOf: answer.asOf,
    yieldCurve: yieldCurve(answer.yieldCurve),
    fx: records(answer.fx).map(quote),
    commodities: records(answer.commodities).map(quote),
    vol: isRecord(answer.vol) ? { vix: volReading(answer.vol.vix), move: volReading(answer.vol.move) } : null,
    crypto: records(answer.crypto).map((entry) => ({
      symbol: text(entry.symbol),
      label: text(entry.label),
      price: numberOr(entry.price, 0),
      changePct24h: numberOr(entry.changePct24h, 0),
      spark5d: numbers(entry.spark5d),
    })),
    regional: records(answer.regional).map(regional),
  };
}
