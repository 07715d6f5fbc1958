// Every dock panel, declared once: its component name, the title it is created with, its tab's
// translation key and icon, and its code. The id list (panelIds.ts), the dock's component table
// (panelRegistry.tsx) and the tab headers (tabs.tsx) are derived from here. Only dynamic imports:
// the layout store reads this module, and the panels import the store.
import {
  BookOpen,
  Bot,
  Briefcase,
  CalendarDays,
  LayoutDashboard,
  type LucideIcon,
  Settings,
  Activity as StatusIcon,
} from "lucide-react";
import type { TranslationKey } from "../../foundation/i18n";
import type { PanelComponent } from "./lazyPanel";

/**
 * How the panel's code reaches the dock: `eager` is bundled with the dock (its component is
 * named in panelRegistry.tsx); `lazy` comes from its own chunk behind a loading body labelled
 * by `loadingKey`; a panel without `code` is not in this build and is never opened or restored.
 */
export type PanelCode =
  | "eager"
  | { lazy: () => Promise<{ default: PanelComponent }>; loadingKey: TranslationKey };

interface PanelDefinition {
  /** The dock's component name; its tab component is this name with "Tab". */
  component: string;
  code?: PanelCode;
}

interface SingletonPanelDefinition extends PanelDefinition {
  /** Title given when the panel is created (the tab shows the translation of `titleKey`). */
  title: string;
  titleKey: TranslationKey;
  icon: LucideIcon;
}

/** One panel per asset (its id is the asset type word, "-" and the symbol); the tab shows the symbol. */
export const ASSET_PANEL = {
  component: "asset",
  code: { lazy: () => import("../../asset/AssetPanel"), loadingKey: "tabs.loading.asset" },
} as const satisfies PanelDefinition;

/** The panels that exist once, by id. */
export const SINGLETON_PANEL_DEFINITIONS = {
  dashboard: {
    component: "dashboard",
    title: "Dashboard",
    titleKey: "tabs.dashboard",
    icon: LayoutDashboard,
    code: "eager",
  },
  settings: {
    component: "settings",
    title: "Settings",
    titleKey: "tabs.settings",
    icon: Settings,
    code: { lazy: () => import("../../settings/SettingsPanel"), loadingKey: "tabs.loading.settings" },
  },
  status: {
    component: "status",
    title: "Status",
    titleKey: "tabs.status",
    icon: StatusIcon,
    code: { lazy: () => import("../../settings/status/StatusPanel"), loadingKey: "tabs.loading.status" },
  },
  portfolio: {
    component: "portfolio",
    title: "Portfolio",
    titleKey: "tabs.portfolio",
    icon: Briefcase,
    code: { lazy: () => import("../../portfolio/PortfolioPanel"), loadingKey: "tabs.loading.portfolio" },
  },
  "bot-portfolio": {
    component: "botPortfolio",
    title: "AI Portfolio",
    titleKey: "botPortfolio.tab.title",
    icon: Bot,
    code: {
      lazy: () => import("../../portfolio/bot/BotPortfolioPanel"),
      loadingKey: "tabs.loading.botPortfolio",
    },
  },
  "earnings-calendar": {
    component: "earningsCalendar",
    title: "Earnings Calendar",
    titleKey: "tabs.earnings",
    icon: CalendarDays,
    code: {
      lazy: () => import("../../dashboard/earningsTab/EarningsCalendarPanel"),
      loadingKey: "tabs.loading.earnings",
    },
  },
  research: {
    component: "research",
    title: "Research",
    titleKey: "tabs.research",
    icon: BookOpen,
    code: {
      lazy: () => import("../../dashboard/researchTab/ResearchPanel"),
      loadingKey: "tabs.loading.research",
    },
  },
} as const satisfies Record<string, SingletonPanelDefinition>;
