// @vitest-environment node
// The screener and options-flow routes: what a client must clean or tolerate is in the seed.
import { describe, expect, it } from "vitest";
import { normalizeMarketTide, normalizeOiChange } from "../../web/dashboard/optionsFlow/feeds";
import { routeGetter } from "../testing";
import * as optionsFlow from "./optionsFlow";
import * as screener from "./screener";

const routes = () => routeGetter(screener, optionsFlow);

type Row = { code: string; marketCap: number | null; refund1d: number | null; pricePerformanceDate: string };

describe("stand-in screener", () => {
  const get = routes();
  it("ranks and cuts the exchange's rows and refuses an unknown exchange", () => {
    const { body } = get("/dashboard/screener?exchange=US&limit=50&sortBy=refund_1d_p&sortDir=asc");
    const rows = body.rows as Row[];
    expect(rows).toHaveLength(50);
    const returns = rows.map((r) => r.refund1d).filter((v): v is number => v !== null);
    expect(returns).toEqual([...returns].sort((a, b) => a - b));
    // Missing returns rank last either way.
    expect(rows.slice(returns.length).every((r) => r.refund1d === null)).toBe(true);
    expect(returns.length).toBeLessThan(50);
    expect(rows.some((r) => r.pricePerformanceDate === "2023-02-29")).toBe(true);
    const capped = get("/dashboard/screener?exchange=MC&minMarketCap=100000000000").body.rows as Row[];
    expect(capped.every((r) => (r.marketCap ?? 0) > 1e11)).toBe(true);
    expect(get("/dashboard/screener?exchange=XX").status).toBe(400);
  });
});

describe("stand-in options flow", () => {
  const get = routes();
  it("nests the tide and OI lists and keeps a row whose option symbol is malformed", () => {
    expect(normalizeMarketTide(get("/uw/market-tide").body).series.length).toBeGreaterThan(2);
    const oi = normalizeOiChange(get("/uw/oi-change?limit=25").body).rows;
    expect(oi.find((r) => r.ticker === "MSFT")).toMatchObject({ strike: null, expiry: "", side: "unknown" });
    expect(oi.find((r) => r.ticker === "TSLA")).toMatchObject({ strike: 350, side: "call" });
  });
});
