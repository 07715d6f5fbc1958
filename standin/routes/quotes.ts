// The asset view's market routes on the stand-in: quotes of the catalogue's assets in the four
// shapes of the service, moving one seeded step per request of a symbol; the market and forex
// status, the regions' session windows and the crypto sentiment.
// Every price-context kind appears across the catalogue, as does one stale quote and quotes
// without a context. Dataset paths not served here answer 404 like any unknown path.
import type { RequestContext, Router } from "../router";
import { ASSET_CATALOG, type CatalogAsset, findAsset } from "./assetCatalog";
import { hash } from "./chatData";

const MINUTE_MS = 60_000;
const DAY_MIN = 1_440;

/** Session windows in minutes after 00:00 UTC. */
export const MARKET_REGIONS = [
  { code: "US", openUtcMinutes: 870, closeUtcMinutes: 1_260, timezone: "America/New_York" },
  { code: "EU", openUtcMinutes: 480, closeUtcMinutes: 990, timezone: "Europe/Berlin" },
  { code: "AS", openUtcMinutes: 0, closeUtcMinutes: 360, timezone: "Asia/Tokyo" },
  { code: "LA", openUtcMinutes: 780, closeUtcMinutes: 1_200, timezone: "America/Sao_Paulo" },
] as const;

/** Each region's exchanges (code, short label, name, zone); zones are given as the service gives them, abbreviations too. */
const REGION_EXCHANGES: Readonly<
  Record<(typeof MARKET_REGIONS)[number]["code"], readonly (readonly [string, string, string, string])[]>
> = {
  US: [
    ["XNYS", "NYSE", "New York Stock Exchange", "America/New_York"],
    ["XNAS", "NASDAQ", "Nasdaq", "ET"],
  ],
  EU: [
    ["XETR", "XETRA", "Deutsche Börse Xetra", "Europe/Berlin"],
    ["XPAR", "EPA", "Euronext Paris", "CET"],
  ],
  AS: [
    ["XTKS", "TSE", "Tokyo Stock Exchange", "JST"],
    ["XHKG", "HKEX", "Hong Kong Exchange", "Asia/Hong_Kong"],
    ["XSHG", "SSE", "Shanghai Stock Exchange", "CST"],
  ],
  LA: [
    ["BVMF", "B3", "B3 São Paulo", "BRT"],
    ["XMEX", "BMV", "Bolsa Mexicana", "America/Mexico_City"],
  ],
};

const US_EXTENDED = { openUtcMinutes: 480, closeUtcMinutes: 1_440 };

/** The company exchange of the catalogue's US stocks (market identifier codes). */
const US_EXCHANGE_MIC: Readonly<Record<string, string>> = { JPM: "XNYS" };

/** The exchange a stock's company record names. */
export const companyExchange = (asset: CatalogAsset) =>
  asset.exchange === "US" ? (US_EXCHANGE_MIC[asset.symbol] ?? "XNAS") : asset.exchange;

type Context = {
  priceKind: string;
  observation: { kind: string; timestamp: string };
  changeReference?: string;
};

/** The price context of an asset by its place in the catalogue: each kind in turn, and sometimes none. */
function priceContextOf(asset: CatalogAsset, now: number): Context | undefined {
  const index = ASSET_CATALOG.indexOf(asset);
  const at = new Date(now).toISOString();
  switch (index % 4) {
    case 0:
      return {
        priceKind: asset.kind === "forex" ? "midpoint" : "lastTrade",
        observation: { kind: asset.kind === "forex" ? "quote" : "trade", timestamp: at },
        changeReference: asset.kind === "crypto" ? "rolling24h" : "previousClose",
      };
    case 1:
      return {
        priceKind: "barClose",
        observation: { kind: "bar", timestamp: new Date(now - (now % 86_400_000)).toISOString() },
        changeReference: "previousClose",
      };
    case 2:
      return { priceKind: "providerPrice", observation: { kind: "provider", timestamp: at } };
    default:
      return undefined;
  }
}

const round = (value: number, digits: number) => Number(value.toFixed(digits));

/** The asset's prices at its n-th quote: within ±0.5 % of the catalogue price, fixed by the symbol and n. */
function quotePrices(asset: CatalogAsset, n: number) {
  const digits = asset.kind === "forex" ? 5 : asset.price < 1 ? 8 : 2;
  const previousClose = asset.price / (1 + asset.changePercent / 100);
  const price = asset.price * (1 + ((hash(`${asset.symbol}:quote:${n}`) % 1001) - 500) / 100_000);
  const open = previousClose * (1 + ((hash(`${asset.symbol}:open`) % 401) - 200) / 100_000);
  return {
    price: round(price, digits),
    previousClose: round(previousClose, digits),
    open: round(open, digits),
    high: round(Math.max(price, open, previousClose) * 1.004, digits),
    low: round(Math.min(price, open, previousClose) * 0.996, digits),
    change: round(price - previousClose, digits),
    changePercent: round((price / previousClose - 1) * 100, 4),
    volume: 200_000 + (hash(`${asset.symbol}:volume:${n}`) % 9_800_000),
    week52High: round(asset.price * 1.28, digits),
    week52Low: round(asset.price * 0.71, digits),
  };
}

/** Counts the quote requests per symbol, so that each one moves the price a step. */
class QuoteSteps {
  private counts = new Map<string, number>();
  next(symbol: string): number {
    const n = (this.counts.get(symbol) ?? 0) + 1;
    this.counts.set(symbol, n);
    return n;
  }
  reset(): void {
    this.counts.clear();
  }
}

export function stockQuote(asset: CatalogAsset, n: number, now: number) {
  const p = quotePrices(asset, n);
  const context = priceContextOf(asset, now);
  return {
    symbol: asset.symbol,
    ...p,
    currency: asset.currency,
    exchange: asset.exchange === "US" ? "NASDAQ" : asset.exchange,
    feed: "sip",
    delayStatus: asset.exchange === "US" ? "realTime" : "delayed",
    ...(asset.symbol === "TSLA" ? { stale: true } : {}),
    ...(context ? { priceContext: context } : { timestamp: new Date(now).toISOString() }),
  };
}

function cryptoQuote(asset: CatalogAsset, n: number, now: number) {
  const p = quotePrices(asset, n);
  const context = priceContextOf(asset, now);
  return {
    price: p.price,
    todaysChange: p.change,
    todaysChangePerc: p.changePercent,
    dailyBar: { o: p.open, h: p.high, l: p.low, c: p.price, v: p.volume },
    prevDailyBar: { c: p.previousClose },
    ...(context ? { priceContext: context } : {}),
  };
}

function forexQuote(asset: CatalogAsset, n: number, now: number) {
  const p = quotePrices(asset, n);
  const context = priceContextOf(asset, now);
  const spread = p.price * 0.00005;
  return {
    mid: p.price,
    bid: round(p.price - spread, 5),
    ask: round(p.price + spread, 5),
    previousClose: p.previousClose,
    quote_currency: asset.currency,
    ...(context ? { priceContext: context } : {}),
  };
}

function commodityQuote(asset: CatalogAsset, n: number, now: number) {
  const p = quotePrices(asset, n);
  const context = priceContextOf(asset, now);
  return {
    ...p,
    currency: asset.currency,
    exchange: asset.exchange,
    quoteUnit: asset.symbol === "CL=F" ? "USD per barrel" : "USD per troy ounce",
    ...(context ? { priceContext: context } : {}),
  };
}

const listOf = (raw: string | null) =>
  (raw ?? "")
    .split(",")
    .map((s) => s.trim())
    .filter((s) => s !== "")
    .slice(0, 50);

const isWeekday = (now: number) => {
  const day = new Date(now).getUTCDay();
  return day !== 0 && day !== 6;
};
const minuteOfDay = (now: number) => Math.floor(now / MINUTE_MS) % DAY_MIN;
const within = (minute: number, window: { openUtcMinutes: number; closeUtcMinutes: number }) =>
  window.closeUtcMinutes >= window.openUtcMinutes
    ? minute >= window.openUtcMinutes && minute < window.closeUtcMinutes
    : minute >= window.openUtcMinutes || minute < window.closeUtcMinutes;

/** "open", "extended-hours" or "closed" for the US session at a time. */
export function usMarketPhase(now: number): string {
  if (!isWeekday(now)) return "closed";
  const minute = minuteOfDay(now);
  if (within(minute, MARKET_REGIONS[0])) return "open";
  return within(minute, US_EXTENDED) ? "extended-hours" : "closed";
}

/** Closed from Friday 22:00 UTC until Sunday 22:00 UTC. */
export function forexOpen(now: number): boolean {
  const date = new Date(now);
  const day = date.getUTCDay();
  const hour = date.getUTCHours();
  return !(day === 6 || (day === 5 && hour >= 22) || (day === 0 && hour < 22));
}

const notFound = (context: RequestContext) =>
  context.sendJson(404, { message: "Symbol not found", statusCode: 404 });

export function register(router: Router): void {
  const steps = new QuoteSteps();
  router.onReset(() => steps.reset());

  router.get("/stocks/quote/:symbol", (context) => {
    const asset = findAsset(context.params.symbol ?? "");
    if (!asset || asset.kind !== "stock") return notFound(context);
    context.sendJson(200, stockQuote(asset, steps.next(asset.symbol), Date.now()));
  });

  // The map answers are keyed by the symbol as asked; an unknown symbol has no entry.
  const mapRoute = (
    path: string,
    param: string,
    find: (asked: string) => CatalogAsset | undefined,
    body: (asset: CatalogAsset, n: number, now: number) => unknown,
  ) =>
    router.get(path, (context) => {
      const answer: Record<string, unknown> = {};
      for (const asked of listOf(context.query.get(param))) {
        const asset = find(asked);
        if (asset) answer[asked] = body(asset, steps.next(asset.symbol), Date.now());
      }
      context.sendJson(200, answer);
    });
  const ofKind = (kind: CatalogAsset["kind"], ...candidates: (string | undefined)[]) =>
    candidates.map((c) => (c ? findAsset(c) : undefined)).find((a) => a?.kind === kind);
  mapRoute("/crypto/prices", "symbols", (s) => ofKind("crypto", s, s.replace("/", "-")), cryptoQuote);
  mapRoute("/forex/quotes", "pairs", (s) => ofKind("forex", s, `${s.replace(/[/:_-]/g, "")}=X`), forexQuote);
  mapRoute("/commodities/quotes", "symbols", (s) => ofKind("commodity", s), commodityQuote);

  router.get("/stocks/market-status", (context) => {
    const now = Date.now();
    context.sendJson(200, { market: usMarketPhase(now), serverTime: new Date(now).toISOString() });
  });

  router.get("/forex/status", (context) => {
    const now = Date.now();
    context.sendJson(200, { isOpen: forexOpen(now), serverTime: new Date(now).toISOString() });
  });

  router.get("/market-calendar/regions", (context) => {
    context.sendJson(200, {
      regions: MARKET_REGIONS.map((region) => ({
        ...region,
        todayHoliday: null,
        exchanges: REGION_EXCHANGES[region.code].map(([code, shortLabel, label, timezone]) => ({
          code,
          shortLabel,
          label,
          openUtcMinutes: region.openUtcMinutes,
          closeUtcMinutes: region.closeUtcMinutes,
          timezone,
          todayHoliday: null,
        })),
      })),
    });
  });

  router.get("/dashboard/crypto-sentiment", (context) => {
    context.sendJson(200, {
      fearGreedIndex: { value: 62, valueClassification: "Greed", timestamp: new Date().toISOString() },
      btcDominance: 54.37,
      totalMarketCap: 2_410_000_000_000,
    });
  });
}
