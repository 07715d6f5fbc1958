// The bot portfolios as the service sends them. Fields are read defensively by the views: any of
// them may be missing on an older answer.

export type BotPortfolioStatus = "ACTIVE" | "PAUSED" | "HALTED" | "LIQUIDATING" | "ARCHIVED";

export interface BotPortfolio {
  id: string;
  name: string;
  kind: string;
  status: BotPortfolioStatus | string;
  currentNavUsd?: number | null;
  startingCash?: number | null;
  /** Fractions: 0.05 is 5 %. */
  totalReturnPct?: number | null;
  ytdReturnPct?: number | null;
  cashUsd?: number | null;
  /** Paper trading. */
  dryRun?: boolean;
  killSwitchActive?: boolean;
  lastDecisionAt?: string | null;
}

export interface BotPosition {
  ticker: string;
  qty: number;
  entryPrice: number;
  currentPrice: number;
  unrealizedPnl: number;
  unrealizedPnlPct: number;
  weight: number;
  daysHeld: number;
}

export interface BotMetrics {
  winRate?: number | null;
  sharpe30d?: number | null;
  sortino30d?: number | null;
  calmar?: number | null;
  maxDdPct?: number | null;
  beta?: number | null;
  avgHoldDays?: number | null;
  avgWin?: number | null;
  avgLoss?: number | null;
  totalTrades?: number | null;
}

export const BOT_PERIODS = ["1W", "1M", "3M", "YTD", "1Y", "ALL"] as const;
export type BotPeriod = (typeof BOT_PERIODS)[number];
export const DEFAULT_BOT_PERIOD: BotPeriod = "3M";

export interface BotEquityPoint {
  asOf: string;
  cumulativeReturnPct: number;
  benchmarkReturnPct: number | null;
  vsBenchmarkPct?: number | null;
}

export interface BotDrawdownPoint {
  asOf: string;
  ddPct: number;
}

export interface BotPerformance {
  equity: BotEquityPoint[];
  drawdown: BotDrawdownPoint[];
}

export interface CommitteeOpinion {
  expert?: string;
  stance?: string;
  score?: number | null;
  headline?: string;
  benefitCase?: string;
  riskCase?: string;
}

export interface Committee {
  verdict?: string;
  advisory?: boolean;
  avgScore?: number | null;
  opinions?: CommitteeOpinion[];
}

export interface BotTrade {
  id: string;
  ticker: string;
  side: "BUY" | "SELL" | string;
  qty: number;
  entryPrice?: number | null;
  exitPrice?: number | null;
  status: "OPEN" | "CLOSED" | string;
  openedAt: string;
  closedAt?: string | null;
  realizedPnl?: number | null;
  conviction?: number | null;
  /** An object, a JSON text of an object, or plain text. */
  thesis?: unknown;
  /** A list of texts, an object of flags, or one text. */
  signals?: unknown;
}

export interface BotTradesAnswer {
  trades: BotTrade[];
  nextCursor?: string | null;
}

export interface BotTradesQuery {
  cursor?: string;
  limit?: number;
  status?: string;
  side?: string;
}

export interface BotDecisionAction {
  action: string;
  ticker: string;
  qty?: number | null;
  conviction?: number | null;
  thesis?: string;
}

export interface BotDecision {
  id: string;
  runType: string;
  committeeVerdict?: string | null;
  summary?: string | null;
  actions?: BotDecisionAction[];
  actionsCount?: number;
  tickerScope?: string[];
  auditorScore?: number | null;
  auditorRationale?: string | null;
  costUsd?: number | null;
  latencyMs?: number | null;
  createdAt: string;
}

/** The trades table's pages so far. */
export interface BotTradesPages {
  trades: BotTrade[];
  nextCursor: string | null;
  loadedAt: number;
}
