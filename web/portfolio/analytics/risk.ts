// Pure readings of the service's risk answer: which figures may show, how each card is coloured,
// the calculation-details sentences and the tints of the correlation and sector views.
import type { TranslateFn, TranslationKey } from "../../foundation/i18n";
import type { HoldingRisk, HoldingRiskKey, RiskMetrics } from "../types";

export const MISSING = "—";

const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

const KNOWN_AVAILABILITY = new Set([
  "empty_portfolio",
  "no_priced_holdings",
  "insufficient_history",
  "benchmark_unavailable",
  "zero_variance",
  "zero_denominator",
]);

/** The text under a figure for its availability status; null when it is "available". */
export function availabilityText(status: unknown, t: TranslateFn): string | null {
  if (status === "available") return null;
  const known = typeof status === "string" && KNOWN_AVAILABILITY.has(status) ? status : "unknown";
  return t(`portfolio.risk.availability.${known}` as TranslationKey);
}

/** A figure may show only when its status is "available" and it is a finite number. */
export function showable(status: unknown, value: unknown): value is number {
  return status === "available" && finite(value);
}

export type Tone = "good" | "warn" | "bad" | "none";

export type MetricKey =
  | "sharpeRatio"
  | "sortinoRatio"
  | "maxDrawdown"
  | "annualizedVolatility"
  | "beta"
  | "alpha"
  | "treynorRatio"
  | "informationRatio"
  | "rSquared";

export interface MetricSpec {
  key: MetricKey;
  digits: number;
  suffix: "" | "%";
  tone(value: number): Tone;
}

const above = (good: number, warn: number) => (v: number) =>
  v > good ? "good" : v >= warn ? "warn" : ("bad" as Tone);
const below = (good: number, warn: number) => (v: number) =>
  v < good ? "good" : v <= warn ? "warn" : ("bad" as Tone);
const within = (v: number, low: number, high: number) => v >= low && v <= high;

/** The cards in their order with digits, suffix and colour bands. */
export const METRIC_CARDS: readonly MetricSpec[] = [
  { key: "sharpeRatio", digits: 2, suffix: "", tone: above(1, 0) },
  { key: "sortinoRatio", digits: 2, suffix: "", tone: above(1.5, 0) },
  // Coloured by magnitude: a drawdown sent as a negative number is as deep as its positive.
  { key: "maxDrawdown", digits: 1, suffix: "%", tone: (v) => below(10, 20)(Math.abs(v)) },
  { key: "annualizedVolatility", digits: 1, suffix: "%", tone: below(15, 30) },
  {
    key: "beta",
    digits: 2,
    suffix: "",
    tone: (v) => (within(v, 0.8, 1.2) ? "good" : within(v, 0.3, 1.5) ? "warn" : "bad"),
  },
  { key: "alpha", digits: 1, suffix: "%", tone: above(2, -2) },
  { key: "treynorRatio", digits: 1, suffix: "%", tone: above(10, 0) },
  { key: "informationRatio", digits: 2, suffix: "", tone: () => "none" },
  { key: "rSquared", digits: 1, suffix: "%", tone: (v) => (v >= 70 ? "good" : v >= 40 ? "warn" : "bad") },
];

export const TONE_CLASS: Record<Tone, string> = {
  good: "text-green-400",
  warn: "text-orange-400",
  bad: "text-red-400",
  none: "text-zinc-100",
};

export interface MetricCard {
  key: MetricKey;
  label: string;
  /** The figure with its digits and suffix, or "—". */
  text: string;
  tone: Tone;
  /** The availability text under a "—". */
  note: string | null;
}

/** The benchmark's name for labels: the context's symbol, else "not reported". */
export function benchmarkLabel(metrics: RiskMetrics, t: TranslateFn): string {
  const symbol = metrics.riskContext?.benchmarkSymbol;
  return typeof symbol === "string" && symbol ? symbol : t("portfolio.risk.notReported");
}

export function metricCards(
  metrics: RiskMetrics,
  t: TranslateFn,
  format: (value: number, digits: number) => string,
): MetricCard[] {
  const availability = metrics.riskContext?.availability ?? {};
  const benchmark = benchmarkLabel(metrics, t);
  return METRIC_CARDS.map((spec) => {
    const value = metrics[spec.key];
    const status = availability[spec.key];
    const label = t(`portfolio.risk.metric.${spec.key}`, { benchmark });
    if (!showable(status, value)) {
      return { key: spec.key, label, text: MISSING, tone: "none", note: availabilityText(status, t) };
    }
    return {
      key: spec.key,
      label,
      text: `${format(value, spec.digits)}${spec.suffix}`,
      tone: spec.tone(value),
      note: null,
    };
  });
}

export interface HoldingRiskCell {
  text: string;
  /** The availability text (tooltip) when the cell shows "—". */
  title: string | null;
}

export const HOLDING_RISK_COLUMNS: readonly { key: HoldingRiskKey; digits: number; suffix: "" | "%" }[] = [
  { key: "volatility", digits: 1, suffix: "%" },
  { key: "beta", digits: 2, suffix: "" },
  { key: "sharpe", digits: 2, suffix: "" },
  { key: "maxDrawdown", digits: 1, suffix: "%" },
];

export function holdingRiskCells(
  row: HoldingRisk,
  t: TranslateFn,
  format: (value: number, digits: number) => string,
): HoldingRiskCell[] {
  return HOLDING_RISK_COLUMNS.map(({ key, digits, suffix }) => {
    const status = row.availability?.[key];
    const value = row[key];
    return showable(status, value)
      ? { text: `${format(value, digits)}${suffix}`, title: null }
      : { text: MISSING, title: availabilityText(status, t) };
  });
}

/** The calculation-details sentences in their order. */
export function detailSentences(
  metrics: RiskMetrics,
  t: TranslateFn,
  formatUtc: (ms: number) => string,
  formatRate: (value: number) => string,
): string[] {
  const lines: string[] = [];
  const coverage = metrics.riskCoverage;
  if (coverage) {
    let line = t("portfolio.risk.coverage", {
      included: coverage.holdingsIncluded,
      total: coverage.holdingsTotal,
    });
    const excluded = Array.isArray(coverage.excludedSymbols) ? coverage.excludedSymbols : [];
    if (excluded.length > 0) line += t("portfolio.risk.excluded", { symbols: excluded.join(", ") });
    lines.push(line);
  }
  const context = metrics.riskContext;
  if (context) {
    const dates = context.sample?.portfolioDates ?? [];
    const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);
    let line = t("portfolio.risk.context", {
      symbol: benchmarkLabel(metrics, t),
      days: finite(context.effectiveDays) ? context.effectiveDays : MISSING,
      returns: count(context.sample?.portfolioReturns),
      aligned: count(context.sample?.alignedBenchmarkReturns),
    });
    if (Array.isArray(dates) && dates.length > 0) {
      line += t("portfolio.risk.range", { first: String(dates[0]), last: String(dates[dates.length - 1]) });
    }
    lines.push(line);
    const rate = context.assumptions?.riskFreeRateAnnual;
    const periods = context.assumptions?.annualizationPeriods;
    lines.push(
      t("portfolio.risk.assumptions", {
        rate: finite(rate) ? formatRate(rate * 100) : MISSING,
        periods: finite(periods) ? periods : MISSING,
      }),
    );
    lines.push(t("portfolio.risk.minimum"));
    if (context.assumptions?.fxMethod === "current_rates" && !metrics.fxNote) {
      lines.push(t("portfolio.risk.fxCurrent"));
    }
    const at = typeof context.calculatedAt === "string" ? Date.parse(context.calculatedAt) : Number.NaN;
    if (Number.isFinite(at)) lines.push(t("portfolio.risk.calculated", { time: formatUtc(at) }));
  } else {
    lines.push(t("portfolio.risk.noContext"));
  }
  if (metrics.fxNote) lines.push(metrics.fxNote);
  return lines;
}

/** The beta of the statistics row, or null when it may not show. */
export function manualBeta(metrics: RiskMetrics): number | null {
  const beta = metrics.beta;
  return showable(metrics.riskContext?.availability?.beta, beta) ? beta : null;
}

/** A correlation cell's tint. */
export function correlationClass(value: number): string {
  if (value >= 0.7) return "bg-red-500/25 text-red-200";
  if (value >= 0.3) return "bg-orange-500/20 text-orange-200";
  if (value >= -0.3) return "bg-zinc-800/60 text-zinc-300";
  if (value >= -0.7) return "bg-sky-500/20 text-sky-200";
  return "bg-green-500/25 text-green-200";
}

const SECTOR_COLORS: Readonly<Record<string, string>> = {
  Technology: "#38bdf8",
  Healthcare: "#22c55e",
  "Financial Services": "#f59e0b",
  "Consumer Cyclical": "#e879f9",
  "Communication Services": "#818cf8",
  Energy: "#ef4444",
  Industrials: "#94a3b8",
  "Consumer Defensive": "#e8d5a3",
  "Real Estate": "#fb923c",
  Utilities: "#2dd4bf",
  "Basic Materials": "#a78bfa",
  Unknown: "#52525b",
};

export const sectorColor = (sector: string): string =>
  Object.hasOwn(SECTOR_COLORS, sector) ? SECTOR_COLORS[sector]! : "#787b86";

/** Whether the sector view has anything to say: some sector other than "Unknown". */
export const sectorsShown = (sectors: RiskMetrics["sectorAllocation"]): boolean =>
  Array.isArray(sectors) && sectors.some((s) => s.sector !== "Unknown");

/** The last row's portfolio minus benchmark, in percentage points to two decimals; null without rows. */
export function benchmarkDifference(rows: RiskMetrics["benchmarkComparison"]): number | null {
  const last = Array.isArray(rows) ? rows[rows.length - 1] : undefined;
  if (!last || !finite(last.portfolioReturn) || !finite(last.benchmarkReturn)) return null;
  return Math.round((last.portfolioReturn - last.benchmarkReturn) * 100) / 100;
}
