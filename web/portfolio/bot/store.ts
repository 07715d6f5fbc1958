// The bot-portfolio store: the catalogue, the per-portfolio answers, the trades table's pages and
// the access refusal. Only the chosen portfolio and the advanced-metrics toggle are kept across
// restarts. Answers that arrive after `reset` (sign-out) belong to the previous account and are dropped.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { createJSONStorage, persist, type StateStorage } from "zustand/middleware";
import { translate } from "../../foundation/i18n";
import { ApiError } from "../../session/api";
import type { BotApi } from "./api";
import type {
  BotDecision,
  BotMetrics,
  BotPerformance,
  BotPeriod,
  BotPortfolio,
  BotPosition,
  BotTrade,
  BotTradesPages,
} from "./types";

export const BOT_PORTFOLIO_STORAGE_KEY = "zuvo:bot-portfolio";
export const RECENT_TRADES_LIMIT = 20;
export const TRADES_PAGE_LIMIT = 50;

export type LoadingFlag =
  | "catalog"
  | "positions"
  | "trades"
  | "metrics"
  | "performance"
  | "tradeDetail"
  | "decisions";

type ById<T> = Readonly<Record<string, T>>;

export interface BotPortfolioData {
  activePortfolioId: string | null;
  metricsPanelExpanded: boolean;
  portfolios: BotPortfolio[];
  summaryById: ById<BotPortfolio>;
  positionsById: ById<BotPosition[]>;
  recentTradesById: ById<BotTrade[]>;
  metricsById: ById<BotMetrics>;
  performanceById: ById<BotPerformance>;
  performancePeriodById: ById<BotPeriod>;
  tradeDetailById: ById<BotTrade>;
  decisionsById: ById<BotDecision[]>;
  allTradesById: ById<BotTradesPages>;
  loading: Readonly<Record<LoadingFlag, boolean>>;
  errors: ById<string | null>;
  accessDenied: boolean;
  lastFetched: ById<number>;
}

export interface TradesPageOptions {
  cursor?: string;
  status?: string;
  side?: string;
  reset?: boolean;
}

export interface BotPortfolioActions {
  setActivePortfolio(id: string | null): void;
  setMetricsPanelExpanded(expanded: boolean): void;
  loadCatalog(): Promise<void>;
  loadSummary(id: string): Promise<void>;
  loadPositions(id: string): Promise<void>;
  loadMetrics(id: string): Promise<void>;
  loadRecentTrades(id: string): Promise<void>;
  loadDecisions(id: string): Promise<void>;
  loadPerformance(id: string, period: BotPeriod): Promise<void>;
  loadTradeDetail(id: string, tradeId: string): Promise<void>;
  loadTradesPage(
    id: string,
    options?: TradesPageOptions,
  ): Promise<{ nextCursor?: string | null; count: number }>;
  refreshActive(): Promise<void>;
  reset(): void;
}

export type BotPortfolioState = BotPortfolioData & BotPortfolioActions;
export type BotPortfolioStore = UseBoundStore<StoreApi<BotPortfolioState>>;

export interface BotPortfolioStoreDeps {
  api: BotApi;
  /** Where the persisted part lives; default the page's local storage. */
  storage?: () => StateStorage;
  onAppEvent?: (name: "zuvo:auth-logout", handler: () => void) => () => void;
  now?: () => number;
}

export interface BotPortfolioStoreHandle {
  useBotPortfolioStore: BotPortfolioStore;
  dispose(): void;
}

const NOT_LOADING: Readonly<Record<LoadingFlag, boolean>> = {
  catalog: false,
  positions: false,
  trades: false,
  metrics: false,
  performance: false,
  tradeDetail: false,
  decisions: false,
};

export const INITIAL_BOT_PORTFOLIO_DATA: BotPortfolioData = {
  activePortfolioId: null,
  metricsPanelExpanded: false,
  portfolios: [],
  summaryById: {},
  positionsById: {},
  recentTradesById: {},
  metricsById: {},
  performanceById: {},
  performancePeriodById: {},
  tradeDetailById: {},
  decisionsById: {},
  allTradesById: {},
  loading: NOT_LOADING,
  errors: {},
  accessDenied: false,
  lastFetched: {},
};

type Persisted = Pick<BotPortfolioData, "activePortfolioId" | "metricsPanelExpanded">;

/** The statuses that mean this account may not see the bot portfolios. */
const isRefusal = (error: unknown): boolean =>
  error instanceof ApiError && (error.status === 401 || error.status === 403 || error.status === 404);

/** The text stored for a failed load. */
export function botLoadErrorMessage(error: unknown): string {
  if (error instanceof ApiError && (error.status === 403 || error.status === 404))
    return translate("botPortfolio.errors.noAccess");
  if (error instanceof Error) return error.message || translate("botPortfolio.errors.unknown");
  return translate("botPortfolio.errors.unknown");
}

/** Keeps what a stored record holds of the two persisted keys; anything malformed is dropped. */
function readPersisted(value: unknown): Partial<Persisted> {
  if (typeof value !== "object" || value === null) return {};
  const record = value as Record<string, unknown>;
  const kept: Partial<Persisted> = {};
  if (typeof record.activePortfolioId === "string" || record.activePortfolioId === null)
    kept.activePortfolioId = record.activePortfolioId;
  if (typeof record.metricsPanelExpanded === "boolean")
    kept.metricsPanelExpanded = record.metricsPanelExpanded;
  return kept;
}

export function createBotPortfolioStore(deps: BotPortfolioStoreDeps): BotPortfolioStoreHandle {
  const { api } = deps;
  const now = deps.now ?? Date.now;
  // Advanced by `reset`: loads still on their way then belong to the previous account.
  let epoch = 0;
  // Per portfolio, the newest trades-page request: an older page never lands on a newer list.
  const tradesRequest = new Map<string, number>();

  const useBotPortfolioStore = create<BotPortfolioState>()(
    persist(
      (set, get) => {
        const setLoading = (flag: LoadingFlag, value: boolean) =>
          set((state) => ({ loading: { ...state.loading, [flag]: value } }));
        const setError = (key: string, message: string | null) =>
          set((state) => ({ errors: { ...state.errors, [key]: message } }));
        const fail = (key: string, error: unknown) => {
          setError(key, botLoadErrorMessage(error));
          if (isRefusal(error)) set({ accessDenied: true });
        };

        /**
         * Runs one load under its flag: on success `apply` stores the answer and the error key is
         * cleared (and `lastFetched` stamped when asked); on failure the error is stored.
         */
        async function run<T>(
          flag: LoadingFlag | null,
          key: string,
          request: () => Promise<T>,
          apply: (
            value: T,
          ) => Partial<BotPortfolioData> | ((state: BotPortfolioState) => Partial<BotPortfolioData>),
          stamp = false,
        ): Promise<boolean> {
          const started = epoch;
          if (flag) setLoading(flag, true);
          try {
            const value = await request();
            if (started !== epoch) return false;
            set(apply(value));
            set((state) => ({
              errors: { ...state.errors, [key]: null },
              ...(stamp ? { lastFetched: { ...state.lastFetched, [key]: now() } } : {}),
            }));
            return true;
          } catch (error) {
            if (started === epoch) fail(key, error);
            return false;
          } finally {
            if (flag && started === epoch) setLoading(flag, false);
          }
        }

        return {
          ...INITIAL_BOT_PORTFOLIO_DATA,
          setActivePortfolio: (id) => set({ activePortfolioId: id }),
          setMetricsPanelExpanded: (expanded) => set({ metricsPanelExpanded: expanded }),

          loadCatalog: async () => {
            const started = epoch;
            setLoading("catalog", true);
            try {
              const portfolios = await api.fetchPortfolios();
              if (started !== epoch) return;
              set((state) => {
                const summaryById = { ...state.summaryById };
                for (const portfolio of portfolios) summaryById[portfolio.id] = portfolio;
                const active = state.activePortfolioId;
                const kept = active !== null && portfolios.some((p) => p.id === active);
                return {
                  portfolios,
                  summaryById,
                  accessDenied: false,
                  activePortfolioId: kept ? active : (portfolios[0]?.id ?? null),
                  errors: { ...state.errors, catalog: null },
                  lastFetched: { ...state.lastFetched, catalog: now() },
                };
              });
            } catch (error) {
              if (started !== epoch) return;
              if (isRefusal(error)) set({ accessDenied: true });
              else setError("catalog", botLoadErrorMessage(error));
            } finally {
              if (started === epoch) setLoading("catalog", false);
            }
          },

          loadSummary: async (id) => {
            await run(
              null,
              `summary:${id}`,
              () => api.fetchSummary(id),
              (summary) => (state) => ({ summaryById: { ...state.summaryById, [id]: summary } }),
              true,
            );
          },
          loadPositions: async (id) => {
            await run(
              "positions",
              `positions:${id}`,
              () => api.fetchPositions(id),
              (positions) => (state) => ({ positionsById: { ...state.positionsById, [id]: positions } }),
              true,
            );
          },
          loadMetrics: async (id) => {
            await run(
              "metrics",
              `metrics:${id}`,
              () => api.fetchMetrics(id),
              (metrics) => (state) => ({ metricsById: { ...state.metricsById, [id]: metrics } }),
              true,
            );
          },
          loadRecentTrades: async (id) => {
            await run(
              "trades",
              `trades:${id}`,
              () => api.fetchTrades(id, { limit: RECENT_TRADES_LIMIT }),
              (answer) => (state) => ({
                recentTradesById: { ...state.recentTradesById, [id]: answer.trades },
              }),
              true,
            );
          },
          loadDecisions: async (id) => {
            await run(
              "decisions",
              `decisions:${id}`,
              () => api.fetchDecisions(id),
              (decisions) => (state) => ({ decisionsById: { ...state.decisionsById, [id]: decisions } }),
              true,
            );
          },
          loadPerformance: async (id, period) => {
            await run(
              "performance",
              `performance:${id}`,
              () => api.fetchPerformance(id, period),
              (performance) => (state) => ({
                performanceById: { ...state.performanceById, [id]: performance },
                performancePeriodById: { ...state.performancePeriodById, [id]: period },
              }),
              true,
            );
          },
          loadTradeDetail: async (id, tradeId) => {
            await run(
              "tradeDetail",
              `tradeDetail:${tradeId}`,
              () => api.fetchTrade(id, tradeId),
              (trade) => (state) => ({ tradeDetailById: { ...state.tradeDetailById, [tradeId]: trade } }),
            );
          },

          loadTradesPage: async (id, options = {}) => {
            const request = (tradesRequest.get(id) ?? 0) + 1;
            tradesRequest.set(id, request);
            const replace = Boolean(options.reset) || !options.cursor;
            let result: { nextCursor?: string | null; count: number } = { count: 0 };
            await run(
              "trades",
              `allTrades:${id}`,
              async () => {
                const query = { limit: TRADES_PAGE_LIMIT, ...pick(options) };
                return api.fetchTrades(id, query);
              },
              (answer) => (state) => {
                // A newer request (a filter switch, another page) owns the list now.
                if (tradesRequest.get(id) !== request) return {};
                const before = replace ? [] : (state.allTradesById[id]?.trades ?? []);
                const pages: BotTradesPages = {
                  trades: [...before, ...answer.trades],
                  nextCursor: answer.nextCursor ?? null,
                  loadedAt: now(),
                };
                result = { nextCursor: pages.nextCursor, count: answer.trades.length };
                return { allTradesById: { ...state.allTradesById, [id]: pages } };
              },
            );
            return result;
          },

          refreshActive: async () => {
            const id = get().activePortfolioId;
            if (id === null) return;
            const state = get();
            await Promise.all([
              state.loadSummary(id),
              state.loadPositions(id),
              state.loadRecentTrades(id),
              state.loadMetrics(id),
            ]);
          },

          reset: () => {
            epoch++;
            tradesRequest.clear();
            set((state) => ({
              ...INITIAL_BOT_PORTFOLIO_DATA,
              metricsPanelExpanded: state.metricsPanelExpanded,
            }));
          },
        };
      },
      {
        name: BOT_PORTFOLIO_STORAGE_KEY,
        version: 0,
        storage: createJSONStorage(deps.storage ?? (() => localStorage)),
        partialize: (state): Persisted => ({
          activePortfolioId: state.activePortfolioId,
          metricsPanelExpanded: state.metricsPanelExpanded,
        }),
        merge: (stored, current) => ({ ...current, ...readPersisted(stored) }),
      },
    ),
  );

  const removeLogout = deps.onAppEvent?.("zuvo:auth-logout", () => useBotPortfolioStore.getState().reset());
  return {
    useBotPortfolioStore,
    dispose: () => removeLogout?.(),
  };
}

function pick(options: TradesPageOptions): { cursor?: string; status?: string; side?: string } {
  const query: { cursor?: string; status?: string; side?: string } = {};
  if (options.cursor) query.cursor = options.cursor;
  if (options.status) query.status = options.status;
  if (options.side) query.side = options.side;
  return query;
}

/** The summary of the chosen portfolio, or null. */
export const selectActiveSummary = (state: BotPortfolioData): BotPortfolio | null =>
  state.activePortfolioId === null ? null : (state.summaryById[state.activePortfolioId] ?? null);
