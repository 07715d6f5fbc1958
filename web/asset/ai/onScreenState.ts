// The plain-text block that goes before a prompt sent from the asset view: the figures the user
// sees at that moment, read from the newest cached answers of the symbol (no request), so that
// the answer agrees with the screen. The chat strips it again when a message turns to another ticker.
import { formatDecimal, pricePrecision } from "../../foundation/format";
import { normalizeSymbol } from "../../workspace";
import { type AssetDataCacheEntry, newestEntryOf } from "../cache";
import { normalizeEarnings } from "../earnings";
import {
  type EvidenceLabels,
  epsBasisLabel,
  fcfBasisLabel,
  figureOf,
  formatPeriodNote,
  formatUnitCurrencyNote,
  latestStatements,
  rowText,
  type StatementMetric,
  statementRows,
} from "../facts/evidence";
import type { AssetType, QuoteSnapshot } from "../types";
import { plainDecimal } from "./plainDecimal";

const CLOSING =
  "The user is looking at the values above right now. Any numeric claim you make about price, RSI, SMAs, MACD or Bollinger Bands MUST match these values. Do not contradict on-screen state. If a tool returns conflicting data, surface the conflict explicitly.";

const FACT_METRICS: readonly StatementMetric[] = [
  "revenue",
  "netIncome",
  "grossProfit",
  "operatingIncome",
  "basicEps",
  "dilutedEps",
  "operatingCashFlow",
  "freeCashFlow",
  "longTermDebt",
];

/** Statement rows the block states, newest first. */
const FACT_ROWS = 6;
/** EPS rows of the earnings answer the block states. */
const EPS_ROWS = 4;

type Body = Record<string, unknown>;
const record = (value: unknown): Body =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Body) : {};
const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const setAndNotZero = (value: unknown): value is number => finite(value) && value !== 0;

/** K, M, B with two decimals, plain below a thousand; "" for 0 or a value that is not finite. */
export function shortForm(value: unknown): string {
  if (!finite(value) || value === 0) return "";
  const abs = Math.abs(value);
  if (abs >= 1e9) return `${(value / 1e9).toFixed(2)}B`;
  if (abs >= 1e6) return `${(value / 1e6).toFixed(2)}M`;
  if (abs >= 1e3) return `${(value / 1e3).toFixed(2)}K`;
  return String(value);
}

const signed = (value: number, digits: number) => `${value >= 0 ? "+" : ""}${value.toFixed(digits)}`;

/** One of the block's figures: two decimals, or the asset's price precision below 1 so a sub-cent price keeps its digits. */
function figureDigits(value: number, type: AssetType, currency: string | undefined): number {
  return Math.abs(value) < 1 && value !== 0 ? pricePrecision(type, value, currency) : 2;
}

interface Figures {
  type: AssetType;
  currency: string | undefined;
}

const english = (value: number, f: Figures) =>
  formatDecimal(value, "en", figureDigits(value, f.type, f.currency), true);
const plain = (value: number, f: Figures) => value.toFixed(figureDigits(value, f.type, f.currency));

const interpretation = (part: Body) =>
  typeof part.interpretation === "string" && part.interpretation !== "" ? ` (${part.interpretation})` : "";

function priceLines(quote: QuoteSnapshot, f: Figures): string[] {
  const lines: string[] = [];
  if (finite(quote.price) && quote.price > 0) {
    const currency = (quote.currency || "USD").toUpperCase();
    let line = `- Price: ${currency} ${plain(quote.price, f)}`;
    if (finite(quote.changePercent)) line += ` (${signed(quote.changePercent, 2)}%)`;
    const volume = shortForm(quote.volume);
    if (volume) line += `, vol ${volume}`;
    lines.push(line);
  } else {
    lines.push("- Price: unavailable on screen (no verified quote loaded)");
  }
  if (finite(quote.week52Low) && finite(quote.week52High))
    lines.push(`- 52W range: ${english(quote.week52Low, f)} – ${english(quote.week52High, f)}`);
  return lines;
}

function technicalLines(summary: unknown, price: number | null, f: Figures): string[] {
  const s = record(summary);
  const lines: string[] = [];
  const rsi = record(s.rsi);
  if (finite(rsi.value)) lines.push(`- RSI(14): ${rsi.value.toFixed(1)}${interpretation(rsi)}`);

  const sma = record(s.sma);
  const averages = ([20, 50, 200] as const).map((n) => ({ n, value: sma[`sma${n}`] }));
  const positive = averages.filter(
    (a): a is { n: 20 | 50 | 200; value: number } => finite(a.value) && a.value > 0,
  );
  if (positive.length > 0) {
    const [a20, a50, a200] = [sma.sma20, sma.sma50, sma.sma200];
    const three = finite(a20) && finite(a50) && finite(a200);
    const alignment =
      three && a20 > a50 && a50 > a200
        ? " (aligned up)"
        : three && a20 < a50 && a50 < a200
          ? " (aligned down)"
          : "";
    lines.push(`- SMAs: ${positive.map((a) => `${a.n}=${english(a.value, f)}`).join(", ")}${alignment}`);
    if (price !== null) {
      const versus = positive.map(({ n, value }) => {
        const d = ((price - value) / value) * 100;
        return price >= value ? `ABOVE SMA${n} (+${d.toFixed(1)}%)` : `BELOW SMA${n} (${d.toFixed(1)}%)`;
      });
      lines.push(`- Price vs SMAs (computed, authoritative): price ${versus.join(", ")}`);
    }
  }

  const macd = record(s.macd);
  if (finite(macd.value) && finite(macd.signal) && finite(macd.histogram))
    lines.push(
      `- MACD(12,26,9): ${macd.value.toFixed(4)} / Signal ${macd.signal.toFixed(4)} / Histogram ${signed(macd.histogram, 4)}${interpretation(macd)}`,
    );

  const bands = record(s.bbands);
  if (finite(bands.lower) && finite(bands.middle) && finite(bands.upper)) {
    const position =
      bands.position === "above_upper"
        ? "above upper"
        : bands.position === "below_lower"
          ? "below lower"
          : "within bands";
    lines.push(
      `- Bollinger(20): Lower ${english(bands.lower, f)}, Middle ${english(bands.middle, f)}, Upper ${english(bands.upper, f)} (${position})`,
    );
  }
  return lines;
}

function fundamentalsLine(fundamentals: unknown): string | null {
  const stats = record(fundamentals).keyStats;
  if (typeof stats !== "object" || stats === null) return null;
  const k = record(stats);
  const entries: string[] = [];
  if (setAndNotZero(k.marketCap)) entries.push(`MCap ${shortForm(k.marketCap)}`);
  if (setAndNotZero(k.peRatio)) entries.push(`P/E ${k.peRatio.toFixed(1)}`);
  if (setAndNotZero(k.dividendYield)) entries.push(`Yield ${k.dividendYield.toFixed(2)}%`);
  return entries.length > 0 ? `- Fundamentals: ${entries.join(", ")}` : null;
}

function factText(row: Body, metric: StatementMetric, labels: EvidenceLabels): string | null {
  const value = figureOf(row, metric);
  if (value === null) return null;
  let note = formatUnitCurrencyNote(row, metric, labels);
  if (metric === "basicEps" || metric === "dilutedEps")
    note += `; ${labels.basis}: ${epsBasisLabel(row, metric, labels)}`;
  if (metric === "freeCashFlow") note += `; ${fcfBasisLabel(row, labels)}`;
  return `${metric} ${plainDecimal(value)} (${note})`;
}

function financialFacts(fundamentals: unknown, labels: EvidenceLabels): string | null {
  const rows = latestStatements(statementRows(fundamentals), FACT_ROWS);
  if (rows.length === 0) return null;
  const texts = rows.map((row) => {
    const facts = FACT_METRICS.map((metric) => factText(row, metric, labels)).filter((t) => t !== null);
    return [
      rowText(row, "period") ?? labels.unknown,
      formatPeriodNote(row, "income", labels),
      formatPeriodNote(row, "cashFlow", labels),
      formatPeriodNote(row, "balance", labels),
      ...(facts.length > 0 ? [facts.join("; ")] : []),
    ].join("; ");
  });
  return `Reported financial facts (newest first): ${texts.join(" | ")}. ${labels.withheld} ${labels.duration}`;
}

function earningsFacts(body: unknown): string | null {
  const view = normalizeEarnings(body);
  const parts: string[] = [];
  const withEps = view.rows.filter((row) => row.eps !== null).slice(0, EPS_ROWS);
  if (withEps.length > 0) {
    const basis = view.legacy ? "legacy response: date meaning not reported" : "statement period end";
    const currency = view.currency ?? (view.mixedCurrency ? "differs by row" : "not reported");
    const entries = withEps.map((row) => {
      const rowCurrency = view.mixedCurrency ? `; currency ${row.currency ?? "not reported"}` : "";
      return `${row.date ?? "date not reported"} EPS ${plainDecimal(row.eps ?? 0)} (${row.epsBasis ?? "basis not reported"}${rowCurrency})`;
    });
    parts.push(`Reported EPS (${basis}; currency ${currency}): ${entries.join(" | ")}`);
  }
  if (view.rows.length > 0)
    parts.push("Historical EPS consensus and surprise: not available on screen; do not infer a beat or miss");
  const next = view.upcoming;
  if (next) {
    const eps =
      next.epsEstimate === null
        ? "EPS estimate not reported"
        : `EPS estimate ${plainDecimal(next.epsEstimate)}`;
    const revenue =
      next.revenueEstimate === null
        ? "revenue estimate not reported"
        : `revenue estimate ${plainDecimal(next.revenueEstimate)}`;
    parts.push(
      `Next earnings scheduled ${next.scheduledDate ?? "date not reported"} (calendar date, not confirmed): ${eps}, ${revenue}; estimate currency and observation time not reported`,
    );
  }
  return parts.length > 0 ? parts.join("; ") : null;
}

/** The reported-facts line from the cached fundamentals and earnings, or null when neither gives anything. */
export function reportedFactsLine(entry: AssetDataCacheEntry, labels: EvidenceLabels): string | null {
  const parts = [
    financialFacts(entry.fundamentals, labels),
    entry.earnings === null || entry.earnings === undefined ? null : earningsFacts(entry.earnings),
  ].filter((part) => part !== null);
  return parts.length > 0 ? `- ${parts.join("; ")}` : null;
}

export interface OnScreenStateInput {
  symbol: string;
  type: AssetType;
  entry: AssetDataCacheEntry | null;
  /** Milliseconds since the epoch. */
  now: number;
  /** The English evidence labels, whatever the interface language. */
  labels: EvidenceLabels;
}

/** The block for the symbol, or null without a cached quote. */
export function onScreenStateBlock({ symbol, type, entry, now, labels }: OnScreenStateInput): string | null {
  const quote = entry?.quote;
  if (!entry || !quote) return null;
  const f: Figures = { type, currency: quote.currency };
  const price = finite(quote.price) && quote.price > 0 ? quote.price : null;
  const lines = [...priceLines(quote, f), ...technicalLines(entry.technicalSummary, price, f)];
  if (type === "STOCK") {
    const fundamentals = fundamentalsLine(entry.fundamentals);
    if (fundamentals) lines.push(fundamentals);
    const facts = reportedFactsLine(entry, labels);
    if (facts) lines.push(facts);
  }
  const age = Math.round((now - entry.fetchedAt) / 1000);
  const header = `[ON_SCREEN STATE for ${symbol} (${type}) — verified live data from the user's terminal, fetched ${new Date(entry.fetchedAt).toISOString()} (${age}s ago)]`;
  return [header, ...lines, CLOSING].join("\n");
}

export interface QuoteContextDeps {
  entries(): Readonly<Record<string, AssetDataCacheEntry>>;
  now(): number;
  labels(): EvidenceLabels;
}

/** `prependQuoteContext` over a cache and a clock. */
export function createQuoteContext(deps: QuoteContextDeps) {
  return function prependQuoteContext(prompt: string, symbol: string, type: AssetType): string {
    const entry = newestEntryOf(deps.entries(), normalizeSymbol(symbol));
    const block = onScreenStateBlock({ symbol, type, entry, now: deps.now(), labels: deps.labels() });
    return block === null ? prompt : `${block}\n\n${prompt}`;
  };
}
