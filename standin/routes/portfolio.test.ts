// @vitest-environment node
// The stand-in's portfolio routes over TLS: per-user portfolios that survive a restart, moving
// prices, transactions that move quantity and average cost, and scripted refusals.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as auth from "./auth";
import * as portfolio from "./portfolio";
import type { ServerPortfolio } from "./portfolioData";

let env: TestStandin;

beforeAll(async () => {
  env = await startTestStandin([auth, portfolio]);
});
afterAll(() => env.close());

const portfolioOf = async (token: string) => {
  const { id } = (await env.call("/portfolio/default", { token })).json as { id: string };
  return { id, read: async () => (await env.call(`/portfolio/${id}`, { token })).json as ServerPortfolio };
};

describe("portfolio stand-in", () => {
  it("refuses a request without a signed-in user", async () => {
    expect((await env.call("/portfolio/default")).status).toBe(401);
  });

  it("gives the demo user one holding of each kind and one without a price; prices move per read", async () => {
    const token = await env.signInDemo();
    const { read } = await portfolioOf(token);
    const first = await read();
    expect(first.holdings.map((h) => h.assetType).sort()).toEqual([
      "COMMODITY",
      "CRYPTO",
      "FOREX",
      "STOCK",
      "STOCK",
    ]);
    const unpriced = first.holdings.filter((h) => h.currentPrice === null);
    expect(unpriced.map((h) => [h.symbol, h.marketValue, h.dayChange])).toEqual([["ACME-PRIV", null, null]]);
    const second = await read();
    const price = (p: ServerPortfolio) => p.holdings.find((h) => h.symbol === "AAPL")!.currentPrice;
    expect(price(second)).not.toBe(price(first));
    expect(second.holdings.map((h) => h.quantity)).toEqual(first.holdings.map((h) => h.quantity));
  });

  it("keeps a new user's holdings and transactions apart and across a restart", async () => {
    const alice = await env.signUp("alice@example.com");
    const bob = await env.signUp("bob@example.com");
    const mine = await portfolioOf(alice);
    expect((await mine.read()).holdings).toEqual([]);

    const added = await env.call(`/portfolio/${mine.id}/holdings`, {
      method: "POST",
      token: alice,
      body: {
        symbol: "msft",
        name: "Microsoft",
        type: "STOCK",
        quantity: 10,
        avgPrice: 100,
        date: "2025-05-01",
      },
    });
    expect(added.status).toBe(201);
    const holdingId = (added.json as { id: string }).id;
    const tx = `/portfolio/${mine.id}/holdings/${holdingId}/transactions`;
    const buy = { type: "BUY", quantity: 10, price: 200, date: "2025-06-01", fees: 1 };
    expect((await env.call(tx, { method: "POST", token: alice, body: buy })).status).toBe(201);
    expect(
      (await env.call(tx, { method: "POST", token: alice, body: { ...buy, type: "SELL", quantity: 5 } }))
        .status,
    ).toBe(201);
    expect((await env.call(`/portfolio/${mine.id}`, { token: bob })).status).toBe(404);

    await env.restart();
    const again = await env.signIn("alice@example.com", "password-1");
    const [msft] = (await (await portfolioOf(again)).read()).holdings;
    expect(msft).toMatchObject({ symbol: "MSFT", quantity: 15, avgCost: 150, firstBuyDate: "2025-05-01" });
    const list = (await env.call(tx, { token: again })).json as { type: string }[];
    expect(list.map((t) => t.type)).toEqual(["BUY", "BUY", "SELL"]);

    const patched = await env.call(`/portfolio/${mine.id}/holdings/${holdingId}`, {
      method: "PATCH",
      token: again,
      body: { notes: "core" },
    });
    expect(patched.json).toMatchObject({ quantity: 15, avgCost: 150, notes: "core" });
    expect(
      (await env.call(`/portfolio/${mine.id}/holdings/${holdingId}`, { method: "DELETE", token: again }))
        .status,
    ).toBe(204);
    expect(
      (await env.call(`/portfolio/${mine.id}/holdings/${holdingId}`, { method: "DELETE", token: again }))
        .status,
    ).toBe(404);
  });

  it.each([
    [{ symbol: "", type: "STOCK", quantity: 1 }, "symbol is required"],
    [{ symbol: "X", type: "BOND", quantity: 1 }, "type must be STOCK, CRYPTO, FOREX or COMMODITY"],
    [{ symbol: "X", type: "STOCK", quantity: 0 }, "quantity must be a number above 0"],
    [{ symbol: "X", type: "STOCK", quantity: 1, date: "01/02/2026" }, "date must be YYYY-MM-DD"],
  ])("refuses the holding %j", async (body, message) => {
    const token = await env.signUp(`h${Math.random()}@example.com`);
    const { id, read } = await portfolioOf(token);
    const answer = await env.call(`/portfolio/${id}/holdings`, { method: "POST", token, body });
    expect(answer).toEqual({ status: 400, json: { message, statusCode: 400 } });
    expect((await read()).holdings).toEqual([]);
  });

  it("answers performance and risk in the service's shapes", async () => {
    const token = await env.signInDemo();
    const { id } = await portfolioOf(token);
    const perf = (await env.call(`/portfolio/${id}/performance?timeframe=1M`, { token })).json as {
      points: { timestamp: string; value: number }[];
    };
    expect(perf.points).toHaveLength(31);
    const risk = (await env.call(`/portfolio/${id}/risk?days=90&benchmark=SPY`, { token })).json;
    expect(risk).toMatchObject({
      riskCoverage: { holdingsIncluded: 4, holdingsTotal: 5, excludedSymbols: ["ACME-PRIV"] },
      riskContext: { benchmarkSymbol: "SPY", effectiveDays: 90 },
    });
    expect((await env.call(`/portfolio/${id}/performance?timeframe=5Y`, { token })).status).toBe(400);
  });

  it("a full risk answer: one withheld figure with a number, a 180 spike, four symbols, five sectors", async () => {
    const token = await env.signInDemo();
    const { id } = await portfolioOf(token);
    const risk = (await env.call(`/portfolio/${id}/risk?days=90&benchmark=SPY`, { token })).json as {
      treynorRatio: number;
      maxDrawdown: number;
      riskContext: { availability: Record<string, string>; sample: { portfolioReturns: number[] } };
      benchmarkComparison: { portfolioReturn: number }[];
      correlationMatrix: { symbols: string[]; matrix: number[][] };
      sectorAllocation: { sector: string }[];
    };
    const withheld = Object.entries(risk.riskContext.availability).filter(([, s]) => s !== "available");
    expect(withheld).toEqual([["treynorRatio", "insufficient_history"]]);
    expect(Number.isFinite(risk.treynorRatio)).toBe(true);
    expect(risk.maxDrawdown).toBeGreaterThan(0);
    expect(risk.benchmarkComparison.filter((r) => r.portfolioReturn === 180)).toHaveLength(1);
    expect(risk.correlationMatrix.symbols).toHaveLength(4);
    expect(risk.correlationMatrix.matrix.map((row) => row.length)).toEqual([4, 4, 4, 4]);
    expect(new Set(risk.sectorAllocation.map((s) => s.sector)).size).toBe(5);
    expect(risk.riskContext.sample.portfolioReturns.length).toBeGreaterThan(2);
  });

  it("lists holdings for the dashboard with whole-holding day changes and the unpriced one marked", async () => {
    const token = await env.signInDemo();
    const { id } = await portfolioOf(token);
    const list = (await env.call(`/portfolio/${id}/holdings`, { token })).json as {
      symbol: string;
      quantity: number;
      dayChange: number | null;
      dayChangePercent: number;
      currentPrice: number;
      unpriced: boolean;
    }[];
    expect(list.filter((h) => h.unpriced).map((h) => h.symbol)).toEqual(["ACME-PRIV"]);
    const aapl = list.find((h) => h.symbol === "AAPL")!;
    // The per-unit percent read back from the whole change divided by the quantity.
    const unit = aapl.dayChange! / aapl.quantity;
    expect((unit / (aapl.currentPrice - unit)) * 100).toBeCloseTo(aapl.dayChangePercent, 2);
    expect((await env.call("/portfolio/nope/holdings", { token })).status).toBe(404);
  });

  it("lets a test script a refused add and a failing delete", async () => {
    const token = await env.signUp(`s${Math.random()}@example.com`);
    const { id } = await portfolioOf(token);
    env.standin.script([
      {
        method: "POST",
        path: "/portfolio/:id/holdings",
        status: 403,
        body: { message: "Limit of 3" },
        times: 1,
      },
      {
        method: "DELETE",
        path: "/portfolio/:id/holdings/:hid",
        status: 500,
        body: { message: "boom" },
        times: 1,
      },
    ]);
    const body = { symbol: "AAPL", type: "STOCK", quantity: 1 };
    expect(await env.call(`/portfolio/${id}/holdings`, { method: "POST", token, body })).toMatchObject({
      status: 403,
      json: { message: "Limit of 3" },
    });
    const added = await env.call(`/portfolio/${id}/holdings`, { method: "POST", token, body });
    const path = `/portfolio/${id}/holdings/${(added.json as { id: string }).id}`;
    expect((await env.call(path, { method: "DELETE", token })).status).toBe(500);
    expect((await env.call(path, { method: "DELETE", token })).status).toBe(204);
  });
});
