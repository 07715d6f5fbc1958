// Price bars of the catalogue's assets on the stand-in: one deterministic daily series per symbol
// that ends at the catalogue price, served in the four shapes of the service (stocks and crypto as
// a list of bars, forex and commodities as {data: rows with dates}).
import type { RequestContext, Router } from "../router";
import { type CatalogAsset, findAsset } from "./assetCatalog";

const DAY_S = 86_400;
const RANGE_DAYS: Readonly<Record<string, number>> = {
  "1D": 1,
  "1W": 7,
  "1M": 31,
  "3M": 92,
  "1Y": 366,
  "5Y": 1827,
};
const MAX_DAYS = 1827;

interface Bar {
  time: number;
  open: number;
  high: number;
  low: number;
  close: number;
  volume: number;
}

function seedOf(symbol: string): number {
  let h = 2166136261;
  for (const c of symbol) h = Math.imul(h ^ c.charCodeAt(0), 16777619) >>> 0;
  return h;
}

/** Daily bars of the last `days` days up to today (UTC midnights), the last close at the asset's price. */
export function dailyBars(asset: CatalogAsset, days: number, today = Date.now()): Bar[] {
  const lastDay = Math.floor(today / 1000 / DAY_S) * DAY_S;
  let state = seedOf(asset.symbol);
  const step = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32 - 0.5;
  };
  // Walk backwards from the known last close, so the series ends exactly at the catalogue price.
  const bars: Bar[] = [];
  let close = asset.price;
  for (let i = 0; i < days; i++) {
    const open = close / (1 + step() * 0.04);
    const high = Math.max(open, close) * (1 + Math.abs(step()) * 0.01);
    const low = Math.min(open, close) * (1 - Math.abs(step()) * 0.01);
    bars.push({ time: lastDay - i * DAY_S, open, high, low, close, volume: Math.round(1e6 * (1 + step())) });
    close = open;
  }
  return bars.reverse();
}

function daysBetween(start: string | null, end: string | null): number {
  const from = Date.parse(start ?? "");
  const to = end ? Date.parse(end) : Date.now();
  if (!Number.isFinite(from) || !Number.isFinite(to) || to < from) return 0;
  return Math.min(MAX_DAYS, Math.floor((to - from) / 1000 / DAY_S) + 1);
}

const refuse = (context: RequestContext, status: number, message: string) =>
  context.sendJson(status, { message, statusCode: status });

function lookup(context: RequestContext, param: string, suffix = ""): CatalogAsset | undefined {
  const raw = context.query.get(param) ?? "";
  const asset = findAsset(raw) ?? (suffix ? findAsset(`${raw}${suffix}`) : undefined);
  if (!asset) refuse(context, 404, "Symbol not found");
  return asset;
}

// Stock bars carry a volume-weighted price, as the service's do.
const withVwap = (bars: Bar[]) => bars.map((bar) => ({ ...bar, vwap: (bar.high + bar.low + bar.close) / 3 }));

const withDates = (bars: Bar[]) =>
  bars.map(({ time, ...rest }) => ({ date: new Date(time * 1000).toISOString().slice(0, 10), ...rest }));

export function register(router: Router): void {
  router.get("/stocks/bars", (context) => {
    const asset = lookup(context, "symbol");
    if (asset)
      context.sendJson(200, withVwap(dailyBars(asset, RANGE_DAYS[context.query.get("range") ?? ""] ?? 31)));
  });
  router.get("/crypto/bars", (context) => {
    // Pairs quoted in USDT ("BTC/USDT") read the catalogue's USD pair.
    const pair = (context.query.get("symbol") ?? "").match(/^([A-Z0-9]+)\/USDT?$/i);
    if (pair) context.query.set("symbol", `${pair[1]}-USD`);
    const asset = lookup(context, "symbol");
    const days = daysBetween(context.query.get("start"), context.query.get("end"));
    if (asset) context.sendJson(200, dailyBars(asset, days));
  });
  router.get("/forex/timeseries", (context) => {
    const asset = lookup(context, "pair", "=X");
    const days = daysBetween(context.query.get("start_date"), context.query.get("end_date"));
    if (asset) context.sendJson(200, { data: withDates(dailyBars(asset, days)) });
  });
  router.get("/commodities/timeseries", (context) => {
    const asset = lookup(context, "symbol");
    const days = daysBetween(context.query.get("start_date"), context.query.get("end_date"));
    if (asset) context.sendJson(200, { data: withDates(dailyBars(asset, days)) });
  });
}
