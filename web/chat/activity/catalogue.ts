// Which category and icon a chat tool's data read shows with, and the live feed item of a tool step.
import { scrubVendorNames } from "../../foundation/errors";
import type { ToolStep } from "../types";
import type { ActivityItem } from "./types";

export interface ToolKind {
  category: string;
  icon: string;
}

const PRICE = { category: "PRICE", icon: "activity" };
const TECHNICALS = { category: "TECHNICALS", icon: "chart-line" };
const FUNDAMENTALS = { category: "FUNDAMENTALS", icon: "file-text" };
const NEWS = { category: "NEWS", icon: "newspaper" };

const ROWS: readonly [readonly string[], ToolKind][] = [
  [
    [
      "get_realtime_price",
      "get_crypto_price",
      "get_forex_quote",
      "get_commodity_price",
      "get_stock_movers",
      "get_crypto_movers",
    ],
    PRICE,
  ],
  [["get_technical_summary"], TECHNICALS],
  [["get_stock_fundamentals", "calculate_metrics", "get_analyst_ratings"], FUNDAMENTALS],
  [["get_earnings_history", "get_earnings_calendar"], { category: "EARNINGS", icon: "calendar" }],
  [
    ["get_company_news", "get_market_news", "get_news_sentiment", "crawl_news_site", "fetch_article_detail"],
    NEWS,
  ],
  [["xai_web_search", "web_search"], { category: "NEWS", icon: "globe" }],
  [["xai_x_search", "social_search"], { category: "NEWS", icon: "search" }],
  [
    ["get_unusual_options_activity", "get_gamma_exposure", "get_options_chain"],
    { category: "OPTIONS_FLOW", icon: "layers" },
  ],
  [["get_options_flow_summary", "get_dark_pool_prints"], { category: "DARK_POOLS", icon: "eye-off" }],
  [["get_insider_trades"], { category: "INSIDERS", icon: "user-check" }],
  [["get_politician_trades", "get_congress_trades"], { category: "CONGRESS", icon: "landmark" }],
  [["search_sec_filings"], { category: "SEC", icon: "folder" }],
  [["get_macro_indicators", "get_macro_indicator"], { category: "MACRO", icon: "globe" }],
  [
    ["screen_stocks", "screen_stocks_by_fundamentals", "screen_stocks_global"],
    { category: "SCREEN", icon: "filter" },
  ],
  [["get_portfolio_holdings", "get_portfolio_performance"], { category: "PORTFOLIO", icon: "briefcase" }],
];

export const TOOL_CATALOGUE: ReadonlyMap<string, ToolKind> = new Map(
  ROWS.flatMap(([tools, kind]) => tools.map((tool) => [tool, kind] as const)),
);

const INDICATOR_ENDINGS = ["_rsi", "_ema", "_sma", "_macd", "_bbands", "_atr", "_stochastic"];

/** The category and icon of a tool; tools outside the catalogue go by the shape of their name. */
export function toolKind(tool: string): ToolKind {
  const listed = TOOL_CATALOGUE.get(tool);
  if (listed) return listed;
  const ends = (list: readonly string[]) => list.some((e) => tool.endsWith(e));
  if (ends(INDICATOR_ENDINGS) || ends(["_historical", "_intraday"])) return TECHNICALS;
  if (tool.endsWith("_metrics")) return FUNDAMENTALS;
  if (tool.startsWith("get_") && (tool.endsWith("_price") || tool.endsWith("_quote"))) return PRICE;
  if (tool.includes("news") || tool.includes("sentiment") || tool.includes("article")) return NEWS;
  if (tool.startsWith("compare_")) return TECHNICALS;
  if (tool.startsWith("search_")) return { category: "GENERIC", icon: "search" };
  return { category: "GENERIC", icon: "activity" };
}

const TICKER_MAX_CHARS = 32;

function tickerOf(args: Record<string, unknown> | undefined): string | undefined {
  if (!args) return undefined;
  const text = (v: unknown) => (typeof v === "string" && v.trim() !== "" ? v : undefined);
  const first = (v: unknown) => (Array.isArray(v) ? text(v[0]) : undefined);
  const found = text(args.symbol) ?? text(args.ticker) ?? first(args.symbols) ?? first(args.tickers);
  return found?.toUpperCase().slice(0, TICKER_MAX_CHARS);
}

/** The live feed item of one tool step of a running answer, stamped with `time`. */
export function toolStepToActivity(step: ToolStep, time: Date | number): ActivityItem {
  const { category, icon } = toolKind(step.tool);
  const ticker = tickerOf(step.args);
  return {
    id: `live:${step.toolCallId || step.tool}`,
    source: "chat",
    kind: "reading",
    category,
    ...(ticker ? { ticker } : {}),
    verb: scrubVendorNames(step.displayName || "Analyzing market data"),
    icon,
    status: step.status === "completed" ? "done" : step.status,
    occurredAt: new Date(time).toISOString(),
    seen: true,
    ...(step.toolCallId ? { toolCallId: step.toolCallId } : {}),
  };
}
