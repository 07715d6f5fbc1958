// What the grid needs of the workspaces: which one is active, the arrangement in its snapshot, and
// a way to write it back. `NO_WORKSPACE` stands for a grid that has none.
import type { DashboardLayouts } from "./layouts";

export interface DashboardWorkspace {
  /** The active workspace's id, or null. */
  activeId(): string | null;
  /** The arrangement in the active workspace's snapshot, when it has one. */
  dashboardLayout(): unknown;
  updateSnapshot(patch: { dashboardLayout: DashboardLayouts }): void;
  /** Calls `listener` when the active workspace or its snapshot changes; returns the remover. */
  subscribe(listener: () => void): () => void;
}

export const NO_WORKSPACE: DashboardWorkspace = {
  activeId: () => null,
  dashboardLayout: () => undefined,
  updateSnapshot: () => {},
  subscribe: () => () => {},
};
