// What the answer block shows of the AI's tool steps: data sources, chips, summaries, labels and
// queries. Pure functions over the steps; the components translate the results.

import { publicToolName, scrubVendorNames } from "../../foundation/errors";
import type { TranslationKey } from "../../foundation/i18n";
import type { ToolStep } from "../types";

export type SourceTone = "blue" | "gold" | "cyan" | "green" | "purple" | "red" | "neutral";

export interface ToolSource {
  name: string;
  tone: SourceTone;
}

const source = (name: string, tone: SourceTone, tools: readonly string[]) =>
  tools.map((tool) => [tool, { name, tone }] as const);

export const TOOL_SOURCES: ReadonlyMap<string, ToolSource> = new Map([
  ...source("Real-time market data", "blue", ["get_realtime_price", "get_realtime_quote"]),
  ...source("Historical market data", "blue", ["get_historical_bars", "get_chart_data"]),
  ...source("Technicals engine", "gold", ["get_technical_summary"]),
  ...source("Market-structure engine", "gold", ["get_market_structure"]),
  ...source("Market overview", "gold", ["get_market_summary", "get_market_overview"]),
  ...source("Stock-movers data", "gold", ["get_stock_movers"]),
  ...source("Market-breadth data", "gold", ["get_market_breadth"]),
  ...source("Sector-performance data", "gold", ["get_sector_performance"]),
  ...source("Market state", "blue", ["get_market_state"]),
  ...source("News data", "cyan", ["get_news_for_ticker", "get_news"]),
  ...source("Sentiment engine", "gold", ["get_symbol_sentiment", "get_news_sentiment"]),
  ...source("Fundamentals data", "blue", ["get_stock_fundamentals"]),
  ...source("Company data", "blue", ["get_company_overview", "get_company_profile"]),
  ...source("Economic-calendar data", "green", ["get_economic_calendar"]),
  ...source("Earnings-calendar data", "blue", ["get_earnings_calendar"]),
  ...source("Earnings data", "blue", ["get_earnings_history"]),
  ...source("SEC filings", "purple", ["search_sec_filings", "get_filing_summary", "search_filing_content"]),
  ...source("Insider-filing data", "purple", ["get_insider_trades"]),
  ...source("Congressional & insider data", "purple", ["get_politician_trades"]),
  ...source("Options-flow data", "red", ["get_options_flow", "get_unusual_options"]),
  ...source("Options data", "blue", ["get_options_chain"]),
  ...source("Dark-pool data", "gold", ["get_dark_pool"]),
  ...source("Macro data", "green", ["get_yield_curve", "get_policy_rate", "get_country_macro_series"]),
  ...source("Fed-calendar data", "green", ["get_fed_calendar"]),
  ...source("Crypto market data", "cyan", ["get_crypto_quote"]),
  ...source("FX market data", "cyan", ["get_forex_quote"]),
  ...source("Commodity market data", "cyan", ["get_commodity_quote"]),
  ...source("Compare engine", "gold", ["get_compare_stocks"]),
  ...source("Portfolio engine", "gold", ["get_portfolio_analysis"]),
  ...source("Web search", "cyan", ["web_search"]),
  ...source("Social search", "cyan", ["social_search"]),
  ...source("Energy data", "green", ["get_energy_daily_spot"]),
  ...source("Market data", "cyan", ["get_market_data"]),
]);

const SOURCE_PREFIXES: readonly (readonly [string, ToolSource])[] = [
  ["get_etherscan_", { name: "On-chain data", tone: "gold" }],
  ["get_moralis_", { name: "On-chain data", tone: "cyan" }],
  ["get_defillama_", { name: "On-chain data", tone: "green" }],
  ["get_finra_", { name: "Short-interest data", tone: "gold" }],
  ["get_eia_", { name: "Energy data", tone: "green" }],
  ["get_oecd_", { name: "Macro data", tone: "green" }],
];

const INTERNAL_SOURCE: ToolSource = { name: "Internal", tone: "neutral" };

/** Where a tool's data comes from, as the step detail names it. */
export function toolSource(tool: string): ToolSource {
  const direct = TOOL_SOURCES.get(tool);
  if (direct) return direct;
  // Prefixes before the public name: the public name of a vendor's tool hides its family.
  for (const [prefix, found] of SOURCE_PREFIXES) if (tool.startsWith(prefix)) return found;
  return TOOL_SOURCES.get(publicToolName(tool)) ?? INTERNAL_SOURCE;
}

/** Tool -> the last part of its live-progress key under "chat.ui.progress.tool.". */
export const PROGRESS_TOOL_KEYS: ReadonlyMap<string, string> = new Map([
  ["get_realtime_price", "livePrice"],
  ["get_realtime_quote", "liveQuote"],
  ["get_historical_bars", "history"],
  ["get_technical_summary", "technicals"],
  ["get_market_structure", "structure"],
  ["get_news_for_ticker", "headlines"],
  ["get_news", "marketNews"],
  ["get_symbol_sentiment", "sentiment"],
  ["get_news_sentiment", "sentiment"],
  ["get_stock_fundamentals", "fundamentals"],
  ["get_company_overview", "companyFile"],
  ["get_company_profile", "companyProfile"],
  ["get_economic_calendar", "macroCalendar"],
  ["get_earnings_calendar", "earningsDates"],
  ["get_earnings_history", "earningsHistory"],
  ["get_market_summary", "broadMarket"],
  ["get_market_overview", "broadMarket"],
  ["get_market_state", "marketState"],
  ["search_sec_filings", "secSearch"],
  ["get_filing_summary", "secFiling"],
  ["search_filing_content", "filingContent"],
  ["get_insider_trades", "insiders"],
  ["get_politician_trades", "congress"],
  ["get_options_flow", "optionsFlow"],
  ["get_unusual_options", "unusualOptions"],
  ["get_dark_pool", "darkPool"],
  ["get_crypto_quote", "cryptoPrice"],
  ["get_forex_quote", "forexRate"],
  ["get_commodity_quote", "commodityPrice"],
  ["get_compare_stocks", "compare"],
  ["get_portfolio_analysis", "portfolio"],
  ["get_chart_data", "chartData"],
  ["get_yield_curve", "yieldCurve"],
  ["get_fed_calendar", "fedCalendar"],
  ["get_options_chain", "optionsChain"],
]);

/** A text to show: a dictionary key with its values, or a text as it is. */
export type Shown = { key: TranslationKey; params?: Record<string, string | number> } | { text: string };

/** The live progress line's label of a step. */
export function progressStepLabel(step: ToolStep): Shown {
  const key = PROGRESS_TOOL_KEYS.get(step.tool);
  if (key) return { key: `chat.ui.progress.tool.${key}` as TranslationKey };
  const display = scrubVendorNames(step.displayName ?? "").trim();
  if (display !== "" && display.length < 40) return { text: display };
  const name = publicToolName(step.tool)
    .replace(/^(?:get_|search_)/, "")
    .replace(/_/g, " ");
  return { key: "chat.answer.reading", params: { name } };
}

/** The steps a user sees: synthetic ones never show. */
export function visibleSteps(steps: readonly ToolStep[] | undefined): ToolStep[] {
  return (steps ?? []).filter((s) => s.synthetic !== true);
}

function textValue(value: unknown): string | null {
  if (typeof value === "string" && value.trim() !== "") return value.trim();
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return null;
}

/** "(NVDA)", "(A,B)", "(A,B+2)" from the step's arguments, or "" without a symbol. */
export function symbolSuffix(args: Record<string, unknown> | undefined): string {
  if (!args) return "";
  const single = textValue(args.symbol) ?? textValue(args.ticker);
  if (single) return `(${single})`;
  const list = Array.isArray(args.symbols) ? args.symbols : Array.isArray(args.tickers) ? args.tickers : null;
  if (!list) return "";
  const names = list.map(textValue).filter((s): s is string => s !== null);
  if (names.length === 0) return "";
  const rest = names.length - 2;
  return `(${names.slice(0, 2).join(",")}${rest > 0 ? `+${rest}` : ""})`;
}

/** The chip's name: the public tool name and the symbols it ran for. */
export function chipName(step: ToolStep): string {
  const suffix = symbolSuffix(step.args);
  return suffix === "" ? publicToolName(step.tool) : `${publicToolName(step.tool)} ${suffix}`;
}

const TRAILING_MARK = /\n?[^\n]*(?:\.\.\. \[truncated:[^\n]*\]|\[truncated\]|\[unserializable\])\s*$/;

/** The preview as JSON, without the service's cut-off mark; undefined when it does not parse. */
export function parsePreview(preview: string | undefined): unknown {
  if (preview === undefined) return undefined;
  const text = preview.replace(TRAILING_MARK, "").trim();
  if (text === "") return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

const COUNTED_KEYS = [
  "rows",
  "data",
  "results",
  "bars",
  "candles",
  "series",
  "tiles",
  "yields",
  "metrics",
  "items",
  "movers",
] as const;

const UNIT_OF: Readonly<Record<(typeof COUNTED_KEYS)[number], string>> = {
  rows: "row",
  data: "row",
  results: "row",
  bars: "bar",
  candles: "candle",
  series: "series",
  tiles: "tile",
  yields: "yield",
  metrics: "metric",
  items: "item",
  movers: "mover",
};

const counted = (unit: string, count: number): Shown => ({
  key: `chat.steps.unit.${unit}${count === 1 ? "One" : "Other"}` as TranslationKey,
  params: { count },
});

/** What a chip shows after its arrow. */
export function resultSummary(step: ToolStep): Shown {
  if (step.status === "running") return { text: "…" };
  if (step.status === "failed") return { key: "chat.steps.failed" };
  const parsed = parsePreview(step.output_preview);
  if (Array.isArray(parsed)) return counted("item", parsed.length);
  if (parsed !== null && typeof parsed === "object") {
    const record = parsed as Record<string, unknown>;
    for (const key of COUNTED_KEYS) {
      const value = record[key];
      if (Array.isArray(value)) return counted(UNIT_OF[key], value.length);
    }
    return counted("field", Object.keys(record).length);
  }
  return { key: "chat.steps.ok" };
}

/** The summary button's text under the chips. */
export function stepsSummary(steps: readonly ToolStep[]): Shown[] {
  const total = steps.length;
  const done = steps.filter((s) => s.status !== "running").length;
  const failed = steps.filter((s) => s.status === "failed").length;
  const out: Shown[] = [];
  if (done < total) {
    out.push(
      done === 0
        ? { key: "chat.steps.analyzing" }
        : { key: "chat.steps.analyzingCount", params: { done, total } },
    );
  } else {
    out.push(
      total === 1
        ? { key: "chat.steps.analyzedOne" }
        : { key: "chat.steps.analyzedMany", params: { count: total } },
    );
  }
  if (failed > 0) out.push({ key: "chat.steps.failedCount", params: { count: failed } });
  return out;
}

const LEADING_VERBS =
  /^(?:getting|loading|computing|calculating|searching|analyzing|fetching|processing|checking)\s+/i;
const DROPPED_WORDS = /\b(?:real-time|get|symbol|financial|news for)\b/gi;
const SHORT_LABEL_MAX = 40;

/** The step detail's short label. */
export function shortLabel(step: ToolStep): string {
  const display = scrubVendorNames(step.displayName ?? "").trim();
  let label = display !== "" ? display : publicToolName(step.tool).replace(/_/g, " ");
  label = label.replace(LEADING_VERBS, "");
  label = label.replace(DROPPED_WORDS, " ");
  label = label
    .replace(/technical summary/gi, "technicals")
    .replace(/stock market summary/gi, "market summary")
    .replace(/news sentiment/gi, "sentiment")
    .replace(/\s+/g, " ")
    .trim();
  if (label === "") label = publicToolName(step.tool).replace(/_/g, " ");
  return label.length > SHORT_LABEL_MAX ? `${label.slice(0, 39)}…` : label;
}

const HIDDEN_ARG = (key: string) => key.startsWith("_") || key === "apiKey" || key === "token";

function argValue(key: string, value: unknown): string {
  if (Array.isArray(value)) {
    const shown = value.slice(0, 4).map((v) => (typeof v === "object" && v !== null ? "…" : String(v)));
    const rest = value.length - 4;
    return `${key}: ${shown.join(", ")}${rest > 0 ? ` +${rest}` : ""}`;
  }
  if (value !== null && typeof value === "object") return `${key}: …`;
  if (key === "days") return `${String(value)}d`;
  if (key === "limit") return `limit ${String(value)}`;
  if (key === "symbol" || key === "ticker") return String(value);
  return `${key}: ${String(value)}`;
}

/** The step's arguments as the detail's "Query" line. */
export function queryText(args: Record<string, unknown> | undefined): string {
  if (!args) return "";
  return Object.entries(args)
    .filter(([key, value]) => !HIDDEN_ARG(key) && value !== undefined)
    .map(([key, value]) => argValue(key, value))
    .join(" · ");
}

export type ProgressPhase = "connecting" | "tools" | "processing" | "generating";

/** The live line's phase; synthetic steps count here. */
export function progressPhase(content: string, steps: readonly ToolStep[] | undefined): ProgressPhase {
  if (content !== "") return "generating";
  const all = steps ?? [];
  if (all.length === 0) return "connecting";
  if (all.some((s) => s.status === "running")) return "tools";
  return "processing";
}

/** "5s", "1m 4s" from 5 s on; null before. */
export function elapsedText(ms: number): Shown | null {
  const total = Math.floor(ms / 1000);
  if (total < 5) return null;
  if (total < 60) return { key: "chat.answer.elapsedSeconds", params: { s: total } };
  return { key: "chat.answer.elapsedMinutes", params: { m: Math.floor(total / 60), s: total % 60 } };
}

export type ConfidenceTier = "high" | "medium" | "low";

/** The tier (and the percentage of a numeric confidence) of an answer's metadata, or null. */
export function confidenceOf(value: unknown): { tier: ConfidenceTier; percent?: number } | null {
  if (typeof value === "number" && Number.isFinite(value)) {
    const tier: ConfidenceTier = value >= 0.8 ? "high" : value >= 0.5 ? "medium" : "low";
    return { tier, percent: Math.round(value * 100) };
  }
  if (typeof value !== "string") return null;
  const word = value.trim().toUpperCase();
  if (word === "HIGH") return { tier: "high" };
  if (word === "MODERATE") return { tier: "medium" };
  if (word === "LOW") return { tier: "low" };
  return null;
}
