// The stand-in's seeded news: eighty items over the demo watchlist and other names, spread over the
// last days (one day of the week left without news), every tier and sector, and each of the three
// ways the service gives a sentiment. The filters work as the service's do.
const DAY_MS = 86_400_000;

export interface SeedItem {
  id: string;
  headline: string;
  summary: string;
  source: string;
  source_tier: 1 | 2 | 3;
  created_at: string;
  url: string;
  symbols: string[];
  sector: string;
  /** The score the filters compare, whichever form the item carries. */
  score: number;
  form: "band" | "score" | "insights";
}

const SYMBOLS: readonly (readonly [string, string])[] = [
  ["AAPL", "Technology"],
  ["MSFT", "Technology"],
  ["NVDA", "Technology"],
  ["BTC-USD", "Financials"],
  ["JPM", "Financials"],
  ["XOM", "Energy"],
  ["PFE", "Health Care"],
  ["AMZN", "Consumer Discretionary"],
  ["KO", "Consumer Staples"],
  ["GOOGL", "Communication Services"],
  ["CAT", "Industrials"],
  ["NEE", "Utilities"],
  ["LIN", "Materials"],
  ["PLD", "Real Estate"],
];

const SOURCES: Readonly<Record<1 | 2 | 3, readonly string[]>> = {
  1: ["Reuters", "Bloomberg", "Financial Times"],
  2: ["CNBC", "MarketWatch"],
  3: ["PR Newswire", "Business Wire"],
};

const VERBS = [
  "rallies on",
  "slips after",
  "holds steady despite",
  "jumps on",
  "falls on",
  "drifts ahead of",
];
const CAUSES = [
  "earnings beat",
  "guidance cut",
  "analyst upgrade",
  "regulatory probe",
  "new product",
  "rate outlook",
];
/** Days back from today that carry news; three days back is left empty. */
const NEWS_DAYS = [0, 1, 2, 4, 5, 6];
export const SEEDED_NEWS_COUNT = 80;
/** A lean of each day's news, so the days' averages differ. */
const DAY_MOOD: Readonly<Record<number, number>> = { 0: 0.45, 1: -0.5, 2: 0.15, 4: 0.6, 5: -0.25, 6: 0 };

function band(score: number): "bullish" | "bearish" | "neutral" {
  return score > 0.3 ? "bullish" : score < -0.3 ? "bearish" : "neutral";
}

export function seededNews(now: number): SeedItem[] {
  const midnight = Math.floor(now / DAY_MS) * DAY_MS;
  return Array.from({ length: SEEDED_NEWS_COUNT }, (_, i): SeedItem => {
    const [symbol, sector] = SYMBOLS[i % SYMBOLS.length] ?? ["AAPL", "Technology"];
    const second = i % 5 === 0 ? SYMBOLS[(i + 3) % SYMBOLS.length]?.[0] : undefined;
    const tier = ((i % 3) + 1) as 1 | 2 | 3;
    const sources = SOURCES[tier];
    const day = NEWS_DAYS[i % NEWS_DAYS.length] ?? 0;
    const spread = ((i * 37) % 181) / 100 - 0.9;
    const score = Math.round(Math.max(-1, Math.min(1, spread + (DAY_MOOD[day] ?? 0))) * 100) / 100;
    // Today's items lie in the minutes before now; older ones spread over their day.
    const created =
      day === 0 ? now - (i + 1) * 60_000 : midnight - day * DAY_MS + ((i * 53) % 1_380) * 60_000;
    const headline = `${symbol} ${VERBS[i % VERBS.length]} ${CAUSES[(i * 7) % CAUSES.length]}`;
    return {
      id: `feed-${i + 1}`,
      headline,
      summary: i % 4 === 0 ? headline : `Stand-in coverage of ${symbol}, item ${i + 1}.`,
      source: sources[i % sources.length] ?? "Reuters",
      source_tier: tier,
      created_at: new Date(created).toISOString(),
      url: `https://news.standin.invalid/feed/${i + 1}`,
      symbols: second ? [symbol, second] : [symbol],
      sector,
      score,
      form: (["band", "score", "insights"] as const)[i % 3] ?? "score",
    };
  });
}

/** The item as the service sends it: one of the three sentiment forms, no filter fields. */
export function wireItem(item: SeedItem): Record<string, unknown> {
  const { sector: _sector, score, form, ...wire } = item;
  if (form === "band") return { ...wire, sentiment_band: band(score) };
  if (form === "score") return { ...wire, sentiment_score: score };
  const positive = score > 0.3 ? 2 : score < -0.3 ? 0 : 1;
  const negative = score < -0.3 ? 2 : score > 0.3 ? 0 : 1;
  return {
    ...wire,
    insights: [
      ...Array.from({ length: positive }, () => ({ sentiment: "positive" })),
      ...Array.from({ length: negative }, () => ({ sentiment: "negative" })),
    ],
  };
}

const list = (value: string | null) =>
  (value ?? "")
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");

const numberOrNull = (value: string | null) => {
  if (value === null || value.trim() === "") return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
};

/** The items a feed query selects, newest first. */
export function filterNews(items: readonly SeedItem[], query: URLSearchParams, now: number): SeedItem[] {
  const symbols = new Set(list(query.get("symbols")).map((s) => s.toUpperCase()));
  const tiers = new Set(list(query.get("sourceTier")).map(Number));
  const sectors = new Set(list(query.get("sectors")).map((s) => s.toLowerCase()));
  const min = numberOrNull(query.get("sentimentMin"));
  const max = numberOrNull(query.get("sentimentMax"));
  const since = numberOrNull(query.get("sinceHours"));
  const limit = Math.max(1, Math.min(100, numberOrNull(query.get("limit")) ?? 50));
  return items
    .filter(
      (item) =>
        (symbols.size === 0 || item.symbols.some((s) => symbols.has(s.toUpperCase()))) &&
        (tiers.size === 0 || tiers.has(item.source_tier)) &&
        (sectors.size === 0 || sectors.has(item.sector.toLowerCase())) &&
        (min === null || item.score >= min) &&
        (max === null || item.score <= max) &&
        (since === null || Date.parse(item.created_at) >= now - since * 3_600_000),
    )
    .sort((a, b) => Date.parse(b.created_at) - Date.parse(a.created_at))
    .slice(0, limit);
}

/** The average sentiment per UTC day over the last `days` days, oldest first. */
export function sentimentTimeline(items: readonly SeedItem[], days: number, now: number) {
  const midnight = Math.floor(now / DAY_MS) * DAY_MS;
  return Array.from({ length: days }, (_, i) => {
    const start = midnight - (days - 1 - i) * DAY_MS;
    const onDay = items.filter((item) => {
      const at = Date.parse(item.created_at);
      return at >= start && at < start + DAY_MS;
    });
    const total = onDay.reduce((sum, item) => sum + item.score, 0);
    return {
      date: new Date(start).toISOString().slice(0, 10),
      count: onDay.length,
      avgSentiment: onDay.length === 0 ? 0 : Math.round((total / onDay.length) * 1_000) / 1_000,
    };
  });
}
