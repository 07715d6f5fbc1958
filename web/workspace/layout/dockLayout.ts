// The dock's layout as pure functions: the minimum panel width for the rails and window, the tab
// list a dock's panels persist as, whether a stored layout names only components of this build, and
// how a save's outcome moves the save report.
import { isPanelComponentAvailable } from "./availablePanels";
import { type OpenTabRecord, panelDescriptor, TAB_COMPONENT_NAMES } from "./panelIds";
import type { RailState } from "./posture";

export type LayoutSaveIssue = null | "kept" | "failed";

export interface RailWidths {
  sidebarWidth: number;
  chatWidth: number;
  activityRailWidth: number;
}

/** The minimum width of every dock panel for the current rails and window. */
export function minimumPanelWidth(state: RailState & RailWidths, width: number): number {
  if (state.compactWebState) return Math.max(1, Math.min(520, width - 2));
  const rails =
    (state.sidebarCollapsed ? 0 : state.sidebarWidth) +
    (state.chatCollapsed ? 0 : state.chatWidth) +
    (state.activityRailCollapsed ? 0 : state.activityRailWidth);
  return Math.min(520, Math.max(320, width - rails - 24));
}

/** What a dock panel offers for persisting. */
export interface PanelLike {
  id: string;
  title?: string | undefined;
  params?: unknown;
}

/** The persisted tab list of the dock's panels in their order; ids without descriptor are left out. */
export function tabRecords(panels: readonly PanelLike[]): OpenTabRecord[] {
  const records: OpenTabRecord[] = [];
  for (const panel of panels) {
    const descriptor = panelDescriptor(panel.id);
    if (!descriptor) continue;
    records.push({
      id: panel.id,
      ...descriptor,
      title: panel.title || panel.id,
      params: (panel.params as Record<string, unknown> | undefined) ?? {},
    });
  }
  return records;
}

/** Every component a serialised layout names exists in this build (checked before handing it to the dock). */
export function layoutComponentsExist(layout: unknown): boolean {
  if (typeof layout !== "object" || layout === null) return true;
  const panels = (layout as { panels?: unknown }).panels;
  if (typeof panels !== "object" || panels === null) return true;
  for (const state of Object.values(panels)) {
    if (typeof state !== "object" || state === null) return false;
    const { contentComponent, tabComponent } = state as {
      contentComponent?: unknown;
      tabComponent?: unknown;
    };
    if (typeof contentComponent !== "string" || !isPanelComponentAvailable(contentComponent)) return false;
    if (tabComponent !== undefined && !(TAB_COMPONENT_NAMES as readonly unknown[]).includes(tabComponent)) {
      return false;
    }
  }
  return true;
}

/** The save report after a save: "failed" on a failed one, cleared by a good one; "kept" stays. */
export function issueAfterSave(issue: LayoutSaveIssue, ok: boolean): LayoutSaveIssue {
  if (!ok) return issue === "failed" ? issue : "failed";
  return issue === "failed" ? null : issue;
}
