// Asset search and the top movers: the service readers and the conversions of their rows into the
// shared asset records.
import type { AssetQuote, AssetRef, AssetType, MoversKind } from "./types";

export interface MarketHttp {
  get<T>(path: string): Promise<T>;
}

export interface MoverRow {
  symbol: string;
  price?: number;
  change?: number;
  percent_change?: number;
  currency?: string;
  [field: string]: unknown;
}

export interface MoversResponse {
  gainers: MoverRow[];
  losers: MoverRow[];
  exchange?: string;
}

/** A movers row as this subsystem reads it, before a type is attached. */
export interface MoverQuote {
  symbol: string;
  name: string;
  price: number;
  change: number;
  changePercent: number;
  currency: string;
  exchange: string;
}

export const STOCK_FALLBACK_EXCHANGES = ["MC", "PA", "XETRA", "LSE"] as const;
export type CryptoTier = "liquid" | "speculative";

const ASSET_TYPES: readonly AssetType[] = ["STOCK", "CRYPTO", "FOREX", "COMMODITY"];
const str = (v: unknown): string => (typeof v === "string" ? v : "");
const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : Number.NaN);

function asAssetType(raw: unknown): AssetType {
  const upper = str(raw).toUpperCase();
  return (ASSET_TYPES as readonly string[]).includes(upper) ? (upper as AssetType) : "STOCK";
}

export function toAssetQuote(row: Partial<MoverQuote> & { symbol: string }, type: AssetType): AssetQuote {
  return {
    symbol: row.symbol,
    name: row.name ?? row.symbol,
    type,
    price: num(row.price),
    change: num(row.change),
    changePercent: num(row.changePercent),
    currency: row.currency ?? "",
    exchange: row.exchange ?? "",
  };
}

export function toAssetRef(row: {
  symbol: string;
  name?: string;
  type: AssetType;
  exchange?: string;
  currency?: string;
}): AssetRef {
  return {
    symbol: row.symbol,
    name: row.name ?? row.symbol,
    type: row.type,
    exchange: row.exchange,
    currency: row.currency,
  };
}

export function createMarketReaders(http: MarketHttp) {
  async function searchAssets(query: string, type: AssetType | null, limit = 20): Promise<AssetRef[]> {
    let path = `/assets/search?q=${encodeURIComponent(query)}&limit=${limit}`;
    if (type) path += `&type=${type.toLowerCase()}`;
    const body = await http.get<{ results?: unknown } | null>(path);
    const results = Array.isArray(body?.results) ? (body.results as Record<string, unknown>[]) : [];
    return results
      .filter((r) => typeof r === "object" && r !== null && typeof r.symbol === "string")
      .map((r) => ({
        symbol: r.symbol as string,
        name: str(r.name) || (r.symbol as string),
        type: asAssetType(r.type),
        exchange: str(r.exchange) || undefined,
        currency: str(r.currency) || str(r.quoteCurrency) || undefined,
      }));
  }

  async function fetchMovers(
    kind: MoversKind,
    top: number,
    exchange?: string,
    tier?: string,
  ): Promise<MoversResponse> {
    let path = `/movers/${kind}?top=${top}`;
    if (exchange) path += `&exchange=${encodeURIComponent(exchange)}`;
    if (tier) path += `&tier=${encodeURIComponent(tier)}`;
    const body = await http.get<Partial<MoversResponse> | null>(path);
    return {
      gainers: Array.isArray(body?.gainers) ? body.gainers : [],
      losers: Array.isArray(body?.losers) ? body.losers : [],
      exchange: typeof body?.exchange === "string" ? body.exchange : undefined,
    };
  }

  const quotesOf = (answer: MoversResponse, exchange: string): MoverQuote[] =>
    [...answer.gainers, ...answer.losers]
      .filter((row) => typeof row?.symbol === "string")
      .map((row) => ({
        symbol: row.symbol,
        name: row.symbol,
        price: num(row.price),
        change: num(row.change),
        changePercent: num(row.percent_change),
        currency: str(row.currency),
        exchange: answer.exchange ?? exchange,
      }));

  const isEmpty = (answer: MoversResponse) => answer.gainers.length === 0 && answer.losers.length === 0;

  async function fetchCategoryMovers(kind: MoversKind, top = 10): Promise<MoverQuote[]> {
    let answer = await fetchMovers(kind, top);
    if (kind === "stocks" && isEmpty(answer)) {
      for (const exchange of STOCK_FALLBACK_EXCHANGES) {
        try {
          const fallback = await fetchMovers(kind, top, exchange);
          if (!isEmpty(fallback)) {
            answer = { ...fallback, exchange: fallback.exchange ?? exchange };
            break;
          }
        } catch {
          // A fallback exchange that fails is skipped.
        }
      }
    }
    return quotesOf(answer, "");
  }

  async function fetchStockMovers(exchange: string, top = 10): Promise<MoverQuote[]> {
    const answer = await fetchMovers("stocks", top, exchange === "US" ? undefined : exchange);
    return quotesOf(answer, exchange);
  }

  async function fetchCryptoMovers(tier: CryptoTier, top = 15): Promise<MoverQuote[]> {
    return quotesOf(await fetchMovers("crypto", top, undefined, tier), "");
  }

  return { searchAssets, fetchMovers, fetchCategoryMovers, fetchStockMovers, fetchCryptoMovers };
}

export type MarketReaders = ReturnType<typeof createMarketReaders>;
