// The stand-in's screener: fifty seeded listings on each of the five exchanges, ranked and cut as
// asked. Some rows carry what a client must clean: odd currency symbols and an impossible date.
import type { Router } from "../router";

const EXCHANGES = ["MC", "US", "PA", "AS", "MX"] as const;
const SORT_FIELDS: Record<string, "marketCap" | "dividendYield" | "refund1d" | "refund5d"> = {
  market_capitalization: "marketCap",
  dividend_yield: "dividendYield",
  refund_1d_p: "refund1d",
  refund_5d_p: "refund5d",
};
export const SCREENER_ROWS_PER_EXCHANGE = 50;

const CURRENCY: Record<(typeof EXCHANGES)[number], string> = {
  MC: "€",
  US: "$",
  PA: "€",
  AS: "€",
  MX: "MX$",
};
// Currency symbols a client must keep trimmed or drop.
const ODD_SYMBOLS = [" € ", "na", "\u200b", "", "€\u0007", "ABCDEFGHIJKLMNOPQ"];
const DATES = ["2026-12-15", "2023-02-29", "2024-02-29", "2026-13-01"];

function seededRows(exchange: (typeof EXCHANGES)[number]) {
  return Array.from({ length: SCREENER_ROWS_PER_EXCHANGE }, (_, i) => {
    const n = i + 1;
    const wave = Math.sin(n * 1.7 + exchange.length);
    return {
      code:
        exchange === "US" ? `US${String(n).padStart(2, "0")}` : `${exchange}${String(n).padStart(2, "0")}`,
      exchange,
      name: `${exchange} Listing ${n}`,
      marketCap: n % 17 === 0 ? null : Math.round(4e11 / n),
      refund1d: n % 13 === 0 ? null : Number((wave * 3).toFixed(2)),
      refund5d: Number((Math.cos(n) * 6).toFixed(2)),
      dividendYield: n % 7 === 0 ? null : Number(((n % 9) * 0.45).toFixed(2)),
      currencySymbol: n <= ODD_SYMBOLS.length ? ODD_SYMBOLS[n - 1] : CURRENCY[exchange],
      pricePerformanceDate: DATES[n % DATES.length],
    };
  });
}

export function register(router: Router): void {
  router.get("/dashboard/screener", (context) => {
    const q = context.query;
    const exchange = (q.get("exchange") ?? "MC").toUpperCase();
    if (!(EXCHANGES as readonly string[]).includes(exchange))
      return context.sendJson(400, { message: "Unknown exchange", statusCode: 400 });
    const limit = Math.min(Math.max(Number.parseInt(q.get("limit") ?? "30", 10) || 30, 1), 50);
    const field = SORT_FIELDS[q.get("sortBy") ?? "market_capitalization"] ?? "marketCap";
    const direction = q.get("sortDir") === "asc" ? 1 : -1;
    const minCap = Number(q.get("minMarketCap") ?? "");
    const rows = seededRows(exchange as (typeof EXCHANGES)[number])
      .filter((row) => !(minCap > 0) || (row.marketCap !== null && row.marketCap > minCap))
      .sort((a, b) => {
        const x = a[field];
        const y = b[field];
        if (x === null) return y === null ? 0 : 1;
        if (y === null) return -1;
        return (x - y) * direction;
      })
      .slice(0, limit);
    context.sendJson(200, { exchange, availability: "available", rows });
  });
}
