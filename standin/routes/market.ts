// The market routes of the stand-in: the dashboard's overview and prices, stock snapshots, the asset
// search over the fixed catalogue and the top movers by kind, exchange and tier. Every
// prices request moves the seeded walk one step, so a test sees a refresh change the numbers.
// Failures, delays and bodies without a field come from the scripted answers of the control
// endpoints, which take precedence over these routes.
import type { RequestContext, Router } from "../router";
import { ASSET_CATALOG, type CatalogAsset, type CatalogKind, priceChange } from "./assetCatalog";
import { marketOverview, PriceWalk } from "./marketData";

/** The most symbols one snapshots request may name. */
const MAX_SNAPSHOT_SYMBOLS = 200;

const SEARCH_KINDS: readonly CatalogKind[] = ["stock", "crypto", "forex", "commodity"];
const MOVERS_KINDS = { stocks: "stock", crypto: "crypto", forex: "forex" } as const;
const DEFAULT_STOCK_EXCHANGE = "US";
const MAX_LIMIT = 100;

const refuse = (context: RequestContext, status: number, message: string) =>
  context.sendJson(status, { message, statusCode: status });

function boundedInt(raw: string | null, fallback: number): number {
  const n = Number.parseInt(raw ?? "", 10);
  return Number.isFinite(n) && n > 0 ? Math.min(n, MAX_LIMIT) : fallback;
}

/** Assets whose symbol or name contains the query (symbol prefixes first). */
export function searchCatalog(query: string, kind: CatalogKind | null, limit: number): CatalogAsset[] {
  const q = query.trim().toUpperCase();
  if (q === "") return [];
  const matches = ASSET_CATALOG.filter(
    (a) => (kind === null || a.kind === kind) && (a.symbol.includes(q) || a.name.toUpperCase().includes(q)),
  );
  const rank = (a: CatalogAsset) => (a.symbol.startsWith(q) ? 0 : a.symbol.includes(q) ? 1 : 2);
  return matches.sort((a, b) => rank(a) - rank(b)).slice(0, limit);
}

const moverRow = (a: CatalogAsset) => ({
  symbol: a.symbol,
  name: a.name,
  price: a.price,
  change: priceChange(a),
  percent_change: a.changePercent,
  currency: a.currency,
});

/** Gainers (largest rise first) and losers (largest fall first) of a set of assets. */
export function movers(assets: readonly CatalogAsset[], top: number) {
  const gainers = assets
    .filter((a) => a.changePercent >= 0)
    .sort((a, b) => b.changePercent - a.changePercent)
    .slice(0, top);
  const losers = assets
    .filter((a) => a.changePercent < 0)
    .sort((a, b) => a.changePercent - b.changePercent)
    .slice(0, top);
  return { gainers: gainers.map(moverRow), losers: losers.map(moverRow) };
}

export function register(router: Router): void {
  const walk = new PriceWalk();
  router.onReset(() => walk.reset());

  router.get("/dashboard/market-overview", (context) => {
    context.sendJson(200, marketOverview(walk, Date.now()));
  });

  router.get("/dashboard/prices", (context) => {
    walk.advance();
    context.sendJson(200, walk.pricesAnswer());
  });

  router.get("/stocks/snapshots/alpaca", (context) => {
    const symbols = (context.query.get("symbols") ?? "")
      .split(",")
      .map((symbol) => symbol.trim())
      .filter((symbol) => symbol.length > 0);
    if (symbols.length > MAX_SNAPSHOT_SYMBOLS) {
      context.sendJson(400, { message: `At most ${MAX_SNAPSHOT_SYMBOLS} symbols`, statusCode: 400 });
      return;
    }
    context.sendJson(200, walk.snapshots(symbols));
  });

  router.get("/assets/search", (context) => {
    const query = context.query.get("q") ?? "";
    const type = context.query.get("type");
    const kind = type === null ? null : (SEARCH_KINDS.find((k) => k === type.toLowerCase()) ?? undefined);
    if (kind === undefined) return refuse(context, 400, "type must be stock, crypto, forex or commodity");
    const results = searchCatalog(query, kind, boundedInt(context.query.get("limit"), 20)).map((a) => ({
      symbol: a.symbol,
      name: a.name,
      type: a.kind,
      exchange: a.exchange,
      ...(a.kind === "crypto" ? { quoteCurrency: a.currency } : { currency: a.currency }),
    }));
    context.sendJson(200, { results });
  });

  router.get("/movers/:kind", (context) => {
    const kindWord = context.params.kind as keyof typeof MOVERS_KINDS;
    const kind = Object.hasOwn(MOVERS_KINDS, kindWord) ? MOVERS_KINDS[kindWord] : undefined;
    if (!kind) return refuse(context, 404, "Not Found");
    const top = boundedInt(context.query.get("top"), 10);
    const exchangeAsked = context.query.get("exchange")?.toUpperCase();
    const tier = context.query.get("tier")?.toLowerCase();
    let pool = ASSET_CATALOG.filter((a) => a.kind === kind);
    let exchange = kind === "forex" ? "FX" : kind === "crypto" ? "CRYPTO" : DEFAULT_STOCK_EXCHANGE;
    if (kind === "stock") {
      exchange = exchangeAsked ?? DEFAULT_STOCK_EXCHANGE;
      pool = pool.filter((a) => a.exchange === exchange);
    } else if (kind === "crypto" && tier) {
      pool = pool.filter((a) => a.exchange === tier);
    }
    context.sendJson(200, { ...movers(pool, top), exchange });
  });
}
