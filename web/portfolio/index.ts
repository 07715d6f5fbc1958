// The portfolio: the page's one portfolio store and what other modules use of it.
import { onAppEvent } from "../foundation/events";
import { apiClient } from "../session/api";
import { createPortfolioApi } from "./api";
import { createPortfolioStore } from "./store";

export const portfolioApi = createPortfolioApi(apiClient);

const portfolio = createPortfolioStore({
  api: portfolioApi,
  onAppEvent: (name, handler) => onAppEvent(name, handler),
});

/** The portfolio store of the page. */
export const usePortfolioStore = portfolio.usePortfolioStore;

export * from "./chartData";
export { holdingValue } from "./figures";
export type * from "./types";
