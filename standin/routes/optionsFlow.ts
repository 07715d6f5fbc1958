// The stand-in's market-wide options-flow feeds. Each answers in the service's availability
// envelope; two of them nest their list one level deeper, as the service does for some feeds, and
// one open-interest row carries a malformed option symbol. Degraded answers come from the scripts.
import type { Router } from "../router";

function limitOf(raw: string | null): number {
  const n = Number.parseInt(raw ?? "", 10);
  return Number.isFinite(n) && n > 0 ? Math.min(n, 100) : 25;
}

const TICKERS = ["AAPL", "NVDA", "TSLA", "SPY", "MSFT", "AMZN", "META", "QQQ"];
const VENUES = ["D", "N", "Q", "K", "P", "Z", "X"];

export function marketFlowRows(now: number, limit: number) {
  return Array.from({ length: Math.min(limit, 12) }, (_, i) => ({
    ticker: TICKERS[i % TICKERS.length],
    type: i % 3 === 0 ? "put" : "call",
    strike: 100 + i * 12.5,
    expiry: "2027-01-15",
    total_premium: 250_000 * (i + 1),
    total_size: 100 * (i + 2),
    has_sweep: i % 2 === 0,
    has_floor: i % 4 === 1,
    has_multileg: i % 5 === 2,
    rule_name: i % 2 === 0 ? "RepeatedHits" : "FloorTradeLargeCap",
    created_at: new Date(now - i * 60_000).toISOString(),
  }));
}

export function marketTidePoints(now: number) {
  const start = now - 6 * 3_600_000;
  return Array.from({ length: 24 }, (_, i) => {
    const call = 2e7 + Math.sin(i / 3) * 1.5e7;
    const put = 1.8e7 + Math.cos(i / 4) * 1e7;
    return {
      timestamp: new Date(start + i * 15 * 60_000).toISOString(),
      net_call_premium: Math.round(call),
      net_put_premium: Math.round(put),
      net_volume: 1000 + i * 37,
    };
  }).reverse();
}

export function darkPoolPrints(now: number, limit: number) {
  return Array.from({ length: Math.min(limit, 10) }, (_, i) => ({
    ticker: TICKERS[(i + 3) % TICKERS.length],
    size: 5_000 * (i + 1),
    price: 50 + i * 7.25,
    ...(i % 3 === 0 ? {} : { premium: 5_000 * (i + 1) * (50 + i * 7.25) }),
    market_center: VENUES[i % VENUES.length],
    executed_at: new Date(now - i * 90_000).toISOString(),
  }));
}

export function oiChangeRows(limit: number) {
  const rows = [
    {
      option_symbol: "AAPL270115C00200000",
      underlying_symbol: "AAPL",
      oi_diff_plain: 45_000,
      oi_change: 12.6,
      curr_oi: 49_000,
    },
    {
      option_symbol: "NVDA270115P00120000",
      underlying_symbol: "NVDA",
      oi_diff_plain: -18_500,
      oi_change: 0.4,
      curr_oi: 27_000,
    },
    { option_symbol: "TSLA261218C00350000", oi_diff_plain: 2_400_000, oi_change: 1500, curr_oi: 2_401_000 },
    {
      option_symbol: "SPY261231P00550500",
      underlying_symbol: "SPY",
      oi_diff_plain: 9_800,
      oi_change: 2.35,
      curr_oi: 17_000,
    },
    // Month 13: the symbol does not parse; the row stays by its underlying.
    {
      option_symbol: "MSFT271315C00400000",
      underlying_symbol: "MSFT",
      oi_diff_plain: 3_100,
      oi_change: 1.8,
      curr_oi: 7_000,
    },
  ];
  return rows.slice(0, limit);
}

export function register(router: Router): void {
  router.get("/uw/market-flow", (context) =>
    context.sendJson(200, {
      available: true,
      data: marketFlowRows(Date.now(), limitOf(context.query.get("limit"))),
    }),
  );
  router.get("/uw/market-tide", (context) =>
    context.sendJson(200, { available: true, data: { data: marketTidePoints(Date.now()) } }),
  );
  router.get("/uw/market-darkpool", (context) =>
    context.sendJson(200, {
      available: true,
      data: darkPoolPrints(Date.now(), limitOf(context.query.get("limit"))),
    }),
  );
  router.get("/uw/oi-change", (context) =>
    context.sendJson(200, {
      available: true,
      data: { data: oiChangeRows(limitOf(context.query.get("limit"))) },
    }),
  );
}
