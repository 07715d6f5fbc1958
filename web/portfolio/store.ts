// The portfolio store: the default portfolio, its performance and risk answers, the transactions of
// opened holdings, and the table's and dialogs' view state. One generation counter orders refreshes
// and risk loads, so an answer for an older request never overwrites a newer one.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { ApiError } from "../session/api";
import { type PortfolioApi, RISK_BENCHMARK } from "./api";
import { holdingsChanged, nextSort } from "./figures";
import type {
  HoldingInput,
  HoldingUpdate,
  Portfolio,
  PortfolioPerformance,
  RefreshKind,
  RiskMetrics,
  SortColumn,
  SortDirection,
  SourceFilter,
  Timeframe,
  Transaction,
} from "./types";

export const RISK_DAYS = 90;

export interface PortfolioData {
  portfolioId: string | null;
  portfolio: Portfolio | null;
  performance: PortfolioPerformance | null;
  riskMetrics: RiskMetrics | null;
  riskLoading: boolean;
  performanceError: string | null;
  riskError: string | null;
  transactions: Readonly<Record<string, Transaction[]>>;
  loading: boolean;
  error: string | null;
  errorStatus: number | null;
  performanceLoading: boolean;
  timeframe: Timeframe;
  sortColumn: SortColumn;
  sortDirection: SortDirection;
  expandedHoldingId: string | null;
  addModalOpen: boolean;
  editModalHoldingId: string | null;
  lastRefresh: number;
  sourceFilter: SourceFilter;
}

export interface PortfolioActions {
  loadPortfolio(): Promise<void>;
  loadPerformance(timeframe?: Timeframe): Promise<void>;
  loadRiskMetrics(days?: number): Promise<void>;
  loadTransactions(holdingId: string): Promise<void>;
  addHolding(input: HoldingInput): Promise<string>;
  updateHolding(holdingId: string, patch: HoldingUpdate): Promise<void>;
  removeHolding(holdingId: string): Promise<void>;
  addTransaction(holdingId: string, transaction: Transaction): Promise<void>;
  setTimeframe(timeframe: Timeframe): Promise<void>;
  setSortColumn(column: SortColumn): void;
  toggleHoldingExpanded(holdingId: string): void;
  setAddModalOpen(open: boolean): void;
  setEditModalHoldingId(holdingId: string | null): void;
  setSourceFilter(filter: SourceFilter): void;
  refresh(kind?: RefreshKind): Promise<void>;
  /** Back to the initial state (sign-out); answers still on their way are dropped. */
  reset(): void;
}

export type PortfolioState = PortfolioData & PortfolioActions;
export type PortfolioStore = UseBoundStore<StoreApi<PortfolioState>>;

export interface PortfolioStoreDeps {
  api: PortfolioApi;
  /** Adds a listener on the in-page event bus; returns its remover. */
  onAppEvent?: (name: "zuvo:auth-logout", handler: () => void) => () => void;
  now?: () => number;
}

export interface PortfolioStoreHandle {
  usePortfolioStore: PortfolioStore;
  dispose(): void;
}

export const INITIAL_PORTFOLIO_DATA: PortfolioData = {
  portfolioId: null,
  portfolio: null,
  performance: null,
  riskMetrics: null,
  riskLoading: false,
  performanceError: null,
  riskError: null,
  transactions: {},
  loading: false,
  error: null,
  errorStatus: null,
  performanceLoading: false,
  timeframe: "1M",
  sortColumn: "marketValue",
  sortDirection: "desc",
  expandedHoldingId: null,
  addModalOpen: false,
  editModalHoldingId: null,
  lastRefresh: 0,
  sourceFilter: "all",
};

const CLEARED_RISK = { riskMetrics: null, riskLoading: false, riskError: null } as const;

/** The error's own message, else the fallback. */
export function failureMessage(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

const failureStatus = (error: unknown): number | null => (error instanceof ApiError ? error.status : null);

export function createPortfolioStore(deps: PortfolioStoreDeps): PortfolioStoreHandle {
  const { api } = deps;
  const now = deps.now ?? Date.now;
  let generation = 0;
  let performanceRequest = 0;
  // Advanced by `reset`: a first load still on its way then belongs to the previous account.
  let epoch = 0;

  const usePortfolioStore: PortfolioStore = create<PortfolioState>()((set, get) => {
    /** Whether an answer that was asked for at `taken` for portfolio `id` may still be applied. */
    const current = (taken: number, id: string) => taken === generation && get().portfolioId === id;

    /** A refresh; false when it failed (a dropped answer is no failure). */
    async function runRefresh(kind: RefreshKind | undefined): Promise<boolean> {
      const id = get().portfolioId;
      if (!id) return true;
      let taken = kind === "periodic" ? generation : ++generation;
      if (kind === "mutation") set(CLEARED_RISK);
      else if (kind === undefined) set({ riskLoading: true });
      try {
        const next = await api.fetchPortfolio(id);
        if (!current(taken, id)) return true;
        const changed = holdingsChanged(get().portfolio, next);
        if (changed) {
          taken = ++generation;
          set(CLEARED_RISK);
        }
        set({ portfolio: next, lastRefresh: now(), error: null, errorStatus: null });
        const loads = [get().loadPerformance()];
        if (kind !== "periodic" || changed) loads.push(get().loadRiskMetrics());
        await Promise.all(loads);
        return true;
      } catch (error) {
        if (!current(taken, id)) return true;
        set({
          error: failureMessage(error, "Failed to refresh portfolio"),
          errorStatus: failureStatus(error),
          ...(kind === "periodic" ? {} : { riskLoading: false }),
        });
        return false;
      }
    }

    return {
      ...INITIAL_PORTFOLIO_DATA,

      loadPortfolio: async () => {
        const started = epoch;
        set({ loading: true, error: null, errorStatus: null });
        try {
          const { id } = await api.fetchDefaultPortfolio();
          const portfolio = await api.fetchPortfolio(id);
          if (started !== epoch) return;
          set({ portfolioId: id, portfolio, lastRefresh: now(), loading: false });
        } catch (error) {
          if (started !== epoch) return;
          set({
            loading: false,
            error: failureMessage(error, "Failed to load portfolio"),
            errorStatus: failureStatus(error),
          });
        }
      },

      loadPerformance: async (timeframe) => {
        const id = get().portfolioId;
        if (!id) return;
        const tf = timeframe ?? get().timeframe;
        // Only the newest request may answer: a quick 1M → 1Y switch must not end on 1M's figures.
        const taken = ++performanceRequest;
        const stale = () => taken !== performanceRequest || get().portfolioId !== id;
        set({ timeframe: tf, performanceLoading: true });
        try {
          const performance = await api.fetchPerformance(id, tf);
          if (stale()) return;
          set({ performance, performanceLoading: false, performanceError: null });
        } catch (error) {
          if (stale()) return;
          set({ performanceLoading: false, performanceError: failureMessage(error, "Failed to load") });
        }
      },

      loadRiskMetrics: async (days = RISK_DAYS) => {
        const id = get().portfolioId;
        if (!id) return;
        const taken = ++generation;
        set({ riskLoading: true });
        try {
          const riskMetrics = await api.fetchRiskMetrics(id, days, RISK_BENCHMARK);
          if (current(taken, id)) set({ riskMetrics, riskLoading: false, riskError: null });
        } catch (error) {
          if (current(taken, id)) {
            set({ riskLoading: false, riskError: failureMessage(error, "Failed to load") });
          }
        }
      },

      loadTransactions: async (holdingId) => {
        const id = get().portfolioId;
        if (!id) return;
        try {
          const list = await api.fetchTransactions(id, holdingId);
          if (get().portfolioId !== id) return;
          set((s) => ({ transactions: { ...s.transactions, [holdingId]: list } }));
        } catch {
          // A list that did not load stays unloaded; opening the row again retries.
        }
      },

      addHolding: async (input) => {
        const id = get().portfolioId;
        if (!id) throw new Error("No portfolio loaded");
        const created = await api.addHolding(id, input);
        await runRefresh("mutation");
        return created.id;
      },

      updateHolding: async (holdingId, patch) => {
        const id = get().portfolioId;
        if (!id) throw new Error("No portfolio loaded");
        await api.updateHolding(id, holdingId, patch);
        await runRefresh("mutation");
      },

      removeHolding: async (holdingId) => {
        const id = get().portfolioId;
        if (!id) return;
        generation++;
        set((s) => ({
          ...CLEARED_RISK,
          portfolio: s.portfolio && {
            ...s.portfolio,
            holdings: s.portfolio.holdings.filter((h) => h.id !== holdingId),
          },
        }));
        let ok: boolean;
        try {
          await api.removeHolding(id, holdingId);
          ok = await runRefresh("mutation");
        } catch {
          ok = false;
        }
        if (!ok) {
          await get().loadPortfolio();
          await get().loadRiskMetrics();
        }
      },

      addTransaction: async (holdingId, transaction) => {
        const id = get().portfolioId;
        if (!id) throw new Error("No portfolio loaded");
        await api.addTransaction(id, holdingId, transaction);
        await Promise.all([runRefresh("mutation"), get().loadTransactions(holdingId)]);
      },

      setTimeframe: (timeframe) => {
        set({ timeframe });
        return get().loadPerformance(timeframe);
      },

      setSortColumn: (column) => set((s) => nextSort(s, column)),

      toggleHoldingExpanded: (holdingId) => {
        const { expandedHoldingId, transactions } = get();
        if (expandedHoldingId === holdingId) {
          set({ expandedHoldingId: null });
          return;
        }
        set({ expandedHoldingId: holdingId });
        if (!Object.hasOwn(transactions, holdingId)) void get().loadTransactions(holdingId);
      },

      setAddModalOpen: (addModalOpen) => set({ addModalOpen }),
      setEditModalHoldingId: (editModalHoldingId) => set({ editModalHoldingId }),
      setSourceFilter: (sourceFilter) => set({ sourceFilter }),

      refresh: async (kind) => {
        await runRefresh(kind);
      },

      reset: () => {
        generation++;
        epoch++;
        set(INITIAL_PORTFOLIO_DATA);
      },
    };
  });

  const removers = deps.onAppEvent
    ? [deps.onAppEvent("zuvo:auth-logout", () => usePortfolioStore.getState().reset())]
    : [];

  return {
    usePortfolioStore,
    dispose: () => {
      for (const remove of removers) remove();
    },
  };
}

// ---------------------------------------------------------------------------------------------
// Selectors for the panel

export const selectPortfolio = (s: PortfolioState) => s.portfolio;
export const selectHoldings = (s: PortfolioState) => s.portfolio?.holdings;
export const selectLoading = (s: PortfolioState) => s.loading;
export const selectError = (s: PortfolioState) => s.error;
export const selectErrorStatus = (s: PortfolioState) => s.errorStatus;
export const selectLastRefresh = (s: PortfolioState) => s.lastRefresh;
export const selectSortColumn = (s: PortfolioState) => s.sortColumn;
export const selectSortDirection = (s: PortfolioState) => s.sortDirection;
export const selectExpandedHoldingId = (s: PortfolioState) => s.expandedHoldingId;
export const selectTransactions = (s: PortfolioState) => s.transactions;
export const selectAddModalOpen = (s: PortfolioState) => s.addModalOpen;
export const selectEditModalHoldingId = (s: PortfolioState) => s.editModalHoldingId;
export const selectRiskLoading = (s: PortfolioState) => s.riskLoading;
