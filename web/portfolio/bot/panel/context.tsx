// The store the panel's views read, handed down so tests can give their own.
import { createContext, useContext, useMemo } from "react";
import type { BotPortfolioActions, BotPortfolioState, BotPortfolioStore } from "../store";

const BotStoreContext = createContext<BotPortfolioStore | null>(null);

export const BotStoreProvider = BotStoreContext.Provider;

function useStore(): BotPortfolioStore {
  const store = useContext(BotStoreContext);
  if (!store) throw new Error("bot-portfolio views need a BotStoreProvider");
  return store;
}

export function useBotStore<T>(selector: (state: BotPortfolioState) => T): T {
  return useStore()(selector);
}

/** The store's actions; the same object for the store's lifetime, so effects may depend on it. */
export function useBotActions(): BotPortfolioActions {
  const store = useStore();
  return useMemo(() => {
    const { getState } = store;
    const state = getState();
    return {
      setActivePortfolio: state.setActivePortfolio,
      setMetricsPanelExpanded: state.setMetricsPanelExpanded,
      loadCatalog: state.loadCatalog,
      loadSummary: state.loadSummary,
      loadPositions: state.loadPositions,
      loadMetrics: state.loadMetrics,
      loadRecentTrades: state.loadRecentTrades,
      loadDecisions: state.loadDecisions,
      loadPerformance: state.loadPerformance,
      loadTradeDetail: state.loadTradeDetail,
      loadTradesPage: state.loadTradesPage,
      refreshActive: state.refreshActive,
      reset: state.reset,
    };
  }, [store]);
}
