// A stock's reported facts on the stand-in: its fundamentals (company, key statistics, statement
// rows with evidence), earnings and SEC filings; and the technical summary of any asset in the
// four shapes of the service. Seeded, no user data; faults come from the control scripts.
import type { RequestContext, Router } from "../router";
import { type CatalogAsset, findAsset } from "./assetCatalog";
import { companyExchange } from "./quotes";
import { earningsBody, filingsBody, fundamentalsBody, technicalSummary } from "./reportsData";

const MAX_FILINGS = 50;

const notFound = (context: RequestContext) =>
  context.sendJson(404, { message: "Symbol not found", statusCode: 404 });

function stockOf(context: RequestContext): CatalogAsset | undefined {
  const asset = findAsset(context.params.symbol ?? "");
  if (asset?.kind === "stock") return asset;
  notFound(context);
  return undefined;
}

function boundedLimit(raw: string | null, fallback: number): number {
  const n = Number.parseInt(raw ?? "", 10);
  return Number.isFinite(n) && n > 0 ? Math.min(n, MAX_FILINGS) : fallback;
}

export function register(router: Router): void {
  router.get("/stocks/fundamentals/:symbol", (context) => {
    const asset = stockOf(context);
    if (asset) context.sendJson(200, fundamentalsBody(asset, companyExchange(asset), Date.now()));
  });

  router.get("/stocks/:symbol/earnings", (context) => {
    const asset = stockOf(context);
    if (asset) context.sendJson(200, earningsBody(asset, Date.now()));
  });

  router.get("/stocks/:symbol/filings", (context) => {
    const asset = stockOf(context);
    if (asset)
      context.sendJson(200, filingsBody(asset, Date.now(), boundedLimit(context.query.get("limit"), 20)));
  });

  // The summary of the asset named by the query; forex pairs may come without their "=X".
  const summaryRoute = (path: string, param: string, kind: CatalogAsset["kind"], suffix = "") =>
    router.get(path, (context) => {
      const raw = context.query.get(param) ?? "";
      const asset = [findAsset(raw), findAsset(`${raw}${suffix}`)].find((a) => a?.kind === kind);
      if (!asset) return notFound(context);
      context.sendJson(200, technicalSummary(asset, Date.now()));
    });
  summaryRoute("/stocks/technical-summary", "symbol", "stock");
  summaryRoute("/crypto/technical-summary", "symbol", "crypto");
  summaryRoute("/forex/technical-summary", "pair", "forex", "=X");
  summaryRoute("/commodities/technical-summary", "symbol", "commodity");
}
