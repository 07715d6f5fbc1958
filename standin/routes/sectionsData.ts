// Seeded answers of the asset tab's data sections on the stand-in: news, analyst ratings,
// politician trades, the price-structure analysis, the crypto and commodity reads, the options
// chain and monitor, the options bundle, the tracked filer's 13F, the 13F search and the
// earnings-call transcripts. Everything follows from the symbol and the day.
import type { CatalogAsset } from "./assetCatalog";
import { dailyBars } from "./assets";

const DAY_S = 86_400;
const DAY_MS = DAY_S * 1000;

function seeded(symbol: string) {
  let state = 2166136261;
  for (const c of symbol) state = Math.imul(state ^ c.charCodeAt(0), 16777619) >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const round = (value: number, digits = 2) => Number(value.toFixed(digits));
const isoDay = (ms: number) => new Date(ms).toISOString().slice(0, 10);

/** The news of a symbol: one item with a script address, one without insights. */
export function newsBody(symbol: string, limit: number, now: number) {
  const items = [
    {
      title: `${symbol} beats expectations as services revenue climbs`,
      url: `https://news.example/${symbol.toLowerCase()}/services`,
      source: "Wire Service",
      created_at: new Date(now - 2 * 3_600_000).toISOString(),
      insights: [{ ticker: symbol, sentiment: "positive" }],
    },
    {
      title: `Analysts weigh ${symbol} supply chain risks`,
      url: "javascript:alert(document.domain)",
      source: "Market Desk",
      created_at: new Date(now - 5 * 3_600_000).toISOString(),
      insights: [{ ticker: symbol, sentiment: "negative" }],
    },
    {
      title: `${symbol} schedules its next earnings call`,
      url: `https://news.example/${symbol.toLowerCase()}/calendar`,
      created_at: new Date(now - 26 * 3_600_000).toISOString(),
    },
    {
      title: `Options traders position around ${symbol}`,
      url: `https://news.example/${symbol.toLowerCase()}/options`,
      source: "Derivatives Daily",
      created_at: new Date(now - 50 * 3_600_000).toISOString(),
      insights: [{ ticker: symbol, sentiment: "neutral" }],
    },
  ];
  return { news: items.slice(0, limit) };
}

export function ratingsBody(asset: CatalogAsset) {
  const next = seeded(`${asset.symbol}:ratings`);
  const strongBuy = 5 + Math.floor(next() * 10);
  const buy = 8 + Math.floor(next() * 10);
  const hold = 4 + Math.floor(next() * 8);
  const sell = Math.floor(next() * 3);
  const strongSell = Math.floor(next() * 2);
  const p = asset.price;
  return {
    symbol: asset.symbol,
    ratings: {
      strongBuy,
      buy,
      hold,
      sell,
      strongSell,
      totalAnalysts: strongBuy + buy + hold + sell + strongSell,
    },
    priceTarget: {
      high: round(p * 1.35),
      low: round(p * 0.8),
      consensus: round(p * 1.12),
      median: round(p * 1.1),
    },
    consensus: "Buy",
  };
}

export function politicianTradesBody(asset: CatalogAsset, limit: number, now: number) {
  const people = [
    ["A. Member", "Democrat", "Purchase"],
    ["B. Senator", "Republican", "Sale"],
    ["C. Delegate", "Independent", "Purchase"],
  ] as const;
  return {
    data: Array.from({ length: Math.min(limit, 6) }, (_, i) => {
      const [politician, party, type] = people[i % people.length] ?? people[0];
      return {
        politician,
        party,
        symbol: asset.symbol,
        type,
        amount: i % 2 === 0 ? "$1,001 - $15,000" : "$15,001 - $50,000",
        date: new Date(now - (i * 11 + 3) * DAY_MS).toISOString(),
      };
    }),
  };
}

/** Symbols whose price history is too short for an analysis. */
export const YOUNG_SYMBOLS: ReadonlySet<string> = new Set(["GGAL.BA"]);

/**
 * The structure analysis over the last 92 daily bars: a gap dated before the first bar, a filled
 * gap, more swing levels than the chart draws lines, and one break ten days after the last bar.
 */
export function marketStructureBody(asset: CatalogAsset, now: number) {
  if (YOUNG_SYMBOLS.has(asset.symbol)) {
    return {
      symbol: asset.symbol,
      bias: "neutral",
      biasReason: "Insufficient price history (12 candles available, need 50) for a structure read",
      currentPrice: asset.price,
      fairValueGaps: [],
      structureBreaks: [],
      swingHighs: [],
      swingLows: [],
      previousLevels: {},
      orderBlocks: [],
      liquidityLevels: [],
    };
  }
  const bars = dailyBars(asset, 92, now);
  const first = bars[0]?.time ?? 0;
  const last = bars[bars.length - 1]?.time ?? 0;
  const date = (time: number) => new Date(time * 1000).toISOString();
  const price = asset.price;
  const digits = price < 10 ? 4 : 2;
  const at = (factor: number) => round(price * factor, digits);
  const swings = (sign: 1 | -1) =>
    bars
      .filter((_, i) => i % 9 === 4)
      .map((bar, i) => ({
        price: sign > 0 ? round(bar.high, digits) : round(bar.low, digits),
        date: date(bar.time),
        strength: i % 3 === 0 ? "major" : "minor",
      }));
  const gap = (time: number, low: number, high: number, filled: boolean, type: "bullish" | "bearish") => ({
    type,
    lowPrice: at(low),
    highPrice: at(high),
    midpoint: at((low + high) / 2),
    percentFromCurrent: round(((low + high) / 2 - 1) * 100, 2),
    date: date(time),
    filled,
  });
  return {
    symbol: asset.symbol,
    bias: "bullish",
    biasReason: "Higher highs and higher lows — classic uptrend structure",
    currentPrice: price,
    fairValueGaps: [
      gap(first - 20 * DAY_S, 0.7, 0.72, false, "bullish"),
      gap(first + 30 * DAY_S, 0.9, 0.92, true, "bullish"),
      gap(first + 50 * DAY_S, 0.95, 0.97, false, "bullish"),
      gap(first + 70 * DAY_S, 1.03, 1.05, false, "bearish"),
    ],
    structureBreaks: [
      { type: "BOS", direction: "bullish", price: at(0.96), date: date(first + 40 * DAY_S) },
      { type: "CHoCH", direction: "bearish", price: at(1.02), date: date(first + 75 * DAY_S) },
      { type: "BOS", direction: "bullish", price: at(0.99), date: date(last + 10 * DAY_S) },
    ],
    swingHighs: swings(1),
    swingLows: swings(-1),
    previousLevels: {
      previousDayHigh: at(1.01),
      previousDayLow: at(0.99),
      previousWeekHigh: at(1.03),
      previousWeekLow: at(0.97),
    },
    orderBlocks: [{ type: "bullish", top: at(0.94), bottom: at(0.93), mitigated: false }],
    liquidityLevels: [
      { level: at(1.06), swept: false },
      { level: at(0.9), swept: true },
    ],
  };
}

export function orderBookBody(asset: CatalogAsset, limit: number) {
  const next = seeded(`${asset.symbol}:book`);
  const step = asset.price * 0.0002;
  const side = (sign: 1 | -1) =>
    Array.from({ length: limit }, (_, i) => ({
      price: round(asset.price + sign * step * (i + 1), asset.price < 1 ? 6 : 2),
      size: round(0.1 + next() * 4, 4),
    }));
  const bids = side(-1);
  const asks = side(1);
  const spread = round((asks[0]?.price ?? 0) - (bids[0]?.price ?? 0), 6);
  return { symbol: asset.symbol, bids, asks, spread, spreadPercent: round((spread / asset.price) * 100, 4) };
}

export function cryptoMarketDataBody(asset: CatalogAsset, now: number) {
  const p = asset.price;
  return {
    symbol: asset.symbol,
    rank: asset.symbol.startsWith("BTC") ? 1 : 2,
    marketCap: round(p * 19_700_000),
    fullyDilutedValuation: round(p * 21_000_000),
    totalVolume: round(p * 410_000),
    circulatingSupply: 19_700_000,
    totalSupply: 19_700_000,
    maxSupply: 21_000_000,
    priceChangePercentage24h: asset.changePercent,
    priceChangePercentage7d: round(asset.changePercent * 2.4),
    priceChangePercentage30d: round(asset.changePercent * -3.1),
    ath: round(p * 1.18),
    athChangePercentage: -15.25,
    athDate: isoDay(now - 80 * DAY_MS),
    atl: round(p * 0.001, 4),
    atlChangePercentage: 99_900,
    atlDate: "2013-07-06",
  };
}

/** Recent trades in the {trades} shape. */
export function cryptoTradesBody(asset: CatalogAsset, limit: number, now: number) {
  const next = seeded(`${asset.symbol}:trades`);
  return {
    trades: Array.from({ length: limit }, (_, i) => ({
      id: i + 1,
      price: round(asset.price * (1 + (next() - 0.5) * 0.001), asset.price < 1 ? 6 : 2),
      qty: round(next() * 2, 5),
      time: now - i * 4_000,
      isBuyerMaker: i % 3 === 0,
    })),
  };
}

export function commodityStatisticsBody(asset: CatalogAsset, now: number) {
  const p = asset.price;
  return {
    symbol: asset.symbol,
    category: "Energy",
    currentPrice: p,
    week52High: round(p * 1.22),
    week52HighDate: isoDay(now - 120 * DAY_MS),
    week52Low: round(p * 0.81),
    week52LowDate: isoDay(now - 300 * DAY_MS),
    returns: { "1M": 2.31, "3M": -4.12, "6M": 6.5, YTD: 8.04, "1Y": 11.2, "3Y": -6.7, "5Y": 42.9 },
    volatility30d: 24.3,
    volatility90d: 27.9,
    volatility1y: 31.4,
    avgVolume20d: 412_000,
    maxDrawdown1y: -18.42,
    currentDrawdown: -8.1,
  };
}

export function relatedCommoditiesBody(asset: CatalogAsset, others: readonly CatalogAsset[]) {
  return {
    category: "Energy",
    related: others
      .filter((a) => a.symbol !== asset.symbol)
      .slice(0, 4)
      .map((a) => ({
        symbol: a.symbol,
        name: a.name,
        price: a.price,
        change: round(a.price * (a.changePercent / 100)),
        changePercent: a.changePercent,
      })),
  };
}

export function seasonalityBody(asset: CatalogAsset, years: number) {
  const next = seeded(`${asset.symbol}:season`);
  return {
    symbol: asset.symbol,
    years,
    monthlyReturns: Array.from({ length: 12 }, (_, i) => {
      const positiveCount = Math.floor(next() * (years + 1));
      return {
        month: i + 1,
        avgReturn: round((next() - 0.45) * 6),
        medianReturn: round((next() - 0.45) * 5),
        positiveCount,
        negativeCount: years - positiveCount,
      };
    }),
  };
}

/** The next monthly expirations (third Fridays) after the day. */
export function expirationsAfter(now: number, count = 4): string[] {
  const out: string[] = [];
  const day = new Date(now);
  for (let month = 0; out.length < count && month < 24; month++) {
    const first = new Date(Date.UTC(day.getUTCFullYear(), day.getUTCMonth() + month, 1));
    const friday = 1 + ((5 - first.getUTCDay() + 7) % 7) + 14;
    const expiry = Date.UTC(first.getUTCFullYear(), first.getUTCMonth(), friday);
    if (expiry > now) out.push(isoDay(expiry));
  }
  return out;
}

const strikesAround = (price: number) => {
  const step = price >= 100 ? 5 : price >= 20 ? 1 : 0.5;
  const atm = Math.round(price / step) * step;
  return { atm, strikes: Array.from({ length: 11 }, (_, i) => round(atm + (i - 5) * step)) };
};

export function optionsChainBody(asset: CatalogAsset, expiration: string | null, now: number) {
  const expirations = expirationsAfter(now);
  const chosen = expiration && expirations.includes(expiration) ? expiration : (expirations[0] ?? "");
  const { strikes } = strikesAround(asset.price);
  const months = expirations.indexOf(chosen) + 1;
  const contracts = strikes.flatMap((strike) =>
    (["call", "put"] as const).map((type) => {
      const intrinsic = Math.max(0, type === "call" ? asset.price - strike : strike - asset.price);
      const mid = intrinsic + asset.price * 0.02 * Math.sqrt(months);
      return {
        type,
        strike,
        bid: round(mid * 0.98),
        ask: round(mid * 1.02),
        openInterest: Math.round(1000 + strike * 7 * months),
        expirationDate: chosen,
        contractName: `${asset.symbol}${chosen.replaceAll("-", "")}${type === "call" ? "C" : "P"}${strike}`,
      };
    }),
  );
  return {
    symbol: asset.symbol,
    contracts,
    expirations,
    underlyingPrice: asset.price,
    totalCallVolume: 18_400 * months,
    totalPutVolume: 12_900 * months,
  };
}

export function optionsMonitorBody(asset: CatalogAsset, expiration: string | null, now: number) {
  const expirations = expirationsAfter(now);
  const chosen = expiration && expirations.includes(expiration) ? expiration : (expirations[0] ?? "");
  const { atm, strikes } = strikesAround(asset.price);
  const row = (strike: number, type: "call" | "put") => {
    const intrinsic = Math.max(0, type === "call" ? asset.price - strike : strike - asset.price);
    const mid = intrinsic + asset.price * 0.02;
    return {
      strike,
      bid: round(mid * 0.98),
      ask: round(mid * 1.02),
      volume: Math.round(400 + strike * 3),
      openInterest: Math.round(2000 + strike * 5),
      moneyness: strike === atm ? "atm" : (type === "call" ? strike < atm : strike > atm) ? "itm" : "otm",
    };
  };
  return {
    symbol: asset.symbol,
    calls: strikes.map((s) => row(s, "call")),
    puts: strikes.map((s) => row(s, "put")),
    expirations,
    expiration: chosen,
    underlyingPrice: asset.price,
    atmStrike: atm,
    unavailable: false,
  };
}

/**
 * The options flow and dark pool bundle, with figures as numeric text the way the service sends
 * some of them, the gamma section unavailable without a reason and one print without a premium.
 */
export function optionsBundleBody(asset: CatalogAsset, limit: number, now: number) {
  const p = asset.price;
  const expirations = expirationsAfter(now);
  const flow = Array.from({ length: Math.min(limit, 8) }, (_, i) => ({
    type: i % 2 === 0 ? "C" : "put",
    strike: String(round(p * (1 + (i - 4) * 0.02))),
    expiry: expirations[i % expirations.length],
    total_premium: String(250_000 + i * 90_000),
    total_size: 300 + i * 40,
    has_sweep: i % 3 === 0,
    has_floor: i % 3 === 1,
    rule_name: "RepeatedHits",
    created_at: new Date(now - i * 600_000).toISOString(),
  }));
  const prints = Array.from({ length: Math.min(limit, 6) }, (_, i) => ({
    executed_at: new Date(now - i * 900_000).toISOString(),
    size: String(10_000 + i * 2_500),
    price: String(round(p * (1 - i * 0.001))),
    ...(i === 2 ? {} : { premium: String(round((10_000 + i * 2_500) * p * (1 - i * 0.001))) }),
    market_center: i % 2 === 0 ? "FINRA ADF" : "NYSE TRF",
  }));
  return {
    symbol: asset.symbol,
    flow: { available: true, data: { data: flow } },
    optionsVolume: {
      available: true,
      data: {
        date: isoDay(now),
        call_volume: "182340",
        put_volume: "129880",
        call_premium: "48200000",
        put_premium: 31_900_000,
        call_open_interest: 2_450_000,
        put_open_interest: "1980000",
        avg_30_day_call_volume: 171_000,
        avg_30_day_put_volume: 120_500,
      },
    },
    darkpool: { available: true, data: prints },
    gex: { available: false },
    maxPain: {
      available: true,
      data: expirations.map((expiry, i) => ({
        expiry,
        max_pain: String(round(p * (1 - 0.01 * (i - 1)))),
        close: p,
      })),
    },
  };
}

/** The tracked filer's latest 13F: its top holdings by value. */
export function holdings13fBody(limit: number, now: number) {
  const holdings = [
    ["APPLE INC", 69_900_000_000, 300_000_000, "037833100"],
    ["BANK OF AMERICA CORP", 31_700_000_000, 680_000_000, "060505104"],
    ["AMERICAN EXPRESS CO", 41_100_000_000, 151_600_000, "025816109"],
    ["COCA COLA CO", 24_900_000_000, 400_000_000, "191216100"],
    ["CHEVRON CORP NEW", 17_500_000_000, 118_600_000, "166764100"],
    ["OCCIDENTAL PETE CORP", 13_000_000_000, 264_900_000, "674599105"],
    ["KRAFT HEINZ CO", 11_200_000_000, 325_600_000, "500754106"],
    ["MOODYS CORP", 11_600_000_000, 24_700_000, "615369105"],
  ].map(([issuer, valueUsd, shares, cusip]) => ({ issuer, valueUsd, shares, cusip }));
  return {
    filerName: "BERKSHIRE HATHAWAY INC",
    cik: "1067983",
    reportDate: isoDay(now - 45 * DAY_MS),
    filingUrl: "https://www.sec.gov/cgi-bin/browse-edgar?action=getcompany&CIK=0001067983&type=13F-HR",
    holdings: holdings.slice(0, limit),
  };
}

const FILERS = [
  { name: "BERKSHIRE HATHAWAY INC", cik: "1067983", value: 267_000_000_000, shares: null },
  { name: "BRIDGEWATER ASSOCIATES, LP", cik: "1350694", value: null, shares: 1_250_000 },
  { name: null, cik: "1423053", value: null, shares: null },
];

export function search13fBody(query: string) {
  const q = query.trim().toUpperCase();
  const results = FILERS.filter((f) => (f.name ?? "").includes(q) || f.cik.includes(q) || q === "ALL");
  return { results, note: "Values as reported in each filer’s latest 13F." };
}

/** The transcripts of a stock; the latest excerpt holds markup that must stay text. */
export function transcriptsBody(symbol: string, now: number, year?: number, quarter?: number) {
  const current = new Date(now).getUTCFullYear();
  const entries = [
    { year: current, quarter: 1, date: `${current}-04-30` },
    { year: current - 1, quarter: 4, date: `${current}-01-30` },
    { year: current - 1, quarter: 3, date: `${current - 1}-10-30` },
  ];
  const excerpt = (e: { year: number; quarter: number }, i: number) =>
    i === 0
      ? `Operator: Welcome to the ${symbol} call. <img src=x onerror="document.title='pwned'"><b>Record quarter</b>.`
      : `Operator: Welcome to the ${symbol} ${e.year} Q${e.quarter} earnings call.`;
  if (year !== undefined && quarter !== undefined) {
    const index = entries.findIndex((e) => e.year === year && e.quarter === quarter);
    const entry = entries[index];
    if (!entry) return { transcripts: [] };
    const paragraphs = Array.from(
      { length: 12 },
      (_, i) => `Speaker ${i + 1}: Remarks on ${symbol}, part ${i + 1}.`,
    );
    return { transcripts: [{ ...entry, content: [excerpt(entry, index), ...paragraphs].join("\n\n") }] };
  }
  return {
    transcripts: entries.map((e, i) => ({ ...e, excerpt: excerpt(e, i) })),
    note: "Transcripts are machine-generated and may contain errors.",
  };
}
