// Where the backup reads the page's setup from and where a restore writes it: the stores, plus the
// keys that only a reload reads (dock tabs, dashboard arrangement). A direct key write that fails
// for a full storage throws, so the restore rolls back instead of reporting success.

import { useNewsFiltersStore } from "../../dashboard/news";
import { parseNewsFilters } from "../../dashboard/news/filters";
import { useDashboardPinsStore } from "../../dashboard/pins";
import { useAssetStore } from "../../watchlists";
import { parseOpenTabs } from "../../workspace/layout/panelIds";
import { holdLayoutSaves, useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import { memoryFactsApi } from "../memory";
import {
  type BackupSinks,
  type BackupSources,
  isStorageQuotaError,
  BACKUP_STORAGE_KEYS as KEYS,
  type LocalSetup,
} from "./configBackup";

type KeyStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

const pageStorage = (): KeyStorage | null => (typeof window === "undefined" ? null : window.localStorage);

function readKey(storage: () => KeyStorage | null, key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function parsed(raw: string | null): unknown {
  if (raw === null) return undefined;
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

/** Writes (or removes, for null) a key; only a full storage is an error the restore must see. */
function writeKey(storage: () => KeyStorage | null, key: string, value: string | null): void {
  try {
    const target = storage();
    if (value === null) target?.removeItem(key);
    else target?.setItem(key, value);
  } catch (error) {
    if (isStorageQuotaError(error)) throw error;
  }
}

export function readLocalSetup(storage: () => KeyStorage | null = pageStorage): LocalSetup {
  const { workspaces, activeWorkspaceId } = useWorkspaceStore.getState();
  const assets = useAssetStore.getState();
  const active = assets.watchlists.find((g) => g.id === assets.activeWatchlistId);
  const layout = useLayoutStore.getState();
  const stored = parsed(readKey(storage, KEYS.dashboardLayout));
  return {
    workspaces: { workspaces, activeWorkspaceId },
    dashboardPins: useDashboardPinsStore.getState().pins,
    dashboardLayout:
      typeof stored === "object" && stored !== null && !Array.isArray(stored)
        ? (stored as Record<string, unknown>)
        : undefined,
    newsFilters: { ...useNewsFiltersStore.getState().filters },
    watchlistSymbols: (active?.symbols ?? []).map((s) => s.symbol),
    watchlistGroups: {
      activeId: assets.activeWatchlistId,
      groups: assets.watchlists.map((g) => ({
        id: g.id,
        name: g.name,
        symbols: g.symbols.map((s) => s.symbol),
      })),
    },
    sidebarWidths: { sidebar: layout.sidebarWidth, chat: layout.chatWidth },
    sidebarStates: layout.getSidebarStates(),
    openTabs: {
      tabs: parseOpenTabs(readKey(storage, KEYS.openTabs)) ?? [],
      activeTabId: readKey(storage, KEYS.activeTab),
    },
  };
}

export function pageBackupSources(includeMemory: boolean): BackupSources {
  return {
    local: () => readLocalSetup(),
    ...(includeMemory ? { memoryFacts: async () => (await memoryFactsApi.fetchMemoryFacts()).facts } : {}),
  };
}

export function createPageBackupSinks(storage: () => KeyStorage | null = pageStorage): BackupSinks {
  const write = (key: string, value: string | null) => writeKey(storage, key, value);
  return {
    current: () => readLocalSetup(storage),
    setWorkspaces({ workspaces, activeWorkspaceId }) {
      write(KEYS.workspaces, JSON.stringify(workspaces));
      write(KEYS.workspacesActive, activeWorkspaceId);
      useWorkspaceStore.setState({ workspaces, activeWorkspaceId });
    },
    setDashboardPins(pins) {
      write(KEYS.dashboardPins, JSON.stringify(pins));
      useDashboardPinsStore.setState({ pins });
    },
    setDashboardLayout(layout) {
      write(KEYS.dashboardLayout, layout === null ? null : JSON.stringify(layout));
    },
    setNewsFilters(value) {
      // Through the store's own check, so a file cannot hand the news widget a shape it cannot read.
      const filters = parseNewsFilters(JSON.stringify(value));
      write(KEYS.newsFilters, JSON.stringify(filters));
      useNewsFiltersStore.setState({ filters });
    },
    setWatchlistSymbols: (symbols) => useAssetStore.getState().setSymbols(symbols),
    setWatchlistGroups(groups) {
      // The groups are in the store once the call returns; its syncing with the service goes on
      // in the background and reports its own failures, so the restore does not wait for it.
      useAssetStore
        .getState()
        .replaceWatchlists(groups)
        .catch((error: unknown) => console.warn("[config-backup] watchlist sync failed:", error));
    },
    setSidebarWidths({ sidebar, chat }) {
      write(KEYS.sidebarWidth, String(sidebar));
      write(KEYS.chatWidth, String(chat));
      const layout = useLayoutStore.getState();
      layout.setSidebarWidth(sidebar);
      layout.setChatWidth(chat);
    },
    setSidebarStates: (states) => useLayoutStore.getState().setSidebarStates(states),
    setOpenTabs({ tabs, activeTabId }, how = "apply") {
      write(KEYS.openTabs, JSON.stringify(tabs));
      write(KEYS.activeTab, activeTabId ?? "");
      // The dock opens a restored list on the next load; until then its own saves would write over
      // it. A rollback puts back what the dock shows, so the dock goes on saving.
      if (how === "apply") holdLayoutSaves();
    },
    setMemoryFacts: (facts, mode) =>
      mode === "replace" ? memoryFactsApi.replaceMemoryFacts(facts) : memoryFactsApi.injectMemoryFacts(facts),
  };
}
