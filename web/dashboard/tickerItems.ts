// The quotes of the market overview as one flat list of ticker items: the dashboard's tape and the
// onboarding screens read the same list.
import { translate } from "../foundation/i18n";
import type { AssetType } from "../workspace/layout/panelIds";
import { snapshotChange, snapshotPrice } from "./helpers";
import { logError } from "./log";
import type { MarketOverview, SnapshotMap } from "./types";

export type TickerPriceKind = "currency" | "index" | "yield" | "crypto" | "forex" | "commodity";

export interface TickerItem {
  symbol: string;
  realSymbol: string;
  name: string;
  /** null: not clickable. */
  type: AssetType | null;
  priceKind: TickerPriceKind;
  price: number;
  /** Percent, or rate points for a yield; 2 decimals; null when unknown. */
  change: number | null;
  up: boolean;
}

const GLOBAL_NAMES: Readonly<Record<string, string>> = {
  "^VIX": "VIX",
  VIX: "VIX",
  "DX-Y.NYB": "DXY",
  DXY: "DXY",
  "^TNX": "10Y",
  TNX: "10Y",
  "^FTSE": "FTSE",
  FTSE: "FTSE",
  "^GDAXI": "DAX",
  GDAXI: "DAX",
};

const COMMODITY_KEYS = {
  GC: "ticker.gold",
  CL: "ticker.oil",
  SI: "ticker.silver",
  NG: "ticker.natgas",
} as const;

const num = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;
const round2 = (value: number) => Math.round(value * 100) / 100;
const record = (value: unknown): Record<string, unknown> =>
  typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};

function item(
  fields: Omit<TickerItem, "change" | "up" | "price"> & { price: number | null; change: number | null },
): TickerItem {
  const change = fields.change === null ? null : round2(fields.change);
  return { ...fields, price: fields.price ?? 0, change, up: (change ?? 0) >= 0 };
}

function snapshotItems(map: SnapshotMap | undefined): TickerItem[] {
  return Object.entries(map ?? {}).map(([symbol, snapshot]) =>
    item({
      symbol,
      realSymbol: symbol,
      name: symbol,
      type: "STOCK",
      priceKind: "currency",
      price: snapshotPrice(snapshot),
      change: snapshotChange(snapshot)?.percent ?? 0,
    }),
  );
}

/** What the tape reads of the macro data: the yield curve's tenors. */
export interface MacroTenYear {
  yieldCurve?: { tenors?: readonly { label?: unknown; yield?: unknown; change?: unknown }[] | null } | null;
}

function tenYear(
  overview: MarketOverview,
  macro: MacroTenYear | null | undefined,
): { rate: number; change: number | null } | null {
  const tenor = macro?.yieldCurve?.tenors?.find((entry) => entry.label === "10Y");
  const macroRate = num(tenor?.yield);
  if (macroRate !== null) return { rate: macroRate, change: num(tenor?.change) };
  const yields = overview.treasuryYields?.yields;
  if (!Array.isArray(yields)) return null;
  const entry = yields.map(record).find((row) => row.maturity === "10Y");
  const rate = num(entry?.rate);
  return rate === null ? null : { rate, change: num(entry?.change) };
}

function extract(overview: MarketOverview, macro: MacroTenYear | null | undefined): TickerItem[] {
  const items = snapshotItems(overview.indices);
  for (const quote of overview.globalMarketIndices ?? []) {
    const shown = GLOBAL_NAMES[quote.symbol];
    if (!shown) continue;
    const own = { price: num(quote.price), change: num(quote.changePercent) };
    const rate = shown === "10Y" ? tenYear(overview, macro) : null;
    items.push(
      item({
        symbol: shown,
        realSymbol: quote.symbol,
        name: shown,
        type: null,
        priceKind: shown === "10Y" ? "yield" : "index",
        price: rate ? rate.rate : own.price,
        change: rate ? rate.change : own.change,
      }),
    );
  }
  for (const [pair, raw] of Object.entries(overview.crypto ?? {})) {
    const quote = record(raw);
    const symbol = pair.replace(/[/-]USDT?$/i, "");
    items.push(
      item({
        symbol,
        realSymbol: pair,
        name: symbol,
        type: "CRYPTO",
        priceKind: "crypto",
        price: num(quote.price),
        change: num(quote.todaysChangePerc),
      }),
    );
  }
  for (const [key, raw] of Object.entries(overview.forex ?? {})) {
    const quote = record(raw);
    const base = typeof quote.base_currency === "string" ? quote.base_currency : key;
    const symbol = typeof quote.quote_currency === "string" ? `${base}/${quote.quote_currency}` : base;
    const mid = num(quote.mid);
    const previous = num(quote.previousClose);
    items.push(
      item({
        symbol,
        realSymbol: key,
        name: symbol,
        type: "FOREX",
        priceKind: "forex",
        price: mid,
        change: mid !== null && previous !== null && previous > 0 ? ((mid - previous) / previous) * 100 : 0,
      }),
    );
  }
  for (const raw of overview.commodities ?? []) {
    const quote = record(raw);
    const code = typeof quote.symbol === "string" ? quote.symbol : "";
    const key = COMMODITY_KEYS[code as keyof typeof COMMODITY_KEYS];
    const name = typeof quote.name === "string" ? quote.name : code;
    items.push(
      item({
        symbol: key ? translate(key) : name.toUpperCase(),
        realSymbol: code,
        name,
        type: "COMMODITY",
        priceKind: "commodity",
        price: num(quote.price),
        change: num(quote.changePercent),
      }),
    );
  }
  items.push(...snapshotItems(overview.tickerStocks));
  return items;
}

/**
 * Every quote of the overview as a ticker item, the 10Y from the macro yield curve when it has one;
 * an empty list when there is none or it is malformed.
 */
export function extractTickerItems(
  overview: MarketOverview | null | undefined,
  macro?: MacroTenYear | null,
): TickerItem[] {
  if (!overview) return [];
  try {
    return extract(overview, macro);
  } catch (error) {
    logError("TickerTape", "extractTickerItems failed", { error: String(error) });
    return [];
  }
}
