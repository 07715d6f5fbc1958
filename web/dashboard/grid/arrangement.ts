// Which arrangement the grid shows and where it writes it: the active workspace's snapshot, else
// local storage. With a workspace active the storage copy is written too, so that capturing the
// current arrangement into a workspace never picks up an older one.
import {
  buildDefaultLayouts,
  type DashboardLayouts,
  type LayoutWidget,
  mergeMissingWidgets,
  parseLayouts,
} from "./layouts";
import { type GridStorage, readStoredLayouts, writeStoredLayouts } from "./storage";
import type { DashboardWorkspace } from "./workspace";

export function chooseArrangement(
  workspace: DashboardWorkspace,
  storage: GridStorage | null,
  widgets: readonly LayoutWidget[],
): DashboardLayouts {
  if (workspace.activeId() !== null) {
    const snapshot = parseLayouts(workspace.dashboardLayout()) ?? buildDefaultLayouts(widgets);
    return mergeMissingWidgets(snapshot, widgets);
  }
  const { layouts, template } = readStoredLayouts(storage);
  if (layouts === null) return buildDefaultLayouts(widgets);
  return template ? layouts : mergeMissingWidgets(layouts, widgets);
}

/** Writes the grid's own arrangement; throws when storage refuses it. */
export function saveArrangement(
  workspace: DashboardWorkspace,
  storage: GridStorage | null,
  layouts: DashboardLayouts,
): void {
  if (workspace.activeId() !== null) workspace.updateSnapshot({ dashboardLayout: layouts });
  writeStoredLayouts(storage, layouts);
}
