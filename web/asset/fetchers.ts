// The asset data readers: one GET on the service API per dataset, path and query values
// percent-encoded. Quotes and bars come back normalised; the rest as the service sends them, and
// the caller decides what the user sees of a failure.
import { dashboardApi } from "../dashboard";
import { type ApiRequestOptions, apiClient } from "../session/api";
import { normalizeSymbol } from "../workspace";
import { BAR_TIMEFRAMES, barWindow, dedupeBars, normalizeCommoditySymbol, normalizeQuote } from "./normalize";
import type { AssetType, BarRange, PriceBar, QuoteSnapshot } from "./types";

export type { PriceBar } from "./types";

const enc = encodeURIComponent;
const get = <T = unknown>(path: string, options?: ApiRequestOptions) => apiClient.get<T>(path, options);

const record = (value: unknown): Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

/** A read whose answer feeds research observations: fresh from the wire, and cancelled once its scope changes. */
export interface ObservationToken {
  /** Throws once the asset view's scope is no longer the token's. */
  assertScope(): void;
}

function observedOptions(token: ObservationToken | undefined): ApiRequestOptions | undefined {
  if (!token) return undefined;
  return { noStore: true, requireStatus200: true, assertScope: () => token.assertScope() };
}

/** The map entry of a symbol, else the entry under the symbol as the caller gave it. */
function entryOf(body: unknown, key: string, asGiven: string): unknown {
  const map = record(body);
  if (Object.hasOwn(map, key)) return map[key];
  return Object.hasOwn(map, asGiven) ? map[asGiven] : undefined;
}

const forexKey = (symbol: string) => symbol.replace(/[/:_-]/g, "").toUpperCase();

/** The asset's quote; a missing map entry gives a quote with price 0, not a failure. */
export async function fetchQuote(symbol: string, type: AssetType): Promise<QuoteSnapshot> {
  switch (type) {
    case "STOCK":
      return normalizeQuote(symbol, type, await get(`/stocks/quote/${enc(normalizeSymbol(symbol))}`));
    case "CRYPTO": {
      const body = await get(`/crypto/prices?symbols=${enc(symbol)}`);
      return normalizeQuote(symbol, type, entryOf(body, symbol, symbol));
    }
    case "FOREX": {
      const body = await get(`/forex/quotes?pairs=${enc(normalizeSymbol(symbol))}`);
      return normalizeQuote(symbol, type, entryOf(body, forexKey(symbol), symbol));
    }
    case "COMMODITY": {
      const commodity = normalizeCommoditySymbol(symbol);
      const body = await get(`/commodities/quotes?symbols=${enc(commodity)}`);
      return normalizeQuote(symbol, type, entryOf(body, commodity, symbol));
    }
  }
}

/** The bars of an asset over a range. */
export async function fetchBars(
  symbol: string,
  type: AssetType,
  range: BarRange,
  now: Date = new Date(),
): Promise<PriceBar[]> {
  const { timeframe, interval } = BAR_TIMEFRAMES[range];
  const { start, end } = barWindow(range, now);
  switch (type) {
    case "STOCK":
      return dedupeBars(
        await get(
          `/stocks/bars?symbol=${enc(normalizeSymbol(symbol))}&timeframe=${timeframe}&range=${range}`,
        ),
      );
    case "CRYPTO":
      return dedupeBars(
        await get(`/crypto/bars?symbol=${enc(symbol)}&timeframe=${timeframe}&start=${start}&end=${end}`),
      );
    case "FOREX": {
      const body = await get(
        `/forex/timeseries?pair=${enc(normalizeSymbol(symbol))}&interval=${interval}&start_date=${start}&end_date=${end}`,
      );
      return dedupeBars(record(body).data);
    }
    case "COMMODITY": {
      const body = await get(
        `/commodities/timeseries?symbol=${enc(normalizeCommoditySymbol(symbol))}&interval=${interval}&start_date=${start}&end_date=${end}`,
      );
      return dedupeBars(record(body).data);
    }
  }
}

export const fetchFundamentals = (symbol: string) => get(`/stocks/fundamentals/${enc(symbol)}`);

/** The pair's entry of the forex quotes, else the first entry, else null. */
export async function fetchForexQuote(symbol: string): Promise<unknown> {
  const pair = normalizeSymbol(symbol);
  const map = record(await get(`/forex/quotes?pairs=${enc(pair)}`));
  if (Object.hasOwn(map, pair)) return map[pair];
  return Object.values(map)[0] ?? null;
}

export async function fetchAssetNews(symbol: string, limit = 10): Promise<unknown[]> {
  return list(record(await get(`/news?tickers=${enc(symbol)}&limit=${enc(String(limit))}`)).news);
}

export const fetchEarnings = (symbol: string, token?: ObservationToken) =>
  get(`/stocks/${enc(symbol)}/earnings`, observedOptions(token));

export const fetchRatings = (symbol: string) => get(`/stocks/${enc(symbol)}/ratings`);

export const fetchFilings = (symbol: string, limit = 20, token?: ObservationToken) =>
  get<unknown[]>(`/stocks/${enc(symbol)}/filings?limit=${enc(String(limit))}`, observedOptions(token));

/** The dashboard's reader: the service answers a bare list or {data: list}. */
export const fetchPoliticianTrades = (symbol: string, limit = 10) =>
  dashboardApi.fetchPoliticianTrades(symbol, limit);

export function fetchTechnicalSummary(symbol: string, type: AssetType): Promise<unknown> {
  switch (type) {
    case "STOCK":
      return get(`/stocks/technical-summary?symbol=${enc(symbol)}`);
    case "FOREX":
      return get(`/forex/technical-summary?pair=${enc(normalizeSymbol(symbol))}`);
    case "CRYPTO":
      return get(`/crypto/technical-summary?symbol=${enc(symbol)}`);
    case "COMMODITY":
      return get(`/commodities/technical-summary?symbol=${enc(normalizeCommoditySymbol(symbol))}`);
    default:
      return Promise.resolve(null);
  }
}

export const fetchOrderBook = (symbol: string, limit = 20) =>
  get(`/crypto/${enc(symbol)}/orderbook?limit=${enc(String(limit))}`);

export const fetchCryptoMarketData = (symbol: string) => get(`/crypto/${enc(symbol)}/market-data`);

/** The recent trades; any failure is an empty list. */
export async function fetchCryptoTrades(symbol: string, limit = 15): Promise<unknown[]> {
  try {
    const body = await get(`/crypto/${enc(symbol)}/trades?limit=${enc(String(limit))}`);
    if (Array.isArray(body)) return body;
    const b = record(body);
    return Array.isArray(b.trades) ? b.trades : list(b.data);
  } catch {
    return [];
  }
}

/** The dashboard's crypto sentiment reading; null on failure. */
export const fetchCryptoSentiment = () => dashboardApi.fetchCryptoSentiment();

export const fetchCommodityStatistics = (symbol: string) =>
  get(`/commodities/statistics?symbol=${enc(normalizeCommoditySymbol(symbol))}`);

export const fetchRelatedCommodities = (symbol: string) =>
  get(`/commodities/related?symbol=${enc(normalizeCommoditySymbol(symbol))}`);

export const fetchCommoditySeasonality = (symbol: string, years = 5) =>
  get(`/commodities/seasonality?symbol=${enc(normalizeCommoditySymbol(symbol))}&years=${enc(String(years))}`);

export const fetchMarketStructure = (symbol: string, type: AssetType) =>
  get(`/stocks/market-structure/${enc(normalizeSymbol(symbol))}?type=${enc(type.toLowerCase())}`);

export const fetchForexStatus = () => get("/forex/status");

export const fetchStockMarketStatus = () => get("/stocks/market-status");

/** The market regions, shared with the dashboard: kept five minutes, null on failure. */
export const fetchMarketRegions = () => dashboardApi.fetchMarketRegions();

export const fetchOptionsChain = (symbol: string, expiration?: string) =>
  get(`/stocks/${enc(symbol)}/options-chain${expiration ? `?expiration=${enc(expiration)}` : ""}`);

export const fetch13fHoldings = (cik = "1067983", limit = 50) =>
  get(`/dashboard/13f-holdings?cik=${enc(cik)}&limit=${enc(String(limit))}`);
