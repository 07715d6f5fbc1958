// The asset tab's section reads on the stand-in: news, ratings, politician trades, market
// structure, the crypto and commodity reads, options, 13F and transcripts. Seeded per symbol; an
// unknown symbol gets 404; faults come from the control scripts.
import type { RequestContext, Router } from "../router";
import { ASSET_CATALOG, type CatalogAsset, type CatalogKind, findAsset } from "./assetCatalog";
import {
  commodityStatisticsBody,
  cryptoMarketDataBody,
  cryptoTradesBody,
  holdings13fBody,
  marketStructureBody,
  newsBody,
  optionsBundleBody,
  optionsChainBody,
  optionsMonitorBody,
  orderBookBody,
  politicianTradesBody,
  ratingsBody,
  relatedCommoditiesBody,
  search13fBody,
  seasonalityBody,
  transcriptsBody,
} from "./sectionsData";

const notFound = (context: RequestContext) =>
  context.sendJson(404, { message: "Symbol not found", statusCode: 404 });

function limitOf(raw: string | null, fallback: number, max: number): number {
  const n = Number.parseInt(raw ?? "", 10);
  return Number.isFinite(n) && n > 0 ? Math.min(n, max) : fallback;
}

/** The catalogue asset of a symbol of one kind; forex and commodity names may come in other spellings. */
function assetOf(raw: string, kinds: readonly CatalogKind[]): CatalogAsset | undefined {
  const plain = raw.replace(/\.US$/i, "");
  const candidates = [raw, plain, `${plain}=X`, `${plain}=F`, plain.replace(/[/_-]/g, "")];
  return candidates.map(findAsset).find((a) => a !== undefined && kinds.includes(a.kind));
}

export function register(router: Router): void {
  const stockRoute = (path: string, answer: (asset: CatalogAsset, context: RequestContext) => unknown) =>
    router.get(path, (context) => {
      const asset = assetOf(context.params.symbol ?? "", ["stock"]);
      if (!asset) return notFound(context);
      context.sendJson(200, answer(asset, context) as Record<string, unknown>);
    });

  router.get("/news", (context) => {
    const symbol = (context.query.get("tickers") ?? "").split(",")[0]?.trim().toUpperCase() || "MARKET";
    context.sendJson(200, newsBody(symbol, limitOf(context.query.get("limit"), 10, 50), Date.now()));
  });
  stockRoute("/stocks/:symbol/ratings", (asset) => ratingsBody(asset));
  stockRoute("/stocks/:symbol/politician-trades", (asset, context) =>
    politicianTradesBody(asset, limitOf(context.query.get("limit"), 10, 50), Date.now()),
  );
  router.get("/stocks/market-structure/:symbol", (context) => {
    const asset = assetOf(context.params.symbol ?? "", ["stock", "crypto", "forex", "commodity"]);
    if (!asset) return notFound(context);
    context.sendJson(200, marketStructureBody(asset, Date.now()));
  });

  const cryptoRoute = (path: string, answer: (asset: CatalogAsset, context: RequestContext) => unknown) =>
    router.get(path, (context) => {
      const asset = assetOf(context.params.symbol ?? "", ["crypto"]);
      if (!asset) return notFound(context);
      context.sendJson(200, answer(asset, context) as Record<string, unknown>);
    });
  cryptoRoute("/crypto/:symbol/orderbook", (asset, c) =>
    orderBookBody(asset, limitOf(c.query.get("limit"), 20, 100)),
  );
  cryptoRoute("/crypto/:symbol/market-data", (asset) => cryptoMarketDataBody(asset, Date.now()));
  cryptoRoute("/crypto/:symbol/trades", (asset, c) =>
    cryptoTradesBody(asset, limitOf(c.query.get("limit"), 15, 100), Date.now()),
  );

  const commodityRoute = (path: string, answer: (asset: CatalogAsset, context: RequestContext) => unknown) =>
    router.get(path, (context) => {
      const asset = assetOf(context.query.get("symbol") ?? "", ["commodity"]);
      if (!asset) return notFound(context);
      context.sendJson(200, answer(asset, context) as Record<string, unknown>);
    });
  commodityRoute("/commodities/statistics", (asset) => commodityStatisticsBody(asset, Date.now()));
  commodityRoute("/commodities/related", (asset) =>
    relatedCommoditiesBody(
      asset,
      ASSET_CATALOG.filter((a) => a.kind === "commodity"),
    ),
  );
  commodityRoute("/commodities/seasonality", (asset, c) =>
    seasonalityBody(asset, limitOf(c.query.get("years"), 5, 20)),
  );

  stockRoute("/stocks/:symbol/options-chain", (asset, c) =>
    optionsChainBody(asset, c.query.get("expiration"), Date.now()),
  );
  stockRoute("/dashboard/options-omon/:symbol", (asset, c) =>
    optionsMonitorBody(asset, c.query.get("expiration"), Date.now()),
  );
  stockRoute("/uw/ticker/:symbol/bundle", (asset, c) =>
    optionsBundleBody(asset, limitOf(c.query.get("limit"), 25, 100), Date.now()),
  );
  router.get("/dashboard/13f-holdings", (context) => {
    if ((context.query.get("cik") ?? "") !== "1067983") return notFound(context);
    context.sendJson(200, holdings13fBody(limitOf(context.query.get("limit"), 50, 100), Date.now()));
  });
  router.get("/institutional/13f/search", (context) => {
    context.sendJson(200, search13fBody(context.query.get("query") ?? ""));
  });
  stockRoute("/stocks/:symbol/transcripts", (asset, c) => {
    const year = Number.parseInt(c.query.get("year") ?? "", 10);
    const quarter = Number.parseInt(c.query.get("quarter") ?? "", 10);
    return Number.isFinite(year) && Number.isFinite(quarter)
      ? transcriptsBody(asset.symbol, Date.now(), year, quarter)
      : transcriptsBody(asset.symbol, Date.now());
  });
}
