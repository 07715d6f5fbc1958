// The dock's handle, the rails' flags and widths, and the operations every subsystem uses to open,
// focus and close panels. Persistence of the dock (layout JSON, tab list, active tab) lives here too.
import type { DockviewApi, DockviewGroupPanel, DockviewIDisposable, IDockviewPanel } from "dockview-react";
import { create } from "zustand";
import {
  isCompactWeb,
  isDualScreen,
  isNarrowTouchLayout,
  isPhoneOverlay,
  shouldOverlayRails,
} from "../../foundation/device";
import { onAppEvent } from "../../foundation/events";
import { IS_MOBILE } from "../../foundation/platform";
import { analytics } from "../../telemetry";
import { normalizeSymbol } from "../command/symbols";
import { isPanelComponentAvailable } from "./availablePanels";
import {
  type AssetRef,
  assetPanelId,
  type OpenTabRecord,
  panelDescriptor,
  panelReach,
  parseOpenTabs,
  SINGLETON_PANELS,
  type SingletonPanelId,
  TAB_COMPONENT_NAMES,
} from "./panelIds";
import {
  ACTIVE_TAB_KEY,
  ACTIVITY_RAIL_COLLAPSED_KEY,
  ACTIVITY_RAIL_WIDTH_KEY,
  CHAT_COLLAPSED_KEY,
  CHAT_USER_FOLDED_KEY,
  CHAT_WIDTH_KEY,
  EXPLORER_USER_FOLDED_KEY,
  LAYOUT_KEY,
  OPEN_TABS_KEY,
  readBoolean,
  readKey,
  readWidth,
  removeKey,
  SIDEBAR_COLLAPSED_KEY,
  SIDEBAR_WIDTH_KEY,
  writeKey,
} from "./storage";

export const SAVE_DEBOUNCE_MS = 300;

export type LayoutSaveIssue = null | "kept" | "failed";

export interface SidebarStates {
  sidebarCollapsed: boolean;
  chatCollapsed: boolean;
  activityRailCollapsed: boolean;
}

/** The six rail flags of the wide layout. */
export interface RailFlags extends SidebarStates {
  sidebarManuallyOpened: boolean;
  chatManuallyOpened: boolean;
  activityRailManuallyOpened: boolean;
}

export interface LayoutState extends RailFlags {
  compactWebState: { wide: RailFlags } | null;
  layoutSaveIssue: LayoutSaveIssue;
  sidebarWidth: number;
  chatWidth: number;
  activityRailWidth: number;
  dockviewApi: DockviewApi | null;
}

export interface LayoutActions {
  setDockviewApi(api: DockviewApi): void;
  openAssetTab(asset: AssetRef, groupId?: string): void;
  openDashboardTab(): void;
  openSettingsTab(): void;
  openStatusTab(): void;
  openPortfolioTab(): void;
  openBotPortfolioTab(): void;
  openEarningsCalendarTab(): void;
  openResearchTab(): void;
  closeActiveTab(): void;
  toggleSidebar(): void;
  toggleChat(): void;
  toggleActivityRail(): void;
  setSidebarWidth(px: number): void;
  setChatWidth(px: number): void;
  setActivityRailWidth(px: number): void;
  autoCollapse(windowWidth: number): void;
  syncCompactWeb(windowWidth: number): void;
  closeCompactDrawers(): void;
  getSidebarStates(): SidebarStates;
  setSidebarStates(states: SidebarStates): void;
}

export type LayoutStore = LayoutState & LayoutActions;

declare global {
  interface Window {
    /** 1 while the user folded the explorer by hand: the posture rules then leave it folded. */
    __zuvoNoReopen?: number;
  }
}

// Module-level state beside the store.
let saveTimer: ReturnType<typeof setTimeout> | null = null;
let restoring = false;
/** Set when the stored layout could not be read or restored: never overwrite it in this page. */
let savingDisabled = false;
/** True while the compact web layout is active: the tab list is saved, the layout JSON is not. */
let layoutJsonSuspended = false;
let dockSubscriptions: DockviewIDisposable[] = [];
/** The usage-reach keys reported in this page load. */
const reachReported = new Set<string>();

function windowWidth(): number {
  return typeof window === "undefined" ? 0 : window.innerWidth;
}

function defaultWidths() {
  return IS_MOBILE ? { sidebar: 200, chat: 260, activity: 200 } : { sidebar: 240, chat: 300, activity: 260 };
}

function persistFlag(key: string, value: boolean): boolean {
  return writeKey(key, value ? "true" : "false");
}

/** The rails overlay the dock: opening a panel folds the explorer out of the way. */
function railsOverlayDock(): boolean {
  return isPhoneOverlay() || (isNarrowTouchLayout() && !isDualScreen());
}

function initialState(): LayoutState {
  const widths = defaultWidths();
  const persisted: RailFlags = {
    sidebarCollapsed: readBoolean(SIDEBAR_COLLAPSED_KEY, false),
    chatCollapsed: readBoolean(CHAT_COLLAPSED_KEY, false),
    activityRailCollapsed: readBoolean(ACTIVITY_RAIL_COLLAPSED_KEY, true),
    sidebarManuallyOpened: false,
    chatManuallyOpened: false,
    activityRailManuallyOpened: false,
  };
  const compact = isCompactWeb(windowWidth());
  // Starting compact: the merged single-group dock must not overwrite the stored wide layout.
  layoutJsonSuspended = compact;
  const phone = isPhoneOverlay();
  const dual = isDualScreen();
  const sideRailsFolded = compact || phone ? true : dual ? false : undefined;
  return {
    compactWebState: compact ? { wide: persisted } : null,
    layoutSaveIssue: null,
    sidebarCollapsed: sideRailsFolded ?? persisted.sidebarCollapsed,
    chatCollapsed: sideRailsFolded ?? persisted.chatCollapsed,
    activityRailCollapsed: compact ? true : persisted.activityRailCollapsed,
    sidebarWidth: readWidth(SIDEBAR_WIDTH_KEY, widths.sidebar),
    chatWidth: readWidth(CHAT_WIDTH_KEY, widths.chat),
    activityRailWidth: readWidth(ACTIVITY_RAIL_WIDTH_KEY, widths.activity),
    dockviewApi: null,
    sidebarManuallyOpened: false,
    chatManuallyOpened: false,
    activityRailManuallyOpened: false,
  };
}

/** The minimum width of every dock panel for the current rails and window. */
export function minimumPanelWidth(state: LayoutState, width: number): number {
  if (state.compactWebState) return Math.max(1, Math.min(520, width - 2));
  const rails =
    (state.sidebarCollapsed ? 0 : state.sidebarWidth) +
    (state.chatCollapsed ? 0 : state.chatWidth) +
    (state.activityRailCollapsed ? 0 : state.activityRailWidth);
  return Math.min(520, Math.max(320, width - rails - 24));
}

/** Panels take their width from their group, so the constraint goes on the panel's group. */
function applyMinimumWidth(panel: IDockviewPanel, minimumWidth: number): void {
  try {
    panel.group.api.setConstraints({ minimumWidth });
  } catch {
    // A panel being torn down refuses constraint updates; nothing to keep.
  }
}

function isCompactOrPhone(state: LayoutState): boolean {
  return state.compactWebState !== null || isPhoneOverlay();
}

/** Move every panel into one group (compact web and phone overlay layouts). */
export function mergeGroups(api: DockviewApi): void {
  const groups = api.groups;
  if (groups.length < 2) return;
  const target = api.activeGroup ?? groups[0];
  if (!target) return;
  const active = api.activePanel;
  for (const group of groups) {
    if (group === target) continue;
    for (const panel of [...group.panels]) {
      try {
        panel.api.moveTo({ group: target });
      } catch {
        // One panel that will not move must not stop the others.
      }
    }
  }
  try {
    active?.api.setActive();
  } catch {
    // The active panel vanished during the merge.
  }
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

function clearDockQuietly(api: DockviewApi): void {
  try {
    api.clear();
  } catch {
    // A dock that cannot even clear is left as it is.
  }
}

function addRecord(api: DockviewApi, record: OpenTabRecord, group?: DockviewGroupPanel): IDockviewPanel {
  if (!isPanelComponentAvailable(record.component)) {
    throw new Error(`panel component ${record.component} is not part of this build`);
  }
  return api.addPanel({
    id: record.id,
    component: record.component,
    tabComponent: record.tabComponent,
    title: record.title,
    params: record.params,
    ...(group ? { position: { referenceGroup: group } } : {}),
  });
}

function activateStored(api: DockviewApi): void {
  const active = readKey(ACTIVE_TAB_KEY);
  if (!active.ok) {
    savingDisabled = true;
    return;
  }
  if (!active.value) return;
  try {
    api.getPanel(active.value)?.api.setActive();
  } catch {
    // Activation errors are harmless: some panel stays active.
  }
}

function readStoredTabs(): OpenTabRecord[] | null {
  const read = readKey(OPEN_TABS_KEY);
  if (!read.ok) {
    savingDisabled = true;
    return null;
  }
  return parseOpenTabs(read.value);
}

/** Restore the dock from storage; true when it opened something. */
function restore(api: DockviewApi): boolean {
  const stored = readKey(LAYOUT_KEY);
  if (!stored.ok) savingDisabled = true;
  const raw = stored.ok ? stored.value : null;
  if (raw) {
    let layout: unknown;
    let parsed = true;
    try {
      layout = JSON.parse(raw);
    } catch {
      parsed = false;
      removeKey(LAYOUT_KEY);
    }
    if (parsed) {
      let applied = false;
      if (layoutComponentsExist(layout)) {
        try {
          api.fromJSON(layout as Parameters<DockviewApi["fromJSON"]>[0]);
          applied = true;
        } catch {
          applied = false;
        }
      }
      if (!applied) {
        // Keep the stored layout untouched for a build that can read it; use the tab list instead.
        savingDisabled = true;
        clearDockQuietly(api);
      } else if (api.panels.length > 0) {
        reconcileWithTabs(api);
        return true;
      }
    }
  }

  const tabs = readStoredTabs();
  if (!tabs || tabs.length === 0) return false;
  try {
    for (const record of tabs) addRecord(api, record);
    activateStored(api);
  } catch {
    savingDisabled = true;
    clearDockQuietly(api);
    return false;
  }
  return true;
}

function reconcileWithTabs(api: DockviewApi): void {
  const tabs = readStoredTabs();
  if (tabs) {
    try {
      const wanted = new Set(tabs.map((record) => record.id));
      for (const panel of [...api.panels]) {
        if (!wanted.has(panel.id)) api.removePanel(panel);
      }
      for (const record of tabs) {
        const existing = api.getPanel(record.id);
        if (existing) existing.api.updateParameters(record.params);
        else addRecord(api, record, api.activeGroup);
      }
    } catch {
      savingDisabled = true;
    }
  }
  activateStored(api);
}

function tabRecords(api: DockviewApi): OpenTabRecord[] {
  const records: OpenTabRecord[] = [];
  for (const panel of api.panels) {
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

function clearSaveTimer(): void {
  if (saveTimer !== null) clearTimeout(saveTimer);
  saveTimer = null;
}

function disposeDockSubscriptions(): void {
  for (const subscription of dockSubscriptions) {
    try {
      subscription.dispose();
    } catch {
      // Already disposed with its dock.
    }
  }
  dockSubscriptions = [];
}

const assetOpenedListeners = new Set<(asset: AssetRef) => void>();

/** Called with every asset opened in the dock (the watchlists keep the recently viewed list). */
export function onAssetTabOpened(listener: (asset: AssetRef) => void): () => void {
  assetOpenedListeners.add(listener);
  return () => assetOpenedListeners.delete(listener);
}

export const useLayoutStore = create<LayoutStore>()((set, get) => {
  const applyMinimumWidths = (): void => {
    const api = get().dockviewApi;
    if (!api) return;
    const minimumWidth = minimumPanelWidth(get(), windowWidth());
    for (const panel of api.panels) applyMinimumWidth(panel, minimumWidth);
  };

  const save = (api: DockviewApi): void => {
    let ok = true;
    if (!layoutJsonSuspended) {
      let json: string | null = null;
      try {
        json = JSON.stringify(api.toJSON());
      } catch {
        json = null;
      }
      ok = json !== null && writeKey(LAYOUT_KEY, json) && ok;
    }
    ok = writeKey(OPEN_TABS_KEY, JSON.stringify(tabRecords(api))) && ok;
    ok = writeKey(ACTIVE_TAB_KEY, api.activePanel?.id ?? "") && ok;
    const issue = get().layoutSaveIssue;
    if (!ok && issue !== "failed") set({ layoutSaveIssue: "failed" });
    else if (ok && issue === "failed") set({ layoutSaveIssue: null });
  };

  const scheduleSave = (api: DockviewApi): void => {
    if (restoring || savingDisabled) return;
    clearSaveTimer();
    saveTimer = setTimeout(() => {
      saveTimer = null;
      if (savingDisabled || get().dockviewApi !== api) return;
      save(api);
    }, SAVE_DEBOUNCE_MS);
  };

  const subscribe = (api: DockviewApi): void => {
    disposeDockSubscriptions();
    dockSubscriptions = [
      api.onDidAddPanel((panel) => {
        applyMinimumWidth(panel, minimumPanelWidth(get(), windowWidth()));
        scheduleSave(api);
      }),
      api.onDidRemovePanel(() => scheduleSave(api)),
      api.onDidAddGroup(() => {
        if (!restoring && get().compactWebState === null) {
          layoutJsonSuspended = false;
          scheduleSave(api);
        }
      }),
      api.onDidMovePanel(() => {
        if (!restoring && get().compactWebState === null) {
          layoutJsonSuspended = false;
          scheduleSave(api);
        }
      }),
      api.onDidLayoutChange(() => {
        scheduleSave(api);
        if (isCompactOrPhone(get())) mergeGroups(api);
      }),
      api.onDidActivePanelChange((event) => {
        scheduleSave(api);
        // The screen view of the active panel goes to the cloud analytics here once it exists.
        const reach = !restoring && event.panel ? panelReach(event.panel.id) : null;
        if (reach && !reachReported.has(reach.key)) {
          reachReported.add(reach.key);
          analytics.emitReach(reach.surface, reach.props);
        }
      }),
    ];
  };

  /** Fold the explorer out of the way when rails overlay the dock. */
  const foldExplorerForPanel = (): void => {
    const state = get();
    if (state.sidebarCollapsed || !railsOverlayDock()) return;
    if (state.compactWebState === null) persistFlag(SIDEBAR_COLLAPSED_KEY, true);
    set({ sidebarCollapsed: true, sidebarManuallyOpened: false });
    applyMinimumWidths();
  };

  const openSingleton = (id: SingletonPanelId): void => {
    const api = get().dockviewApi;
    if (!api) return;
    foldExplorerForPanel();
    const existing = api.getPanel(id);
    if (existing) {
      existing.api.setActive();
      return;
    }
    const spec = SINGLETON_PANELS[id];
    // A singleton whose panel has not been built into this program yet cannot be shown.
    if (!isPanelComponentAvailable(spec.component)) return;
    const group = api.activeGroup;
    api.addPanel({
      id,
      component: spec.component,
      tabComponent: spec.tabComponent,
      title: spec.title,
      params: {},
      ...(group ? { position: { referenceGroup: group } } : {}),
    });
  };

  const setWidth = (key: string, field: "sidebarWidth" | "chatWidth" | "activityRailWidth", px: number) => {
    writeKey(key, String(px));
    set({ [field]: px } as Pick<LayoutState, typeof field>);
    applyMinimumWidths();
  };

  return {
    ...initialState(),

    setDockviewApi(api) {
      clearSaveTimer();
      set({ dockviewApi: api });
      if (isCompactOrPhone(get())) mergeGroups(api);
      subscribe(api);
      restoring = true;
      let opened = false;
      try {
        opened = restore(api);
      } finally {
        restoring = false;
      }
      if (savingDisabled) set({ layoutSaveIssue: "kept" });
      if (get().compactWebState !== null) mergeGroups(api);
      applyMinimumWidths();
      if (!opened && api.panels.length === 0) openSingleton("dashboard");
    },

    openAssetTab(asset, groupId) {
      const api = get().dockviewApi;
      if (!api) return;
      foldExplorerForPanel();
      const symbol = normalizeSymbol(asset.symbol);
      const ref: AssetRef = { symbol, name: asset.name || symbol, type: asset.type };
      for (const listener of assetOpenedListeners) listener(ref);
      const id = assetPanelId(ref.type, symbol);
      const existing = api.getPanel(id);
      if (existing) {
        existing.api.setActive();
        return;
      }
      // The cloud analytics event "view_chart" {symbol, asset_type} is reported here once telemetry exists.
      if (!isPanelComponentAvailable("asset")) return;
      const group = (groupId ? api.getGroup(groupId) : undefined) ?? api.activeGroup;
      api.addPanel({
        id,
        component: "asset",
        tabComponent: "assetTab",
        title: symbol,
        params: { asset: ref },
        ...(group ? { position: { referenceGroup: group.id } } : {}),
      });
    },

    openDashboardTab: () => openSingleton("dashboard"),
    openSettingsTab: () => openSingleton("settings"),
    openStatusTab: () => openSingleton("status"),
    openPortfolioTab: () => openSingleton("portfolio"),
    openBotPortfolioTab: () => openSingleton("bot-portfolio"),
    openEarningsCalendarTab: () => openSingleton("earnings-calendar"),
    openResearchTab: () => openSingleton("research"),

    closeActiveTab() {
      const api = get().dockviewApi;
      const panel = api?.activePanel;
      if (api && panel) api.removePanel(panel);
    },

    toggleSidebar() {
      const state = get();
      const folding = !state.sidebarCollapsed;
      if (state.compactWebState !== null) {
        set({ sidebarCollapsed: folding, chatCollapsed: true });
        applyMinimumWidths();
        return;
      }
      persistFlag(SIDEBAR_COLLAPSED_KEY, folding);
      if (folding) writeKey(EXPLORER_USER_FOLDED_KEY, "1", "session");
      else removeKey(EXPLORER_USER_FOLDED_KEY, "session");
      window.__zuvoNoReopen = folding ? 1 : 0;
      const next: Partial<LayoutState> = { sidebarCollapsed: folding, sidebarManuallyOpened: !folding };
      if (!folding && shouldOverlayRails() && !state.chatCollapsed) {
        persistFlag(CHAT_COLLAPSED_KEY, true);
        writeKey(CHAT_USER_FOLDED_KEY, "1", "session");
        next.chatCollapsed = true;
      }
      set(next);
      applyMinimumWidths();
    },

    toggleChat() {
      const state = get();
      const folding = !state.chatCollapsed;
      if (state.compactWebState !== null) {
        set({ chatCollapsed: folding, sidebarCollapsed: true });
        applyMinimumWidths();
        return;
      }
      persistFlag(CHAT_COLLAPSED_KEY, folding);
      if (folding) writeKey(CHAT_USER_FOLDED_KEY, "1", "session");
      else removeKey(CHAT_USER_FOLDED_KEY, "session");
      const next: Partial<LayoutState> = { chatCollapsed: folding, chatManuallyOpened: !folding };
      if (!folding && shouldOverlayRails() && !state.sidebarCollapsed) {
        persistFlag(SIDEBAR_COLLAPSED_KEY, true);
        next.sidebarCollapsed = true;
      }
      set(next);
      applyMinimumWidths();
    },

    toggleActivityRail() {
      const state = get();
      if (state.compactWebState !== null) return;
      const folding = !state.activityRailCollapsed;
      persistFlag(ACTIVITY_RAIL_COLLAPSED_KEY, folding);
      set({ activityRailCollapsed: folding, activityRailManuallyOpened: !folding });
      applyMinimumWidths();
    },

    setSidebarWidth: (px) => setWidth(SIDEBAR_WIDTH_KEY, "sidebarWidth", px),
    setChatWidth: (px) => setWidth(CHAT_WIDTH_KEY, "chatWidth", px),
    setActivityRailWidth: (px) => setWidth(ACTIVITY_RAIL_WIDTH_KEY, "activityRailWidth", px),

    autoCollapse(width) {
      const wasCompact = get().compactWebState !== null;
      get().syncCompactWeb(width);
      if (wasCompact || get().compactWebState !== null) {
        applyMinimumWidths();
        return;
      }
      if (isDualScreen() || isPhoneOverlay()) {
        applyMinimumWidths();
        return;
      }
      const [allRails, chatOnly] = IS_MOBILE ? [1200, 1400] : [900, 1200];
      const state = get();
      const next: Partial<LayoutState> = {};
      const foldSidebar = width < allRails;
      const foldChat = width < chatOnly;
      if (foldSidebar && !state.sidebarCollapsed && !state.sidebarManuallyOpened) {
        persistFlag(SIDEBAR_COLLAPSED_KEY, true);
        next.sidebarCollapsed = true;
      }
      if (foldChat && !state.chatCollapsed && !state.chatManuallyOpened) {
        persistFlag(CHAT_COLLAPSED_KEY, true);
        next.chatCollapsed = true;
      }
      if (foldSidebar && !state.activityRailCollapsed && !state.activityRailManuallyOpened) {
        persistFlag(ACTIVITY_RAIL_COLLAPSED_KEY, true);
        next.activityRailCollapsed = true;
      }
      if (Object.keys(next).length > 0) set(next);
      applyMinimumWidths();
    },

    syncCompactWeb(width) {
      const state = get();
      const compact = isCompactWeb(width);
      if (compact && state.compactWebState === null) {
        const api = state.dockviewApi;
        if (api && !savingDisabled) {
          // Keep the wide layout: it is the one the next wide window restores.
          let ok = false;
          try {
            ok = writeKey(LAYOUT_KEY, JSON.stringify(api.toJSON()));
          } catch {
            ok = false;
          }
          if (!ok && state.layoutSaveIssue !== "failed") set({ layoutSaveIssue: "failed" });
        }
        layoutJsonSuspended = true;
        set({
          compactWebState: {
            wide: {
              sidebarCollapsed: state.sidebarCollapsed,
              chatCollapsed: state.chatCollapsed,
              activityRailCollapsed: state.activityRailCollapsed,
              sidebarManuallyOpened: state.sidebarManuallyOpened,
              chatManuallyOpened: state.chatManuallyOpened,
              activityRailManuallyOpened: state.activityRailManuallyOpened,
            },
          },
          sidebarCollapsed: true,
          chatCollapsed: true,
          activityRailCollapsed: true,
        });
        if (api) mergeGroups(api);
        applyMinimumWidths();
      } else if (!compact && state.compactWebState !== null) {
        set({ ...state.compactWebState.wide, compactWebState: null });
        applyMinimumWidths();
      }
    },

    closeCompactDrawers() {
      if (get().compactWebState === null) return;
      set({ sidebarCollapsed: true, chatCollapsed: true });
      applyMinimumWidths();
    },

    getSidebarStates() {
      const state = get();
      const source = state.compactWebState?.wide ?? state;
      return {
        sidebarCollapsed: source.sidebarCollapsed,
        chatCollapsed: source.chatCollapsed,
        activityRailCollapsed: source.activityRailCollapsed,
      };
    },

    setSidebarStates(states) {
      const state = get();
      const persist = (flags: SidebarStates) => {
        persistFlag(SIDEBAR_COLLAPSED_KEY, flags.sidebarCollapsed);
        persistFlag(CHAT_COLLAPSED_KEY, flags.chatCollapsed);
        persistFlag(ACTIVITY_RAIL_COLLAPSED_KEY, flags.activityRailCollapsed);
      };
      const manual = {
        sidebarManuallyOpened: true,
        chatManuallyOpened: true,
        activityRailManuallyOpened: true,
      };
      if (state.compactWebState !== null) {
        persist(states);
        set({ compactWebState: { wide: { ...states, ...manual } } });
        return;
      }
      const next = { ...states };
      if (shouldOverlayRails() && !next.sidebarCollapsed && !next.chatCollapsed) next.sidebarCollapsed = true;
      if (
        next.sidebarCollapsed === state.sidebarCollapsed &&
        next.chatCollapsed === state.chatCollapsed &&
        next.activityRailCollapsed === state.activityRailCollapsed
      ) {
        return;
      }
      persist(next);
      set({ ...next, ...manual });
      applyMinimumWidths();
    },
  };
});

// The dock is unmounted with the signed-in shell: its handle must not outlive it.
onAppEvent("zuvo:auth-logout", () => {
  clearSaveTimer();
  disposeDockSubscriptions();
  useLayoutStore.setState({ dockviewApi: null });
});

/** Test helper: module-level flags and the store back to a fresh page load. */
export function resetLayoutStoreForTests(): void {
  clearSaveTimer();
  disposeDockSubscriptions();
  restoring = false;
  savingDisabled = false;
  layoutJsonSuspended = false;
  reachReported.clear();
  useLayoutStore.setState(initialState());
}
