// The heat maps of the stand-in: GET /heatmap/sector?market=sp500 (60 seeded constituents, some
// without a market cap, so the answer is "mixed" with its coverage), ibex35 (not loaded yet, with
// a reason) and GET /heatmap/crypto?limit= (the largest of 250 seeded assets, 100 by default).
// Faults (status, delay, malformed bodies) come from the stand-in's scripted answers.
import type { Router } from "../router";

const SP500: readonly (readonly [string, string, string])[] = [
  ["AAPL", "Apple Inc.", "Technology"],
  ["MSFT", "Microsoft Corp.", "Technology"],
  ["NVDA", "NVIDIA Corp.", "Technology"],
  ["AVGO", "Broadcom Inc.", "Technology"],
  ["ORCL", "Oracle Corp.", "Technology"],
  ["CRM", "Salesforce Inc.", "Technology"],
  ["AMD", "Advanced Micro Devices", "Technology"],
  ["ADBE", "Adobe Inc.", "Technology"],
  ["CSCO", "Cisco Systems", "Technology"],
  ["INTC", "Intel Corp.", "Technology"],
  ["GOOGL", "Alphabet Inc.", "Communication Services"],
  ["META", "Meta Platforms", "Communication Services"],
  ["NFLX", "Netflix Inc.", "Communication Services"],
  ["DIS", "Walt Disney Co.", "Communication Services"],
  ["T", "AT&T Inc.", "Communication Services"],
  ["VZ", "Verizon Communications", "Communication Services"],
  ["AMZN", "Amazon.com Inc.", "Consumer Cyclical"],
  ["TSLA", "Tesla Inc.", "Consumer Cyclical"],
  ["HD", "Home Depot", "Consumer Cyclical"],
  ["MCD", "McDonald's Corp.", "Consumer Cyclical"],
  ["NKE", "Nike Inc.", "Consumer Cyclical"],
  ["SBUX", "Starbucks Corp.", "Consumer Cyclical"],
  ["BRK.B", "Berkshire Hathaway", "Financial Services"],
  ["JPM", "JPMorgan Chase", "Financial Services"],
  ["V", "Visa Inc.", "Financial Services"],
  ["MA", "Mastercard Inc.", "Financial Services"],
  ["BAC", "Bank of America", "Financial Services"],
  ["WFC", "Wells Fargo", "Financial Services"],
  ["GS", "Goldman Sachs", "Financial Services"],
  ["MS", "Morgan Stanley", "Financial Services"],
  ["LLY", "Eli Lilly", "Healthcare"],
  ["UNH", "UnitedHealth Group", "Healthcare"],
  ["JNJ", "Johnson & Johnson", "Healthcare"],
  ["ABBV", "AbbVie Inc.", "Healthcare"],
  ["MRK", "Merck & Co.", "Healthcare"],
  ["PFE", "Pfizer Inc.", "Healthcare"],
  ["TMO", "Thermo Fisher", "Healthcare"],
  ["ABT", "Abbott Laboratories", "Healthcare"],
  ["WMT", "Walmart Inc.", "Consumer Defensive"],
  ["PG", "Procter & Gamble", "Consumer Defensive"],
  ["KO", "Coca-Cola Co.", "Consumer Defensive"],
  ["PEP", "PepsiCo Inc.", "Consumer Defensive"],
  ["COST", "Costco Wholesale", "Consumer Defensive"],
  ["XOM", "Exxon Mobil", "Energy"],
  ["CVX", "Chevron Corp.", "Energy"],
  ["COP", "ConocoPhillips", "Energy"],
  ["SLB", "Schlumberger", "Energy"],
  ["CAT", "Caterpillar Inc.", "Industrials"],
  ["GE", "GE Aerospace", "Industrials"],
  ["HON", "Honeywell", "Industrials"],
  ["UPS", "United Parcel Service", "Industrials"],
  ["BA", "Boeing Co.", "Industrials"],
  ["RTX", "RTX Corp.", "Industrials"],
  ["LIN", "Linde plc", "Basic Materials"],
  ["SHW", "Sherwin-Williams", "Basic Materials"],
  ["NEE", "NextEra Energy", "Utilities"],
  ["DUK", "Duke Energy", "Utilities"],
  ["SO", "Southern Co.", "Utilities"],
  ["PLD", "Prologis Inc.", "Real Estate"],
  ["AMT", "American Tower", "Real Estate"],
];

const NAMED_CRYPTO: readonly (readonly [string, string])[] = [
  ["BTCUSD", "Bitcoin"],
  ["ETHUSD", "Ethereum"],
  ["SOLUSD", "Solana"],
  ["XRPUSD", "XRP"],
  ["BNBUSD", "BNB"],
  ["DOGEUSD", "Dogecoin"],
  ["ADAUSD", "Cardano"],
  ["AVAXUSD", "Avalanche"],
  ["LINKUSD", "Chainlink"],
  ["DOTUSD", "Polkadot"],
];

export const CRYPTO_COUNT = 250;
const round = (value: number, digits: number) => Number(value.toFixed(digits));
/** A change between -4 % and +4 %, fixed per seed position. */
const change = (i: number) => round((((i * 37) % 17) - 8) * 0.5, 2);

export function sectorTiles() {
  return SP500.map(([symbol, name, sector], i) => {
    const price = round(40 + ((i * 53) % 460) + i / 7, 2);
    return {
      symbol,
      name,
      sector,
      // Every seventh constituent has not had its market cap filled in yet.
      marketCap: i % 7 === 3 ? null : round((3_400 - i * 55) * 1e9, 0),
      price,
      changePct: change(i),
      changePctIntraday: change(i + 3),
      volume: 2_000_000 + ((i * 7_919) % 60) * 1_000_000,
      assetType: "STOCK",
    };
  });
}

export function cryptoTiles() {
  return Array.from({ length: CRYPTO_COUNT }, (_, i) => {
    const [symbol, name] = NAMED_CRYPTO[i] ?? [`C${String(i + 1).padStart(3, "0")}USD`, `Coin ${i + 1}`];
    return {
      symbol,
      name,
      sector: null,
      marketCap: round(1.9e12 / (i + 1) ** 1.3, 0),
      price: round(95_000 / (i + 1) ** 2, 6),
      changePct: change(i + 5),
      changePctIntraday: null,
      volume: round(4e10 / (i + 1) ** 1.1, 0),
      assetType: "CRYPTO",
    };
  });
}

export function register(router: Router): void {
  router.get("/heatmap/sector", (context) => {
    const market = context.query.get("market") ?? "sp500";
    const asOf = new Date().toISOString();
    if (market === "ibex35")
      return context.sendJson(200, {
        tiles: [],
        unavailable: true,
        reason: "IBEX 35 constituents are being backfilled.",
        asOf,
        market,
      });
    if (market !== "sp500") return context.sendJson(400, { message: `unknown market ${market}` });
    const tiles = sectorTiles();
    const withCap = tiles.filter((tile) => tile.marketCap !== null).length;
    context.sendJson(200, {
      tiles,
      asOf,
      market,
      marketCapProxy: false,
      tileMarketCapSource: "mixed",
      mcapCoveragePct: round((withCap / tiles.length) * 100, 1),
    });
  });

  router.get("/heatmap/crypto", (context) => {
    const asked = Number(context.query.get("limit") ?? 100);
    const limit = Number.isFinite(asked) ? Math.min(CRYPTO_COUNT, Math.max(1, Math.round(asked))) : 100;
    context.sendJson(200, {
      tiles: cryptoTiles().slice(0, limit),
      asOf: new Date().toISOString(),
      market: "crypto",
      tileMarketCapSource: "real",
    });
  });
}
