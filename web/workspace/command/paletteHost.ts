// How the palette carries out what a command asks: panels through the layout store, the chat through
// its store, everything owned by a panel that may not be mounted yet through the event bus.
import { forceNextAgent, useChatStore } from "../../chat";
import { emitAppEvent } from "../../foundation/events";
import { requestMemoryForget } from "../../settings/memory/pendingForget";
import { useLayoutStore } from "../layout/useLayoutStore";
import { applyDashboardTemplate } from "../workspaces";
import type { CommandActionContext } from "./language";
import type { SlashActionHost } from "./slashActions";

const layout = () => useLayoutStore.getState();

export const paletteHost: CommandActionContext = {
  openAsset: (asset, section) => {
    layout().openAssetTab(asset);
    if (section) emitAppEvent("zuvo:focus-asset-section", { symbol: asset.symbol, section });
  },
  openDashboard: () => layout().openDashboardTab(),
  openPortfolio: () => layout().openPortfolioTab(),
  openEarnings: () => layout().openEarningsCalendarTab(),
  openEconomicCalendar: () => layout().openEarningsCalendarTab(),
  openSettings: () => layout().openSettingsTab(),
  openStatus: () => layout().openStatusTab(),
  openWorldEquityIndex: () => {
    layout().openDashboardTab();
    emitAppEvent("zuvo:focus-dashboard-view", { view: "world-equity-index" });
  },
  sendChat: (text, forceAgent) => {
    if (layout().chatCollapsed) layout().toggleChat();
    if (forceAgent) forceNextAgent(forceAgent);
    useChatStore.getState().sendMessage(text);
  },
  setPersona: (persona) => emitAppEvent("zuvo:set-chat-persona", { persona }),
  focusWidget: (widget, extra) => {
    layout().openDashboardTab();
    emitAppEvent("zuvo:focus-widget", { widget, ...extra });
  },
  switchWorkspaceByName: (name) => emitAppEvent("zuvo:switch-workspace", { name }),
  openCreateWorkspace: () => emitAppEvent("zuvo:open-create-workspace", {}),
  memoryForget: (arg) => {
    layout().openSettingsTab();
    requestMemoryForget(arg);
  },
  openInsiderHistory: (name) => {
    layout().openDashboardTab();
    emitAppEvent("zuvo:open-insider-history", { name });
  },
  openTemplates: () => {
    layout().openDashboardTab();
    emitAppEvent("zuvo:open-template-picker", {});
  },
};

/** "/template macro": the desk goes onto the active workspace, or the dashboard's own layout. */
export const paletteSlashHost: SlashActionHost = {
  applyDashboardTemplate: (templateId) => applyDashboardTemplate(templateId, { seedWatchlistIfEmpty: true }),
};
