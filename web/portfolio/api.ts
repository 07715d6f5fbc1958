// The service's portfolio endpoints.
import type {
  Holding,
  HoldingInput,
  HoldingUpdate,
  Portfolio,
  PortfolioPerformance,
  RiskMetrics,
  Timeframe,
  Transaction,
} from "./types";

/** The part of the API client these calls use. */
export interface PortfolioHttp {
  get<T>(path: string): Promise<T>;
  post<T>(path: string, body?: unknown): Promise<T>;
  patch<T>(path: string, body?: unknown): Promise<T>;
  delete<T>(path: string): Promise<T | undefined>;
}

export interface PortfolioApi {
  fetchDefaultPortfolio(): Promise<{ id: string }>;
  fetchPortfolio(id: string): Promise<Portfolio>;
  fetchPerformance(id: string, timeframe: Timeframe): Promise<PortfolioPerformance>;
  fetchRiskMetrics(id: string, days: number, benchmark: string): Promise<RiskMetrics>;
  addHolding(id: string, input: HoldingInput): Promise<Holding>;
  updateHolding(id: string, holdingId: string, patch: HoldingUpdate): Promise<Holding>;
  removeHolding(id: string, holdingId: string): Promise<unknown>;
  fetchTransactions(id: string, holdingId: string): Promise<Transaction[]>;
  addTransaction(id: string, holdingId: string, transaction: Transaction): Promise<Transaction>;
}

export const RISK_BENCHMARK = "SPY";

const segment = encodeURIComponent;

export function createPortfolioApi(http: PortfolioHttp): PortfolioApi {
  const base = (id: string) => `/portfolio/${segment(id)}`;
  const holding = (id: string, holdingId: string) => `${base(id)}/holdings/${segment(holdingId)}`;
  return {
    fetchDefaultPortfolio: () => http.get("/portfolio/default"),
    fetchPortfolio: (id) => http.get(base(id)),
    fetchPerformance: (id, timeframe) => http.get(`${base(id)}/performance?timeframe=${timeframe}`),
    fetchRiskMetrics: (id, days, benchmark) =>
      http.get(`${base(id)}/risk?days=${days}&benchmark=${encodeURIComponent(benchmark)}`),
    addHolding: (id, input) => http.post(`${base(id)}/holdings`, input),
    updateHolding: (id, holdingId, patch) => http.patch(holding(id, holdingId), patch),
    removeHolding: (id, holdingId) => http.delete(holding(id, holdingId)),
    fetchTransactions: async (id, holdingId) => {
      const list = await http.get<unknown>(`${holding(id, holdingId)}/transactions`);
      return Array.isArray(list) ? (list as Transaction[]) : [];
    },
    addTransaction: (id, holdingId, transaction) =>
      http.post(`${holding(id, holdingId)}/transactions`, transaction),
  };
}
