// The docked "portfolio" tab, loaded as its own chunk: the page's store and the calls into the
// watchlists' search, the layout and the sign-in dialog.
import type { IDockviewPanelProps } from "dockview-react";
import { openAuthModal, selectIsAuthenticated, useAuthStore } from "../session";
import { searchAssets } from "../watchlists";
import { useLayoutStore } from "../workspace";
import { usePortfolioStore } from ".";
import { affiliatePartnersApi, openExternal, useBrokerageStore } from "./brokerage";
import { PortfolioDepsProvider, type PortfolioPanelDeps } from "./panel/context";
import { PortfolioView } from "./panel/PortfolioView";

const deps: PortfolioPanelDeps = {
  store: usePortfolioStore,
  searchAssets,
  openAsset: (asset) => useLayoutStore.getState().openAssetTab(asset),
  confirm: (message) => window.confirm(message),
  requestSignIn: () => openAuthModal("login"),
  now: Date.now,
  brokerage: useBrokerageStore,
  partners: { api: affiliatePartnersApi, open: openExternal },
};

export default function PortfolioPanel(_props: IDockviewPanelProps) {
  const signedIn = useAuthStore(selectIsAuthenticated);
  return (
    <PortfolioDepsProvider value={deps}>
      <PortfolioView signedIn={signedIn} />
    </PortfolioDepsProvider>
  );
}
