// The dock's panel components by name. A feature registers its panel by adding its line here; the
// names listed are announced to the layout store, which never restores or opens a panel this build
// cannot render.
import { DashboardPanel } from "../../dashboard/DashboardPanel";
import { announcePanelComponents } from "./availablePanels";
import { lazyPanel, type PanelComponent } from "./lazyPanel";
import type { PanelComponentName } from "./panelIds";

export const PANEL_COMPONENTS: Readonly<Partial<Record<PanelComponentName, PanelComponent>>> = {
  dashboard: DashboardPanel,
  asset: lazyPanel(() => import("../../asset/AssetPanel"), "tabs.loading.asset", "asset"),
  settings: lazyPanel(() => import("../../settings/SettingsPanel"), "tabs.loading.settings", "settings"),
  // status: lazyPanel(() => import("../../settings/StatusPanel"), "tabs.loading.status", "status"),
  portfolio: lazyPanel(() => import("../../portfolio/PortfolioPanel"), "tabs.loading.portfolio", "portfolio"),
  // botPortfolio: lazyPanel(() => import("../../portfolio/BotPortfolioPanel"), "tabs.loading.botPortfolio", …),
  // earningsCalendar: lazyPanel(() => import("../../dashboard/EarningsCalendarPanel"), "tabs.loading.earnings", …),
  // research: lazyPanel(() => import("../../dashboard/ResearchPanel"), "tabs.loading.research", "research"),
};

announcePanelComponents(Object.keys(PANEL_COMPONENTS) as PanelComponentName[]);
