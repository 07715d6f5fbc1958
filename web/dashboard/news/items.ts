// Reading one news item: its sentiment band, its texts, and the asset a symbol chip opens.
import type { AssetType } from "../../workspace";

export type NewsBand = "bullish" | "bearish" | "neutral";

export interface NewsItem {
  id: string;
  headline: string;
  summary: string;
  source: string;
  sourceTier: number | null;
  createdAt: string;
  url: string;
  symbols: string[];
  band: NewsBand | null;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown) => (typeof value === "string" ? value : "");

/** A score above 0.3 is bullish, below -0.3 bearish. */
export function bandOfScore(score: number): NewsBand {
  if (score > 0.3) return "bullish";
  if (score < -0.3) return "bearish";
  return "neutral";
}

const SERVICE_BANDS: Readonly<Record<string, NewsBand>> = {
  bullish: "bullish",
  positive: "bullish",
  bearish: "bearish",
  negative: "bearish",
  neutral: "neutral",
};

/** The band sent, else of the score, else of the insights' majority; null without any. */
export function newsBand(item: Record<string, unknown>): NewsBand | null {
  const sent = item.sentiment_band;
  if (typeof sent === "string" && sent !== "") return SERVICE_BANDS[sent.toLowerCase()] ?? "neutral";
  const score = item.sentiment_score;
  if (typeof score === "number" && Number.isFinite(score)) return bandOfScore(score);
  if (!Array.isArray(item.insights) || item.insights.length === 0) return null;
  let balance = 0;
  for (const insight of item.insights) {
    const sentiment = isRecord(insight) ? insight.sentiment : undefined;
    if (sentiment === "positive") balance += 1;
    else if (sentiment === "negative") balance -= 1;
  }
  return balance > 0 ? "bullish" : balance < 0 ? "bearish" : "neutral";
}

export function toNewsItem(value: unknown, index: number): NewsItem | null {
  if (!isRecord(value)) return null;
  const tier = value.source_tier;
  return {
    id: text(value.id) || String(index),
    headline: text(value.headline),
    summary: text(value.summary),
    source: text(value.source),
    sourceTier: tier === 1 || tier === 2 || tier === 3 ? tier : null,
    createdAt: text(value.created_at),
    url: text(value.url),
    symbols: Array.isArray(value.symbols)
      ? value.symbols.filter((s): s is string => typeof s === "string").slice(0, 3)
      : [],
    band: newsBand(value),
  };
}

export function toNewsItems(values: readonly unknown[]): NewsItem[] {
  return values.flatMap((value, index) => toNewsItem(value, index) ?? []);
}

/** The summary worth a line: present and not the headline again. */
export function distinctSummary(item: NewsItem): string | null {
  const summary = item.summary.trim();
  return summary !== "" && summary !== item.headline.trim() ? summary : null;
}

const FX_CODES = new Set([
  "USD",
  "EUR",
  "GBP",
  "JPY",
  "CHF",
  "AUD",
  "CAD",
  "NZD",
  "SEK",
  "NOK",
  "DKK",
  "SGD",
  "HKD",
  "MXN",
  "ZAR",
  "TRY",
  "BRL",
  "INR",
  "CNY",
  "KRW",
]);

/** The asset type a bare symbol most likely has: a currency pair, a crypto pair in dollars, else a stock. */
export function guessAssetType(symbol: string): AssetType {
  const upper = symbol.toUpperCase();
  if (
    (upper.length === 6 || upper.length === 7) &&
    FX_CODES.has(upper.slice(0, 3)) &&
    FX_CODES.has(upper.slice(3, 6))
  )
    return "FOREX";
  if (upper.length >= 6 && (upper.endsWith("USD") || upper.endsWith("USDT"))) return "CRYPTO";
  return "STOCK";
}
