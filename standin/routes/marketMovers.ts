// The market reference configuration and the movers lists of the stand-in: pre-market movers with
// their session window, unusual volume and 52-week extremes, all seeded. The 52-week list is empty
// for an exchange other than NYSE and NASDAQ, as the service's is.
import type { Router } from "../router";

const MAX_LIMIT = 100;
const US_EXCHANGES: ReadonlySet<string> = new Set(["", "NYSE", "NASDAQ"]);
const PREMARKET_EXCHANGES: ReadonlySet<string> = new Set(["", "NYSE", "NASDAQ", "OTHER"]);

export const MARKET_CONFIG = {
  markets: ["US", "EU", "ASIA", "LATAM"],
  defaultTickers: {
    US: ["AAPL", "MSFT", "NVDA", "TSLA", "AMZN", "GOOGL", "META", "NFLX"],
    EU: ["SAP.XETRA", "ASML.AS", "MC.PA", "SHEL.LSE", "IBE.MC", "NESN.SW"],
    ASIA: ["0700.HK", "9988.HK", "005930.KO", "BHP.AU"],
    LATAM: ["PETR4.SA", "VALE", "WALMEX.MX"],
  },
  regionalStocks: {
    EU: [
      { symbol: "SAP.XETRA", name: "SAP SE", shortName: "SAP" },
      { symbol: "ASML.AS", name: "ASML Holding N.V.", shortName: "ASML" },
    ],
    ASIA: [
      { symbol: "0700.HK", name: "Tencent Holdings Ltd.", shortName: "Tencent" },
      { symbol: "9988.HK", name: "Alibaba Group Holding Ltd.", shortName: "Alibaba" },
      { symbol: "005930.KO", name: "Samsung Electronics Co., Ltd.", shortName: "Samsung" },
    ],
    LATAM: [{ symbol: "PETR4.SA", name: "Petróleo Brasileiro S.A.", shortName: "Petrobras" }],
  },
  exchanges: { US: ["NYSE", "NASDAQ"], EU: ["XETRA", "MC", "PA", "LSE", "SW", "AS"], ASIA: ["HK", "KO"] },
  currencies: { US: "USD", EU: "EUR", ASIA: "HKD", LATAM: "BRL" },
  realTimeSources: { US: "stand-in", EU: "stand-in-delayed" },
};

interface Row {
  symbol: string;
  price: number;
  change: number;
  percent_change: number;
  volume: number;
  currency: string;
  sector: string | null;
  exchange: string;
  vol_ratio?: number | null;
  distance_pct?: number | null;
  session?: string;
}

const row = (
  symbol: string,
  price: number,
  percent: number,
  volume: number,
  sector: string | null,
  exchange: string,
  extra: Partial<Row> = {},
): Row => ({
  symbol,
  price,
  change: Number(((price * percent) / (100 + percent)).toFixed(2)),
  percent_change: percent,
  volume,
  currency: "USD",
  sector,
  exchange,
  ...extra,
});

export const PREMARKET_ROWS: readonly Row[] = [
  row("NVDA", 142.1, 4.8, 3_200_000, "Technology", "NASDAQ", { session: "premarket" }),
  row("TSLA", 361.2, 3.1, 2_100_000, "Consumer Cyclical", "NASDAQ", { session: "premarket" }),
  row("KO", 63.4, 2.2, 410_000, "Consumer Defensive", "NYSE", { session: "premarket" }),
  row("XOM", 108.9, -2.6, 520_000, "Energy", "NYSE", { session: "premarket" }),
  row("JPM", 236.5, -3.4, 640_000, "Financial Services", "NYSE"),
];

export const UNUSUAL_ROWS: readonly Row[] = [
  row("PLTR", 71.3, 6.2, 98_000_000, "Technology", "NASDAQ", { vol_ratio: 5.4 }),
  row("F", 10.7, -1.8, 140_000_000, "Consumer Cyclical", "NYSE", { vol_ratio: 3.2 }),
  row("PFE", 26.1, 2.9, 77_000_000, "Healthcare", "NYSE", { vol_ratio: null }),
  row("T", 22.8, 1.1, 61_000_000, "Communication Services", "NYSE", { vol_ratio: 4.1 }),
];

export const EXTREME_ROWS: Readonly<Record<"highs" | "lows", readonly Row[]>> = {
  highs: [
    row("AAPL", 234.9, 1.9, 52_000_000, "Technology", "NASDAQ", { distance_pct: -0.4 }),
    row("WMT", 92.4, 0.8, 14_000_000, "Consumer Defensive", "NYSE", { distance_pct: 0 }),
    row("GE", 181.2, 2.4, 6_100_000, "Industrials", "NYSE", { distance_pct: null }),
  ],
  lows: [
    row("INTC", 19.8, -2.9, 71_000_000, "Technology", "NASDAQ", { distance_pct: 0.6 }),
    row("NKE", 71.5, -1.4, 12_000_000, "Consumer Cyclical", "NYSE", { distance_pct: 1.8 }),
  ],
};

function limitOf(raw: string | null, fallback: number): number {
  const n = Number.parseInt(raw ?? "", 10);
  return Number.isFinite(n) && n > 0 ? Math.min(n, MAX_LIMIT) : fallback;
}

/** Rows of a sector choice: the sector contains the asked word, any case. */
const inSector = (rows: readonly Row[], sector: string | null) =>
  sector ? rows.filter((r) => r.sector?.toLowerCase().includes(sector.toLowerCase())) : [...rows];

export function register(router: Router): void {
  router.get("/market/config", (context) => context.sendJson(200, MARKET_CONFIG));

  router.get("/movers/premarket", (context) => {
    const direction = context.query.get("direction") === "down" ? "down" : "up";
    const exchange = (context.query.get("exchange") ?? "").toUpperCase();
    const minPct = Number(context.query.get("minPctChange") ?? "0") || 0;
    const supported = PREMARKET_EXCHANGES.has(exchange);
    const rows = supported
      ? inSector(PREMARKET_ROWS, context.query.get("sector"))
          .filter((r) => (direction === "up" ? r.percent_change >= minPct : r.percent_change <= -minPct))
          .sort((a, b) =>
            direction === "up" ? b.percent_change - a.percent_change : a.percent_change - b.percent_change,
          )
          .slice(0, limitOf(context.query.get("limit"), 20))
      : [];
    context.sendJson(200, {
      rows,
      direction,
      window: {
        unsupported_exchange: !supported,
        available_now: true,
        server_et: "2026-12-16T08:15:00-05:00",
      },
    });
  });

  router.get("/movers/unusual-volume", (context) => {
    const exchange = (context.query.get("exchange") ?? "").toUpperCase();
    const rows = US_EXCHANGES.has(exchange) ? inSector(UNUSUAL_ROWS, context.query.get("sector")) : [];
    context.sendJson(200, {
      rows: rows.slice(0, limitOf(context.query.get("limit"), 20)),
      multiplier: Number(context.query.get("multiplier") ?? "3") || 3,
      // The regular session's state; a script answers a closed session.
      window: { available_now: true, server_et: "2026-12-16T10:15:00-05:00" },
    });
  });

  router.get("/movers/52w-extremes", (context) => {
    const type = context.query.get("type") === "lows" ? "lows" : "highs";
    const exchange = (context.query.get("exchange") ?? "").toUpperCase();
    const rows = US_EXCHANGES.has(exchange) ? inSector(EXTREME_ROWS[type], context.query.get("sector")) : [];
    context.sendJson(200, {
      rows: rows.slice(0, limitOf(context.query.get("limit"), 20)),
      type,
      lookback_days: 252,
    });
  });
}
