// @vitest-environment node
// The market routes: a seeded walk that moves one step per prices request and repeats from a reset,
// the snapshots of the international lists, and the overview sections the widgets read.
import { describe, expect, it } from "vitest";
import { INTL_STOCKS } from "../../web/dashboard/intlStocks";
import { shownYields } from "../../web/dashboard/overview/logic";
import { en } from "../../web/foundation/i18n/dictionaries/dashboardWidgets/en";
import { type RequestContext, Router } from "../router";
import { register } from "./market";
import { PriceWalk } from "./marketData";

function marketRouter() {
  const router = new Router("/nonexistent");
  register(router);
  const get = (pathAndQuery: string): { status: number; body: Record<string, unknown> } => {
    const url = new URL(pathAndQuery, "https://localhost");
    const found = router.find("GET", url.pathname);
    if (!("handler" in found)) throw new Error(`no route for ${url.pathname}`);
    let answer: { status: number; body: Record<string, unknown> } | undefined;
    const context = {
      query: url.searchParams,
      params: found.params,
      sendJson: (status: number, body: Record<string, unknown>) => {
        answer = { status, body };
      },
    } as unknown as RequestContext;
    void found.handler(context);
    if (!answer) throw new Error("the route did not answer");
    return answer;
  };
  return { router, get };
}

const spyPrice = (body: Record<string, unknown>) =>
  (body.indices as Record<string, { latestTrade: { p: number } }>).SPY?.latestTrade.p;

describe("market stand-in", () => {
  it("moves every price by one seeded step per prices request and repeats after a reset", () => {
    const { router, get } = marketRouter();
    const first = [get("/dashboard/prices"), get("/dashboard/prices"), get("/dashboard/prices")].map((a) =>
      spyPrice(a.body),
    );
    expect(new Set(first).size).toBe(3);
    router.runResetHooks();
    const again = [get("/dashboard/prices"), get("/dashboard/prices"), get("/dashboard/prices")].map((a) =>
      spyPrice(a.body),
    );
    expect(again).toEqual(first);
  });

  it("keeps each step within 0.4 % and the previous close fixed", () => {
    const walk = new PriceWalk(() => 0);
    const before = walk.snapshot("BTC/USD");
    walk.advance();
    const after = walk.snapshot("BTC/USD");
    expect(after?.prevDailyBar.c).toBe(before?.prevDailyBar.c);
    const move = Math.abs((after?.latestTrade.p ?? 0) / (before?.latestTrade.p ?? 1) - 1);
    expect(move).toBeLessThanOrEqual(0.004);
  });

  it("answers the prices with the seven price fields and global indices, nothing slower", () => {
    const { get } = marketRouter();
    const { body } = get("/dashboard/prices");
    expect(Object.keys(body).sort()).toEqual(
      [
        "commodities",
        "crypto",
        "forex",
        "globalIndices",
        "indices",
        "movers",
        "tickerStocks",
        "timestamp",
      ].sort(),
    );
  });

  it("answers the overview with the sections the widgets read, reading the walk without moving it", () => {
    const { get } = marketRouter();
    const overview = get("/dashboard/market-overview").body;
    for (const field of [
      "marketBreadth",
      "sectorPerformance",
      "treasuryYields",
      "news",
      "globalMarketIndices",
    ]) {
      expect(overview[field], field).toBeDefined();
    }
    expect(spyPrice(get("/dashboard/market-overview").body)).toBe(spyPrice(overview));
  });

  it("names the treasury maturities and the sectors as the dashboard widgets read them", () => {
    const { get } = marketRouter();
    const overview = get("/dashboard/market-overview").body as {
      treasuryYields: { yields: unknown[]; spread2Y10Y: unknown; isInverted: unknown };
      sectorPerformance: { sector: string }[];
    };
    const { yields, spread2Y10Y, isInverted } = overview.treasuryYields;
    expect(shownYields(yields).map((p) => [p.maturity, typeof p.change])).toEqual(
      ["3M", "2Y", "5Y", "10Y", "30Y"].map((m) => [m, "number"]),
    );
    expect(typeof spread2Y10Y).toBe("number");
    expect(isInverted).toBe((spread2Y10Y as number) < 0);
    const labelled = Object.keys(en.dashboard.sectorRotation.sector);
    expect(overview.sectorPerformance.map((s) => s.sector).filter((s) => !labelled.includes(s))).toEqual([]);
  });

  it.each([
    ["EU", INTL_STOCKS.EU],
    ["ASIA", INTL_STOCKS.ASIA],
    ["LATAM", INTL_STOCKS.LATAM],
  ])("answers a snapshot for every %s symbol in one request", (_region, list) => {
    const { get } = marketRouter();
    const symbols = list.map((entry) => entry.symbol);
    const { status, body } = get(`/stocks/snapshots/alpaca?symbols=${encodeURIComponent(symbols.join(","))}`);
    expect(status).toBe(200);
    expect(Object.keys(body).sort()).toEqual([...symbols].sort());
  });

  it("leaves unknown symbols out and refuses an oversized list", () => {
    const { get } = marketRouter();
    expect(Object.keys(get("/stocks/snapshots/alpaca?symbols=AAPL,NOPE.XX").body)).toEqual(["AAPL"]);
    expect(get("/stocks/snapshots/alpaca?symbols=").body).toEqual({});
    const many = Array.from({ length: 201 }, (_, i) => `S${i}`).join(",");
    expect(get(`/stocks/snapshots/alpaca?symbols=${many}`).status).toBe(400);
  });
});
