// What the panel's components need from outside: the store and the few calls into other modules.
import { createContext, useContext } from "react";
import type { AssetRef } from "../../workspace";
import type { PartnerOffersDeps } from "../brokerage/PartnerOffers";
import type { BrokerageStore } from "../brokerage/store";
import type { PortfolioState, PortfolioStore } from "../store";

export interface PortfolioPanelDeps {
  store: PortfolioStore;
  searchAssets(query: string, type: null, limit: number): Promise<AssetRef[]>;
  openAsset(asset: AssetRef): void;
  /** The browser's confirmation; true when the user agreed. */
  confirm(message: string): boolean;
  /** Opens the sign-in dialog. */
  requestSignIn(): void;
  now(): number;
  /** The brokerage link; without it the panel shows the manual portfolio only. */
  brokerage?: BrokerageStore;
  /** Offers to open an account with a partner, shown while nothing is linked. */
  partners?: PartnerOffersDeps;
}

const PanelDeps = createContext<PortfolioPanelDeps | null>(null);

export type PortfolioCounter = "tab_switched" | "broker_connect_clicked" | "row_opened" | "holdings_edited";

/** Counts toward the visit's usage summary; outside a signed-in visit nothing is counted. */
const UsageCounter = createContext<(counter: PortfolioCounter) => void>(() => {});

export const PortfolioUsageProvider = UsageCounter.Provider;

export function usePortfolioUsage(): (counter: PortfolioCounter) => void {
  return useContext(UsageCounter);
}

export const PortfolioDepsProvider = PanelDeps.Provider;

export function usePanelDeps(): PortfolioPanelDeps {
  const deps = useContext(PanelDeps);
  if (!deps) throw new Error("the portfolio panel's components need a PortfolioDepsProvider");
  return deps;
}

/** A selected piece of the portfolio store. */
export function usePortfolio<T>(selector: (state: PortfolioState) => T): T {
  return usePanelDeps().store(selector);
}

/** The store's actions (stable for the store's life). */
export function usePortfolioActions(): PortfolioState {
  return usePanelDeps().store.getState();
}
