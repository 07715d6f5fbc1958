// @vitest-environment node
// The asset view's stand-in routes: quotes keyed as asked and moving per request, every
// price-context kind across the catalogue, and the session phases on fixed UTC times.
import { describe, expect, it } from "vitest";
import { type RequestContext, Router } from "../router";
import { ASSET_CATALOG } from "./assetCatalog";
import { forexOpen, register, stockQuote, usMarketPhase } from "./quotes";

function quotesRouter() {
  const router = new Router("/nonexistent");
  register(router);
  const get = (pathAndQuery: string) => {
    const url = new URL(pathAndQuery, "https://localhost");
    const found = router.find("GET", url.pathname);
    if (!("handler" in found)) throw new Error(`no route for ${url.pathname}`);
    let answer: { status: number; body: Record<string, Record<string, unknown>> } | undefined;
    const context = {
      query: url.searchParams,
      params: found.params,
      sendJson: (status: number, body: Record<string, Record<string, unknown>>) => {
        answer = { status, body };
      },
    } as unknown as RequestContext;
    void found.handler(context);
    if (!answer) throw new Error("the route did not answer");
    return answer;
  };
  return { router, get };
}

describe("quote stand-in", () => {
  it("keys map answers by the symbol as asked, leaves unknown ones out and moves per request", () => {
    const { router, get } = quotesRouter();
    const first = get("/forex/quotes?pairs=EURUSD,NOPE").body;
    expect(Object.keys(first)).toEqual(["EURUSD"]);
    const prices = [first.EURUSD?.mid, get("/forex/quotes?pairs=EURUSD").body.EURUSD?.mid];
    expect(prices[0]).not.toBe(prices[1]);
    router.runResetHooks();
    expect(get("/forex/quotes?pairs=EURUSD").body.EURUSD?.mid).toBe(prices[0]);
    expect(get("/crypto/prices?symbols=BTC-USD").body["BTC-USD"]).toHaveProperty("dailyBar");
    expect(get("/commodities/quotes?symbols=GC%3DF").body["GC=F"]).toHaveProperty("quoteUnit");
    expect(get("/stocks/quote/NOPE").status).toBe(404);
  });

  it("quotes the tape's index funds like stocks near their dashboard price", () => {
    const { get } = quotesRouter();
    for (const [symbol, price] of [
      ["SPY", 602.4],
      ["IWM", 224.6],
    ] as const) {
      const answer = get(`/stocks/quote/${symbol}`);
      expect(answer.status).toBe(200);
      expect(answer.body.symbol).toBe(symbol);
      expect(Math.abs(Number(answer.body.price) / price - 1)).toBeLessThan(0.01);
    }
  });

  it("covers every price-context kind, quotes without one and a stale quote", () => {
    const stocks = ASSET_CATALOG.filter((a) => a.kind === "stock").map((a) => stockQuote(a, 1, 0));
    const kinds = new Set(stocks.map((q) => ("priceContext" in q ? q.priceContext.priceKind : "none")));
    expect([...kinds].sort()).toEqual(["barClose", "lastTrade", "none", "providerPrice"]);
    expect(stocks.filter((q) => "stale" in q)).toHaveLength(1);
  });

  it.each([
    ["2025-03-05T15:00:00Z", "open", true],
    ["2025-03-05T09:00:00Z", "extended-hours", true],
    ["2025-03-05T03:00:00Z", "closed", true],
    ["2025-03-07T22:30:00Z", "extended-hours", false],
    ["2025-03-08T15:00:00Z", "closed", false],
    ["2025-03-09T21:59:00Z", "closed", false],
    ["2025-03-09T22:00:00Z", "closed", true],
  ])("at %s the US market is %s and forex open is %s", (at, phase, fx) => {
    expect(usMarketPhase(Date.parse(at))).toBe(phase);
    expect(forexOpen(Date.parse(at))).toBe(fx);
  });
});
