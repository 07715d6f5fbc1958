// Event markets as the list draws them: yes/no prices from the service's JSON text, a category
// from the service or from keywords, sorted by volume.
import { httpUrl } from "../../shell/opener";
import { finite, isRecord, listOf, textOf } from "../read";

export type MarketCategory = "finance" | "crypto" | "politics" | "other";

export interface PredictionMarket {
  id: string;
  question: string;
  slug: string;
  eventSlug: string;
  yesPrice: number;
  noPrice: number;
  volume: number;
  endDate: string | null;
  category: MarketCategory;
}

/** Yes and no prices from a JSON text list; an unreadable text is an even market. */
export function outcomePrices(text: unknown): { yes: number; no: number } {
  let parsed: unknown;
  try {
    parsed = typeof text === "string" ? JSON.parse(text) : undefined;
  } catch {
    parsed = undefined;
  }
  if (!Array.isArray(parsed)) return { yes: 0.5, no: 0.5 };
  const yesValue = Number(parsed[0]);
  const yes = Number.isFinite(yesValue) && parsed[0] !== null && parsed[0] !== "" ? yesValue : 0.5;
  const noValue = Number(parsed[1]);
  const no = Number.isFinite(noValue) && parsed[1] !== null && parsed[1] !== "" ? noValue : 1 - yes;
  return { yes, no };
}

const FINANCE = [
  "stock",
  "market cap",
  "s&p",
  "sp500",
  "nasdaq",
  "dow",
  "fed",
  "interest rate",
  "gdp",
  "inflation",
  "recession",
  "treasury",
  "yield",
  "bank",
  "earnings",
  "ipo",
  "tariff",
  "trade war",
  "economy",
  "gold price",
  "oil price",
  "etf",
  "rate cut",
  "rate hike",
  "fomc",
  "fdv",
];
const CRYPTO = [
  "bitcoin",
  "btc",
  "ethereum",
  "crypto",
  "solana",
  "token",
  "blockchain",
  "defi",
  "nft",
  "binance",
  "coinbase",
  "mining",
  "halving",
  "metamask",
  "uniswap",
  "xrp",
  "cardano",
  "dogecoin",
  "airdrop",
  "megaeth",
];
const POLITICS = [
  "election",
  "president",
  "congress",
  "senate",
  "governor",
  "supreme court",
  "democrat",
  "republican",
  "nominee",
  "nomination",
  "primary",
  "gop",
  "ceasefire",
  "sanctions",
  "nato",
  "uranium",
  "nuclear",
  "iran",
  "strait of hormuz",
  "trump",
  "biden",
  "harris",
  "vance",
  "newsom",
  "desantis",
  "putin",
  "zelensky",
  "netanyahu",
  "xi jinping",
  "starmer",
  "macron",
  "modi",
];

const escapeWord = (word: string) => word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
// "At word starts": the keyword begins where no letter or digit comes before it.
const startsOf = (words: readonly string[]) =>
  new RegExp(`(?<![\\p{L}\\p{N}])(?:${words.map(escapeWord).join("|")})`, "iu");

const GROUPS: readonly (readonly [MarketCategory, RegExp])[] = [
  ["finance", new RegExp(`${startsOf(FINANCE).source}|(?<![\\p{L}\\p{N}])close at \\$`, "iu")],
  ["crypto", startsOf(CRYPTO)],
  ["politics", startsOf(POLITICS)],
];

const CATEGORIES: readonly MarketCategory[] = ["finance", "crypto", "politics", "other"];

export function categoryOf(question: string, given: unknown): MarketCategory {
  if (typeof given === "string" && (CATEGORIES as readonly string[]).includes(given))
    return given as MarketCategory;
  for (const [category, pattern] of GROUPS) if (pattern.test(question)) return category;
  return "other";
}

function market(value: unknown): PredictionMarket | null {
  if (!isRecord(value)) return null;
  const question = textOf(value.question);
  const id = textOf(value.id) || (typeof value.id === "number" ? String(value.id) : "");
  if (question === "" || id === "") return null;
  const slug = textOf(value.slug);
  const firstEvent = listOf(value.events)[0];
  const eventSlug = (isRecord(firstEvent) ? textOf(firstEvent.slug) : "") || slug;
  const { yes, no } = outcomePrices(value.outcomePrices);
  const volume = finite(value.volume) ?? finite(Number(value.volume)) ?? 0;
  const endDate = textOf(value.endDate) || null;
  return {
    id,
    question,
    slug,
    eventSlug,
    yesPrice: yes,
    noPrice: no,
    volume,
    endDate,
    category: categoryOf(question, value._category),
  };
}

/** The readable markets of an answer (a list, or the answer's `markets` list), largest volume first. */
export function toPredictionMarkets(answer: unknown): PredictionMarket[] {
  const raw = Array.isArray(answer) ? answer : isRecord(answer) ? listOf(answer.markets) : [];
  return raw.flatMap((m) => market(m) ?? []).sort((a, b) => b.volume - a.volume);
}

export type MarketFilter = "all" | Exclude<MarketCategory, "other">;

export const SHOWN_MARKETS = 10;

export const filterMarkets = (markets: readonly PredictionMarket[], filter: MarketFilter) =>
  markets.filter((m) => filter === "all" || m.category === filter).slice(0, SHOWN_MARKETS);

/** The event page of a market on the configured base, or null when the result is not http(s). */
export function eventUrl(base: string, eventSlug: string): string | null {
  if (base === "" || eventSlug === "") return null;
  return httpUrl(`${base.endsWith("/") ? base : `${base}/`}${encodeURIComponent(eventSlug)}`);
}
