// The dashboard's "portfolio" widget wired to the page: the sign-in state, the dashboard's
// holdings call, the layout and the brokerage store.
import { useMemo } from "react";
import { dashboardApi } from "../../dashboard";
import { selectIsAuthenticated, useAuthStore } from "../../session";
import { useLayoutStore } from "../../workspace";
import { useBrokerageStore } from "../brokerage";
import { type PortfolioWidgetDeps, PortfolioWidgetView } from "./PortfolioWidget";

export function PortfolioWidget() {
  const signedIn = useAuthStore(selectIsAuthenticated);
  const deps = useMemo<PortfolioWidgetDeps>(
    () => ({
      signedIn,
      fetchDefaultPortfolio: () => dashboardApi.fetchDefaultPortfolio(),
      openAsset: (asset) => useLayoutStore.getState().openAssetTab(asset),
      openPortfolioTab: () => useLayoutStore.getState().openPortfolioTab(),
      useBrokerage: useBrokerageStore,
      brokerage: () => useBrokerageStore.getState(),
    }),
    [signedIn],
  );
  return <PortfolioWidgetView deps={deps} />;
}
