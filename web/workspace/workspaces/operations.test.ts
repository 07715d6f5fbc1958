// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { saveArrangement } from "../../dashboard/grid/arrangement";
import type { DashboardLayouts } from "../../dashboard/grid/layouts";
import { LAYOUT_SOURCE_KEY, LAYOUT_STORAGE_KEY } from "../../dashboard/grid/storage";
import type { DashboardWorkspace } from "../../dashboard/grid/workspace";
import type { OpenTabRecord } from "../layout/panelIds";
import { ACTIVE_TAB_KEY, OPEN_TABS_KEY } from "../layout/storage";
import {
  createWorkspaceOperations,
  decideToday,
  LAST_OPEN_DAY_KEY,
  LAST_OPEN_TS_KEY,
  TODAY_DISABLED_KEY,
  utcDayKey,
} from "./operations";
import { WORKSPACES_KEY } from "./store";
import { findTemplate, templateToLayouts } from "./templates";
import { testWorkspaceStore } from "./testing";
import type { Workspace } from "./types";

const ws = (id: string, name = id, snapshot: Workspace["snapshot"] = {}): Workspace => ({
  id,
  name,
  createdAt: 1,
  updatedAt: 1,
  snapshot,
});

const apple: OpenTabRecord = {
  id: "STOCK-AAPL",
  component: "asset",
  tabComponent: "assetTab",
  title: "AAPL",
  params: { asset: { symbol: "AAPL", name: "Apple", type: "STOCK" } },
};

function setup(stored: Workspace[] = [], watchlists: Record<string, string[]> = { main: [] }) {
  const handle = testWorkspaceStore({ [WORKSPACES_KEY]: JSON.stringify(stored) });
  const lists = { groups: { ...watchlists }, active: Object.keys(watchlists)[0] ?? null };
  const dock = { flush: vi.fn(), replaceTabs: vi.fn() };
  const saved: string[] = [];
  const templateEvents: DashboardLayouts[] = [];
  const ops = createWorkspaceOperations({
    workspaces: handle.useWorkspaceStore,
    storage: () => handle.storage,
    watchlists: {
      activeId: () => lists.active,
      activeSymbols: () => (lists.active === null ? null : [...(lists.groups[lists.active] ?? [])]),
      exists: (id) => id in lists.groups,
      setActive: (id) => {
        lists.active = id;
      },
      setSymbols: (symbols) => {
        if (lists.active !== null) lists.groups[lists.active] = symbols;
      },
    },
    dock,
    pinnedWidgetIds: () => ["pin-1"],
    emitSaved: (id) => saved.push(id),
    emitTemplateLayout: (layouts) => templateEvents.push(layouts),
  });
  const store = () => handle.useWorkspaceStore.getState();
  return { ...handle, ops, lists, dock, saved, templateEvents, store };
}

const macroLayouts = () => templateToLayouts(findTemplate("macro")?.layout ?? []);
const cryptoLayouts = () => templateToLayouts(findTemplate("crypto")?.layout ?? []);

describe("applyDashboardTemplate", () => {
  it("returns null for an unknown template", () => {
    expect(setup().ops.applyDashboardTemplate("nope")).toBeNull();
  });

  it("saving as a new workspace twice makes one; the second time only refreshes its layout and activates it", () => {
    const env = setup([ws("other")]);
    const first = env.ops.applyDashboardTemplate("crypto", { createWorkspace: true });
    const created = env.store().getActive();
    expect(created).toMatchObject({
      name: "Crypto Trader",
      icon: "Bitcoin",
      snapshot: { templateId: "crypto" },
    });
    expect(first).toEqual({ templateId: "crypto", workspaceId: created?.id, watchlistSeeded: false });

    env.store().updateSnapshot(created?.id ?? "", { dashboardLayout: macroLayouts() });
    env.store().switchTo("other");
    const second = env.ops.applyDashboardTemplate("crypto", { createWorkspace: true });
    expect(env.store().workspaces).toHaveLength(2);
    expect(second?.workspaceId).toBe(created?.id);
    expect(env.store().activeWorkspaceId).toBe(created?.id);
    expect(env.store().getActive()?.snapshot.dashboardLayout).toEqual(cryptoLayouts());
    // `switchTo` only: the snapshot is not applied to the dock or the watchlist.
    expect(env.dock.replaceTabs).not.toHaveBeenCalled();
  });

  it("with no workspace active writes the layout key, marks it a template's and tells the grid", () => {
    const env = setup([], { main: ["AAPL"] });
    const result = env.ops.applyDashboardTemplate("macro", { seedWatchlistIfEmpty: true });
    expect(result).toEqual({ templateId: "macro", workspaceId: null, watchlistSeeded: false });
    expect(JSON.parse(env.storage.getItem(LAYOUT_STORAGE_KEY) ?? "null")).toEqual(macroLayouts());
    expect(env.storage.getItem(LAYOUT_SOURCE_KEY)).toBe("template");
    expect(env.templateEvents).toEqual([macroLayouts()]);
    expect(env.lists.groups.main).toEqual(["AAPL"]);
  });

  it("with a workspace active replaces that workspace's layout and sends no event", () => {
    const env = setup([ws("a", "A", { watchlistSymbols: ["X"] })]);
    env.store().switchTo("a");
    const result = env.ops.applyDashboardTemplate("macro");
    expect(result?.workspaceId).toBe("a");
    expect(env.store().getActive()?.snapshot).toEqual({
      watchlistSymbols: ["X"],
      dashboardLayout: macroLayouts(),
    });
    expect(env.templateEvents).toEqual([]);
  });

  it("a layout the size cap refuses is not applied, not seeded and not reported", () => {
    const env = setup([ws("a", "A", { watchlistSymbols: ["X".repeat(262_000)] })]);
    env.store().switchTo("a");
    expect(env.ops.applyDashboardTemplate("macro", { seedWatchlistIfEmpty: true })).toBeNull();
    expect(env.storage.getItem(LAYOUT_STORAGE_KEY)).toBeNull();
    expect(env.lists.groups.main).toEqual([]);
    expect(env.store().getActive()?.snapshot.dashboardLayout).toBeUndefined();
  });

  it.each([
    ["an empty active watchlist takes the seed", { main: [] }, "macro", true],
    ["not without the option", { main: [] }, "macro-no-option", false],
    ["a template without a seed", { main: [] }, "today", false],
    ["no watchlist at all", {}, "macro", false],
  ])("seeding: %s", (_, lists: Record<string, string[]>, id, seeded) => {
    const env = setup([], lists);
    const option = id !== "macro-no-option";
    const result = env.ops.applyDashboardTemplate(id.replace("-no-option", ""), {
      seedWatchlistIfEmpty: option,
    });
    expect(result?.watchlistSeeded).toBe(seeded);
    if (seeded) expect(env.lists.groups.main).toEqual(findTemplate("macro")?.preferredWatchlistSeed);
  });
});

describe("snapshots", () => {
  it("captures the stored layout, pins, the active watchlist and the stored tabs", () => {
    const env = setup([], { main: ["AAPL", "MSFT"] });
    env.storage.setItem(LAYOUT_STORAGE_KEY, JSON.stringify(macroLayouts()));
    env.storage.setItem(OPEN_TABS_KEY, JSON.stringify([apple]));
    env.storage.setItem(ACTIVE_TAB_KEY, apple.id);
    expect(env.ops.captureWorkspaceSnapshot()).toEqual({
      dashboardLayout: macroLayouts(),
      pinnedWidgetIds: ["pin-1"],
      watchlistSymbols: ["AAPL", "MSFT"],
      activeTabs: [apple],
      activeTabId: apple.id,
      preferredWatchlistId: "main",
    });
    // The dock's pending tab save is written first, so the stored tabs are the ones shown.
    expect(env.dock.flush).toHaveBeenCalledOnce();
  });

  it("captures without a layout, with no tabs and no active tab when those are missing or unreadable", () => {
    const env = setup();
    env.storage.setItem(LAYOUT_STORAGE_KEY, "{broken");
    env.storage.setItem(OPEN_TABS_KEY, "{broken");
    env.storage.setItem(ACTIVE_TAB_KEY, "");
    const snapshot = env.ops.captureWorkspaceSnapshot();
    expect(snapshot).not.toHaveProperty("dashboardLayout");
    expect(snapshot).toMatchObject({ activeTabs: [], activeTabId: null, watchlistSymbols: [] });
  });

  it("applies the layout, the watchlist and the tabs; pins are not applied", () => {
    const env = setup([], { main: ["A"], second: ["B"] });
    env.storage.setItem(LAYOUT_STORAGE_KEY, "old");
    env.ops.applyWorkspaceSnapshot({
      dashboardLayout: cryptoLayouts(),
      preferredWatchlistId: "second",
      watchlistSymbols: ["C", "D"],
      activeTabs: [apple],
      activeTabId: apple.id,
      pinnedWidgetIds: ["pin-9"],
    });
    expect(JSON.parse(env.storage.getItem(LAYOUT_STORAGE_KEY) ?? "null")).toEqual(cryptoLayouts());
    expect(env.lists).toEqual({ groups: { main: ["A"], second: ["C", "D"] }, active: "second" });
    expect(env.dock.replaceTabs).toHaveBeenCalledWith([apple], apple.id);
  });

  it("removes the layout key for a snapshot without one, and leaves what the snapshot lacks", () => {
    const env = setup([], { main: ["A"] });
    env.storage.setItem(LAYOUT_STORAGE_KEY, "old");
    env.ops.applyWorkspaceSnapshot({ preferredWatchlistId: "gone" });
    expect(env.storage.getItem(LAYOUT_STORAGE_KEY)).toBeNull();
    expect(env.lists).toEqual({ groups: { main: ["A"] }, active: "main" });
    expect(env.dock.replaceTabs).not.toHaveBeenCalled();
  });

  it("switching applies the incoming workspace and does not save the outgoing one", () => {
    const env = setup([
      ws("a", "A", { watchlistSymbols: ["A1"] }),
      ws("b", "B", { watchlistSymbols: ["B1"] }),
    ]);
    env.ops.switchWorkspace("a");
    const outgoing = env.store().getActive();
    env.lists.groups.main = ["changed"];
    env.ops.switchWorkspace("b");
    expect(env.store().workspaces[0]).toBe(outgoing);
    expect(env.lists.groups.main).toEqual(["B1"]);
    env.ops.switchWorkspace("missing");
    expect(env.store().activeWorkspaceId).toBe("b");
  });

  it("a grid change saved into a workspace comes back after switching away and back", () => {
    const env = setup([ws("a", "A", { dashboardLayout: macroLayouts() }), ws("b", "B", {})]);
    const grid: DashboardWorkspace = {
      activeId: () => env.store().activeWorkspaceId,
      dashboardLayout: () => env.store().getActive()?.snapshot.dashboardLayout,
      updateSnapshot: (patch) => env.store().updateSnapshot(env.store().activeWorkspaceId ?? "", patch),
      subscribe: () => () => {},
    };
    env.ops.switchWorkspace("a");
    const moved = { ...macroLayouts(), lg: macroLayouts().lg.map((item) => ({ ...item, y: item.y + 1 })) };
    saveArrangement(grid, env.storage, moved);
    expect(env.ops.saveActiveWorkspace()?.snapshot.dashboardLayout).toEqual(moved);
    expect(env.saved).toEqual(["a"]);
    env.ops.switchWorkspace("b");
    expect(env.storage.getItem(LAYOUT_STORAGE_KEY)).toBeNull();
    env.ops.switchWorkspace("a");
    expect(JSON.parse(env.storage.getItem(LAYOUT_STORAGE_KEY) ?? "null")).toEqual(moved);
  });

  it("a template applied into the active workspace is what saving it captures", () => {
    const env = setup([ws("a", "A", { dashboardLayout: macroLayouts() })]);
    env.ops.switchWorkspace("a");
    env.ops.applyDashboardTemplate("crypto");
    expect(env.ops.saveActiveWorkspace()?.snapshot.dashboardLayout).toEqual(cryptoLayouts());
  });

  it("saving without an active workspace does nothing", () => {
    const env = setup([ws("a")]);
    expect(env.ops.saveActiveWorkspace()).toBeNull();
    expect(env.saved).toEqual([]);
  });
});

describe("the Today switch", () => {
  const today = ws("t", " Today ");
  const hoy = ws("h", "HOY");
  it.each([
    ["same UTC day", "2026-05-01", false, [today], null, "skip-same-day"],
    ["opted out", "2026-04-30", true, [today], null, "skip-opted-out"],
    ["no workspace named so", null, false, [ws("x", "Todays")], null, "no-today-workspace"],
    ["already active", null, false, [today], "t", "skip-same-day"],
    ["the Spanish name", "2026-04-30", false, [ws("x"), hoy, today], null, "switch"],
  ] as const)("%s", (_, lastOpenDay, optedOut, workspaces, activeWorkspaceId, decision) => {
    const result = decideToday({
      dayKey: "2026-05-01",
      lastOpenDay,
      optedOut,
      workspaces: [...workspaces],
      activeWorkspaceId,
    });
    expect(result.decision).toBe(decision);
    if (decision === "switch") expect(result.workspaceId).toBe("h");
  });

  describe("in a zone west of UTC", () => {
    const zone = process.env.TZ;
    afterEach(() => {
      process.env.TZ = zone;
    });
    it("keys the day by the UTC date near midnight", () => {
      process.env.TZ = "America/New_York";
      const lateEvening = new Date("2026-03-02T03:30:00Z");
      expect(lateEvening.getDate()).toBe(1);
      expect(utcDayKey(lateEvening)).toBe("2026-03-02");
    });
  });

  it("switches once per UTC day; the day key is not written on a same-day skip, the time always", () => {
    const env = setup([today, ws("x", "X", { watchlistSymbols: ["X1"] })]);
    const morning = new Date("2026-05-01T06:00:00Z");
    expect(env.ops.autoSwitchTodayWorkspace(morning)).toBe("switch");
    expect(env.store().activeWorkspaceId).toBe("t");
    expect(env.storage.getItem(LAST_OPEN_DAY_KEY)).toBe("2026-05-01");

    env.store().switchTo("x");
    const later = new Date("2026-05-01T20:00:00Z");
    expect(env.ops.autoSwitchTodayWorkspace(later)).toBe("skip-same-day");
    expect(env.store().activeWorkspaceId).toBe("x");
    expect(env.storage.getItem(LAST_OPEN_TS_KEY)).toBe(later.toISOString());

    env.storage.setItem(LAST_OPEN_DAY_KEY, "2026-04-30");
    env.store().switchTo("t");
    expect(env.ops.autoSwitchTodayWorkspace(later)).toBe("skip-same-day");
    expect(env.storage.getItem(LAST_OPEN_DAY_KEY)).toBe("2026-04-30");

    env.storage.setItem(TODAY_DISABLED_KEY, "1");
    expect(env.ops.autoSwitchTodayWorkspace(later)).toBe("skip-opted-out");
    expect(env.storage.getItem(LAST_OPEN_DAY_KEY)).toBe("2026-05-01");
  });
});
