// The dashboard's service calls, one function per endpoint the widgets read. All go through the
// API client (headers, retries, error mapping); the movers lists through their cache.
import { translate } from "../foundation/i18n";
import { type CryptoSentiment, type FearGreed, normalizeCryptoSentiment, toFearGreed } from "./helpers";
import type { MoversCache } from "./moversCache";
import type { DashboardPrices, MarketOverview, MarketSnapshot } from "./types";

export type ApiGet = <T>(path: string) => Promise<T>;

export const MARKET_REGIONS_TTL_MS = 300_000;

type QueryValue = string | number | undefined;

/** "?a=1&b=x" from the parameters in order, leaving out undefined and empty values; "" for none. */
export function queryString(params: readonly (readonly [string, QueryValue])[]): string {
  const parts = params
    .filter(([, value]) => value !== undefined && value !== "")
    .map(([name, value]) => `${name}=${encodeURIComponent(String(value))}`);
  return parts.length === 0 ? "" : `?${parts.join("&")}`;
}

const STOCK_MOVERS_EXCHANGES: Readonly<Record<string, string>> = {
  NYSE: "US",
  NASDAQ: "US",
  IBEX: "MC",
  DAX: "XETRA",
  EURONEXT: "PA",
  OTHER: "US",
};

/** The exchange code the stock movers endpoint knows for a user's exchange choice. */
export function stockMoversExchange(exchange: string | undefined): string | undefined {
  if (exchange === undefined || exchange === "") return undefined;
  const upper = exchange.toUpperCase();
  return STOCK_MOVERS_EXCHANGES[upper] ?? upper;
}

export interface MoversFilter {
  limit?: number;
  exchange?: string;
  sector?: string;
}

export interface IpoRow {
  symbol: string;
  companyName: string;
  expectedDate: string | null;
  priceRangeLow: unknown;
  priceRangeHigh: unknown;
  sharesOffered: unknown;
  exchange: unknown;
  status: unknown;
}

export interface DividendRow {
  symbol: string;
  companyName: unknown;
  exDate: string;
  paymentDate: unknown;
  amount: number;
  yield: unknown;
  frequency: unknown;
}

export interface FomcMeeting {
  date: string;
  type: string;
  endDate?: string;
  forecast?: unknown;
}

export interface FomcSchedule {
  nextMeeting: FomcMeeting;
  upcoming: FomcMeeting[];
  currentRate: unknown;
}

export interface DashboardApiDeps {
  get: ApiGet;
  movers: MoversCache;
  now: () => number;
}

const record = (value: unknown): Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const textOr = (value: unknown, fallback: string): string => (typeof value === "string" ? value : fallback);

function meeting(value: unknown): FomcMeeting {
  const m = record(value);
  const out: FomcMeeting = { date: textOr(m.date, ""), type: textOr(m.type, "") };
  if (m.endDate !== undefined) out.endDate = textOr(m.endDate, "");
  if (m.forecast !== undefined) out.forecast = m.forecast;
  return out;
}

export function createDashboardApi(deps: DashboardApiDeps) {
  const { get, movers } = deps;
  let pendingPrices: Promise<DashboardPrices> | null = null;
  let regions: { data: unknown; at: number } | null = null;

  const cached = <T>(path: string) => movers.get<T>(path, () => get<T>(path));

  return {
    fetchMarketOverview: () => get<MarketOverview>("/dashboard/market-overview"),

    /** One request at a time: a call while one runs gets the same promise. */
    fetchDashboardPrices(): Promise<DashboardPrices> {
      if (pendingPrices) return pendingPrices;
      const request = get<DashboardPrices>("/dashboard/prices");
      pendingPrices = request;
      const clear = () => {
        if (pendingPrices === request) pendingPrices = null;
      };
      request.then(clear, clear);
      return request;
    },

    async fetchSnapshots(symbols: readonly string[]): Promise<Record<string, MarketSnapshot>> {
      if (symbols.length === 0) return {};
      return get(`/stocks/snapshots/alpaca?symbols=${encodeURIComponent(symbols.join(","))}`);
    },

    fetchPremarketMovers: <T = unknown>(
      direction: string,
      options: MoversFilter & { minPctChange?: number } = {},
    ) =>
      cached<T>(
        `/movers/premarket${queryString([
          ["direction", direction],
          ["limit", options.limit ?? 20],
          ["exchange", options.exchange],
          ["sector", options.sector],
          ["minPctChange", options.minPctChange],
        ])}`,
      ),

    fetchUnusualVolume: <T = unknown>(options: MoversFilter & { multiplier?: number } = {}) =>
      cached<T>(
        `/movers/unusual-volume${queryString([
          ["limit", options.limit ?? 20],
          ["exchange", options.exchange],
          ["sector", options.sector],
          ["multiplier", options.multiplier],
        ])}`,
      ),

    fetch52wExtremes: <T = unknown>(type: string, options: MoversFilter = {}) =>
      cached<T>(
        `/movers/52w-extremes${queryString([
          ["type", type],
          ["limit", options.limit ?? 20],
          ["exchange", options.exchange],
          ["sector", options.sector],
        ])}`,
      ),

    fetchStockMovers: <T = unknown>(options: { limit?: number; exchange?: string } = {}) =>
      cached<T>(
        `/movers/stocks${queryString([
          ["top", options.limit ?? 20],
          ["exchange", stockMoversExchange(options.exchange)],
        ])}`,
      ),

    /** The trades list; the service answers either `{data: [...]}` or the bare list. */
    async fetchPoliticianTrades(symbol: string, limit = 10): Promise<unknown[]> {
      const answer = await get<unknown>(
        `/stocks/${encodeURIComponent(symbol)}/politician-trades?limit=${encodeURIComponent(String(limit))}`,
      );
      return Array.isArray(answer) ? answer : list(record(answer).data);
    },

    async fetchDefaultPortfolio(): Promise<Record<string, unknown>> {
      const portfolio = record(await get<unknown>("/portfolio/default"));
      const holdings = await get<unknown>(`/portfolio/${encodeURIComponent(String(portfolio.id))}/holdings`);
      return { ...portfolio, holdings };
    },

    fetchEconomicCalendar: () => get<unknown>("/dashboard/economic-calendar"),

    fetchPredictionMarkets: (limit = 40) => get<unknown>(`/dashboard/prediction-markets?limit=${limit}`),

    async fetchIpoCalendar(): Promise<IpoRow[]> {
      const answer = record(await get<unknown>("/dashboard/ipos"));
      return list(answer.ipos).map((value) => {
        const row = record(value);
        return {
          symbol: textOr(row.symbol, ""),
          companyName: textOr(row.company, "") || textOr(row.companyName, ""),
          expectedDate: typeof row.expectedDate === "string" ? row.expectedDate : null,
          priceRangeLow: row.priceRangeLow,
          priceRangeHigh: row.priceRangeHigh,
          sharesOffered: row.shares ?? row.sharesOffered,
          exchange: row.exchange,
          status: row.status,
        };
      });
    },

    async fetchDividendCalendar(): Promise<DividendRow[]> {
      const answer = record(await get<unknown>("/dashboard/dividends"));
      return list(answer.dividends).map((value) => {
        const row = record(value);
        return {
          symbol: textOr(row.symbol, ""),
          companyName: row.companyName,
          exDate: textOr(row.exDate, ""),
          paymentDate: row.payDate ?? row.paymentDate,
          amount: typeof row.amount === "number" ? row.amount : 0,
          yield: row.yield,
          frequency: row.frequency,
        };
      });
    },

    fetchFearGreed: async (): Promise<FearGreed> =>
      toFearGreed(await get<unknown>("/dashboard/crypto-sentiment")),

    async fetchCryptoSentiment(): Promise<CryptoSentiment | null> {
      try {
        return normalizeCryptoSentiment(await get<unknown>("/dashboard/crypto-sentiment"));
      } catch {
        return null;
      }
    },

    async fetchFomcSchedule(): Promise<FomcSchedule> {
      const answer = record(await get<unknown>("/dashboard/fomc-schedule"));
      if (answer.nextMeeting === undefined || answer.nextMeeting === null) {
        throw new Error(translate("dashboard.fomc.noUpcoming"));
      }
      return {
        nextMeeting: meeting(answer.nextMeeting),
        upcoming: list(answer.upcoming).map(meeting),
        currentRate: answer.currentRate,
      };
    },

    async fetchMarketRegions(): Promise<unknown> {
      if (regions && deps.now() - regions.at < MARKET_REGIONS_TTL_MS) return regions.data;
      try {
        const data = await get<unknown>("/market-calendar/regions");
        regions = { data, at: deps.now() };
        return data;
      } catch {
        return null;
      }
    },
  };
}

export type DashboardApi = ReturnType<typeof createDashboardApi>;
