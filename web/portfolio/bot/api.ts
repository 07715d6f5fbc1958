// The service's bot-portfolio endpoints (all reads).
import type {
  BotDecision,
  BotMetrics,
  BotPerformance,
  BotPeriod,
  BotPortfolio,
  BotPosition,
  BotTrade,
  BotTradesAnswer,
  BotTradesQuery,
} from "./types";

/** The part of the API client these calls use. */
export interface BotHttp {
  get<T>(path: string): Promise<T>;
}

export interface BotApi {
  fetchPortfolios(): Promise<BotPortfolio[]>;
  fetchSummary(id: string): Promise<BotPortfolio>;
  fetchPositions(id: string): Promise<BotPosition[]>;
  fetchTrades(id: string, query: BotTradesQuery): Promise<BotTradesAnswer>;
  fetchTrade(id: string, tradeId: string): Promise<BotTrade>;
  fetchPerformance(id: string, period: BotPeriod): Promise<BotPerformance>;
  fetchMetrics(id: string): Promise<BotMetrics>;
  fetchDecisions(id: string, limit?: number): Promise<BotDecision[]>;
}

export const DEFAULT_DECISION_LIMIT = 20;

const segment = encodeURIComponent;

/** The trades query with only the keys that were given. */
export function tradesQueryString(query: BotTradesQuery): string {
  const params = new URLSearchParams();
  if (query.cursor) params.set("cursor", query.cursor);
  if (query.limit !== undefined) params.set("limit", String(query.limit));
  if (query.status) params.set("status", query.status);
  if (query.side) params.set("side", query.side);
  const text = params.toString();
  return text ? `?${text}` : "";
}

const listOf = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

export function createBotApi(http: BotHttp): BotApi {
  const base = (id: string) => `/bot/portfolio/${segment(id)}`;
  return {
    fetchPortfolios: async () => listOf<BotPortfolio>(await http.get<unknown>("/bot/portfolios")),
    fetchSummary: (id) => http.get(`${base(id)}/summary`),
    fetchPositions: async (id) => listOf<BotPosition>(await http.get<unknown>(`${base(id)}/positions`)),
    fetchTrades: async (id, query) => {
      const answer = await http.get<Partial<BotTradesAnswer> | null>(
        `${base(id)}/trades${tradesQueryString(query)}`,
      );
      return { trades: listOf<BotTrade>(answer?.trades), nextCursor: answer?.nextCursor ?? null };
    },
    fetchTrade: (id, tradeId) => http.get(`${base(id)}/trades/${segment(tradeId)}`),
    fetchPerformance: (id, period) => http.get(`${base(id)}/performance?period=${period}`),
    fetchMetrics: (id) => http.get(`${base(id)}/metrics`),
    fetchDecisions: async (id, limit = DEFAULT_DECISION_LIMIT) => {
      const answer = await http.get<{ decisions?: unknown } | null>(`${base(id)}/decisions?limit=${limit}`);
      return listOf<BotDecision>(answer?.decisions);
    },
  };
}
