// The panel's work while the user is signed in: the first load, the performance and risk loads
// once the portfolio id is known, and the 30 s refresh. Started by the panel, stopped with it.
import type { PortfolioStore } from "./store";

export const PERIODIC_REFRESH_MS = 30_000;

export interface PortfolioSession {
  stop(): void;
}

export function startPortfolioSession(store: PortfolioStore): PortfolioSession {
  const actions = store.getState();
  let knownId = actions.portfolioId;
  const unsubscribe = store.subscribe((state) => {
    if (state.portfolioId === knownId) return;
    knownId = state.portfolioId;
    if (knownId !== null) {
      void state.loadPerformance();
      void state.loadRiskMetrics();
    }
  });
  void actions.loadPortfolio();
  const timer = setInterval(() => void store.getState().refresh("periodic"), PERIODIC_REFRESH_MS);
  return {
    stop: () => {
      clearInterval(timer);
      unsubscribe();
    },
  };
}
