// The computations of the asset view's data sections, kept apart from their markup: the technical
// signal, the performance windows, the trading-data fields, the forex helpers, the filing rows and
// which addresses from service data may become links.
import type { PriceBar } from "../types";

type Body = Record<string, unknown>;

export const isRecord = (value: unknown): value is Body =>
  typeof value === "object" && value !== null && !Array.isArray(value);
export const recordOf = (value: unknown): Body => (isRecord(value) ? value : {});
export const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
export const num = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;
export const text = (value: unknown): string | null =>
  typeof value === "string" && value.trim() !== "" ? value : null;
/** A positive number, else null: the sections show "--" for a missing or zero figure. */
export const positive = (value: unknown): number | null => {
  const n = num(value);
  return n !== null && n > 0 ? n : null;
};

// ---- technical analysis -------------------------------------------------------------------------

export type Signal = "bullish" | "bearish" | "neutral";

export interface TechnicalParts {
  rsi: { value: number; interpretation: string | null } | null;
  sma: { sma20: number | null; sma50: number | null; sma200: number | null } | null;
  macd: { value: number; signal: number | null; histogram: number | null } | null;
  bbands: {
    upper: number | null;
    middle: number | null;
    lower: number | null;
    position: string | null;
  } | null;
}

/** The parts of a technical summary that carry their numbers; a part without them is left out. */
export function technicalParts(summary: unknown): TechnicalParts {
  const s = recordOf(summary);
  const rsi = recordOf(s.rsi);
  const sma = recordOf(s.sma);
  const macd = recordOf(s.macd);
  const bb = recordOf(s.bbands);
  const smaValues = { sma20: num(sma.sma20), sma50: num(sma.sma50), sma200: num(sma.sma200) };
  const rsiValue = num(rsi.value);
  const macdValue = num(macd.value);
  const middle = num(bb.middle);
  return {
    rsi: rsiValue === null ? null : { value: rsiValue, interpretation: text(rsi.interpretation) },
    sma: Object.values(smaValues).some((v) => v !== null) ? smaValues : null,
    macd:
      macdValue === null
        ? null
        : { value: macdValue, signal: num(macd.signal), histogram: num(macd.histogram) },
    bbands:
      middle === null
        ? null
        : { upper: num(bb.upper), middle, lower: num(bb.lower), position: text(bb.position) },
  };
}

export const hasTechnicalParts = (parts: TechnicalParts) =>
  parts.rsi !== null || parts.sma !== null || parts.macd !== null || parts.bbands !== null;

const SMA_WEIGHTS = [
  ["sma20", 0.5],
  ["sma50", 1],
  ["sma200", 1.5],
] as const;

/** Each side's score and the verdict, which needs a lead of more than 1. */
export function signalScore(
  parts: TechnicalParts,
  price: number | null,
): { bullish: number; bearish: number; signal: Signal } {
  let bullish = 0;
  let bearish = 0;
  if (parts.rsi) {
    const v = parts.rsi.value;
    if (v <= 30) bullish += 1;
    else if (v >= 70) bearish += 1;
    else if (v < 45) bearish += 0.5;
    else if (v > 55) bullish += 0.5;
  }
  if (parts.sma && price !== null && price > 0) {
    for (const [key, weight] of SMA_WEIGHTS) {
      const average = parts.sma[key];
      if (average === null || average <= 0) continue;
      if (price > average) bullish += weight;
      else bearish += weight;
    }
  }
  if (parts.macd) {
    if ((parts.macd.histogram ?? 0) > 0) bullish += 1;
    else bearish += 1;
    if (parts.macd.value > 0) bullish += 1;
    else bearish += 1;
  }
  if (parts.bbands?.position === "below_lower") bullish += 1;
  else if (parts.bbands?.position === "above_upper") bearish += 1;
  const signal: Signal = bullish - bearish > 1 ? "bullish" : bearish - bullish > 1 ? "bearish" : "neutral";
  return { bullish, bearish, signal };
}

export type MaAlignment = "up" | "down" | "mixed";

export function maAlignment(sma: NonNullable<TechnicalParts["sma"]>): MaAlignment {
  const { sma20: a, sma50: b, sma200: c } = sma;
  if (a === null || b === null || c === null) return "mixed";
  if (a > b && b > c) return "up";
  return a < b && b < c ? "down" : "mixed";
}

export type MacdState = "bullish" | "recovering" | "weakening" | "bearish";

export function macdState(macd: NonNullable<TechnicalParts["macd"]>): MacdState {
  const histogram = macd.histogram ?? 0;
  if (histogram > 0) return macd.value > 0 ? "bullish" : "recovering";
  return histogram < 0 && macd.value > 0 ? "weakening" : "bearish";
}

/** Where the price sits in the band, 0-100 %; 50 % for a band without width. */
export function bandPosition(price: number, lower: number, upper: number): number {
  if (upper - lower === 0) return 50;
  return clamp(((price - lower) / (upper - lower)) * 100, 0, 100);
}

export const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

// ---- performance --------------------------------------------------------------------------------

const DAY_S = 86_400;
export const PERFORMANCE_WINDOWS = [
  ["1W", 7],
  ["1M", 30],
  ["3M", 90],
  ["All", null],
] as const;

export interface PerformanceRow {
  period: (typeof PERFORMANCE_WINDOWS)[number][0];
  /** Null: fewer than two bars in the window. */
  figures: { change: number | null; high: number; low: number } | null;
}

export interface Performance {
  rows: PerformanceRow[];
  /** Annualised volatility in percent; null without enough bars. */
  volatility: number | null;
}

/** The windows back from the last bar, and the annualised volatility of the daily returns. */
export function performanceOf(bars: readonly PriceBar[], price: number | null): Performance | null {
  if (bars.length < 2 || price === null || !(price > 0)) return null;
  const sorted = [...bars].sort((a, b) => a.time - b.time);
  const last = sorted[sorted.length - 1]?.time ?? 0;
  const rows = PERFORMANCE_WINDOWS.map(([period, days]): PerformanceRow => {
    const window = days === null ? sorted : sorted.filter((bar) => bar.time >= last - days * DAY_S);
    const first = window[0];
    if (window.length < 2 || !first) return { period, figures: null };
    return {
      period,
      figures: {
        change: first.open > 0 ? ((price - first.open) / first.open) * 100 : null,
        high: Math.max(...window.map((bar) => bar.high)),
        low: Math.min(...window.map((bar) => bar.low)),
      },
    };
  });
  return { rows, volatility: annualVolatility(sorted) };
}

function annualVolatility(sorted: readonly PriceBar[]): number | null {
  if (sorted.length < 20) return null;
  const returns: number[] = [];
  for (let i = 1; i < sorted.length; i++) {
    const previous = sorted[i - 1]?.close ?? 0;
    const close = sorted[i]?.close ?? 0;
    if (previous > 0) returns.push(close / previous - 1);
  }
  if (returns.length <= 5) return null;
  const mean = returns.reduce((sum, r) => sum + r, 0) / returns.length;
  const variance = returns.reduce((sum, r) => sum + (r - mean) ** 2, 0) / returns.length;
  return Math.sqrt(variance) * Math.sqrt(252) * 100;
}

// ---- trading data and forex ----------------------------------------------------------------------

export type ForexPriceLabel = "close" | "mid" | "price";

export interface ForexTrading {
  label: ForexPriceLabel;
  bid: number | null;
  ask: number | null;
  /** Pips, shown with its bid and ask. */
  spreadPips: number | null;
}

/** Bid, ask and spread only for a midpoint quote with both sides above 0. */
export function forexTrading(forexQuote: unknown): ForexTrading {
  const q = recordOf(forexQuote);
  const kind = recordOf(q.priceContext).priceKind ?? q.priceKind;
  const label: ForexPriceLabel = kind === "barClose" ? "close" : kind === "midpoint" ? "mid" : "price";
  const bid = positive(q.bid);
  const ask = positive(q.ask);
  const quoted = kind === "midpoint" && bid !== null && ask !== null;
  const spread = num(q.spreadPips);
  return {
    label,
    bid: quoted ? bid : null,
    ask: quoted ? ask : null,
    spreadPips: quoted && spread !== null && spread >= 0 ? spread : null,
  };
}

const FOREX_MAJORS: ReadonlySet<string> = new Set(["EUR", "GBP", "JPY", "CHF", "AUD", "CAD", "NZD", "USD"]);

export type ForexClass = "major" | "minor" | "exotic";

/** The pair's two currencies from its symbol, and its class. */
export function forexPair(symbol: string): { base: string; quote: string; kind: ForexClass } {
  const letters = symbol.replace(/[/_-]/g, "").toUpperCase().slice(0, 6);
  const base = letters.slice(0, 3);
  const quote = letters.slice(3, 6);
  const listed = FOREX_MAJORS.has(base) && FOREX_MAJORS.has(quote);
  const withUsd = base === "USD" || quote === "USD";
  const kind: ForexClass = listed && withUsd ? "major" : listed ? "minor" : "exotic";
  return { base, quote, kind };
}

/** What the converter's field keeps of a typed text: digits, "." and ",". */
export const converterInput = (typed: string) => typed.replace(/[^0-9.,]/g, "");

/** The amount a converter text stands for (commas ignored); null when it is no number. */
export function converterAmount(input: string): number | null {
  const cleaned = input.replace(/,/g, "");
  if (!/^\d*\.?\d*$/.test(cleaned) || !/\d/.test(cleaned)) return null;
  const n = Number(cleaned);
  return Number.isFinite(n) ? n : null;
}

/** The trading sessions in UTC hours, lit while the hour is inside. */
export const FOREX_SESSIONS = [
  ["tokyo", 0, 9],
  ["london", 7, 16],
  ["newYork", 12, 21],
] as const;

export function sessionsOpen(utcHour: number): Set<(typeof FOREX_SESSIONS)[number][0]> {
  return new Set(FOREX_SESSIONS.filter(([, from, to]) => utcHour >= from && utcHour < to).map(([n]) => n));
}

// ---- filings --------------------------------------------------------------------------------------

export interface Filing {
  form: string;
  description: string | null;
  filedDate: string | null;
  reportDate: string | null;
  accessionNo: string | null;
  fileUrl: string | null;
}

export type FilingRow =
  | { kind: "filing"; filing: Filing }
  | { kind: "insider"; count: number; from: string | null; to: string | null; latest: Filing };

export const FILING_ROWS = 12;
const INSIDER_RUN = 3;

export function filingOf(value: unknown): Filing | null {
  const f = recordOf(value);
  const form = text(f.form);
  if (form === null) return null;
  return {
    form,
    description: text(f.description),
    filedDate: text(f.filedDate),
    reportDate: text(f.reportDate),
    accessionNo: text(f.accessionNo),
    fileUrl: text(f.fileUrl),
  };
}

/** The first twelve filings (newest first); a run of three or more form-4 filings is one row. */
export function filingRows(filings: readonly unknown[]): FilingRow[] {
  const list = filings
    .slice(0, FILING_ROWS)
    .map(filingOf)
    .filter((f) => f !== null);
  const rows: FilingRow[] = [];
  for (let i = 0; i < list.length; ) {
    let end = i;
    while (list[end]?.form === "4") end++;
    const run = list.slice(i, end);
    const first = run[0];
    const last = run[run.length - 1];
    if (run.length >= INSIDER_RUN && first && last) {
      rows.push({
        kind: "insider",
        count: run.length,
        from: last.filedDate,
        to: first.filedDate,
        latest: first,
      });
      i = end;
      continue;
    }
    const filing = list[i];
    if (filing) rows.push({ kind: "filing", filing });
    i++;
  }
  return rows;
}

// ---- links from service data ---------------------------------------------------------------------

/** A homepage as shown: no scheme, no "www." and no final "/". */
export const displayHost = (url: string) =>
  url
    .replace(/^[a-z]+:\/\//i, "")
    .replace(/^www\./i, "")
    .replace(/\/$/, "");
