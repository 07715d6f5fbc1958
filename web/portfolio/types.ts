// The portfolio's records as the service sends and reads them.
import type { AssetType } from "../workspace";

export type { AssetType };

export interface Holding {
  id: string;
  assetId: string;
  symbol: string;
  name: string;
  assetType: AssetType | string;
  quantity: number;
  avgCost: number;
  currentPrice: number | null;
  marketValue: number | null;
  unrealizedPL?: number | null;
  unrealizedPLPercent?: number | null;
  /** Per unit. */
  dayChange: number | null;
  dayChangePercent?: number | null;
  /** ISO date of the first purchase. */
  firstBuyDate?: string;
  createdAt?: string;
  notes?: string | null;
}

export interface Portfolio {
  id: string;
  name: string;
  currency: string;
  holdings: Holding[];
}

export interface HoldingInput {
  symbol: string;
  name: string;
  type: AssetType;
  quantity: number;
  avgPrice?: number;
  /** "YYYY-MM-DD"; the service takes today when absent. */
  date?: string;
}

export interface HoldingUpdate {
  quantity?: number;
  avgCost?: number;
  notes?: string;
}

export type TransactionType = "BUY" | "SELL";

export interface Transaction {
  id?: string;
  type: TransactionType;
  quantity: number;
  price: number;
  /** "YYYY-MM-DD". */
  date: string;
  fees?: number;
  notes?: string;
}

export type Timeframe = "1M" | "1Y" | "ALL";

export interface PerformancePoint {
  timestamp: string | number;
  value: number;
}

export interface PortfolioPerformance {
  points: PerformancePoint[];
}

export type HoldingRiskKey = "volatility" | "beta" | "sharpe" | "maxDrawdown";

export interface HoldingRisk {
  symbol: string;
  /** Percent. */
  weight: number;
  volatility?: number | null;
  beta?: number | null;
  sharpe?: number | null;
  maxDrawdown?: number | null;
  availability?: Partial<Record<HoldingRiskKey, string>>;
}

export interface RiskContext {
  benchmarkSymbol?: string;
  /** Metric name -> availability status. */
  availability?: Record<string, string>;
  effectiveDays?: number;
  sample?: { portfolioDates?: string[]; portfolioReturns?: number[]; alignedBenchmarkReturns?: number[] };
  assumptions?: { riskFreeRateAnnual?: number; annualizationPeriods?: number; fxMethod?: string };
  /** ISO time. */
  calculatedAt?: string;
}

/** The service's risk answer; its views read the fields, the store only keeps it. */
export interface RiskMetrics {
  sharpeRatio?: number | null;
  sortinoRatio?: number | null;
  maxDrawdown?: number | null;
  annualizedVolatility?: number | null;
  beta?: number | null;
  alpha?: number | null;
  treynorRatio?: number | null;
  informationRatio?: number | null;
  rSquared?: number | null;
  riskCoverage?: { holdingsIncluded: number; holdingsTotal: number; excludedSymbols: string[] };
  fxNote?: string;
  holdingRisk?: HoldingRisk[];
  riskContext?: RiskContext;
  benchmarkComparison?: { date: string; portfolioReturn: number; benchmarkReturn: number }[];
  correlationMatrix?: { symbols: string[]; matrix: number[][] };
  sectorAllocation?: { sector: string; weight: number; value: number }[];
}

export type SortColumn =
  | "symbol"
  | "currentPrice"
  | "avgCost"
  | "marketValue"
  | "unrealizedPLPercent"
  | "weight"
  | "dayChangePercent";

export type SortDirection = "asc" | "desc";
export type SourceFilter = "all" | "connected" | "manual";
export type RefreshKind = "periodic" | "mutation";
