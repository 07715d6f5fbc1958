// Workspaces and desk templates of the page: the store, the snapshot operations wired to the
// dashboard, watchlist and dock, and the dialogs.
import { useDashboardPinsStore } from "../../dashboard/pins";
import { emitAppEvent } from "../../foundation/events";
import { useAssetStore } from "../../watchlists";
import { flushLayoutSave, useLayoutStore } from "../layout/useLayoutStore";
import { APPLY_TEMPLATE_EVENT, createWorkspaceOperations } from "./operations";
import { useWorkspaceStore } from "./pageStore";

const operations = createWorkspaceOperations({
  workspaces: useWorkspaceStore,
  storage: () => (typeof window === "undefined" ? null : window.localStorage),
  watchlists: {
    activeId: () => useAssetStore.getState().watchlistId,
    activeSymbols: () => {
      const state = useAssetStore.getState();
      return state.watchlists.length === 0 ? null : state.watchlist.map((asset) => asset.symbol);
    },
    exists: (id) => useAssetStore.getState().watchlists.some((group) => group.id === id),
    setActive: (id) => useAssetStore.getState().setActiveWatchlist(id),
    setSymbols: (symbols) => useAssetStore.getState().setSymbols(symbols),
  },
  dock: {
    flush: flushLayoutSave,
    replaceTabs: (records, activeId) => useLayoutStore.getState().replaceTabs(records, activeId),
  },
  pinnedWidgetIds: () => useDashboardPinsStore.getState().pins.map((pin) => pin.id),
  emitSaved: (id) => emitAppEvent("zuvo:workspace-saved", { id }),
  emitTemplateLayout: (layouts) => emitAppEvent(APPLY_TEMPLATE_EVENT, { layouts }),
});

export const {
  captureWorkspaceSnapshot,
  applyWorkspaceSnapshot,
  switchWorkspace,
  saveActiveWorkspace,
  detachWorkspace,
  applyDashboardTemplate,
  autoSwitchTodayWorkspace,
} = operations;

export {
  APPLY_TEMPLATE_EVENT,
  type ApplyTemplateOptions,
  type ApplyTemplateResult,
  type TodayDecision,
} from "./operations";
export { useActiveWorkspace, useWorkspaceStore } from "./pageStore";
export { SNAPSHOT_LIMIT_BYTES, type WorkspaceState } from "./store";
export { type TemplatePickerState, useTemplatePickerStore } from "./templatePickerStore";
export { DESK_TEMPLATES, type DeskTemplate, templateToLayouts } from "./templates";
export type { Workspace, WorkspaceSnapshot } from "./types";
