// What a workspace does to the rest of the terminal: taking a snapshot of the dashboard arrangement,
// watchlist and dock tabs, applying one, switching, saving, desk templates and the daily "Today"
// switch. Built with its dependencies so that it can be driven without the page's stores.
import type { DashboardLayouts } from "../../dashboard/grid/layouts";
import { LAYOUT_SOURCE_KEY, LAYOUT_STORAGE_KEY } from "../../dashboard/grid/storage";
import type { OpenTabRecord, PanelId } from "../layout/panelIds";
import { ACTIVE_TAB_KEY, OPEN_TABS_KEY } from "../layout/storage";
import type { WorkspaceStorage, WorkspaceStore } from "./store";
import { findTemplate, templateToLayouts } from "./templates";
import type { Workspace, WorkspaceSnapshot } from "./types";

export const APPLY_TEMPLATE_EVENT = "zuvo:apply-template-layout" as const;
export const LAST_OPEN_DAY_KEY = "zuvo:last-app-open-day";
export const LAST_OPEN_TS_KEY = "zuvo:last-app-open-ts";
export const TODAY_DISABLED_KEY = "zuvo:today-autoload-disabled";

/** What the operations need of the active watchlist. */
export interface WatchlistAccess {
  activeId(): string | null;
  /** Symbols of the active watchlist; null when there is no watchlist at all. */
  activeSymbols(): string[] | null;
  exists(id: string): boolean;
  setActive(id: string): void;
  setSymbols(symbols: string[]): void;
}

export interface WorkspaceOperationDeps {
  workspaces: WorkspaceStore;
  storage: () => WorkspaceStorage | null;
  watchlists: WatchlistAccess;
  dock: {
    /** Writes the dock's pending tab save, so that the stored tabs are the ones shown. */
    flush(): void;
    replaceTabs(records: readonly OpenTabRecord[], activeId: PanelId | null): void;
  };
  pinnedWidgetIds: () => string[];
  emitSaved: (id: string) => void;
  emitTemplateLayout: (layouts: DashboardLayouts) => void;
}

export interface ApplyTemplateOptions {
  createWorkspace?: boolean;
  seedWatchlistIfEmpty?: boolean;
}

export interface ApplyTemplateResult {
  templateId: string;
  workspaceId: string | null;
  watchlistSeeded: boolean;
}

export type TodayDecision = "skip-same-day" | "skip-opted-out" | "no-today-workspace" | "switch";

/** The UTC date of `now` as "yyyy-mm-dd". */
export function utcDayKey(now: Date): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${String(now.getUTCFullYear()).padStart(4, "0")}-${pad(now.getUTCMonth() + 1)}-${pad(now.getUTCDate())}`;
}

/** Whether to switch to the "Today" workspace on this start, and to which one. */
export function decideToday(input: {
  dayKey: string;
  lastOpenDay: string | null;
  optedOut: boolean;
  workspaces: readonly Workspace[];
  activeWorkspaceId: string | null;
}): { decision: TodayDecision; workspaceId: string | null } {
  if (input.lastOpenDay === input.dayKey) return { decision: "skip-same-day", workspaceId: null };
  if (input.optedOut) return { decision: "skip-opted-out", workspaceId: null };
  const today = input.workspaces.find((ws) => {
    const name = ws.name.trim().toLowerCase();
    return name === "today" || name === "hoy";
  });
  if (!today) return { decision: "no-today-workspace", workspaceId: null };
  if (today.id === input.activeWorkspaceId) return { decision: "skip-same-day", workspaceId: today.id };
  return { decision: "switch", workspaceId: today.id };
}

export interface WorkspaceOperations {
  captureWorkspaceSnapshot(): WorkspaceSnapshot;
  applyWorkspaceSnapshot(snapshot: WorkspaceSnapshot): void;
  switchWorkspace(id: string): void;
  saveActiveWorkspace(): Workspace | null;
  /** The terminal keeps its state; the dashboard uses its own stored arrangement again. */
  detachWorkspace(): void;
  applyDashboardTemplate(templateId: string, options?: ApplyTemplateOptions): ApplyTemplateResult | null;
  autoSwitchTodayWorkspace(now: Date): TodayDecision;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null;

export function createWorkspaceOperations(deps: WorkspaceOperationDeps): WorkspaceOperations {
  const store = () => deps.workspaces.getState();
  const read = (key: string): string | null => {
    try {
      return deps.storage()?.getItem(key) ?? null;
    } catch {
      return null;
    }
  };
  const write = (key: string, value: string | null) => {
    try {
      const storage = deps.storage();
      if (value === null) storage?.removeItem(key);
      else storage?.setItem(key, value);
    } catch {
      // Storage write errors are ignored.
    }
  };
  const parsed = (key: string): unknown => {
    const raw = read(key);
    if (raw === null) return undefined;
    try {
      return JSON.parse(raw);
    } catch {
      return undefined;
    }
  };

  /**
   * The dashboard shows a template's arrangement exactly as stored; written with a workspace
   * active too, so that saving that workspace later captures this arrangement and not an older one.
   */
  const storeTemplateLayouts = (layouts: DashboardLayouts) => {
    write(LAYOUT_STORAGE_KEY, JSON.stringify(layouts));
    write(LAYOUT_SOURCE_KEY, "template");
  };

  const captureWorkspaceSnapshot = (): WorkspaceSnapshot => {
    deps.dock.flush();
    const snapshot: WorkspaceSnapshot = {};
    const layout = parsed(LAYOUT_STORAGE_KEY);
    if (isObject(layout)) snapshot.dashboardLayout = layout as unknown as DashboardLayouts;
    snapshot.pinnedWidgetIds = deps.pinnedWidgetIds();
    snapshot.watchlistSymbols = deps.watchlists.activeSymbols() ?? [];
    const tabs = parsed(OPEN_TABS_KEY);
    snapshot.activeTabs = Array.isArray(tabs) ? (tabs as OpenTabRecord[]) : [];
    snapshot.activeTabId = (read(ACTIVE_TAB_KEY) || null) as PanelId | null;
    const watchlistId = deps.watchlists.activeId();
    if (watchlistId !== null) snapshot.preferredWatchlistId = watchlistId;
    return snapshot;
  };

  const applyWorkspaceSnapshot = (snapshot: WorkspaceSnapshot) => {
    write(LAYOUT_STORAGE_KEY, snapshot.dashboardLayout ? JSON.stringify(snapshot.dashboardLayout) : null);
    const watchlistId = snapshot.preferredWatchlistId;
    if (typeof watchlistId === "string" && deps.watchlists.exists(watchlistId)) {
      deps.watchlists.setActive(watchlistId);
    }
    if (Array.isArray(snapshot.watchlistSymbols)) deps.watchlists.setSymbols(snapshot.watchlistSymbols);
    // Pinned ids are kept for the record only: the dashboard's pins are not replaced.
    if (Array.isArray(snapshot.activeTabs)) {
      deps.dock.replaceTabs(snapshot.activeTabs, snapshot.activeTabId ?? null);
    }
  };

  const switchWorkspace = (id: string) => {
    const workspace = store().workspaces.find((ws) => ws.id === id);
    if (!workspace) return;
    store().switchTo(id);
    applyWorkspaceSnapshot(workspace.snapshot);
  };

  const saveActiveWorkspace = (): Workspace | null => {
    const active = store().getActive();
    if (!active) return null;
    if (!store().updateSnapshot(active.id, captureWorkspaceSnapshot())) return null;
    deps.emitSaved(active.id);
    return store().getActive();
  };

  const applyDashboardTemplate = (
    templateId: string,
    options: ApplyTemplateOptions = {},
  ): ApplyTemplateResult | null => {
    const template = findTemplate(templateId);
    if (!template) return null;
    const layouts = templateToLayouts(template.layout);
    let workspaceId: string | null = null;
    if (options.createWorkspace) {
      const existing = store().workspaces.find((ws) => ws.snapshot.templateId === templateId);
      if (existing) {
        // Refused (over the size cap, its error shown): nothing applied, nothing switched.
        if (!store().updateSnapshot(existing.id, { dashboardLayout: layouts })) return null;
        storeTemplateLayouts(layouts);
        store().switchTo(existing.id);
        workspaceId = existing.id;
      } else {
        const created = store().createWorkspace(template.name, {
          icon: template.icon,
          snapshot: { dashboardLayout: layouts, templateId },
          activate: true,
        });
        if (created === "") return null;
        workspaceId = created;
        storeTemplateLayouts(layouts);
      }
    } else {
      const active = store().getActive();
      if (!active) {
        storeTemplateLayouts(layouts);
        deps.emitTemplateLayout(layouts);
      } else {
        if (!store().updateSnapshot(active.id, { dashboardLayout: layouts })) return null;
        storeTemplateLayouts(layouts);
        workspaceId = active.id;
      }
    }

    let watchlistSeeded = false;
    const seed = template.preferredWatchlistSeed ?? [];
    const symbols = deps.watchlists.activeSymbols();
    if (options.seedWatchlistIfEmpty && seed.length > 0 && symbols !== null && symbols.length === 0) {
      deps.watchlists.setSymbols([...seed]);
      watchlistSeeded = true;
    }
    return { templateId, workspaceId, watchlistSeeded };
  };

  const autoSwitchTodayWorkspace = (now: Date): TodayDecision => {
    const dayKey = utcDayKey(now);
    const { workspaces, activeWorkspaceId } = store();
    const { decision, workspaceId } = decideToday({
      dayKey,
      lastOpenDay: read(LAST_OPEN_DAY_KEY),
      optedOut: read(TODAY_DISABLED_KEY) === "1",
      workspaces,
      activeWorkspaceId,
    });
    if (decision !== "skip-same-day") write(LAST_OPEN_DAY_KEY, dayKey);
    write(LAST_OPEN_TS_KEY, now.toISOString());
    if (decision === "switch" && workspaceId !== null) {
      try {
        switchWorkspace(workspaceId);
      } catch {
        // The terminal stays as it is.
      }
    }
    return decision;
  };

  return {
    captureWorkspaceSnapshot,
    applyWorkspaceSnapshot,
    switchWorkspace,
    saveActiveWorkspace,
    detachWorkspace: () => store().switchTo(null),
    applyDashboardTemplate,
    autoSwitchTodayWorkspace,
  };
}
