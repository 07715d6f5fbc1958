// The stand-in's market data as plain functions: a fixed universe of instruments whose prices take
// one seeded step of a random walk per prices request, and the overview, prices and snapshot
// answers built from it. The same seed gives the same numbers on every run.

import { INTL_STOCKS } from "../../web/dashboard/intlStocks";
import { earningsCalendar, economicCalendar } from "./calendarData";
import { hash } from "./chatData";
import { seededNews, wireItem } from "./newsData";

export type InstrumentKind = "index" | "global" | "crypto" | "forex" | "commodity" | "stock";

export interface Instrument {
  symbol: string;
  name: string;
  kind: InstrumentKind;
  /** The previous session's close, the walk's start. */
  base: number;
  currency?: string;
}

const instrument = (kind: InstrumentKind, symbol: string, name: string, base: number, currency?: string) =>
  currency === undefined ? { kind, symbol, name, base } : { kind, symbol, name, base, currency };

const INTL_CURRENCY: Readonly<Record<string, string>> = {
  MC: "EUR",
  PA: "EUR",
  XETRA: "EUR",
  AS: "EUR",
  LSE: "GBP",
  SW: "CHF",
  TW: "TWD",
  KO: "KRW",
  HK: "HKD",
  SA: "BRL",
};

/** Every instrument the stand-in quotes, by symbol. */
export const MARKET_UNIVERSE: readonly Instrument[] = [
  instrument("index", "SPY", "SPDR S&P 500 ETF", 602.4),
  instrument("index", "QQQ", "Invesco QQQ Trust", 521.8),
  instrument("index", "DIA", "SPDR Dow Jones ETF", 438.1),
  instrument("index", "IWM", "iShares Russell 2000 ETF", 224.6),
  instrument("global", "VIXY", "ProShares VIX Short-Term", 13.9),
  instrument("global", "TNX", "10-Year Treasury Yield", 4.31),
  instrument("global", "DXY", "US Dollar Index", 104.2),
  instrument("global", "EFA", "iShares MSCI EAFE ETF", 79.5),
  instrument("global", "EWG", "iShares MSCI Germany ETF", 33.8),
  instrument("global", "EWJ", "iShares MSCI Japan ETF", 70.2),
  instrument("global", "FXI", "iShares China Large-Cap ETF", 31.4),
  instrument("crypto", "BTC/USD", "Bitcoin", 97_250),
  instrument("crypto", "ETH/USD", "Ethereum", 3_410),
  instrument("crypto", "SOL/USD", "Solana", 188.5),
  instrument("forex", "EUR/USD", "Euro / US Dollar", 1.0842),
  instrument("forex", "USD/JPY", "US Dollar / Yen", 151.37),
  instrument("forex", "GBP/USD", "Pound / US Dollar", 1.2715),
  instrument("commodity", "GLD", "Gold", 241.3),
  instrument("commodity", "SLV", "Silver", 27.9),
  instrument("commodity", "USO", "Crude Oil", 76.4),
  instrument("commodity", "UNG", "Natural Gas", 14.2),
  instrument("stock", "AAPL", "Apple Inc.", 229.9),
  instrument("stock", "MSFT", "Microsoft Corp.", 436.6),
  instrument("stock", "NVDA", "NVIDIA Corp.", 138.2),
  instrument("stock", "AMZN", "Amazon.com Inc.", 207.1),
  instrument("stock", "GOOGL", "Alphabet Inc.", 176.4),
  instrument("stock", "META", "Meta Platforms Inc.", 591.2),
  instrument("stock", "TSLA", "Tesla Inc.", 352.6),
  instrument("stock", "JPM", "JPMorgan Chase & Co.", 241.8),
  ...Object.values(INTL_STOCKS)
    .flat()
    .map((entry) => {
      const suffix = entry.symbol.slice(entry.symbol.lastIndexOf(".") + 1);
      return instrument(
        "stock",
        entry.symbol,
        entry.name,
        20 + (hash(entry.symbol) % 480),
        INTL_CURRENCY[suffix],
      );
    }),
];

const BY_SYMBOL = new Map(MARKET_UNIVERSE.map((entry) => [entry.symbol, entry]));

/** One step of at most ±0.4 %, fixed by the symbol and the step number. */
function stepFactor(symbol: string, step: number): number {
  return 1 + ((hash(`${symbol}:${step}`) % 801) - 400) / 100_000;
}

const round = (value: number, digits: number) => Number(value.toFixed(digits));

export interface MarketSnapshot {
  latestTrade: { p: number; t: string };
  dailyBar: { o: number; h: number; l: number; c: number; v: number };
  prevDailyBar: { c: number };
  currency?: string;
  week52High?: number;
  week52Low?: number;
}

/** The walk: every instrument's price after `step` steps; `advance` takes the next step. */
export class PriceWalk {
  private prices = new Map<string, number>();
  private steps = 0;

  constructor(private readonly now: () => number = Date.now) {
    this.reset();
  }

  get step(): number {
    return this.steps;
  }

  reset(): void {
    this.steps = 0;
    this.prices = new Map(MARKET_UNIVERSE.map((entry) => [entry.symbol, entry.base]));
  }

  advance(): void {
    this.steps += 1;
    for (const [symbol, price] of this.prices)
      this.prices.set(symbol, price * stepFactor(symbol, this.steps));
  }

  price(symbol: string): number | undefined {
    return this.prices.get(symbol);
  }

  snapshot(symbol: string): MarketSnapshot | undefined {
    const entry = BY_SYMBOL.get(symbol);
    const price = this.prices.get(symbol);
    if (!entry || price === undefined) return undefined;
    const digits = entry.kind === "forex" ? 4 : 2;
    const open = entry.base * stepFactor(symbol, 0);
    const snapshot: MarketSnapshot = {
      latestTrade: { p: round(price, digits), t: new Date(this.now()).toISOString() },
      dailyBar: {
        o: round(open, digits),
        h: round(Math.max(open, price, entry.base) * 1.002, digits),
        l: round(Math.min(open, price, entry.base) * 0.998, digits),
        c: round(price, digits),
        v: 100_000 + (hash(`${symbol}:volume`) % 9_900_000),
      },
      prevDailyBar: { c: entry.base },
    };
    if (entry.currency !== undefined) snapshot.currency = entry.currency;
    // Index tiles draw where the price sits in its 52-week range.
    if (entry.kind === "index" || entry.kind === "global") {
      snapshot.week52High = round(entry.base * 1.18, digits);
      snapshot.week52Low = round(entry.base * 0.82, digits);
    }
    return snapshot;
  }

  /** Snapshots of the known symbols among `symbols`; unknown ones are left out, as the service does. */
  snapshots(symbols: Iterable<string>): Record<string, MarketSnapshot> {
    const out: Record<string, MarketSnapshot> = {};
    for (const symbol of symbols) {
      const snapshot = this.snapshot(symbol);
      if (snapshot) out[symbol] = snapshot;
    }
    return out;
  }

  private changePercent(symbol: string): number {
    const entry = BY_SYMBOL.get(symbol);
    const price = this.prices.get(symbol);
    if (!entry || price === undefined) return 0;
    return round(((price - entry.base) / entry.base) * 100, 2);
  }

  private ofKind(kind: InstrumentKind, except: ReadonlySet<string> = new Set()) {
    return MARKET_UNIVERSE.filter((entry) => entry.kind === kind && !except.has(entry.symbol));
  }

  private snapshotMap(kind: InstrumentKind, except?: ReadonlySet<string>): Record<string, MarketSnapshot> {
    return this.snapshots(this.ofKind(kind, except).map((entry) => entry.symbol));
  }

  /** Crypto quotes by pair, as the overview carries them. */
  private cryptoMap(): Record<string, { price: number; todaysChangePerc: number }> {
    return Object.fromEntries(
      this.ofKind("crypto").map((entry) => [
        entry.symbol,
        {
          price: round(this.prices.get(entry.symbol) ?? entry.base, 2),
          todaysChangePerc: this.changePercent(entry.symbol),
        },
      ]),
    );
  }

  /** FX quotes by pair: the two currencies, the mid rate and the previous close. */
  private forexMap(): Record<
    string,
    { base_currency: string; quote_currency: string; mid: number; previousClose: number }
  > {
    return Object.fromEntries(
      this.ofKind("forex").map((entry) => {
        const [base = entry.symbol, quote = ""] = entry.symbol.split("/");
        const mid = round(this.prices.get(entry.symbol) ?? entry.base, 4);
        return [entry.symbol, { base_currency: base, quote_currency: quote, mid, previousClose: entry.base }];
      }),
    );
  }

  private quote(entry: Instrument) {
    const price = this.prices.get(entry.symbol) ?? entry.base;
    return {
      symbol: entry.symbol,
      name: entry.name,
      price: round(price, 2),
      change: round(price - entry.base, 2),
      changePercent: this.changePercent(entry.symbol),
    };
  }

  /** The answer of the prices endpoint. */
  pricesAnswer(): Record<string, unknown> {
    const intl = new Set(Object.values(INTL_STOCKS).flatMap((list) => list.map((entry) => entry.symbol)));
    const stocks = this.ofKind("stock", intl).map((entry) => this.quote(entry));
    const byChange = [...stocks].sort((a, b) => b.changePercent - a.changePercent);
    return {
      indices: this.snapshotMap("index"),
      globalIndices: this.snapshotMap("global"),
      crypto: this.cryptoMap(),
      forex: this.forexMap(),
      commodities: this.ofKind("commodity").map((entry) => this.quote(entry)),
      movers: { gainers: byChange.slice(0, 3), losers: byChange.slice(-3).reverse() },
      tickerStocks: this.snapshotMap("stock", intl),
      timestamp: new Date(this.now()).toISOString(),
    };
  }
}

/** The sector names the service sends; the rotation widget's short labels are keyed on them. */
const SECTORS = [
  "Technology",
  "Healthcare",
  "Financial",
  "Energy",
  "Industrial",
  "Consumer Cyclical",
  "Utilities",
  "Materials",
];

const signed = (seed: string, scale: number) => round(((hash(seed) % 2001) - 1000) / (1000 / scale), 2);

const TWO_YEAR = 4.18;

/** Rates and changes in percentage points; the 10-year rate follows the walk. */
function treasuryYields(tenYear: number) {
  return {
    yields: [
      { maturity: "3M", rate: 4.52, change: -0.01 },
      { maturity: "2Y", rate: TWO_YEAR, change: 0.03 },
      { maturity: "5Y", rate: 4.09, change: 0.02 },
      { maturity: "10Y", rate: tenYear, change: -0.04 },
      { maturity: "30Y", rate: 4.49, change: 0 },
    ],
    spread2Y10Y: round(tenYear - TWO_YEAR, 3),
    isInverted: tenYear < TWO_YEAR,
  };
}

/** The answer of the market-overview endpoint: the prices plus the slower sections, all seeded. */
/** More than the widget shows, so its cap of twelve is seen. */
const OVERVIEW_NEWS = 15;

export function marketOverview(walk: PriceWalk, now: number): Record<string, unknown> {
  const day = new Date(now).toISOString().slice(0, 10);
  const advancers = 2_140 + (hash(`adv:${walk.step}`) % 400);
  const decliners = 1_620 + (hash(`dec:${walk.step}`) % 400);
  const unchanged = 180;
  const vix = walk.price("VIXY") ?? 14;
  return {
    ...walk.pricesAnswer(),
    globalMarketIndices: [
      { symbol: "^VIX", name: "CBOE Volatility Index", price: round(vix * 1.12, 2), changePercent: 0 },
      { symbol: "^VIX3M", name: "CBOE 3-Month Volatility", price: round(vix * 1.25, 2), changePercent: 0 },
      { symbol: "^TNX", name: "10-Year Yield", price: round(walk.price("TNX") ?? 4.3, 3), changePercent: 0 },
      {
        symbol: "DX-Y.NYB",
        name: "US Dollar Index",
        price: round(walk.price("DXY") ?? 104, 2),
        changePercent: 0,
        week52High: 110.2,
        week52Low: 99.6,
      },
    ],
    marketStatus: { market: "open", session: "regular", serverTime: new Date(now).toISOString() },
    marketBreadth: {
      total: advancers + decliners + unchanged,
      advancers,
      decliners,
      unchanged,
      advanceDeclineRatio: round(advancers / decliners, 2),
      signal: advancers > decliners ? "BULLISH" : "BEARISH",
      marketAvgChange: signed(`avg:${walk.step}`, 1.5),
    },
    sectorPerformance: SECTORS.map((sector) => ({ sector, avgChange: signed(`sector:${sector}`, 2.5) })),
    sectorMultiTimeframe: SECTORS.map((sector) => ({
      sector,
      returns: {
        "1W": signed(`1W:${sector}`, 4),
        "1M": signed(`1M:${sector}`, 8),
        "3M": signed(`3M:${sector}`, 15),
      },
    })),
    treasuryYields: treasuryYields(round(walk.price("TNX") ?? 4.3, 3)),
    earningsCalendar: earningsCalendar(now),
    economicCalendar: economicCalendar(now),
    news: seededNews(now).slice(0, OVERVIEW_NEWS).map(wireItem),
    politicianTrades: [
      { politician: "A. Member", symbol: "MSFT", type: "purchase", amount: "$1,001 - $15,000", date: day },
    ],
  };
}
