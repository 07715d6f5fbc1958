// Seeded answers of the dashboard's research widgets, dated from the stand-in's today: energy,
// on-chain, prediction markets, short volume and insider trades, and AI research articles.

const DAY = 86_400_000;
const isoDay = (ms: number) => new Date(ms).toISOString().slice(0, 10);

export function energyDashboard(now: number) {
  const weekEnded = isoDay(now - 5 * DAY);
  const weeks = (base: number, step: number, n: number) =>
    Array.from({ length: n }, (_, i) => base + i * step);
  return {
    asOf: new Date(now - 60_000).toISOString(),
    spots: [
      {
        symbol: "CL",
        label: "WTI Crude",
        price: 71.42,
        changePct: 1.25,
        spark5d: [69.8, 70.2, 70.9, 70.5, 71.42],
        unit: "$/bbl",
      },
      {
        symbol: "BZ",
        label: "Brent",
        price: 75.1,
        changePct: -0.4,
        spark5d: [75.6, 75.4, 75.3, 75.2, 75.1],
        unit: "$/bbl",
      },
      { symbol: "NG", label: "Henry Hub", price: 2.874, changePct: 0, spark5d: [2.9], unit: "$/MMBtu" },
    ],
    petroleum: {
      weekEnded,
      series: [
        {
          id: "WPULEUS3",
          label: "Refinery utilisation",
          value: 89.4,
          unit: "%",
          wowDelta: 0.5,
          wowDeltaPct: 0.56,
          history12w: weeks(86, 0.3, 12),
        },
        {
          id: "WCESTUS1",
          label: "Crude inventories",
          value: 431_200,
          unit: "kbbl",
          wowDelta: 2_100,
          wowDeltaPct: 0.49,
          history12w: weeks(425_000, 560, 12),
        },
        {
          id: "WGTSTUS1",
          label: "Gasoline inventories",
          value: 221_800,
          unit: "kbbl",
          wowDelta: -1_300,
          wowDeltaPct: -0.58,
        },
      ],
    },
    natgas: {
      weekEnded,
      lower48: { stocks: 3_612, wowDelta: -48, fiveYearAvg: 3_540 },
      regions: [
        {
          id: "east",
          label: "East",
          stocks: 900,
          wowDelta: -12,
          fiveYearAvg: 1_000,
          history52w: weeks(600, 6, 52),
        },
        {
          id: "midwest",
          label: "Midwest",
          stocks: 1_050,
          wowDelta: -15,
          fiveYearAvg: 1_020,
          history52w: weeks(700, 7, 52),
        },
        { id: "mountain", label: "Mountain", stocks: 250, wowDelta: 2, fiveYearAvg: null },
        { id: "pacific", label: "Pacific", stocks: 280, wowDelta: 0, fiveYearAvg: 279 },
        { id: "south_central", label: "South Central", stocks: 1_132, wowDelta: -23, fiveYearAvg: 1_100 },
        { id: "alaska", label: "Alaska", stocks: 30, wowDelta: 0, fiveYearAvg: 30 },
      ],
    },
  };
}

export function onchainDashboard(now: number) {
  return {
    asOf: new Date(now - 30_000).toISOString(),
    eth: {
      gas: { fast: "24.6", standard: "12.4", slow: 8, baseFee: "11.93" },
      supply: { total: "120431000", change24h: -812, isDeflationary: true },
    },
    btcDominance: "57.34",
    chains: [
      { name: "Ethereum", tvl: 62_400_000_000, change7dPct: 2.1, tokenSymbol: "ETH" },
      { name: "Solana", tvl: "9800000000", change7dPct: "-3.4", tokenSymbol: "SOL" },
      { name: "Base", tvl: 4_100_000_000, change7dPct: 5.2, tokenSymbol: null },
      { name: "Tron", tvl: 7_900_000_000, change7dPct: 0.3, tokenSymbol: "TRX" },
      { name: "Arbitrum", tvl: 3_200_000_000, change7dPct: -1.2, tokenSymbol: "ARB" },
      { name: "Zeta Mainnet", tvl: 410_000_000, change7dPct: null, tokenSymbol: "ZETA" },
      { name: "", tvl: 5_000_000 },
      { name: "Dust", tvl: 0 },
    ],
    protocols: [
      {
        name: "Tether",
        category: "Stablecoin Issuer",
        revenue24h: 18_500_000,
        revenue7d: 129_000_000,
        tvl: 0,
      },
      {
        name: "Lido",
        category: "Liquid Staking",
        revenue24h: 2_300_000,
        revenue7d: 15_900_000,
        tvl: 28_000_000_000,
      },
      { name: "uniswap", category: "Dexes", revenue24h: "3100000", revenue7d: "20400000", tvl: "5100000000" },
      { name: "Aave", revenue24h: 1_200_000, revenue7d: 8_300_000, tvl: 19_000_000_000 },
    ],
    stablecoins: [
      {
        symbol: "usdt",
        name: "Tether",
        mintBurn7d: [0, 1, 2, 3, 4, 5, 6].map((i) => ({
          date: isoDay(now - (6 - i) * DAY),
          net: (i % 2 === 0 ? 1 : -0.4) * 120_000_000,
        })),
      },
      {
        symbol: "USDC",
        mintBurn7d: [0, 1, 2, 3, 4, 5, 6].map((i) => ({
          date: isoDay(now - (6 - i) * DAY),
          net: (i - 3) * 40_000_000,
        })),
      },
    ],
    whaleTxs: null,
  };
}

export function predictionMarkets(now: number) {
  const questions = [
    "Will the Fed cut the interest rate in March?",
    "Will Bitcoin reach $150k this year?",
    "Who will win the next presidential election?",
    "Will the S&P 500 close at $6,500 on Friday?",
    "Will Solana flip Ethereum in daily volume?",
    "Will a ceasefire hold through the month?",
    "Will it snow in London on Christmas Day?",
    "Will bitcoin ETF inflows beat gold?",
  ];
  return Array.from({ length: 40 }, (_, i) => {
    const question = `${questions[i % questions.length]}${i >= questions.length ? ` (#${i + 1})` : ""}`;
    const yes = ((i * 37) % 90) / 100 + 0.05;
    return {
      id: String(1000 + i),
      question,
      slug: `market-${i + 1}`,
      events: [{ slug: i === 0 ? "fed-decision/march & more?" : `event-${i + 1}` }],
      outcomePrices: i === 2 ? "not json" : JSON.stringify([yes.toFixed(3), (1 - yes).toFixed(3)]),
      volume: i === 1 ? "9800000" : 5_000_000 - i * 100_000,
      endDate: new Date(now + (i + 3) * DAY).toISOString(),
      ...(i === 6 ? { _category: "other" } : {}),
    };
  });
}

export function shortVolume(symbol: string, days: number, now: number) {
  const n = Math.max(1, Math.min(days, 30));
  const series = Array.from({ length: n }, (_, i) => {
    const totalVolume = 10_000_000 + i * 100_000;
    const shortPercent = i === n - 1 ? 43.5 : 25 + ((i * 7) % 20);
    return {
      date: isoDay(now - (n - 1 - i) * DAY),
      totalVolume,
      shortVolume: Math.round((totalVolume * shortPercent) / 100),
      shortPercent,
    };
  });
  const avg = series.reduce((sum, p) => sum + p.shortPercent, 0) / series.length;
  return {
    symbol,
    windowDays: n,
    asOf: new Date(now).toISOString(),
    series,
    summary: {
      latest: series.at(-1),
      avgShortPercent: Number(avg.toFixed(2)),
      trend: "rising",
      sampleSize: n,
      squeezeFlag: true,
    },
  };
}

export function insiderAggregated(symbol: string, days: number, now: number) {
  return {
    symbol,
    windowDays: days,
    asOf: new Date(now).toISOString(),
    summary: {
      buyCount: 4,
      sellCount: 2,
      netShares: 42_500,
      netValue: 7_850_000,
      topInsiders: ["Jane Alvarez", "Søren Ødegård"],
      netBuying: true,
    },
    clusters: [
      { date: isoDay(now - 9 * DAY), direction: "buy", insiderCount: 3, totalValue: 5_200_000 },
      { date: isoDay(now - 30 * DAY), direction: "sell", insiderCount: 4, totalValue: 2_100_000 },
      { date: isoDay(now - 40 * DAY), direction: "hold", insiderCount: 3, totalValue: 1 },
    ],
    topTransactions: [
      {
        date: isoDay(now - 9 * DAY),
        insider: "Jane Alvarez",
        title: "CEO",
        type: "P",
        price: 182.5,
        shares: 20_000,
        value: 3_650_000,
      },
      {
        date: isoDay(now - 9 * DAY),
        insider: "Søren Ødegård",
        title: "Director",
        type: "P",
        price: 182.1,
        shares: 10_000,
        value: 1_821_000,
      },
      {
        date: isoDay(now - 12 * DAY),
        insider: "3M Holdings Trust",
        title: "10% Owner",
        type: "S",
        price: 185,
        shares: 5_000,
        value: 925_000,
      },
      { date: isoDay(now - 20 * DAY), insider: "—", title: "", type: "A", price: 0, shares: 1_000, value: 0 },
    ],
  };
}

const HISTORY_TRADES = (now: number) => [
  {
    date: isoDay(now - 9 * DAY),
    symbol: "AAPL",
    type: "P",
    price: 182.5,
    shares: 20_000,
    value: 3_650_000,
    title: "CEO",
  },
  {
    date: isoDay(now - 60 * DAY),
    symbol: "MSFT",
    type: "S",
    price: 410,
    shares: 1_000,
    value: 410_000,
    title: "Director",
  },
];

export function insiderByName(name: string, days: number, cik: string | null, now: number) {
  const ambiguous = name.toLowerCase() === "john smith";
  const trades = HISTORY_TRADES(now).filter((t) =>
    ambiguous && cik === "0001234567" ? t.symbol === "AAPL" : true,
  );
  return {
    insider: { name, primaryTitle: ambiguous ? "" : "CEO", primaryCompany: ambiguous ? "" : "AAPL" },
    summary: {
      totalTransactions: trades.length,
      buyCount: trades.filter((t) => t.type === "P").length,
      sellCount: trades.filter((t) => t.type === "S").length,
      netValue: trades.reduce((sum, t) => sum + (t.type === "S" ? -t.value : t.value), 0),
      periodDays: days,
    },
    bySymbol: trades.map((t) => ({
      symbol: t.symbol,
      transactions: 1,
      netValue: t.type === "S" ? -t.value : t.value,
      latestDate: t.date,
    })),
    transactions: trades,
    asOf: new Date(now).toISOString(),
    ...(ambiguous
      ? {
          disambiguationRequired: true,
          possibleInsiders: [
            {
              cik: "0001234567",
              primaryCompany: "AAPL",
              primaryCompanyName: "Apple Inc.",
              transactionCount: 14,
            },
            {
              cik: "0007654321",
              primaryCompany: "",
              primaryCompanyName: "Smith Family Office LLC",
              transactionCount: 3,
            },
          ],
          ...(cik ? { filteredCik: cik } : {}),
        }
      : {}),
  };
}

export const RESEARCH_CATEGORIES = ["market_outlook", "sector_rotation", "earnings_preview"];

const HOSTILE_BODY = [
  "## Breadth check",
  "",
  "| Sector | Weekly % |",
  "|---|---|",
  "| Tech | +2.1 |",
  "| Energy | -0.8 |",
  "",
  "<script>window.__hostileRan = true</script>",
  "",
  "[Read the filing](javascript:window.__hostileRan=true) or [the source](https://example.com/source).",
  "",
  "- [x] Done ~~struck~~",
].join("\n");

export function researchArticles(origin: string, now: number) {
  return Array.from({ length: 45 }, (_, i) => {
    const category = RESEARCH_CATEGORIES[i % RESEARCH_CATEGORIES.length] as string;
    const at = new Date(now - (i + 1) * 3_600_000).toISOString();
    return {
      id: `article-${i + 1}`,
      title: i === 0 ? "Breadth narrows as tech leads" : `Research note ${i + 1}`,
      description: `A short summary of note ${i + 1}.`,
      content: i === 0 ? HOSTILE_BODY : `# Note ${i + 1}\n\nBody of **note ${i + 1}**.`,
      category,
      tickers: i === 0 ? "AAPL, MSFT, , NVDA" : ["SPY", "QQQ"],
      imageUrl: `${origin}/analysis-images/missing-${i + 1}.png`,
      createdAt: at,
      publishedAt: at,
    };
  });
}
