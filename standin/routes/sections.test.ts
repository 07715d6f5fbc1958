// @vitest-environment node
// The section reads: the seeded shapes the asset tab's fixtures promise (a script address in the
// news, a structure answer that exercises every rule of the chart, a bundle with numeric texts).
import { describe, expect, it } from "vitest";
import { parseOptionsBundle } from "../../web/asset/options/bundle";
import { listedStructure, parseMarketStructure, planPriceLines } from "../../web/asset/structure/structure";
import { type RequestContext, Router } from "../router";
import { findAsset } from "./assetCatalog";
import { dailyBars } from "./assets";
import { register } from "./sections";

function sectionsRouter() {
  const router = new Router("/nonexistent");
  register(router);
  return (pathAndQuery: string): { status: number; body: Record<string, unknown> } => {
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
}

const get = sectionsRouter();

describe("section reads on the stand-in", () => {
  it("news holds one script address and one item without insights", () => {
    const news = get("/news?tickers=AAPL&limit=10").body.news as { url: string; insights?: unknown }[];
    expect(news.filter((n) => n.url.startsWith("javascript:"))).toHaveLength(1);
    expect(news.filter((n) => n.insights === undefined)).toHaveLength(1);
  });

  it("the structure answer hides a gap before the first bar, fills one, and passes 14 lines", () => {
    const now = Date.now();
    const asset = findAsset("AAPL");
    if (!asset) throw new Error("AAPL missing");
    const structure = parseMarketStructure(get("/stocks/market-structure/AAPL?type=stock").body);
    if (!structure) throw new Error("no structure");
    const bars = dailyBars(asset, 92, now);
    const listed = listedStructure(structure, bars[0]?.time ?? 0);
    expect(structure.fairValueGaps.length - listed.gaps.length).toBe(2);
    expect(structure.swingHighs.length + structure.swingLows.length + 4).toBeGreaterThan(14);
    expect(planPriceLines(structure, asset.price)).toHaveLength(14);
    expect(get("/stocks/market-structure/GGAL.BA?type=stock").body.biasReason).toMatch(
      /^Insufficient price history \(12 candles available, need 50\)/,
    );
    expect(get("/stocks/market-structure/NOPE?type=stock").status).toBe(404);
  });

  it("the bundle reads as the tab expects: numeric texts, gamma without a reason, a print without premium", () => {
    const bundle = parseOptionsBundle(get("/uw/ticker/AAPL/bundle?limit=25").body);
    expect(bundle.optionsVolume.data?.callVolume).toBe(182_340);
    expect(bundle.gex).toEqual({ available: false, data: null, reason: "internal_error" });
    const print = bundle.darkpool.data?.[2];
    expect(print?.notional).toBe(Number(((print?.size ?? 0) * (print?.price ?? 0)).toFixed(2)));
  });

  it("the chain and monitor answer for the asked expiration; a London listing has no chain", () => {
    const first = get("/stocks/AAPL/options-chain").body;
    const later = (first.expirations as string[])[1] ?? "";
    const chain = get(`/stocks/AAPL/options-chain?expiration=${later}`).body;
    expect((chain.contracts as { expirationDate: string }[]).every((c) => c.expirationDate === later)).toBe(
      true,
    );
    expect(get(`/dashboard/options-omon/AAPL?expiration=${later}`).body.expiration).toBe(later);
    expect(get("/stocks/AAPL.US/transcripts").status).toBe(200);
    const full = get(`/stocks/AAPL/transcripts?year=${new Date().getUTCFullYear()}&quarter=1`).body
      .transcripts as { content?: string }[];
    expect(full[0]?.content ?? "").toContain("<img");
  });
});
