// The overnight movers of the user's watchlist: its items with a day change, ranked per side.
import type { ServerWatchlistItem } from "../../watchlists/types";
import type { AssetType } from "../../workspace/layout/panelIds";

export const OVERNIGHT_PER_SIDE = 5;

export interface OvernightItem {
  symbol: string;
  name: string;
  assetType: AssetType;
  currentPrice: number | null;
  dayChangePercent: number | null;
  currency: string | null;
}

const TYPES: ReadonlySet<string> = new Set(["STOCK", "CRYPTO", "FOREX", "COMMODITY"]);
const num = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;

export function overnightItem(
  fields: Pick<
    ServerWatchlistItem,
    "symbol" | "name" | "assetType" | "currentPrice" | "dayChangePercent" | "currency"
  >,
): OvernightItem {
  const type = (fields.assetType ?? "").toUpperCase();
  return {
    symbol: fields.symbol,
    name: fields.name || fields.symbol,
    assetType: (TYPES.has(type) ? type : "STOCK") as AssetType,
    currentPrice: num(fields.currentPrice),
    dayChangePercent: num(fields.dayChangePercent),
    currency: fields.currency ?? null,
  };
}

/** The five largest risers and the five largest fallers; ties by symbol. */
export function rankOvernight(items: readonly OvernightItem[]): {
  winners: OvernightItem[];
  losers: OvernightItem[];
} {
  const bySymbol = (a: OvernightItem, b: OvernightItem) => a.symbol.localeCompare(b.symbol);
  const change = (item: OvernightItem) => item.dayChangePercent ?? 0;
  const winners = items
    .filter((item) => change(item) > 0)
    .sort((a, b) => change(b) - change(a) || bySymbol(a, b))
    .slice(0, OVERNIGHT_PER_SIDE);
  const losers = items
    .filter((item) => change(item) < 0)
    .sort((a, b) => change(a) - change(b) || bySymbol(a, b))
    .slice(0, OVERNIGHT_PER_SIDE);
  return { winners, losers };
}
