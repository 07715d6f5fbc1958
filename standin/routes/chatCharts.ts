// The chart data of the stand-in's unscripted answers, chosen by a keyword of the question:
// "correlation" a matrix, "compare" a comparison table and chart, "chart" a daily price chart with
// volume, a moving average and Bollinger bands. All of it is deterministic per question.
import { hash } from "./chatData";

const DAY = 86_400;
/** The last bar of every price chart; fixed, so the data never depends on the clock. */
const LAST_BAR = Date.UTC(2026, 11, 15) / 1000;
const BARS = 250;
const SMA_PERIOD = 20;

/** A small repeatable random walk. */
function walk(seed: number, count: number, start: number): number[] {
  let state = seed || 1;
  const out: number[] = [];
  let value = start;
  for (let i = 0; i < count; i++) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    value *= 1 + ((state % 1000) / 1000 - 0.49) * 0.04;
    out.push(Math.round(value * 100) / 100);
  }
  return out;
}

export function priceChart(symbol: string): object {
  const closes = walk(hash(symbol), BARS, 80 + (hash(symbol) % 400));
  const bars = closes.map((close, i) => {
    const open = i === 0 ? close : closes[i - 1]!;
    const spread = Math.abs(close - open) + close * 0.006;
    return {
      time: LAST_BAR - (BARS - 1 - i) * DAY,
      open,
      high: Math.round((Math.max(open, close) + spread / 2) * 100) / 100,
      low: Math.round((Math.min(open, close) - spread / 2) * 100) / 100,
      close,
      volume: 1_000_000 + (hash(`${symbol}${i}`) % 9000) * 1000,
    };
  });
  const sma: { time: number; value: number }[] = [];
  const upper: { time: number; value: number }[] = [];
  const lower: { time: number; value: number }[] = [];
  for (let i = SMA_PERIOD - 1; i < BARS; i++) {
    const window = closes.slice(i - SMA_PERIOD + 1, i + 1);
    const mean = window.reduce((a, b) => a + b, 0) / SMA_PERIOD;
    const sd = Math.sqrt(window.reduce((a, b) => a + (b - mean) ** 2, 0) / SMA_PERIOD);
    const time = bars[i]!.time;
    sma.push({ time, value: Math.round(mean * 100) / 100 });
    upper.push({ time, value: Math.round((mean + 2 * sd) * 100) / 100 });
    lower.push({ time, value: Math.round((mean - 2 * sd) * 100) / 100 });
  }
  return {
    symbol,
    name: `${symbol} daily`,
    assetType: "stock",
    bars,
    indicators: [
      { type: "sma", name: "SMA 20", data: sma },
      { type: "bbands", label: "BBands (20, 2)", data: sma, upperBand: upper, lowerBand: lower },
    ],
  };
}

function correlationMatrix(symbols: string[]): object {
  const [a, b, c] = symbols as [string, string, string];
  return {
    type: "correlation_matrix",
    symbols,
    matrix: [
      [1, 0.82, -0.31],
      [0.82, 1, 0.12],
      [-0.31, 0.12, 1],
    ],
    notable: {
      mostPositive: [{ a, b, correlation: 0.82 }],
      mostNegative: [{ a, b: c, correlation: -0.31 }],
    },
    periodDays: 90,
  };
}

function comparison(symbols: string[]): object[] {
  const rows = symbols.map((symbol, k) => ({
    symbol,
    metrics: {
      return1y: [24.5, 12.1, -4.3][k],
      volatility: [38.2, 22.4, 18.9][k],
      maxDrawdown: [-21.3, -14.8, -9.6][k],
      avgVolume: [45_200_000, 12_800_000, 3_400_000][k],
      peRatio: [48.2, 31.5, 17.9][k],
    },
  }));
  const data = symbols.flatMap((symbol) =>
    walk(hash(`${symbol}-cmp`), 60, 100).map((close, i) => ({
      symbol,
      time: (LAST_BAR - (59 - i) * DAY) * 1000,
      close,
    })),
  );
  return [
    {
      type: "asset_comparison",
      symbols,
      columns: ["return1y", "volatility", "maxDrawdown", "avgVolume", "peRatio"],
      columnLabels: { return1y: "1Y Return", peRatio: "P/E" },
      rows,
    },
    { type: "comparison", symbols, data },
  ];
}

const PEERS = ["NVDA", "AMD", "INTC"];

/** The chart data for a question, or null when it asks for none. */
export function chartDataFor(question: string, subject: string): object | null {
  const words = question.toLowerCase();
  const named = [...new Set(question.match(/\b[A-Z]{2,5}\b/g) ?? [])];
  const three = [...named, ...PEERS.filter((p) => !named.includes(p))].slice(0, 3);
  if (words.includes("correlation")) return correlationMatrix(three);
  if (words.includes("compare")) return { charts: comparison(three) };
  if (words.includes("chart")) return priceChart(subject === "the market" ? "SPY" : subject);
  return null;
}
