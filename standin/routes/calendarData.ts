// The stand-in's calendars and macro overview, all dated from the stand-in's today: earnings over
// this week and next, economic events, FOMC meetings, IPOs (one undated) and dividends (one share
// class and one date beyond the window), and the macro dashboard.
const DAY_MS = 86_400_000;

const isoDay = (at: number) => new Date(at).toISOString().slice(0, 10);
const dayFrom = (now: number, days: number) => isoDay(now + days * DAY_MS);

/** Monday of the UTC week; on Saturday and Sunday the coming Monday. */
function monday(now: number): number {
  const midnight = Math.floor(now / DAY_MS) * DAY_MS;
  const day = new Date(midnight).getUTCDay();
  const back = day === 0 ? -1 : day === 6 ? -2 : day - 1;
  return midnight - back * DAY_MS;
}

const EARNINGS: readonly (readonly [string, string, number, string, number | null])[] = [
  ["AAPL", "Apple Inc.", 0, "After Market Close", 2.35],
  ["JPM", "JPMorgan Chase & Co.", 0, "Before Market Open", 4.11],
  ["MSFT", "Microsoft Corp.", 1, "After Market Close", 3.1],
  ["KO", "Coca-Cola Co.", 1, "Before Market Open", 0.71],
  ["SMALL", "Small Holdings", 1, "Time Not Supplied", null],
  ["NVDA", "NVIDIA Corp.", 2, "After Market Close", 0.84],
  ["XOM", "Exxon Mobil Corp.", 3, "Before Market Open", 1.9],
  ["PFE", "Pfizer Inc.", 4, "Before Market Open", 0.62],
  ["AMZN", "Amazon.com Inc.", 7, "After Market Close", 1.15],
  ["CAT", "Caterpillar Inc.", 8, "Before Market Open", 5.05],
  ["GOOGL", "Alphabet Inc.", 9, "After Market Close", 2.01],
  ["NEE", "NextEra Energy", 11, "Before Market Open", 0.98],
];

export function earningsCalendar(now: number): Record<string, unknown>[] {
  const start = monday(now);
  return EARNINGS.map(([symbol, name, offset, time, epsEstimate], i) => {
    const date = isoDay(start + offset * DAY_MS);
    const reported = date < isoDay(now);
    return {
      symbol,
      name,
      date,
      time,
      epsEstimate,
      epsActual:
        reported && epsEstimate !== null
          ? Math.round((epsEstimate + (i % 2 === 0 ? 0.12 : -0.05)) * 100) / 100
          : null,
      revenueEstimate: epsEstimate === null ? null : 1_000_000_000 * (i + 1),
      revenueActual:
        reported && epsEstimate !== null ? 1_000_000_000 * (i + 1) * (i % 2 === 0 ? 1.031 : 0.985) : null,
    };
  });
}

export function economicCalendar(now: number): Record<string, unknown>[] {
  return [
    {
      date: dayFrom(now, -1),
      name: "Retail Sales MoM",
      importance: "high",
      previous: "0.4%",
      forecast: "0.3%",
      actual: "0.5%",
    },
    {
      date: dayFrom(now, 0),
      name: "CPI YoY",
      importance: "high",
      previous: "3.1%",
      forecast: "3.0%",
      actual: null,
    },
    {
      date: dayFrom(now, 1),
      name: "Initial Jobless Claims",
      importance: "medium",
      previous: "218K",
      forecast: "220K",
    },
    {
      date: dayFrom(now, 2),
      name: "Core PCE Price Index",
      importance: "low",
      previous: "2.8%",
      forecast: "2.7%",
    },
    {
      date: dayFrom(now, 3),
      name: "Existing Home Sales",
      importance: "low",
      previous: "4.10M",
      forecast: "",
    },
    { date: dayFrom(now, 4), name: "Baker Hughes Rig Count", previous: "483" },
    {
      date: dayFrom(now, 6),
      name: "Nonfarm Payrolls",
      importance: "high",
      previous: "199K",
      forecast: "180K",
    },
  ];
}

export function fomcSchedule(now: number): Record<string, unknown> {
  const meeting = (days: number, forecast: string, twoDays = true) => ({
    date: dayFrom(now, days),
    ...(twoDays ? { endDate: dayFrom(now, days + 1) } : {}),
    type: "scheduled",
    forecast,
  });
  const upcoming = [meeting(9, "hold"), meeting(51, "cut"), meeting(93, "hold", false), meeting(142, "hike")];
  return { nextMeeting: upcoming[0], upcoming, currentRate: "4.25–4.50%" };
}

export function ipoCalendar(now: number): Record<string, unknown> {
  return {
    ipos: [
      {
        symbol: "NOVA",
        company: "Nova Robotics",
        expectedDate: dayFrom(now, 2),
        priceRangeLow: 18,
        priceRangeHigh: 21,
        shares: 12_000_000,
        exchange: "NASDAQ",
        status: "expected",
      },
      {
        symbol: "",
        company: "Harbor Biotech",
        expectedDate: null,
        priceRangeLow: null,
        priceRangeHigh: null,
        exchange: "NYSE",
        status: "filed",
      },
      {
        symbol: "GRDN",
        company: "Garden Foods",
        expectedDate: dayFrom(now, 0),
        priceRangeLow: 12,
        priceRangeHigh: null,
        shares: 5_000_000,
        exchange: "NYSE",
        status: "priced",
      },
      {
        symbol: "QNTM",
        company: "Quantum Grid",
        expectedDate: dayFrom(now, 9),
        priceRangeLow: null,
        priceRangeHigh: null,
        exchange: "NASDAQ",
        status: "expected",
      },
      {
        symbol: "OLDX",
        company: "Old Exchange Co.",
        expectedDate: dayFrom(now, -2),
        priceRangeLow: 9,
        priceRangeHigh: 11,
        exchange: "NYSE",
        status: "priced",
      },
    ],
  };
}

export function dividendCalendar(now: number): Record<string, unknown> {
  const row = (symbol: string, companyName: string, days: number, amount: number, dividendYield: number) => ({
    symbol,
    companyName,
    exDate: dayFrom(now, days),
    payDate: dayFrom(now, days + 14),
    amount,
    yield: dividendYield,
    frequency: "quarterly",
  });
  return {
    dividends: [
      row("T", "AT&T Inc.", -1, 0.2775, 6.4),
      row("PFE", "Pfizer Inc.", 0, 0.43, 6.1),
      row("KO", "Coca-Cola Co.", 2, 0.51, 3.2),
      row("JNJ", "Johnson & Johnson", 5, 1.24, 2.9),
      row("BRK.B", "Berkshire Hathaway B", 8, 0.5, 0.4),
      row("XOM", "Exxon Mobil Corp.", 12, 0.99, 3.4),
      row("VZ", "Verizon Communications", 120, 0.6775, 6.6),
    ],
  };
}

export function macroDashboard(now: number): Record<string, unknown> {
  const spark = (base: number, step: number) =>
    [0, 1, 2, 3, 4].map((i) => Math.round((base + i * step) * 10_000) / 10_000);
  return {
    asOf: new Date(now).toISOString(),
    yieldCurve: {
      tenors: [
        { label: "3M", seriesId: "DGS3MO", yield: 4.52, change: -0.01 },
        { label: "2Y", seriesId: "DGS2", yield: 4.18, change: 0.02 },
        { label: "5Y", seriesId: "DGS5", yield: 4.09, change: 0.01 },
        { label: "10Y", seriesId: "DGS10", yield: 4.31, change: -0.03 },
        { label: "30Y", seriesId: "DGS30", yield: 4.49, change: 0 },
      ],
      spread2s10s: 0.13,
      inverted: false,
    },
    fx: [
      { symbol: "EURUSD", label: "EUR/USD", price: 1.0842, changePct: 0.12, spark5d: spark(1.08, 0.001) },
      { symbol: "USDJPY", label: "USD/JPY", price: 151.32, changePct: -0.35, spark5d: spark(152, -0.2) },
      { symbol: "DXY", label: "Dollar Index", price: 104.1, changePct: -0.08, spark5d: [] },
    ],
    commodities: [
      {
        symbol: "CL",
        label: "WTI Crude",
        price: 78.4,
        changePct: 1.2,
        spark5d: spark(76, 0.6),
        unit: "/bbl",
      },
      {
        symbol: "GC",
        label: "Gold",
        price: 2_341.5,
        changePct: -0.4,
        spark5d: spark(2_350, -2),
        unit: "/oz",
      },
      {
        symbol: "NG",
        label: "Natural Gas",
        price: 2.315,
        changePct: 3.1,
        spark5d: spark(2.2, 0.03),
        unit: "/MMBtu",
      },
    ],
    vol: { vix: { price: 14.2, changePct: -2.1 }, move: { price: 98.6, changePct: 0.8 } },
    crypto: [
      { symbol: "BTC", label: "Bitcoin", price: 67_250, changePct24h: 1.8, spark5d: spark(65_000, 500) },
      { symbol: "ETH", label: "Ether", price: 3_480, changePct24h: -0.9, spark5d: spark(3_520, -10) },
    ],
    regional: [
      { region: "ES", label: "IBEX 35", value: 11_240, unit: "", changePct: 0.4 },
      { region: "AR", label: "Inflation", value: 3.5, unit: "%", changePct: null, asOf: dayFrom(now, -15) },
      { region: "EU", label: "ECB rate", value: 3.75, unit: "%", changePct: 0 },
    ],
  };
}
