// @vitest-environment node
// The stand-in's bot routes over TLS: administrators only, paged trades, and the public record.
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as auth from "./auth";
import { ADMIN_EMAIL, adminPassword } from "./authData";
import * as bots from "./bots";
import { CRYPTO_ID, STOCK_TRADE_COUNT, STOCKS_ID } from "./botsData";

let env: TestStandin;
let admin: string;

beforeAll(async () => {
  env = await startTestStandin([auth, bots]);
  admin = await env.signIn(ADMIN_EMAIL, adminPassword(join(env.standin.router.dataDir, auth.AUTH_DATA_FILE)));
});
afterAll(() => env.close());

interface Page {
  trades: { id: string; status: string; thesis: unknown; signals: unknown }[];
  nextCursor: string | null;
}

describe("bot stand-in", () => {
  it("answers 401 without sign-in and 404 to a user who is no administrator", async () => {
    expect((await env.call("/bot/portfolios")).status).toBe(401);
    const demo = await env.signInDemo();
    expect((await env.call("/bot/portfolios", { token: demo })).status).toBe(404);
    expect((await env.call(`/bot/portfolio/${STOCKS_ID}/summary`, { token: demo })).status).toBe(404);
  });

  it("lists the two seeded bots for the administrator", async () => {
    const { status, json } = await env.call("/bot/portfolios", { token: admin });
    expect(status).toBe(200);
    expect(json).toMatchObject([
      { id: STOCKS_ID, kind: "STOCKS", status: "ACTIVE", dryRun: true, killSwitchActive: false },
      { id: CRYPTO_ID, kind: "CRYPTO", status: "PAUSED", killSwitchActive: true },
    ]);
    expect((await env.call("/bot/portfolio/nope/summary", { token: admin })).status).toBe(404);
  });

  it("pages all 140 stock trades by cursor, filters by status, and holds every thesis and signals form", async () => {
    const seen: Page["trades"] = [];
    let cursor: string | null = null;
    do {
      const query: string = cursor ? `?limit=50&cursor=${cursor}` : "?limit=50";
      const page = (await env.call(`/bot/portfolio/${STOCKS_ID}/trades${query}`, { token: admin }))
        .json as Page;
      seen.push(...page.trades);
      cursor = page.nextCursor;
    } while (cursor);
    expect(seen).toHaveLength(STOCK_TRADE_COUNT);
    expect(new Set(seen.map((t) => t.id)).size).toBe(STOCK_TRADE_COUNT);
    expect(new Set(seen.map((t) => (Array.isArray(t.thesis) ? "list" : typeof t.thesis)))).toEqual(
      new Set(["object", "string"]),
    );
    expect(seen.some((t) => typeof t.thesis === "string" && t.thesis.includes("<img"))).toBe(true);
    expect(new Set(seen.map((t) => (Array.isArray(t.signals) ? "list" : typeof t.signals)))).toEqual(
      new Set(["list", "object", "string"]),
    );
    const open = (
      await env.call(`/bot/portfolio/${STOCKS_ID}/trades?limit=100&status=OPEN`, { token: admin })
    ).json as Page;
    expect(open.trades.length).toBeGreaterThan(0);
    expect(open.trades.every((t) => t.status === "OPEN")).toBe(true);
    expect((await env.call(`/bot/portfolio/${STOCKS_ID}/trades?limit=0`, { token: admin })).status).toBe(400);
  });

  it("moves position prices per read and gives a performance with benchmark gaps and a drawdown", async () => {
    const read = async () =>
      (
        (await env.call(`/bot/portfolio/${STOCKS_ID}/positions`, { token: admin })).json as {
          currentPrice: number;
        }[]
      )[0]!.currentPrice;
    expect(await read()).not.toBe(await read());
    const perf = (await env.call(`/bot/portfolio/${STOCKS_ID}/performance?period=1M`, { token: admin }))
      .json as {
      equity: { benchmarkReturnPct: number | null }[];
      drawdown: { ddPct: number }[];
    };
    expect(perf.equity).toHaveLength(30);
    expect(perf.equity.some((p) => p.benchmarkReturnPct === null)).toBe(true);
    expect(perf.drawdown.every((p) => p.ddPct <= 0)).toBe(true);
    expect(
      (await env.call(`/bot/portfolio/${STOCKS_ID}/performance?period=2W`, { token: admin })).status,
    ).toBe(400);
  });

  it("has a decision with six actions and no summary, and every run type", async () => {
    const { decisions } = (await env.call(`/bot/portfolio/${STOCKS_ID}/decisions?limit=20`, { token: admin }))
      .json as {
      decisions: { runType: string; summary: string | null; actions: unknown[] }[];
    };
    expect(decisions.some((d) => d.actions.length === 6 && d.summary === null)).toBe(true);
    expect(new Set(decisions.map((d) => d.runType))).toEqual(
      new Set(["rebalance", "risk_check", "postmortem", "audit", "shadow_sync"]),
    );
  });

  it("publishes the track record without sign-in: a winning and a losing bot, a gap in the benchmark", async () => {
    const { status, json } = await env.call("/public/bot/track-record");
    expect(status).toBe(200);
    const record = json as {
      portfolios: { totalReturnPct: number; equityCurve: { benchmarkReturnPct: number | null }[] }[];
    };
    expect(record.portfolios.map((p) => Math.sign(p.totalReturnPct))).toEqual([1, -1]);
    const curve = record.portfolios[0]!.equityCurve;
    const gap = curve.findIndex((p) => p.benchmarkReturnPct === null);
    expect(gap).toBeGreaterThan(0);
    expect(curve[curve.length - 1]!.benchmarkReturnPct).not.toBeNull();
  });
});
