// The AI research articles: categories, the latest or a category's newest, and one article. List
// answers come in several shapes; anything else reads as empty.
import { apiClient } from "../../session/api";
import { isRecord, listOf, textOf } from "../read";

type Get = (path: string) => Promise<unknown>;

export interface ResearchArticle {
  id: string;
  title: string;
  description: string;
  content: string;
  category: string;
  tickers: string[];
  imageUrl: string;
  createdAt: string;
  publishedAt: string;
}

export const MAX_TICKER_CHIPS = 8;

/** Tickers from a list or a comma-separated text: trimmed, empty ones dropped, at most eight. */
export function tickersOf(value: unknown): string[] {
  const items =
    typeof value === "string" ? value.split(",") : listOf(value).filter((v) => typeof v === "string");
  return (items as string[])
    .map((item) => item.trim())
    .filter((item) => item !== "")
    .slice(0, MAX_TICKER_CHIPS);
}

export function toArticle(value: unknown): ResearchArticle | null {
  if (!isRecord(value)) return null;
  const id = typeof value.id === "number" ? String(value.id) : textOf(value.id);
  if (id === "") return null;
  return {
    id,
    title: textOf(value.title),
    description: textOf(value.description),
    content: textOf(value.content),
    category: textOf(value.category),
    tickers: tickersOf(value.tickers),
    imageUrl: textOf(value.imageUrl),
    createdAt: textOf(value.createdAt),
    publishedAt: textOf(value.publishedAt),
  };
}

const LIST_FIELDS = ["articles", "data", "items", "results"] as const;

/** A list, or the first list among the answer's `articles`, `data`, `items`, `results`. */
export function articleList(answer: unknown): ResearchArticle[] {
  let raw: unknown[] = [];
  if (Array.isArray(answer)) raw = answer;
  else if (isRecord(answer)) {
    const field = LIST_FIELDS.find((name) => Array.isArray(answer[name]));
    if (field) raw = answer[field] as unknown[];
  }
  return raw.flatMap((item) => toArticle(item) ?? []);
}

/** "market_outlook" reads "Market Outlook". */
export const categoryLabel = (category: string) =>
  category
    .split("_")
    .filter((word) => word !== "")
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(" ");

export function createResearchApi(get: Get = (path) => apiClient.get<unknown>(path)) {
  return {
    async fetchResearchCategories(): Promise<string[]> {
      const answer = await get("/analysis/categories");
      const raw = Array.isArray(answer) ? answer : isRecord(answer) ? listOf(answer.categories) : [];
      return raw.filter((c): c is string => typeof c === "string" && c !== "");
    },
    fetchLatestResearch: async (limit = 30) => articleList(await get(`/analysis/latest?limit=${limit}`)),
    fetchResearchByCategory: async (category: string, limit = 30) =>
      articleList(await get(`/analysis/category/${encodeURIComponent(category)}?limit=${limit}`)),
    async fetchResearchArticle(id: string): Promise<ResearchArticle> {
      const article = toArticle(await get(`/analysis/${encodeURIComponent(id)}`));
      if (!article) throw new Error("Research: article is not readable");
      return article;
    },
  };
}

export const researchApi = createResearchApi();
