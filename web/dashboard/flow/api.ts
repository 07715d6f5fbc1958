// Short volume and insider trades of one symbol, and one insider's history across companies: the
// requests with their input checks and the answers as the widgets draw them.
import { apiClient } from "../../session/api";
import { finite, isRecord, type Json, listOf, numberOr, textOf } from "../read";

type Get = (path: string) => Promise<unknown>;
const serviceGet: Get = (path) => apiClient.get<unknown>(path);

export const SHORT_WINDOW_DAYS = 30;
export const SQUEEZE_PCT = 40;
export const INSIDER_WINDOW_DAYS = 90;
export const HISTORY_PERIODS = [90, 365] as const;
export type HistoryPeriod = (typeof HISTORY_PERIODS)[number];
export const DEFAULT_SYMBOL = "SPY";
export const SYMBOL_MAX = 10;

const ALIASES: Readonly<Record<string, string>> = { APPL: "AAPL" };
export const insiderSymbol = (symbol: string) => ALIASES[symbol] ?? symbol;

/** A letter, then 1 to 80 letters, digits, spaces, hyphens, apostrophes or dots. */
const NAME_RULE = /^\p{L}[\p{L}\p{N} \-'.]{1,80}$/u;
export const isInsiderName = (name: string) => NAME_RULE.test(name);

/** The digits of a CIK ("CIK" prefix dropped) when they are 1 to 10 digits, else null. */
export function cikDigits(cik: string | null | undefined): string | null {
  if (!cik) return null;
  const digits = cik.trim().replace(/^cik/i, "");
  return /^\d{1,10}$/.test(digits) ? digits : null;
}

export interface ShortPoint {
  date: string;
  totalVolume: number;
  shortVolume: number;
  shortPercent: number;
}

export interface ShortVolume {
  symbol: string;
  windowDays: number;
  asOf: string;
  series: ShortPoint[];
  summary: {
    latest: ShortPoint | null;
    avgShortPercent: number | null;
    trend: "rising" | "falling" | "stable";
    sampleSize: number;
    squeezeFlag: boolean;
  };
}

function shortPoint(value: unknown): ShortPoint | null {
  if (!isRecord(value) || typeof value.date !== "string") return null;
  return {
    date: value.date,
    totalVolume: numberOr(value.totalVolume, 0),
    shortVolume: numberOr(value.shortVolume, 0),
    shortPercent: numberOr(value.shortPercent, 0),
  };
}

export function normalizeShortVolume(value: unknown, now = () => new Date().toISOString()): ShortVolume {
  if (!isRecord(value)) throw new Error("Short volume: payload is not an object");
  if (typeof value.symbol !== "string" || value.symbol === "")
    throw new Error("Short volume: missing symbol");
  const summary: Json = isRecord(value.summary) ? value.summary : {};
  const trend = summary.trend === "rising" || summary.trend === "falling" ? summary.trend : "stable";
  return {
    symbol: value.symbol,
    windowDays: numberOr(value.windowDays, SHORT_WINDOW_DAYS),
    asOf: textOf(value.asOf) || now(),
    series: listOf(value.series).flatMap((p) => shortPoint(p) ?? []),
    summary: {
      latest: shortPoint(summary.latest),
      avgShortPercent: finite(summary.avgShortPercent),
      trend,
      sampleSize: numberOr(summary.sampleSize, 0),
      squeezeFlag: summary.squeezeFlag === true,
    },
  };
}

export type TradeType = "P" | "S" | "A" | "D" | "other";

export interface InsiderTransaction {
  date: string;
  insider: string;
  title: string;
  type: TradeType;
  price: number;
  shares: number;
  value: number;
}

export interface InsiderCluster {
  date: string;
  direction: "buy" | "sell";
  insiderCount: number;
  totalValue: number;
}

export interface InsiderAggregate {
  symbol: string;
  windowDays: number;
  asOf: string;
  summary: {
    buyCount: number;
    sellCount: number;
    netShares: number;
    netValue: number;
    topInsiders: string[];
    netBuying: boolean;
  };
  clusters: InsiderCluster[];
  topTransactions: InsiderTransaction[];
}

const tradeType = (value: unknown): TradeType =>
  value === "P" || value === "S" || value === "A" || value === "D" ? value : "other";

function transaction(value: unknown): InsiderTransaction | null {
  if (!isRecord(value)) return null;
  return {
    date: textOf(value.date),
    insider: textOf(value.insider),
    title: textOf(value.title),
    type: tradeType(value.type),
    price: numberOr(value.price, 0),
    shares: numberOr(value.shares, 0),
    value: numberOr(value.value, 0),
  };
}

export function normalizeInsiderAggregate(value: unknown): InsiderAggregate {
  if (!isRecord(value)) throw new Error("Insider: payload is not an object");
  if (typeof value.symbol !== "string" || value.symbol === "") throw new Error("Insider: missing symbol");
  const summary: Json = isRecord(value.summary) ? value.summary : {};
  return {
    symbol: value.symbol,
    windowDays: numberOr(value.windowDays, INSIDER_WINDOW_DAYS),
    asOf: textOf(value.asOf),
    summary: {
      buyCount: numberOr(summary.buyCount, 0),
      sellCount: numberOr(summary.sellCount, 0),
      netShares: numberOr(summary.netShares, 0),
      netValue: numberOr(summary.netValue, 0),
      topInsiders: listOf(summary.topInsiders).filter((n): n is string => typeof n === "string"),
      netBuying: summary.netBuying === true,
    },
    clusters: listOf(value.clusters).flatMap((c): InsiderCluster[] =>
      isRecord(c) && typeof c.date === "string" && (c.direction === "buy" || c.direction === "sell")
        ? [
            {
              date: c.date,
              direction: c.direction,
              insiderCount: numberOr(c.insiderCount, 0),
              totalValue: numberOr(c.totalValue, 0),
            },
          ]
        : [],
    ),
    topTransactions: listOf(value.topTransactions).flatMap((t) => transaction(t) ?? []),
  };
}

export interface HistoryTransaction {
  date: string;
  symbol: string;
  type: TradeType;
  price: number;
  shares: number;
  value: number;
  title: string;
}

export interface PossibleInsider {
  cik: string;
  primaryCompany: string;
  primaryCompanyName: string;
  transactionCount: number;
}

export interface InsiderHistory {
  insider: { name: string; primaryTitle: string; primaryCompany: string };
  summary: {
    totalTransactions: number;
    buyCount: number;
    sellCount: number;
    netValue: number;
    periodDays: number;
  };
  bySymbol: { symbol: string; transactions: number; netValue: number; latestDate: string }[];
  transactions: HistoryTransaction[];
  asOf: string;
  disambiguationRequired?: true;
  possibleInsiders?: PossibleInsider[];
  filteredCik?: string;
}

export function normalizeInsiderHistory(value: unknown): InsiderHistory {
  if (!isRecord(value)) throw new Error("Insider history: payload is not an object");
  const insider: Json = isRecord(value.insider) ? value.insider : {};
  const summary: Json = isRecord(value.summary) ? value.summary : {};
  const out: InsiderHistory = {
    insider: {
      name: textOf(insider.name),
      primaryTitle: textOf(insider.primaryTitle),
      primaryCompany: textOf(insider.primaryCompany),
    },
    summary: {
      totalTransactions: numberOr(summary.totalTransactions, 0),
      buyCount: numberOr(summary.buyCount, 0),
      sellCount: numberOr(summary.sellCount, 0),
      netValue: numberOr(summary.netValue, 0),
      periodDays: numberOr(summary.periodDays, 365),
    },
    bySymbol: listOf(value.bySymbol).flatMap((s) =>
      isRecord(s) && typeof s.symbol === "string" && s.symbol !== ""
        ? [
            {
              symbol: s.symbol,
              transactions: numberOr(s.transactions, 0),
              netValue: numberOr(s.netValue, 0),
              latestDate: textOf(s.latestDate),
            },
          ]
        : [],
    ),
    transactions: listOf(value.transactions).flatMap((t) =>
      isRecord(t)
        ? [
            {
              date: textOf(t.date),
              symbol: textOf(t.symbol),
              type: tradeType(t.type),
              price: numberOr(t.price, 0),
              shares: numberOr(t.shares, 0),
              value: numberOr(t.value, 0),
              title: textOf(t.title),
            },
          ]
        : [],
    ),
    asOf: textOf(value.asOf),
  };
  if (value.disambiguationRequired === true) out.disambiguationRequired = true;
  if (Array.isArray(value.possibleInsiders))
    out.possibleInsiders = value.possibleInsiders.flatMap((p) =>
      isRecord(p) && typeof p.cik === "string" && p.cik !== ""
        ? [
            {
              cik: p.cik,
              primaryCompany: textOf(p.primaryCompany),
              primaryCompanyName: textOf(p.primaryCompanyName),
              transactionCount: numberOr(p.transactionCount, 0),
            },
          ]
        : [],
    );
  if (typeof value.filteredCik === "string") out.filteredCik = value.filteredCik;
  return out;
}

export function createFlowApi(get: Get = serviceGet) {
  return {
    async fetchShortVolume(symbol: string, days = SHORT_WINDOW_DAYS): Promise<ShortVolume> {
      const trimmed = symbol.trim();
      if (trimmed === "") throw new Error("Short volume: symbol is required");
      return normalizeShortVolume(
        await get(`/finra/short-volume?symbol=${encodeURIComponent(trimmed)}&days=${days}`),
      );
    },
    async fetchInsiderAggregated(symbol: string, days = INSIDER_WINDOW_DAYS): Promise<InsiderAggregate> {
      const trimmed = symbol.trim();
      if (trimmed === "") throw new Error("Insider: symbol is required");
      return normalizeInsiderAggregate(
        await get(`/insider/aggregated?symbol=${encodeURIComponent(trimmed)}&days=${days}`),
      );
    },
    async fetchInsiderHistory(name: string, days = 365, cik?: string | null): Promise<InsiderHistory> {
      const trimmed = name.trim();
      if (trimmed === "") throw new Error("Insider history: name is required");
      if (!isInsiderName(trimmed)) throw new Error("Insider history: invalid name");
      const digits = cikDigits(cik);
      return normalizeInsiderHistory(
        await get(
          `/insider/by-name?name=${encodeURIComponent(trimmed)}&days=${days}${digits ? `&cik=${digits}` : ""}`,
        ),
      );
    },
  };
}

export const flowApi = createFlowApi();
