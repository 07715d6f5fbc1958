import type { DockviewApi } from "dockview-react";
import { BEFORE_CLOSE_EVENT, flushWhenLeaving, pendingSaves } from "../../foundation/lifecycle";
import { analytics, cloudAnalytics } from "../../telemetry";
import { announcePanelComponents, resetAvailablePanelsForTests } from "./availablePanels";
import { assetPanelId, type OpenTabRecord } from "./panelIds";
import {
  ACTIVE_TAB_KEY,
  ACTIVITY_RAIL_COLLAPSED_KEY,
  CHAT_COLLAPSED_KEY,
  CHAT_USER_FOLDED_KEY,
  EXPLORER_USER_FOLDED_KEY,
  LAYOUT_KEY,
  OPEN_TABS_KEY,
  SIDEBAR_COLLAPSED_KEY,
} from "./storage";
import { createTestDock } from "./testDock";
import {
  layoutComponentsExist,
  minimumPanelWidth,
  resetLayoutStoreForTests,
  SAVE_DEBOUNCE_MS,
  useLayoutStore,
} from "./useLayoutStore";

const posture = vi.hoisted(() => ({
  compactWeb: false,
  phoneOverlay: false,
  dualScreen: false,
  narrowTouch: false,
  overlayRails: false,
}));

vi.mock("../../foundation/device", () => ({
  isCompactWeb: () => posture.compactWeb,
  isPhoneOverlay: () => posture.phoneOverlay,
  isDualScreen: () => posture.dualScreen,
  isNarrowTouchLayout: () => posture.narrowTouch,
  shouldOverlayRails: () => posture.overlayRails,
}));

const store = () => useLayoutStore.getState();

const apple: OpenTabRecord = {
  id: "STOCK-AAPL",
  component: "asset",
  tabComponent: "assetTab",
  title: "AAPL",
  params: { asset: { symbol: "AAPL", name: "Apple", type: "STOCK" } },
};
const bitcoin: OpenTabRecord = {
  id: "CRYPTO-BTC-USD",
  component: "asset",
  tabComponent: "assetTab",
  title: "BTC-USD",
  params: { asset: { symbol: "BTC-USD", name: "Bitcoin", type: "CRYPTO" } },
};
const settings: OpenTabRecord = {
  id: "settings",
  component: "settings",
  tabComponent: "settingsTab",
  title: "Settings",
  params: {},
};

function storeTabs(tabs: unknown, active?: string): void {
  localStorage.setItem(OPEN_TABS_KEY, JSON.stringify(tabs));
  if (active !== undefined) localStorage.setItem(ACTIVE_TAB_KEY, active);
}

/** A layout the dock itself wrote, holding the given records (first one active unless told). */
function savedLayout(records: OpenTabRecord[], active?: string): string {
  const dock = createTestDock();
  for (const record of records) dock.addPanel({ ...record });
  if (active) dock.getPanel(active)?.api.setActive();
  const json = JSON.stringify(dock.toJSON());
  dock.dispose();
  return json;
}

function start(): DockviewApi {
  const api = createTestDock(window.innerWidth);
  store().setDockviewApi(api);
  return api;
}

const ids = (api: DockviewApi) => api.panels.map((panel) => panel.id);

beforeEach(() => {
  vi.useFakeTimers();
  Object.assign(posture, {
    compactWeb: false,
    phoneOverlay: false,
    dualScreen: false,
    narrowTouch: false,
    overlayRails: false,
  });
  window.innerWidth = 1400;
  resetAvailablePanelsForTests();
  announcePanelComponents(["asset", "dashboard", "settings"]);
  resetLayoutStoreForTests();
});

afterEach(() => {
  resetLayoutStoreForTests();
  vi.useRealTimers();
  document.body.innerHTML = "";
});

describe("start and restore", () => {
  it("opens exactly the dashboard on a first start and writes the three keys 300 ms later", () => {
    const api = start();
    expect(ids(api)).toEqual(["dashboard"]);
    expect(api.getPanel("dashboard")?.title).toBe("Dashboard");

    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS - 1);
    expect(localStorage.getItem(OPEN_TABS_KEY)).toBeNull();
    vi.advanceTimersByTime(1);
    expect(localStorage.getItem(LAYOUT_KEY)).not.toBeNull();
    expect(JSON.parse(localStorage.getItem(OPEN_TABS_KEY)!)).toEqual([
      {
        id: "dashboard",
        component: "dashboard",
        tabComponent: "dashboardTab",
        title: "Dashboard",
        params: {},
      },
    ]);
    expect(localStorage.getItem(ACTIVE_TAB_KEY)).toBe("dashboard");
    expect(store().layoutSaveIssue).toBeNull();
  });

  it("leaves the dock empty on a first start when this build has no dashboard panel", () => {
    resetAvailablePanelsForTests();
    announcePanelComponents(["asset"]);
    const api = start();
    expect(ids(api)).toEqual([]);
  });

  it("restores a saved layout and reconciles it with the tab list", () => {
    localStorage.setItem(LAYOUT_KEY, savedLayout([apple, bitcoin, settings]));
    const updated = { ...apple, params: { asset: apple.params.asset, section: "notes" } };
    const ether: OpenTabRecord = {
      ...bitcoin,
      id: "CRYPTO-ETH-USD",
      title: "ETH-USD",
      params: { asset: { symbol: "ETH-USD", name: "Ethereum", type: "CRYPTO" } },
    };
    storeTabs([updated, settings, ether], "settings");

    const api = start();
    expect(ids(api)).toEqual(["STOCK-AAPL", "settings", "CRYPTO-ETH-USD"]);
    expect(api.getPanel("STOCK-AAPL")?.params).toMatchObject({ section: "notes" });
    expect(api.activePanel?.id).toBe("settings");
    expect(store().layoutSaveIssue).toBeNull();
  });

  it("keeps the layout's own panels when the tab list is absent", () => {
    localStorage.setItem(LAYOUT_KEY, savedLayout([apple, bitcoin], "STOCK-AAPL"));
    const api = start();
    expect(ids(api)).toEqual(["STOCK-AAPL", "CRYPTO-BTC-USD"]);
    expect(api.activePanel?.id).toBe("STOCK-AAPL");
  });

  it("deletes an unparsable layout, opens the stored tabs and saves normally afterwards", () => {
    localStorage.setItem(LAYOUT_KEY, "{not json");
    storeTabs([apple, bitcoin], "STOCK-AAPL");

    const api = start();
    expect(localStorage.getItem(LAYOUT_KEY)).toBeNull();
    expect(ids(api)).toEqual(["STOCK-AAPL", "CRYPTO-BTC-USD"]);
    expect(api.activePanel?.id).toBe("STOCK-AAPL");
    expect(store().layoutSaveIssue).toBeNull();

    store().openSettingsTab();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(localStorage.getItem(LAYOUT_KEY)).not.toBeNull();
    expect(JSON.parse(localStorage.getItem(OPEN_TABS_KEY)!).map((tab: OpenTabRecord) => tab.id)).toEqual([
      "STOCK-AAPL",
      "CRYPTO-BTC-USD",
      "settings",
    ]);
    expect(localStorage.getItem(ACTIVE_TAB_KEY)).toBe("settings");
  });

  it.each([
    ["the dock rejects", JSON.stringify({ grid: { root: { type: "leaf" } }, panels: {} })],
    ["a component this build lacks", savedLayout([apple]).replace('"asset"', '"news"')],
    ["an unknown tab component", savedLayout([apple]).replace('"assetTab"', '"newsTab"')],
  ])("keeps a layout %s, opens the tab list, warns, and never writes again", (_case, layout) => {
    localStorage.setItem(LAYOUT_KEY, layout);
    storeTabs([apple, bitcoin], "CRYPTO-BTC-USD");

    const api = start();
    expect(ids(api)).toEqual(["STOCK-AAPL", "CRYPTO-BTC-USD"]);
    expect(api.activePanel?.id).toBe("CRYPTO-BTC-USD");
    expect(store().layoutSaveIssue).toBe("kept");

    store().openSettingsTab();
    store().closeActiveTab();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS * 10);
    expect(localStorage.getItem(LAYOUT_KEY)).toBe(layout);
    expect(JSON.parse(localStorage.getItem(OPEN_TABS_KEY)!)).toEqual([apple, bitcoin]);
    expect(localStorage.getItem(ACTIVE_TAB_KEY)).toBe("CRYPTO-BTC-USD");
  });

  it.each<[string, unknown]>([
    ["wrong component for its id", [apple, { ...bitcoin, component: "dashboard" }]],
    ["array params", [apple, { ...bitcoin, params: [] }]],
    ["a missing title", [apple, { ...bitcoin, title: undefined }]],
    ["an id without descriptor", [apple, { ...bitcoin, id: "news-1" }]],
    ["not a list", { apple }],
  ])("ignores a whole tab list with %s", (_case, tabs) => {
    storeTabs(tabs, "STOCK-AAPL");
    const api = start();
    expect(ids(api)).toEqual(["dashboard"]);
    expect(store().layoutSaveIssue).toBeNull();
  });

  it("treats a failure while adding the stored tabs as nothing opened and stops saving", () => {
    storeTabs([apple, apple]);
    const api = start();
    expect(ids(api)).toEqual(["dashboard"]);
    expect(store().layoutSaveIssue).toBe("kept");
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(localStorage.getItem(OPEN_TABS_KEY)).toBe(JSON.stringify([apple, apple]));
  });

  it("refuses stored tabs whose panel this build cannot render, without losing them", () => {
    const research = {
      id: "research",
      component: "research",
      tabComponent: "researchTab",
      title: "R",
      params: {},
    };
    storeTabs([apple, research]);
    const api = start();
    expect(ids(api)).toEqual(["dashboard"]);
    expect(store().layoutSaveIssue).toBe("kept");
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(JSON.parse(localStorage.getItem(OPEN_TABS_KEY)!)).toEqual([apple, research]);
  });

  it("stops saving when the layout key cannot be read", () => {
    const getItem = Storage.prototype.getItem;
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(function (this: Storage, key: string) {
      if (key === LAYOUT_KEY) throw new DOMException("denied", "SecurityError");
      return getItem.call(this, key);
    });
    storeTabs([apple]);
    const api = start();
    expect(ids(api)).toEqual(["STOCK-AAPL"]);
    expect(store().layoutSaveIssue).toBe("kept");
  });
});

describe("saving", () => {
  it("writes once per burst of changes, panels in dock order, and skips ids without descriptor", () => {
    const api = start();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    const setItem = vi.spyOn(Storage.prototype, "setItem");

    store().openAssetTab({ symbol: "aapl", name: "", type: "STOCK" });
    api.addPanel({ id: "news-1", component: "asset", title: "News" });
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS - 1);
    expect(setItem).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(setItem.mock.calls.map(([key]) => key)).toEqual([LAYOUT_KEY, OPEN_TABS_KEY, ACTIVE_TAB_KEY]);
    const tabs = JSON.parse(localStorage.getItem(OPEN_TABS_KEY)!) as OpenTabRecord[];
    expect(tabs.map((tab) => tab.id)).toEqual(["dashboard", "STOCK-AAPL"]);
    expect(localStorage.getItem(ACTIVE_TAB_KEY)).toBe("news-1");
  });

  it("reports a failed save and clears the report after a later good one, attempting every write", () => {
    const api = start();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    const setItem = Storage.prototype.setItem;
    const attempts: string[] = [];
    const spy = vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (
      this: Storage,
      key: string,
      value: string,
    ) {
      attempts.push(key);
      if (key === LAYOUT_KEY) throw new DOMException("full", "QuotaExceededError");
      setItem.call(this, key, value);
    });
    store().openSettingsTab();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(attempts).toEqual([LAYOUT_KEY, OPEN_TABS_KEY, ACTIVE_TAB_KEY]);
    expect(store().layoutSaveIssue).toBe("failed");

    spy.mockRestore();
    api.getPanel("dashboard")?.api.setActive();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(store().layoutSaveIssue).toBeNull();
  });

  it("drops a save scheduled by a dock that is no longer the store's", () => {
    const first = start();
    store().openSettingsTab();
    const second = createTestDock();
    useLayoutStore.setState({ dockviewApi: second });
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(localStorage.getItem(OPEN_TABS_KEY)).toBeNull();
    expect(ids(first)).toEqual(["dashboard", "settings"]);
  });

  it("writes a pending save at once when the page is left, and not again when its timer would have run", () => {
    start();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    const stop = flushWhenLeaving(pendingSaves);
    try {
      store().openSettingsTab();
      const saved = () =>
        (JSON.parse(localStorage.getItem(OPEN_TABS_KEY)!) as OpenTabRecord[]).map((t) => t.id);
      expect(saved()).toEqual(["dashboard"]);
      window.dispatchEvent(new Event(BEFORE_CLOSE_EVENT));
      expect(saved()).toEqual(["dashboard", "settings"]);
      const setItem = vi.spyOn(Storage.prototype, "setItem");
      vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
      expect(setItem).not.toHaveBeenCalled();
    } finally {
      stop();
    }
  });

  it("forgets the dock on sign-out", () => {
    start();
    window.dispatchEvent(new CustomEvent("zuvo:auth-logout"));
    expect(store().dockviewApi).toBeNull();
    store().openSettingsTab();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(localStorage.getItem(OPEN_TABS_KEY)).toBeNull();
  });
});

describe("opening panels", () => {
  it("opens one asset panel per symbol; the second call only activates it", () => {
    const api = start();
    store().openAssetTab({ symbol: "aapl", name: "", type: "STOCK" });
    store().openSettingsTab();
    store().openAssetTab({ symbol: "AAPL", name: "Apple", type: "STOCK" });
    expect(ids(api)).toEqual(["dashboard", "STOCK-AAPL", "settings"]);
    const panel = api.getPanel("STOCK-AAPL");
    expect(panel?.title).toBe("AAPL");
    expect(panel?.params).toEqual({ asset: { symbol: "AAPL", name: "AAPL", type: "STOCK" } });
    expect(api.activePanel?.id).toBe("STOCK-AAPL");
  });

  it("activates an open singleton instead of adding a second", () => {
    const api = start();
    store().openSettingsTab();
    store().openDashboardTab();
    store().openSettingsTab();
    expect(ids(api)).toEqual(["dashboard", "settings"]);
    expect(api.activePanel?.id).toBe("settings");
  });

  it("does nothing without a dock, or for a panel this build lacks", () => {
    store().openAssetTab({ symbol: "AAPL", name: "Apple", type: "STOCK" });
    const api = start();
    store().openResearchTab();
    expect(ids(api)).toEqual(["dashboard"]);
  });

  it("adds an asset panel inside the given group", () => {
    const api = start();
    const group = api.addGroup({ direction: "right" });
    store().openAssetTab({ symbol: "MSFT", name: "Microsoft", type: "STOCK" }, group.id);
    expect(api.getPanel("STOCK-MSFT")?.group.id).toBe(group.id);
  });

  it("closes the active panel", () => {
    const api = start();
    store().openSettingsTab();
    store().closeActiveTab();
    expect(ids(api)).toEqual(["dashboard"]);
  });

  it("replaces every tab by the records in order, skipping one the dock refuses, and activates the given one", () => {
    const api = start();
    store().openSettingsTab();
    const research = { ...settings, id: "research", component: "research", tabComponent: "researchTab" };
    const noParams = { ...bitcoin, params: undefined } as unknown as OpenTabRecord;
    store().replaceTabs(
      [apple, research as OpenTabRecord, null as unknown as OpenTabRecord, noParams],
      apple.id,
    );
    expect(ids(api)).toEqual(["STOCK-AAPL", "CRYPTO-BTC-USD"]);
    expect(api.getPanel("CRYPTO-BTC-USD")?.params).toEqual({});
    expect(api.activePanel?.id).toBe("STOCK-AAPL");
  });

  it("opens the dashboard when the replacing list is empty", () => {
    const api = start();
    store().openAssetTab({ symbol: "AAPL", name: "Apple", type: "STOCK" });
    store().replaceTabs([], null);
    expect(ids(api)).toEqual(["dashboard"]);
  });

  it("folds the explorer out of the way when the rails overlay the dock", () => {
    posture.phoneOverlay = true;
    start();
    useLayoutStore.setState({ sidebarCollapsed: false });
    store().openAssetTab({ symbol: "AAPL", name: "Apple", type: "STOCK" });
    expect(store().sidebarCollapsed).toBe(true);
  });
});

describe("usage reach", () => {
  it("reports each surface once per page load when its panel becomes active, never while restoring", () => {
    const emitReach = vi.spyOn(analytics, "emitReach").mockImplementation(() => {});
    localStorage.setItem(LAYOUT_KEY, savedLayout([apple, settings], "settings"));
    start();
    expect(emitReach).not.toHaveBeenCalled();
    store().openAssetTab({ symbol: "MSFT", name: "Microsoft", type: "STOCK" });
    store().openAssetTab({ symbol: "AAPL", name: "Apple", type: "STOCK" });
    store().openAssetTab({ symbol: "BTC-USD", name: "Bitcoin", type: "CRYPTO" });
    store().openSettingsTab();
    store().openDashboardTab();
    store().openSettingsTab();
    expect(emitReach.mock.calls).toEqual([
      ["asset", { assetType: "STOCK" }],
      ["asset", { assetType: "CRYPTO" }],
      ["settings", {}],
      ["dashboard", {}],
    ]);
  });
});

describe("cloud analytics", () => {
  it("names every activated panel as a screen, and a chart only when its tab is new", () => {
    const screens = vi.spyOn(cloudAnalytics, "logScreenView").mockImplementation(() => {});
    const charts = vi.spyOn(cloudAnalytics, "trackViewChart").mockImplementation(() => {});
    localStorage.setItem(LAYOUT_KEY, savedLayout([apple, settings], "settings"));
    start();
    screens.mockClear();
    store().openAssetTab({ symbol: "msft", name: "Microsoft", type: "STOCK" });
    store().openAssetTab({ symbol: "AAPL", name: "Apple", type: "STOCK" });
    store().openSettingsTab();
    store().openSettingsTab();
    expect(charts.mock.calls).toEqual([["MSFT", "STOCK"]]);
    expect(screens.mock.calls.map(([screen]) => screen)).toEqual([
      assetPanelId("STOCK", "MSFT"),
      assetPanelId("STOCK", "AAPL"),
      "settings",
    ]);
  });
});

describe("minimum panel width", () => {
  const rails = { sidebarWidth: 240, chatWidth: 300, activityRailWidth: 260 };
  it.each([
    [1000, false, false, true, 436],
    [700, false, false, true, 320],
    [2000, false, false, false, 520],
    [1000, true, true, true, 520],
  ])("window %i (explorer folded %s, chat folded %s, activity folded %s) → %i", (width, sc, cc, ac, expected) => {
    const state = {
      ...store(),
      ...rails,
      sidebarCollapsed: sc,
      chatCollapsed: cc,
      activityRailCollapsed: ac,
    };
    expect(minimumPanelWidth(state, width)).toBe(expected);
  });

  it.each([
    [500, 498],
    [400, 398],
    [1000, 520],
    [2, 1],
  ])("compact window %i → %i", (width, expected) => {
    const state = { ...store(), compactWebState: { wide: store() } };
    expect(minimumPanelWidth(state, width)).toBe(expected);
  });

  it("is applied to panels as they are added and after rail changes", () => {
    window.innerWidth = 1000;
    useLayoutStore.setState({ sidebarCollapsed: false, chatCollapsed: false, activityRailCollapsed: true });
    useLayoutStore.setState({ sidebarWidth: 240, chatWidth: 300 });
    const api = start();
    store().openSettingsTab();
    expect(api.getPanel("settings")?.group.minimumWidth).toBe(436);
    store().toggleChat();
    expect(api.getPanel("settings")?.group.minimumWidth).toBe(520);
  });
});

describe("rails", () => {
  it("folds every rail not opened by hand below 900 px, and only the chat below 1,200 px", () => {
    useLayoutStore.setState({
      sidebarCollapsed: false,
      chatCollapsed: false,
      activityRailCollapsed: false,
      sidebarManuallyOpened: true,
    });
    store().autoCollapse(850);
    expect(store()).toMatchObject({
      sidebarCollapsed: false,
      chatCollapsed: true,
      activityRailCollapsed: true,
    });
    expect(localStorage.getItem(CHAT_COLLAPSED_KEY)).toBe("true");
    expect(localStorage.getItem(ACTIVITY_RAIL_COLLAPSED_KEY)).toBe("true");
    expect(localStorage.getItem(SIDEBAR_COLLAPSED_KEY)).toBeNull();

    useLayoutStore.setState({ sidebarCollapsed: false, chatCollapsed: false, sidebarManuallyOpened: false });
    store().autoCollapse(1100);
    expect(store()).toMatchObject({ sidebarCollapsed: false, chatCollapsed: true });
  });

  it("never unfolds a rail automatically and leaves dual screens alone", () => {
    useLayoutStore.setState({ sidebarCollapsed: true, chatCollapsed: true });
    store().autoCollapse(3000);
    expect(store()).toMatchObject({ sidebarCollapsed: true, chatCollapsed: true });
    posture.dualScreen = true;
    useLayoutStore.setState({ sidebarCollapsed: false, chatCollapsed: false });
    store().autoCollapse(600);
    expect(store()).toMatchObject({ sidebarCollapsed: false, chatCollapsed: false });
  });

  it("records a hand-folded explorer for the session and the posture rules", () => {
    useLayoutStore.setState({ sidebarCollapsed: false });
    store().toggleSidebar();
    expect(store()).toMatchObject({ sidebarCollapsed: true, sidebarManuallyOpened: false });
    expect(sessionStorage.getItem(EXPLORER_USER_FOLDED_KEY)).toBe("1");
    expect(window.__zuvoNoReopen).toBe(1);
    store().toggleSidebar();
    expect(store()).toMatchObject({ sidebarCollapsed: false, sidebarManuallyOpened: true });
    expect(sessionStorage.getItem(EXPLORER_USER_FOLDED_KEY)).toBeNull();
    expect(window.__zuvoNoReopen).toBe(0);
    expect(localStorage.getItem(SIDEBAR_COLLAPSED_KEY)).toBe("false");
  });

  it("opens one of explorer and chat at a time when the rails overlay the dock", () => {
    posture.overlayRails = true;
    useLayoutStore.setState({ sidebarCollapsed: true, chatCollapsed: false });
    store().toggleSidebar();
    expect(store()).toMatchObject({ sidebarCollapsed: false, chatCollapsed: true });
    expect(sessionStorage.getItem(CHAT_USER_FOLDED_KEY)).toBe("1");
    store().toggleChat();
    expect(store()).toMatchObject({ sidebarCollapsed: true, chatCollapsed: false, chatManuallyOpened: true });
    expect(localStorage.getItem(SIDEBAR_COLLAPSED_KEY)).toBe("true");
  });

  it("toggles the activity rail outside the compact layout only", () => {
    store().toggleActivityRail();
    expect(store()).toMatchObject({ activityRailCollapsed: false, activityRailManuallyOpened: true });
    useLayoutStore.setState({ compactWebState: { wide: store() } });
    store().toggleActivityRail();
    expect(store().activityRailCollapsed).toBe(false);
  });

  it("sets the rails at once, folding the explorer when both would overlay the dock", () => {
    store().setSidebarStates({ sidebarCollapsed: false, chatCollapsed: true, activityRailCollapsed: false });
    expect(store()).toMatchObject({ activityRailCollapsed: false, activityRailManuallyOpened: true });
    posture.overlayRails = true;
    store().setSidebarStates({ sidebarCollapsed: false, chatCollapsed: false, activityRailCollapsed: true });
    expect(store()).toMatchObject({ sidebarCollapsed: true, chatCollapsed: false });
    expect(store().getSidebarStates()).toEqual({
      sidebarCollapsed: true,
      chatCollapsed: false,
      activityRailCollapsed: true,
    });
  });

  it("persists widths", () => {
    store().setChatWidth(333);
    expect(store().chatWidth).toBe(333);
    expect(localStorage.getItem("zuvo:chatWidth")).toBe("333");
  });
});

describe("compact web layout", () => {
  it("suspends the layout JSON while compact and keeps the wide flags", () => {
    useLayoutStore.setState({ sidebarCollapsed: false, chatCollapsed: false, activityRailCollapsed: true });
    const api = start();
    store().openAssetTab(
      { symbol: "AAPL", name: "Apple", type: "STOCK" },
      api.addGroup({ direction: "right" }).id,
    );
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    const wideLayout = localStorage.getItem(LAYOUT_KEY);
    expect(api.groups.length).toBe(2);

    posture.compactWeb = true;
    store().autoCollapse(600);
    expect(store()).toMatchObject({
      sidebarCollapsed: true,
      chatCollapsed: true,
      activityRailCollapsed: true,
    });
    expect(store().getSidebarStates()).toEqual({
      sidebarCollapsed: false,
      chatCollapsed: false,
      activityRailCollapsed: true,
    });
    expect(api.groups.length).toBe(1);
    expect(localStorage.getItem(LAYOUT_KEY)).toBe(wideLayout);

    store().openSettingsTab();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(localStorage.getItem(LAYOUT_KEY)).toBe(wideLayout);
    expect(JSON.parse(localStorage.getItem(OPEN_TABS_KEY)!).map((tab: OpenTabRecord) => tab.id)).toContain(
      "settings",
    );

    store().toggleSidebar();
    expect(store()).toMatchObject({ sidebarCollapsed: false, chatCollapsed: true });
    store().closeCompactDrawers();
    expect(store().sidebarCollapsed).toBe(true);

    posture.compactWeb = false;
    store().autoCollapse(1400);
    expect(store()).toMatchObject({ compactWebState: null, sidebarCollapsed: false, chatCollapsed: false });
  });
});

describe("layoutComponentsExist", () => {
  it.each<[string, unknown, boolean]>([
    ["known components", { panels: { a: { contentComponent: "asset", tabComponent: "assetTab" } } }, true],
    ["no tab component", { panels: { a: { contentComponent: "dashboard" } } }, true],
    ["unknown content", { panels: { a: { contentComponent: "news" } } }, false],
    ["known but not built", { panels: { a: { contentComponent: "research" } } }, false],
    ["unknown tab", { panels: { a: { contentComponent: "asset", tabComponent: "x" } } }, false],
    ["a broken panel entry", { panels: { a: null } }, false],
    ["no panels at all (the dock decides)", { grid: {} }, true],
  ])("%s", (_case, layout, expected) => {
    expect(layoutComponentsExist(layout)).toBe(expected);
  });
});
