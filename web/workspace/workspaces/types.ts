// The saved workspaces: a named arrangement of the terminal and the snapshot it restores.
import type { DashboardLayouts } from "../../dashboard/grid/layouts";
import type { OpenTabRecord, PanelId } from "../layout/panelIds";

export const WORKSPACE_ICONS = [
  "Globe",
  "Bitcoin",
  "Flag",
  "ChartBar",
  "TrendingUp",
  "Briefcase",
  "Landmark",
  "Building2",
  "Fuel",
  "Zap",
  "Layers",
] as const;

export type WorkspaceIcon = (typeof WORKSPACE_ICONS)[number];

/** Every field is optional: older or partial snapshots restore what they hold. */
export interface WorkspaceSnapshot {
  dashboardLayout?: DashboardLayouts;
  pinnedWidgetIds?: string[];
  watchlistSymbols?: string[];
  activeTabs?: OpenTabRecord[];
  activeTabId?: PanelId | null;
  preferredWatchlistId?: string;
  templateId?: string;
}

export interface Workspace {
  id: string;
  name: string;
  /** An icon name; older records may hold an emoji. */
  icon?: string;
  createdAt: number;
  updatedAt: number;
  snapshot: WorkspaceSnapshot;
}
