import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useNewsFiltersStore } from "../../dashboard/news";
import { DEFAULT_NEWS_FILTERS } from "../../dashboard/news/filters";
import { useDashboardPinsStore } from "../../dashboard/pins";
import { useAssetStore, watchlistApi } from "../../watchlists";
import {
  holdLayoutSaves,
  resetLayoutStoreForTests,
  useLayoutStore,
} from "../../workspace/layout/useLayoutStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import {
  applyConfigBackup,
  BACKUP_STORAGE_KEYS,
  buildConfigBackup,
  parseConfigBackup,
  serializeConfigBackup,
} from "./configBackup";
import { createPageBackupSinks, readLocalSetup } from "./pageBackup";

vi.mock("../../workspace/layout/useLayoutStore", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../workspace/layout/useLayoutStore")>()),
  holdLayoutSaves: vi.fn(),
}));

const group = (id: string, name: string, symbols: string[]) => ({
  id,
  name,
  symbols: symbols.map((symbol) => ({ symbol, name: symbol, type: "STOCK" as const })),
  itemIdMap: {},
});

function emptyStores() {
  localStorage.clear();
  useWorkspaceStore.setState({ workspaces: [], activeWorkspaceId: null });
  useDashboardPinsStore.setState({ pins: [] });
  useNewsFiltersStore.setState({ filters: { ...DEFAULT_NEWS_FILTERS } });
  useAssetStore.setState({ watchlists: [group("g0", "Main", [])], activeWatchlistId: "g0" });
  resetLayoutStoreForTests();
}

function fillStores() {
  useWorkspaceStore.setState({
    workspaces: [{ id: "w1", name: "Desk", createdAt: 1, updatedAt: 2, snapshot: { templateId: "macro" } }],
    activeWorkspaceId: "w1",
  });
  useDashboardPinsStore.setState({
    pins: [{ id: "p1", title: "Chart", kind: "chart", payload: { a: 1 }, createdAt: 5 }],
  });
  useNewsFiltersStore.setState({
    filters: { watchlistOnly: true, sentiment: "bearish", sourceTiers: [1, 3], sectors: ["Energy"] },
  });
  useAssetStore.setState({
    watchlists: [group("g1", "Main", ["AAPL", "NVDA"]), group("g2", "Crypto", ["BTC"])],
    activeWatchlistId: "g2",
  });
  const layout = useLayoutStore.getState();
  layout.setSidebarWidth(311);
  layout.setChatWidth(433);
  layout.setSidebarStates({ sidebarCollapsed: true, chatCollapsed: false, activityRailCollapsed: false });
  localStorage.setItem(
    BACKUP_STORAGE_KEYS.dashboardLayout,
    JSON.stringify({ lg: [{ i: "news", x: 0 }], md: [], sm: [] }),
  );
  localStorage.setItem(
    BACKUP_STORAGE_KEYS.openTabs,
    JSON.stringify([
      { id: "settings", component: "settings", tabComponent: "settingsTab", title: "Settings", params: {} },
    ]),
  );
  localStorage.setItem(BACKUP_STORAGE_KEYS.activeTab, "settings");
}

beforeEach(() => {
  // The groups' syncing with the service is not what these tests look at.
  for (const [name, value] of Object.entries(watchlistApi))
    if (typeof value === "function")
      vi.spyOn(watchlistApi, name as keyof typeof watchlistApi).mockRejectedValue(new Error("offline"));
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.mocked(holdLayoutSaves).mockClear();
  emptyStores();
});

afterEach(() => vi.restoreAllMocks());

describe("page backup", () => {
  it("export, parse and replace into empty stores gives back the same setup", async () => {
    fillStores();
    const before = readLocalSetup();
    const text = serializeConfigBackup(await buildConfigBackup({ local: () => readLocalSetup() }));
    emptyStores();
    const result = await applyConfigBackup(parseConfigBackup(text), createPageBackupSinks(), {
      mode: "replace",
    });
    expect(result.rolledBack).toBeUndefined();
    expect(readLocalSetup()).toEqual(before);
    expect(localStorage.getItem(BACKUP_STORAGE_KEYS.workspacesActive)).toBe("w1");
    expect(localStorage.getItem(BACKUP_STORAGE_KEYS.sidebarWidth)).toBe("311");
  });

  it("hands the news widget only what its own check accepts", async () => {
    const sinks = createPageBackupSinks();
    await sinks.setNewsFilters({
      sentiment: "euphoric",
      sectors: ["Tech", 4],
      sourceTiers: [2, 9],
      limit: 5,
    });
    const filters = { watchlistOnly: false, sentiment: "all", sourceTiers: [2], sectors: ["Tech"] };
    expect(useNewsFiltersStore.getState().filters).toEqual(filters);
    expect(JSON.parse(localStorage.getItem(BACKUP_STORAGE_KEYS.newsFilters) ?? "null")).toEqual(filters);
  });

  function storageRefusing(key: string, error: unknown) {
    return () => ({
      getItem: (k: string) => localStorage.getItem(k),
      removeItem: (k: string) => localStorage.removeItem(k),
      setItem: (k: string, v: string) => {
        if (k === key) throw error;
        localStorage.setItem(k, v);
      },
    });
  }

  it("rolls back when the arrangement's key write finds the storage full", async () => {
    fillStores();
    const before = readLocalSetup();
    const quota = new DOMException("The quota has been exceeded.", "QuotaExceededError");
    const backup = parseConfigBackup(
      JSON.stringify({
        version: 1,
        exportedAt: "t",
        sections: {
          workspaces: { workspaces: [{ id: "w9", name: "New", createdAt: 1, updatedAt: 1, snapshot: {} }] },
          dashboardPins: [{ id: "p9", title: "T", kind: "table", createdAt: 1 }],
          dashboardLayout: { lg: [{ i: "movers" }] },
        },
      }),
    );
    const sinks = createPageBackupSinks(storageRefusing(BACKUP_STORAGE_KEYS.dashboardLayout, quota));
    const result = await applyConfigBackup(backup, sinks, { mode: "replace" });
    expect(result.rolledBack).toEqual({
      reason: "quota_exceeded",
      failedSection: "dashboardLayout",
      message: "The quota has been exceeded.",
    });
    expect(readLocalSetup()).toEqual(before);
    expect(JSON.parse(localStorage.getItem(BACKUP_STORAGE_KEYS.workspaces) ?? "[]")).toEqual(
      before.workspaces.workspaces,
    );
  });

  it("ignores a key write refused for any other reason", async () => {
    const denied = new DOMException("denied", "SecurityError");
    const sinks = createPageBackupSinks(storageRefusing(BACKUP_STORAGE_KEYS.dashboardPins, denied));
    const pins = [{ id: "p9", title: "T", kind: "table" as const, payload: null, createdAt: 1 }];
    await sinks.setDashboardPins(pins);
    expect(useDashboardPinsStore.getState().pins).toEqual(pins);
  });

  it.each([
    ["the tab list", BACKUP_STORAGE_KEYS.openTabs],
    ["the active tab", BACKUP_STORAGE_KEYS.activeTab],
  ])("a full storage for %s rolls the tabs back and leaves the dock saving", async (_name, key) => {
    fillStores();
    const before = readLocalSetup();
    const quota = new DOMException("The quota has been exceeded.", "QuotaExceededError");
    let refusals = 0;
    const storage = () => ({
      getItem: (k: string) => localStorage.getItem(k),
      removeItem: (k: string) => localStorage.removeItem(k),
      setItem: (k: string, v: string) => {
        // Only the restore's write is refused; the rollback's write of the old value fits.
        if (k === key && refusals++ === 0) throw quota;
        localStorage.setItem(k, v);
      },
    });
    const tab = { id: "news", component: "news", tabComponent: "newsTab", title: "News", params: {} };
    const backup = parseConfigBackup(
      JSON.stringify({
        version: 1,
        exportedAt: "t",
        sections: { openTabs: { tabs: [tab], activeTabId: "news" } },
      }),
    );
    const result = await applyConfigBackup(backup, createPageBackupSinks(storage), { mode: "replace" });
    expect(result.rolledBack).toMatchObject({ reason: "quota_exceeded", failedSection: "openTabs" });
    expect(readLocalSetup().openTabs).toEqual(before.openTabs);
    expect(holdLayoutSaves).not.toHaveBeenCalled();
  });

  it("holds the dock's saves once a restored tab list is written", async () => {
    const tab = { id: "news", component: "news", tabComponent: "newsTab", title: "News", params: {} };
    await createPageBackupSinks().setOpenTabs({ tabs: [tab], activeTabId: null });
    expect(holdLayoutSaves).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem(BACKUP_STORAGE_KEYS.activeTab)).toBe("");
  });
});
