// @vitest-environment node
// The movers lists and market configuration of the stand-in, as the dashboard asks for them.
import { describe, expect, it } from "vitest";
import { type RequestContext, Router } from "../router";
import { register } from "./marketMovers";

function get(pathAndQuery: string): Record<string, unknown> {
  const router = new Router("/nonexistent");
  register(router);
  const url = new URL(pathAndQuery, "https://localhost");
  const found = router.find("GET", url.pathname);
  if (!("handler" in found)) throw new Error(`no route for ${url.pathname}`);
  let body: Record<string, unknown> | undefined;
  void found.handler({
    query: url.searchParams,
    params: found.params,
    sendJson: (_status: number, answer: Record<string, unknown>) => {
      body = answer;
    },
  } as unknown as RequestContext);
  if (!body) throw new Error("no answer");
  return body;
}

const symbols = (body: Record<string, unknown>) => (body.rows as { symbol: string }[]).map((r) => r.symbol);

describe("movers stand-in", () => {
  it("answers pre-market movers by direction and minimum change, US-only", () => {
    expect(symbols(get("/movers/premarket?direction=up&limit=30&minPctChange=2"))).toEqual([
      "NVDA",
      "TSLA",
      "KO",
    ]);
    expect(symbols(get("/movers/premarket?direction=down&minPctChange=3"))).toEqual(["JPM"]);
    const dax = get("/movers/premarket?direction=up&exchange=DAX");
    expect(dax).toMatchObject({ rows: [], window: { unsupported_exchange: true } });
  });

  it("answers 52-week extremes empty off NYSE and NASDAQ, and filters sectors", () => {
    expect(symbols(get("/movers/52w-extremes?type=lows"))).toEqual(["INTC", "NKE"]);
    expect(symbols(get("/movers/52w-extremes?type=highs&exchange=DAX"))).toEqual([]);
    expect(symbols(get("/movers/unusual-volume?sector=consumer"))).toEqual(["F"]);
    expect(get("/movers/unusual-volume")).toMatchObject({
      multiplier: 3,
      window: { available_now: true, server_et: expect.stringMatching(/T\d\d:\d\d:\d\d-05:00$/) },
    });
  });

  it("lists regional stocks with their short names", () => {
    const config = get("/market/config") as {
      regionalStocks: { ASIA: { symbol: string; shortName: string }[] };
    };
    expect(config.regionalStocks.ASIA.find((s) => s.symbol === "005930.KO")?.shortName).toBe("Samsung");
  });
});
