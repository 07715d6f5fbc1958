// The page's workspace store and the view of it the dashboard grid uses.
import type { DashboardWorkspace } from "../../dashboard/grid/workspace";
import { emitAppEvent, onAppEvent } from "../../foundation/events";
import { translate } from "../../foundation/i18n";
import { createWorkspaceStore, selectActiveWorkspace } from "./store";
import type { Workspace } from "./types";

const pageStorage = () => (typeof window === "undefined" ? null : window.localStorage);

const workspaces = createWorkspaceStore({
  storage: pageStorage,
  now: Date.now,
  capExceeded: (limitBytes) =>
    emitAppEvent("zuvo:toast", {
      kind: "error",
      message: translate("workspaces.capExceeded", { size: `${Math.round(limitBytes / 1024)} KiB` }),
    }),
  onLogout: (listener) => onAppEvent("zuvo:auth-logout", listener),
});

/** The workspaces of the page. */
export const useWorkspaceStore = workspaces.useWorkspaceStore;

/** Test helper: the store as a fresh page load finds it in storage. */
export const reloadWorkspacesForTests = workspaces.reload;

/** The active workspace, for components. */
export function useActiveWorkspace(): Workspace | null {
  return useWorkspaceStore(selectActiveWorkspace);
}

/** The grid shows the active workspace's arrangement and writes its changes back into it. */
export const dashboardWorkspace: DashboardWorkspace = {
  activeId: () => useWorkspaceStore.getState().activeWorkspaceId,
  dashboardLayout: () => useWorkspaceStore.getState().getActive()?.snapshot.dashboardLayout,
  updateSnapshot: (patch) => {
    const id = useWorkspaceStore.getState().activeWorkspaceId;
    if (id !== null) useWorkspaceStore.getState().updateSnapshot(id, patch);
  },
  subscribe: (listener) => useWorkspaceStore.subscribe(listener),
};
