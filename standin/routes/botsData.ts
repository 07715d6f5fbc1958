// The stand-in's bot portfolios: two seeded bots (stocks, active on paper; crypto, paused with its
// kill switch on), their positions, metrics, performance, 140 stock trades with every form of
// thesis and signals, the decision log, and the public track record. All of it is computed from
// fixed seeds, so every run answers the same; only position prices step with each read.

export const STOCKS_ID = "bot-stocks";
export const CRYPTO_ID = "bot-crypto";
export const STOCK_TRADE_COUNT = 140;
const CRYPTO_TRADE_COUNT = 12;
export const MAX_TRADES_PAGE = 100;

const DAY_MS = 86_400_000;
/** The last day of every series, so the answers do not depend on the clock. */
const LAST_DAY = Date.UTC(2026, 11, 11);

type Kind = "STOCKS" | "CRYPTO";

interface Seed {
  id: string;
  name: string;
  kind: Kind;
  status: string;
  dryRun: boolean;
  killSwitchActive: boolean;
  startingCash: number;
  cashUsd: number;
  /** The end of the equity curve, as a fraction. */
  totalReturn: number;
  ytdReturn: number;
  tickers: readonly { ticker: string; qty: number; entry: number; price: number; days: number }[];
}

const SEEDS: readonly Seed[] = [
  {
    id: STOCKS_ID,
    name: "US Equities Alpha",
    kind: "STOCKS",
    status: "ACTIVE",
    dryRun: true,
    killSwitchActive: false,
    startingCash: 100_000,
    cashUsd: 18_450.25,
    totalReturn: 0.0842,
    ytdReturn: 0.0611,
    tickers: [
      { ticker: "NVDA", qty: 60, entry: 118.4, price: 131.2, days: 21 },
      { ticker: "MSFT", qty: 40, entry: 412.1, price: 405.7, days: 34 },
      { ticker: "JPM", qty: 55, entry: 201.3, price: 214.9, days: 12 },
      { ticker: "COST", qty: 12, entry: 882.0, price: 905.5, days: 48 },
    ],
  },
  {
    id: CRYPTO_ID,
    name: "Crypto Momentum",
    kind: "CRYPTO",
    status: "PAUSED",
    dryRun: true,
    killSwitchActive: true,
    startingCash: 50_000,
    cashUsd: 50_000 * 0.42,
    totalReturn: -0.0735,
    ytdReturn: -0.0512,
    tickers: [
      { ticker: "BTC-USD", qty: 0.25, entry: 68_200, price: 64_950, days: 9 },
      { ticker: "ETH-USD", qty: 3.5, entry: 3_420, price: 3_180, days: 15 },
    ],
  },
];

const seedOf = (id: string) => SEEDS.find((s) => s.id === id);

const round = (value: number, digits = 2) => Math.round(value * 10 ** digits) / 10 ** digits;
const isoDay = (ms: number) => new Date(ms).toISOString().slice(0, 10);

function navOf(seed: Seed): number {
  return round(seed.startingCash * (1 + seed.totalReturn));
}

export function portfolio(seed: Seed) {
  return {
    id: seed.id,
    name: seed.name,
    kind: seed.kind,
    status: seed.status,
    currentNavUsd: navOf(seed),
    startingCash: seed.startingCash,
    totalReturnPct: seed.totalReturn,
    ytdReturnPct: seed.ytdReturn,
    cashUsd: seed.cashUsd,
    dryRun: seed.dryRun,
    killSwitchActive: seed.killSwitchActive,
    lastDecisionAt: new Date(LAST_DAY + 14 * 3_600_000).toISOString(),
  };
}

export const portfolios = () => SEEDS.map(portfolio);
export const summary = (id: string) => {
  const seed = seedOf(id);
  return seed ? portfolio(seed) : undefined;
};

/** Positions; each read moves the prices one step, the same steps on every run. */
export function positions(id: string, step: number) {
  const seed = seedOf(id);
  if (!seed) return undefined;
  const nav = navOf(seed);
  return seed.tickers.map((t, index) => {
    const price = round(t.price * (1 + 0.004 * Math.sin(step + index)), t.price > 1000 ? 2 : 2);
    const pnl = round((price - t.entry) * t.qty);
    return {
      ticker: t.ticker,
      qty: t.qty,
      entryPrice: t.entry,
      currentPrice: price,
      unrealizedPnl: pnl,
      unrealizedPnlPct: round((price - t.entry) / t.entry, 4),
      weight: round((price * t.qty) / nav, 4),
      daysHeld: t.days,
    };
  });
}

export function metrics(id: string) {
  const seed = seedOf(id);
  if (!seed) return undefined;
  const winning = seed.totalReturn >= 0;
  return {
    winRate: winning ? 0.583 : 0.375,
    sharpe30d: winning ? 1.42 : -0.61,
    sortino30d: winning ? 2.05 : -0.8,
    calmar: winning ? 1.9 : -0.7,
    maxDdPct: winning ? -0.0645 : -0.1482,
    beta: winning ? 0.87 : 1.31,
    avgHoldDays: winning ? 18.4 : 6.2,
    avgWin: winning ? 812.4 : 402.1,
    avgLoss: winning ? -455.9 : -688.3,
    totalTrades: seed.kind === "STOCKS" ? STOCK_TRADE_COUNT : CRYPTO_TRADE_COUNT,
  };
}

export const PERIODS: Readonly<Record<string, number>> = {
  "1W": 7,
  "1M": 30,
  "3M": 90,
  YTD: 345,
  "1Y": 365,
  ALL: 480,
};

/** One day's cumulative return on the way to the seed's end value: a drift with a wave. */
function curveAt(seed: Seed, day: number, days: number): number {
  const t = days <= 1 ? 1 : day / (days - 1);
  return round(seed.totalReturn * t + 0.018 * Math.sin(day / 4) * (seed.kind === "CRYPTO" ? 2 : 1), 5);
}

export function performance(id: string, period: string) {
  const seed = seedOf(id);
  const days = PERIODS[period];
  if (!seed || days === undefined) return undefined;
  const equity = [];
  const drawdown = [];
  let peak = Number.NEGATIVE_INFINITY;
  for (let day = 0; day < days; day++) {
    const asOf = isoDay(LAST_DAY - (days - 1 - day) * DAY_MS);
    const value = curveAt(seed, day, days);
    // The benchmark has no close on some days (every ninth, and a stretch mid-curve).
    const gap = day % 9 === 4 || (day > days / 2 && day < days / 2 + 3);
    const benchmark = gap ? null : round(0.05 * (day / Math.max(1, days - 1)) + 0.01 * Math.cos(day / 5), 5);
    equity.push({
      asOf,
      cumulativeReturnPct: value,
      benchmarkReturnPct: benchmark,
      vsBenchmarkPct: benchmark === null ? null : round(value - benchmark, 5),
    });
    const level = 1 + value;
    peak = Math.max(peak, level);
    drawdown.push({ asOf, ddPct: round(level / peak - 1, 5) });
  }
  return { equity, drawdown };
}

const STOCK_TICKERS = ["NVDA", "MSFT", "JPM", "COST", "AAPL", "AMZN", "XOM", "LLY", "AVGO", "V"];
const CRYPTO_TICKERS = ["BTC-USD", "ETH-USD", "SOL-USD"];

const COMMITTEE = {
  verdict: "PROCEED",
  advisory: false,
  avgScore: 7.4,
  opinions: [
    {
      expert: "fundamentals",
      stance: "APPROVE",
      score: 8,
      headline: "Margins expanding two quarters running",
      benefitCase: "Data-centre demand keeps pricing power",
      riskCase: "Valuation leaves little room for a miss",
    },
    {
      expert: "technical",
      stance: "APPROVE",
      score: 7,
      headline: "Breakout above the 50-day average",
      benefitCase: "Volume confirms the move",
      riskCase: "Momentum is stretched on the weekly chart",
    },
    {
      expert: "macro",
      stance: "APPROVE_REDUCED",
      score: 6,
      headline: "Rates steady, growth soft",
      benefitCase: "A pause in hikes supports multiples",
      riskCase: "A slowdown would hit cyclicals first",
    },
    {
      expert: "sentiment",
      stance: "APPROVE",
      score: 8,
      headline: "Analyst revisions turning up",
      benefitCase: "Positioning is not crowded",
      riskCase: "Retail interest can reverse quickly",
    },
    {
      expert: "risk_manager",
      stance: "APPROVE",
      score: 8,
      headline: "Size within limits",
      benefitCase: "Stop keeps the loss under 1 % of NAV",
      riskCase: "Correlated with two open positions",
    },
  ],
};

/** The trade's thesis in the form its number picks: an object, JSON text, or plain text. */
function thesisOf(index: number, ticker: string, closed: boolean, price: number) {
  const base = {
    summary: `${ticker}: momentum and earnings revisions line up`,
    stop: round(price * 0.93),
    target: round(price * 1.15),
  };
  if (index === 3) return `Plain note on ${ticker} <img src=x onerror="window.__botXss=1"> kept as text`;
  switch (index % 3) {
    case 0:
      return {
        ...base,
        committee: index % 6 === 0 ? COMMITTEE : { ...COMMITTEE, verdict: "PROCEED_REDUCED", advisory: true },
        ...(closed
          ? {
              postmortem: {
                summary: `${ticker} hit its target before the stop`,
                outcome: index % 4 === 0 ? "WIN" : "LOSS",
                signalReview: [
                  { verdict: "WORKED", signal: "earnings revision", note: "estimates rose after entry" },
                  { verdict: "FAILED", signal: "sector rotation", note: "the sector lagged" },
                ],
                lesson: "Size down when the sector lags the index.",
              },
            }
          : {}),
      };
    case 1:
      return JSON.stringify({
        rationale: `${ticker}: mean reversion after an oversold week`,
        stop: base.stop,
      });
    default:
      return closed
        ? { text: `${ticker} plain thesis`, exitReason: "Stop loss triggered" }
        : `${ticker} plain thesis`;
  }
}

function signalsOf(index: number) {
  switch (index % 3) {
    case 0:
      return ["earnings revision up", "stop loss tightened", "volatility expanding"];
    case 1:
      return { "breakout confirmed": true, "insider buying": "", "sector strength": "leading" };
    default:
      return "trend following";
  }
}

export interface Trade {
  id: string;
  ticker: string;
  side: "BUY" | "SELL";
  qty: number;
  entryPrice: number;
  exitPrice: number | null;
  status: "OPEN" | "CLOSED";
  openedAt: string;
  closedAt: string | null;
  realizedPnl: number | null;
  conviction: number | null;
  thesis: unknown;
  signals: unknown;
}

function makeTrades(seed: Seed, count: number): Trade[] {
  const tickers = seed.kind === "STOCKS" ? STOCK_TICKERS : CRYPTO_TICKERS;
  return Array.from({ length: count }, (_, index) => {
    const ticker = tickers[index % tickers.length]!;
    const closed = index % 2 === 1 || index >= 30;
    const price = seed.kind === "STOCKS" ? 100 + ((index * 37) % 400) : 1_000 + ((index * 911) % 60_000);
    const exit = closed ? round(price * (1 + (((index * 13) % 21) - 9) / 100)) : null;
    const qty = seed.kind === "STOCKS" ? 5 + ((index * 7) % 90) : round(0.1 + ((index * 3) % 20) / 10, 2);
    const opened = LAST_DAY - index * 2.5 * 3_600_000 * 8;
    return {
      id: `${seed.id}-t${String(index + 1).padStart(3, "0")}`,
      ticker,
      side: index % 5 === 2 ? "SELL" : "BUY",
      qty,
      entryPrice: price,
      exitPrice: exit,
      status: closed ? "CLOSED" : "OPEN",
      openedAt: new Date(opened).toISOString(),
      closedAt: closed ? new Date(opened + 3 * DAY_MS).toISOString() : null,
      realizedPnl: exit === null ? null : index === 5 ? 0 : round((exit - price) * qty),
      conviction: index % 7 === 6 ? null : 3 + (index % 8),
      thesis: thesisOf(index, ticker, closed, price),
      signals: signalsOf(index),
    };
  });
}

const TRADES: Readonly<Record<string, Trade[]>> = {
  [STOCKS_ID]: makeTrades(SEEDS[0]!, STOCK_TRADE_COUNT),
  [CRYPTO_ID]: makeTrades(SEEDS[1]!, CRYPTO_TRADE_COUNT),
};

export interface TradesQuery {
  cursor?: string | null;
  limit: number;
  status?: string | null;
  side?: string | null;
}

/** A page of trades, newest first; the cursor is the offset of the next page. */
export function tradesPage(id: string, query: TradesQuery) {
  const all = TRADES[id];
  if (!all) return undefined;
  const filtered = all.filter(
    (t) => (!query.status || t.status === query.status) && (!query.side || t.side === query.side),
  );
  const offset = query.cursor ? Number(query.cursor) : 0;
  const start = Number.isInteger(offset) && offset >= 0 ? offset : 0;
  const trades = filtered.slice(start, start + query.limit);
  const next = start + query.limit;
  return { trades, nextCursor: next < filtered.length ? String(next) : null };
}

export const trade = (id: string, tradeId: string) => TRADES[id]?.find((t) => t.id === tradeId);

const RUN_TYPES = ["rebalance", "risk_check", "postmortem", "audit", "shadow_sync"];

export function decisions(id: string, limit: number) {
  const seed = seedOf(id);
  if (!seed) return undefined;
  const tickers = seed.kind === "STOCKS" ? STOCK_TICKERS : CRYPTO_TICKERS;
  const list = Array.from({ length: 8 }, (_, index) => {
    const many = index === 1;
    const actions = many
      ? tickers.slice(0, 6).map((ticker, i) => ({
          action: ["BUY", "ADD", "TRIM", "SELL", "HOLD", "REDUCE"][i]!,
          ticker,
          qty: i === 4 ? null : 10 + i,
          conviction: 4 + i,
          thesis: `${ticker} weight moved toward target`,
        }))
      : index % 3 === 0
        ? []
        : [
            {
              action: "BUY",
              ticker: tickers[index % tickers.length]!,
              qty: 12,
              conviction: 7.6,
              thesis: "Screen leader",
            },
          ];
    return {
      id: `${seed.id}-d${index + 1}`,
      runType: RUN_TYPES[index % RUN_TYPES.length]!,
      committeeVerdict: ["PROCEED", "PROCEED_REDUCED", "VETO", null][index % 4] ?? null,
      summary: many || index % 3 === 0 ? null : `Run ${index + 1}: portfolio within risk limits`,
      actions,
      actionsCount: actions.length,
      tickerScope: many ? [...tickers, ...tickers.map((t) => `${t}.X`)] : tickers.slice(0, 3),
      auditorScore: [26, 20, 12, null][index % 4] ?? null,
      auditorRationale: index % 2 === 0 ? "Sizing consistent with the stated conviction." : null,
      costUsd: index % 4 === 3 ? null : round(0.12 + index * 0.03),
      latencyMs: index % 4 === 3 ? null : 1_800 + index * 240,
      createdAt: new Date(LAST_DAY + 14 * 3_600_000 - index * 6 * 3_600_000).toISOString(),
    };
  });
  return { decisions: list.slice(0, limit) };
}

/** The public track record: both bots (stocks winning, crypto losing), a mid-curve benchmark gap. */
export function trackRecord() {
  return {
    generatedAt: new Date(LAST_DAY + 15 * 3_600_000).toISOString(),
    disclaimer:
      "Paper trading results. <b>Not investment advice.</b> Past performance does not predict future returns.",
    portfolios: SEEDS.map((seed) => {
      const days = 30;
      const curve = Array.from({ length: days }, (_, day) => ({
        cumulativeReturnPct: curveAt(seed, day, days),
        benchmarkReturnPct: day >= 13 && day <= 15 ? null : round(0.002 * day, 5),
      }));
      const m = metrics(seed.id)!;
      return {
        name: seed.name,
        kind: seed.kind,
        navUsd: navOf(seed),
        totalReturnPct: seed.totalReturn,
        ytdReturnPct: seed.ytdReturn,
        equityCurve: curve,
        metrics: {
          sharpe30d: m.sharpe30d,
          maxDrawdownPct: m.maxDdPct,
          winRate: m.winRate,
          totalTrades: m.totalTrades,
        },
        recentTrades: (TRADES[seed.id] ?? []).slice(0, 4).map((t, index) => ({
          side: t.side,
          ticker: t.ticker,
          conviction: t.conviction,
          committee: index === 2 ? { ...COMMITTEE, verdict: "REJECTED" } : index === 1 ? null : COMMITTEE,
          openedAt: t.openedAt,
          realizedPnl: t.realizedPnl,
          thesis: `${t.ticker}: <script>alert(1)</script> published as written`,
        })),
      };
    }),
  };
}
