// What the overview widgets compute: sector heat and order, the shown treasury maturities, and the
// politician trades list (gathered, deduplicated, filtered, with the filing delay).
import { compareNullsLast, type SectorRow } from "../helpers";
import type { SectorMultiTimeframe } from "../types";

export const HORIZONS = ["1D", "1W", "1M", "3M", "YTD", "1Y"] as const;
export type Horizon = (typeof HORIZONS)[number];

const HEAT_THRESHOLDS: Record<Horizon, readonly [mild: number, strong: number]> = {
  "1D": [1, 3],
  "1W": [2, 5],
  "1M": [3, 7],
  "3M": [5, 10],
  YTD: [8, 15],
  "1Y": [10, 20],
};

export type Heat = "strong-up" | "up" | "neutral" | "down" | "strong-down";

export function sectorHeat(value: number, horizon: Horizon): Heat {
  const [mild, strong] = HEAT_THRESHOLDS[horizon];
  if (value >= strong) return "strong-up";
  if (value >= mild) return "up";
  if (value > -mild) return "neutral";
  if (value > -strong) return "down";
  return "strong-down";
}

export interface SectorLine {
  sector: string;
  values: Record<Horizon, number | null>;
}

const finite = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;

/** The rows with every horizon's value: 1D from the row, the others from the multi-timeframe returns. */
export function sectorLines(
  rows: readonly SectorRow[],
  multi: readonly SectorMultiTimeframe[] | undefined,
): SectorLine[] {
  const returnsOf = new Map((multi ?? []).map((entry) => [entry.sector, entry.returns ?? {}]));
  return rows.map((row) => {
    const returns = returnsOf.get(row.sector) ?? {};
    const values = { "1D": row.oneDay } as Record<Horizon, number | null>;
    for (const horizon of HORIZONS.slice(1)) values[horizon] = finite(returns[horizon]);
    return { sector: row.sector, values };
  });
}

export const sortSectorLines = (lines: readonly SectorLine[], horizon: Horizon) =>
  [...lines].sort((a, b) => compareNullsLast(a.values[horizon], b.values[horizon]));

export const TREASURY_MATURITIES = ["3M", "2Y", "5Y", "10Y", "30Y"] as const;

export interface YieldPoint {
  maturity: string;
  rate: number;
  change: number | null;
}

/** The listed maturities, in their fixed order, whose rate is above 0. */
export function shownYields(yields: readonly unknown[] | undefined): YieldPoint[] {
  const byMaturity = new Map<string, YieldPoint>();
  for (const value of yields ?? []) {
    if (typeof value !== "object" || value === null) continue;
    const v = value as Record<string, unknown>;
    const rate = finite(v.rate);
    if (typeof v.maturity === "string" && rate !== null)
      byMaturity.set(v.maturity, { maturity: v.maturity, rate, change: finite(v.change) });
  }
  return TREASURY_MATURITIES.flatMap((m) => {
    const point = byMaturity.get(m);
    return point && point.rate > 0 ? [point] : [];
  });
}

/** "+12 bps" style basis points of a percentage-point value. */
export const bpsValue = (value: number) => {
  const bps = Math.round(value * 100);
  return `${bps >= 0 ? "+" : ""}${bps}`;
};

export const POLITICIAN_SYMBOLS = ["AAPL", "MSFT", "NVDA", "GOOGL", "TSLA", "AMZN", "META"] as const;
export const TRADES_PAGE = 10;

export interface PoliticianTrade {
  politician: string;
  party: string;
  chamber: string;
  type: string;
  ticker: string;
  assetName: string;
  amount: string;
  transactionDate: string;
  disclosureDate: string;
}

const textOf = (value: unknown) => (typeof value === "string" ? value : "");

export function toTrade(value: unknown): PoliticianTrade {
  const v = typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
  return {
    politician: textOf(v.politician),
    party: textOf(v.party),
    chamber: textOf(v.chamber),
    type: textOf(v.type),
    ticker: textOf(v.ticker),
    assetName: textOf(v.assetName),
    amount: textOf(v.amount),
    transactionDate: textOf(v.transactionDate),
    disclosureDate: textOf(v.disclosureDate),
  };
}

const dateMs = (text: string) => {
  const ms = Date.parse(text);
  return Number.isNaN(ms) ? null : ms;
};

/**
 * The trades of the default symbols: failed symbols skipped, duplicates removed, newest first.
 * Rejects with the first failure when every symbol failed, so that shows as a failure, not as "none".
 */
export async function gatherTrades(
  fetch: (symbol: string) => Promise<unknown[]>,
): Promise<PoliticianTrade[]> {
  const answers = await Promise.allSettled(POLITICIAN_SYMBOLS.map((symbol) => fetch(symbol)));
  const [first] = answers;
  if (first?.status === "rejected" && answers.every((a) => a.status === "rejected")) throw first.reason;
  const seen = new Set<string>();
  const trades: PoliticianTrade[] = [];
  for (const answer of answers) {
    if (answer.status !== "fulfilled") continue;
    for (const trade of answer.value.map(toTrade)) {
      const key = `${trade.politician}|${trade.ticker}|${trade.transactionDate}`;
      if (seen.has(key)) continue;
      seen.add(key);
      trades.push(trade);
    }
  }
  return trades.sort((a, b) => compareNullsLast(dateMs(a.transactionDate), dateMs(b.transactionDate)));
}

/** Trades whose politician, ticker, party, chamber or translated chamber contain the text. */
export function filterTrades(
  trades: readonly PoliticianTrade[],
  filter: string,
  chamberName: (chamber: string) => string,
): PoliticianTrade[] {
  const needle = filter.trim().toLowerCase();
  if (needle === "") return [...trades];
  return trades.filter((trade) =>
    [trade.politician, trade.ticker, trade.party, trade.chamber, chamberName(trade.chamber)].some((field) =>
      field.toLowerCase().includes(needle),
    ),
  );
}

export type DelayTone = "green" | "yellow" | "red";

/** Whole days from the transaction to the disclosure (at least 0), or null when either is missing. */
export function filingDelay(trade: PoliticianTrade): { days: number; tone: DelayTone } | null {
  const from = dateMs(trade.transactionDate);
  const to = dateMs(trade.disclosureDate);
  if (from === null || to === null) return null;
  const days = Math.max(0, Math.round((to - from) / 86_400_000));
  return { days, tone: days <= 15 ? "green" : days <= 45 ? "yellow" : "red" };
}
