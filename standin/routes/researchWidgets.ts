// The stand-in's research widgets: energy and on-chain dashboards, prediction markets, short volume,
// insider trades and AI research articles (researchWidgetsData.ts). Failures, delays, the stale
// source flag and malformed answers come from the scripted answers.
import type { RequestContext, Router } from "../router";
import {
  energyDashboard,
  insiderAggregated,
  insiderByName,
  onchainDashboard,
  predictionMarkets,
  RESEARCH_CATEGORIES,
  researchArticles,
  shortVolume,
} from "./researchWidgetsData";

const intParam = (context: RequestContext, name: string, fallback: number, max: number) => {
  const asked = Number.parseInt(context.query.get(name) ?? "", 10);
  return Number.isFinite(asked) && asked > 0 ? Math.min(asked, max) : fallback;
};

const origin = (context: RequestContext) => `https://${context.headers.host ?? "localhost"}`;

export function register(router: Router): void {
  router.get("/eia/dashboard", (context) => context.sendJson(200, energyDashboard(Date.now())));
  router.get("/onchain/dashboard", (context) => context.sendJson(200, onchainDashboard(Date.now())));
  router.get("/dashboard/prediction-markets", (context) =>
    context.sendJson(200, predictionMarkets(Date.now()).slice(0, intParam(context, "limit", 40, 100))),
  );

  router.get("/finra/short-volume", (context) => {
    const symbol = context.query.get("symbol")?.trim().toUpperCase() ?? "";
    if (symbol === "") return context.sendJson(400, { error: "symbol is required" });
    context.sendJson(200, shortVolume(symbol, intParam(context, "days", 30, 90), Date.now()));
  });
  router.get("/insider/aggregated", (context) => {
    const symbol = context.query.get("symbol")?.trim().toUpperCase() ?? "";
    if (symbol === "") return context.sendJson(400, { error: "symbol is required" });
    context.sendJson(200, insiderAggregated(symbol, intParam(context, "days", 90, 365), Date.now()));
  });
  router.get("/insider/by-name", (context) => {
    const name = context.query.get("name")?.trim() ?? "";
    if (name === "") return context.sendJson(400, { error: "name is required" });
    const cik = context.query.get("cik");
    context.sendJson(200, insiderByName(name, intParam(context, "days", 365, 365), cik, Date.now()));
  });

  router.get("/analysis/categories", (context) => context.sendJson(200, { categories: RESEARCH_CATEGORIES }));
  router.get("/analysis/latest", (context) =>
    context.sendJson(200, {
      articles: researchArticles(origin(context), Date.now()).slice(0, intParam(context, "limit", 30, 100)),
    }),
  );
  router.get("/analysis/category/:category", (context) =>
    context.sendJson(
      200,
      researchArticles(origin(context), Date.now())
        .filter((a) => a.category === context.params.category)
        .slice(0, intParam(context, "limit", 30, 100)),
    ),
  );
  router.get("/analysis/:id", (context) => {
    const article = researchArticles(origin(context), Date.now()).find((a) => a.id === context.params.id);
    if (article) context.sendJson(200, article);
    else context.sendJson(404, { error: "article not found" });
  });
}
