// Pure readers of the service's quote and bar answers: whatever the body holds, the view gets a
// quote it can show and bars it can draw, and never a value it cannot trust.
import type {
  AssetType,
  BarRange,
  ChangeReference,
  DelayStatus,
  PriceBar,
  PriceContext,
  PriceKind,
  QuoteSnapshot,
  TimestampBasis,
} from "./types";

type Body = Record<string, unknown>;

const isRecord = (value: unknown): value is Body =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const record = (value: unknown): Body => (isRecord(value) ? value : {});
const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const finiteOrUndefined = (value: unknown): number | undefined => (finite(value) ? value : undefined);

const TEXT_MAX = 80;
/** The largest time a Date can hold. */
const MAX_DATE_MS = 8_640_000_000_000_000;

/** Trimmed, non-empty, at most 80 characters; anything else is undefined. */
function shortText(value: unknown): string | undefined {
  if (typeof value !== "string") return undefined;
  const text = value.trim();
  return text === "" ? undefined : text.slice(0, TEXT_MAX);
}

/** A currency code only when it is exactly three upper-case letters. */
export function currencyCodeOrUndefined(value: unknown): string | undefined {
  return typeof value === "string" && /^[A-Z]{3}$/.test(value) ? value : undefined;
}

/** Milliseconds from a date text or a number of milliseconds; 0 for anything unusable. */
export function parseTimestampMs(value: unknown): number {
  const ms = typeof value === "string" ? Date.parse(value) : typeof value === "number" ? value : Number.NaN;
  return Number.isFinite(ms) && ms > 0 && ms <= MAX_DATE_MS ? ms : 0;
}

/** The observation kind each price kind must come with. */
const BASIS_OF_KIND: Readonly<Record<PriceKind, TimestampBasis>> = {
  lastTrade: "trade",
  barClose: "bar",
  midpoint: "quote",
  providerPrice: "provider",
};
const CHANGE_REFERENCES: readonly ChangeReference[] = [
  "previousClose",
  "sessionOpen",
  "rolling24h",
  "unknown",
];
const DELAY_STATUSES: readonly DelayStatus[] = ["realTime", "delayed", "endOfDay"];

const oneOf = <T extends string>(words: readonly T[], value: unknown): T | undefined =>
  words.find((word) => word === value);

/** The price context of a body, or undefined when it is malformed in any part that matters. */
export function parsePriceContext(value: unknown): PriceContext | undefined {
  if (!isRecord(value) || !isRecord(value.observation)) return undefined;
  const kind = value.priceKind;
  if (typeof kind !== "string" || !Object.hasOwn(BASIS_OF_KIND, kind)) return undefined;
  const priceKind = kind as PriceKind;
  const observed = value.observation.kind;
  if (observed !== "unknown" && observed !== BASIS_OF_KIND[priceKind]) return undefined;
  const timestampBasis = observed as TimestampBasis;
  const context: PriceContext = {
    priceKind,
    timestampBasis,
    timestamp: timestampBasis === "unknown" ? 0 : parseTimestampMs(value.observation.timestamp),
  };
  const feed = shortText(value.feed);
  if (feed !== undefined) context.feed = feed;
  const changeReference = oneOf(CHANGE_REFERENCES, value.changeReference);
  if (changeReference !== undefined) context.changeReference = changeReference;
  return context;
}

/** The service's quote body of any asset type as a quote the view can show. */
export function normalizeQuote(symbol: string, type: AssetType, body: unknown): QuoteSnapshot {
  const b = record(body);
  const context = parsePriceContext(b.priceContext);
  const reference = context?.changeReference;
  const crypto = type === "CRYPTO";
  const price = finiteOrUndefined(type === "FOREX" ? b.mid : b.price) ?? 0;

  const day = crypto ? record(b.dailyBar) : b;
  const open = finiteOrUndefined(crypto ? day.o : b.open);
  const high = finiteOrUndefined(crypto ? day.h : b.high);
  const low = finiteOrUndefined(crypto ? day.l : b.low);
  const volume = finiteOrUndefined(crypto ? day.v : b.volume) ?? 0;
  let previousClose = finiteOrUndefined(crypto ? record(b.prevDailyBar).c : b.previousClose);
  if (reference === "sessionOpen" || reference === "rolling24h" || reference === "unknown") {
    previousClose = undefined;
  }
  const providerChange = crypto ? b.todaysChange : b.change;
  const providerPercent = crypto ? (b.todaysChangePerc ?? b.dailyChange) : b.changePercent;
  const changeFields = crypto
    ? ["todaysChange", "todaysChangePerc", "dailyChange"]
    : ["change", "changePercent"];
  const withheld = reference === "unknown" || changeFields.some((field) => b[field] === null);
  const derivable =
    !withheld &&
    (type !== "FOREX" || reference === "previousClose") &&
    previousClose !== undefined &&
    previousClose > 0 &&
    price > 0;
  const prev = previousClose ?? 0;
  const change = finite(providerChange) ? providerChange : derivable ? price - prev : 0;
  const changePercent = finite(providerPercent) ? providerPercent : derivable ? 100 * (price / prev - 1) : 0;

  let timestamp = 0;
  if (context) timestamp = context.timestamp;
  else if (type === "STOCK" && !Object.hasOwn(b, "priceContext")) timestamp = parseTimestampMs(b.timestamp);

  const quote: QuoteSnapshot = {
    symbol,
    price,
    change,
    changePercent,
    volume,
    timestamp,
    changeAvailable: !withheld && ((finite(providerChange) && finite(providerPercent)) || derivable),
  };
  const optional: Partial<QuoteSnapshot> = {
    high,
    low,
    open,
    previousClose,
    week52High: finiteOrUndefined(b.week52High),
    week52Low: finiteOrUndefined(b.week52Low),
    currency: currencyCodeOrUndefined(type === "FOREX" ? b.quote_currency : b.currency),
    exchange: shortText(b.exchange),
    feed: shortText(b.feed),
    quoteUnit: shortText(b.quoteUnit),
    stale: typeof b.stale === "boolean" ? b.stale : undefined,
    delayStatus: oneOf(DELAY_STATUSES, b.delayStatus),
  };
  if (context) {
    // The context's feed replaces the top-level one, even when the context names none.
    optional.feed = undefined;
    Object.assign(optional, context);
  }
  for (const [name, value] of Object.entries(optional)) {
    if (value !== undefined) Object.assign(quote, { [name]: value });
  }
  return quote;
}

export type QuoteTimeDescription =
  | { kind: "unknown" }
  | { kind: "future"; iso: string }
  | { kind: "bar"; date: string }
  | { kind: "reported"; iso: string };

const FUTURE_SLACK_MS = 60_000;

/** How the quote's time reads for display. */
export function describeQuoteTimestamp(quote: QuoteSnapshot, now: number): QuoteTimeDescription {
  if (quote.timestamp === 0) return { kind: "unknown" };
  const iso = new Date(quote.timestamp).toISOString();
  if (quote.timestamp > now + FUTURE_SLACK_MS) return { kind: "future", iso };
  if (quote.priceKind === "barClose") return { kind: "bar", date: iso.slice(0, 10) };
  return { kind: "reported", iso };
}

/** The quote, or when it has no price, one made from the latest bar. */
export function quoteFromBars(
  symbol: string,
  quote: QuoteSnapshot | null,
  bars: readonly PriceBar[],
): QuoteSnapshot | null {
  if ((quote && finite(quote.price) && quote.price > 0) || bars.length === 0) return quote;
  let last = bars[0]!;
  for (const bar of bars) if (bar.time > last.time) last = bar;
  const made: QuoteSnapshot = {
    symbol,
    price: last.close,
    change: 0,
    changePercent: 0,
    volume: last.volume ?? 0,
    high: last.high,
    low: last.low,
    open: last.open,
    timestamp: last.time * 1000,
    priceKind: "barClose",
    changeAvailable: false,
  };
  return made;
}

/** "GC" -> "GC=F"; anything that is not one to four letters stays as it is (trimmed, upper-cased). */
export function normalizeCommoditySymbol(symbol: string): string {
  const s = symbol.trim().toUpperCase();
  return /^[A-Z]{1,4}$/.test(s) ? `${s}=F` : s;
}

/** Rows as bars: unreadable rows dropped, the later of two rows with one time kept, oldest first. */
export function dedupeBars(rows: unknown): PriceBar[] {
  if (!Array.isArray(rows)) return [];
  const byTime = new Map<number, PriceBar>();
  for (const raw of rows) {
    if (!isRecord(raw)) continue;
    const time = raw.time ?? Math.floor(Date.parse(String(raw.date)) / 1000);
    if (!finite(time) || !finite(raw.open) || !finite(raw.high) || !finite(raw.low) || !finite(raw.close))
      continue;
    const bar: PriceBar = { time, open: raw.open, high: raw.high, low: raw.low, close: raw.close };
    if (finite(raw.volume)) bar.volume = raw.volume;
    if (finite(raw.vwap)) bar.vwap = raw.vwap;
    byTime.delete(time);
    byTime.set(time, bar);
  }
  return [...byTime.values()].sort((a, b) => a.time - b.time);
}

type ShiftBack = { days?: number; months?: number; years?: number };

/** Per range: the stocks and crypto timeframe, the forex and commodity interval, and the start. */
export const BAR_TIMEFRAMES: Readonly<
  Record<BarRange, { timeframe: string; interval: string; back: ShiftBack }>
> = {
  "1D": { timeframe: "5Min", interval: "minute", back: { days: 1 } },
  "1W": { timeframe: "15Min", interval: "hourly", back: { days: 7 } },
  "1M": { timeframe: "1Hour", interval: "hourly", back: { months: 1 } },
  "3M": { timeframe: "1Day", interval: "daily", back: { months: 3 } },
  "1Y": { timeframe: "1Day", interval: "daily", back: { years: 1 } },
  "5Y": { timeframe: "1Day", interval: "daily", back: { years: 5 } },
};

const utcDate = (d: Date) => d.toISOString().slice(0, 10);

/** The start and end dates of a range: moved back in the local calendar, written as UTC dates. */
export function barWindow(range: BarRange, now: Date): { start: string; end: string } {
  const { back } = BAR_TIMEFRAMES[range];
  const start = new Date(now);
  if (back.days) start.setDate(start.getDate() - back.days);
  if (back.months) start.setMonth(start.getMonth() - back.months);
  if (back.years) start.setFullYear(start.getFullYear() - back.years);
  return { start: utcDate(start), end: utcDate(now) };
}
