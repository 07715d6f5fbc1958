// The dock's handle, the rails' flags and widths, and the operations every subsystem uses to open,
// focus and close panels. The store is built with its dependencies (`createLayoutStore`): the rails'
// rules are the pure functions of posture.ts, the dock's storage is the LayoutPersistence service.
import type { DockviewApi, DockviewIDisposable, IDockviewPanel } from "dockview-react";
import { create, type StoreApi, type UseBoundStore } from "zustand";
import {
  isCompactWeb,
  isDualScreen,
  isNarrowTouchLayout,
  isPhoneOverlay,
  shouldOverlayRails,
} from "../../foundation/device";
import { onAppEvent } from "../../foundation/events";
import { pendingSaves } from "../../foundation/lifecycle";
import { IS_MOBILE } from "../../foundation/platform";
import { analytics, cloudAnalytics } from "../../telemetry";
import { normalizeSymbol } from "../command/symbols";
import { isPanelComponentAvailable } from "./availablePanels";
import { issueAfterSave, type LayoutSaveIssue, minimumPanelWidth } from "./dockLayout";
import { addRecord, LayoutPersistence } from "./layoutPersistence";
import {
  type AssetRef,
  assetPanelId,
  type OpenTabRecord,
  type PanelId,
  panelReach,
  SINGLETON_PANELS,
  type SingletonPanelId,
} from "./panelIds";
import {
  autoCollapse,
  closeCompactDrawers,
  enterCompact,
  foldExplorerForPanel,
  initialRails,
  leaveCompact,
  type Posture,
  type RailChange,
  type RailState,
  type SidebarStates,
  setSidebarStates,
  sidebarStatesOf,
  toggleActivityRail,
  toggleChat,
  toggleSidebar,
} from "./posture";
import {
  ACTIVITY_RAIL_COLLAPSED_KEY,
  ACTIVITY_RAIL_WIDTH_KEY,
  CHAT_COLLAPSED_KEY,
  CHAT_USER_FOLDED_KEY,
  CHAT_WIDTH_KEY,
  EXPLORER_USER_FOLDED_KEY,
  readBoolean,
  readWidth,
  removeKey,
  SIDEBAR_COLLAPSED_KEY,
  SIDEBAR_WIDTH_KEY,
  writeKey,
} from "./storage";

export { type LayoutSaveIssue, layoutComponentsExist, minimumPanelWidth } from "./dockLayout";
export { SAVE_DEBOUNCE_MS } from "./layoutPersistence";
export type { RailFlags, SidebarStates } from "./posture";

export interface LayoutState extends RailState {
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
  /**
   * Replaces every open tab with `records`, in order (a record the dock refuses is skipped; none
   * at all opens the dashboard), then activates `activeId` when it is open.
   */
  replaceTabs(records: readonly OpenTabRecord[], activeId: PanelId | null): void;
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

/** What the device says about the window; read at each change. */
export interface PostureProbe {
  isCompactWeb(width: number): boolean;
  isPhoneOverlay(): boolean;
  isDualScreen(): boolean;
  isNarrowTouchLayout(): boolean;
  shouldOverlayRails(): boolean;
  isMobile: boolean;
}

export interface LayoutStoreDeps {
  posture: PostureProbe;
  windowWidth: () => number;
  /** Adds a listener on the in-page event bus; returns its remover. */
  onAppEvent: (name: string, handler: () => void) => () => void;
  /** The posture rules' mark of a hand-folded explorer. */
  setNoReopen: (folded: boolean) => void;
  /** Usage reach of a panel kind (reported once per key and page load). */
  emitReach: (surface: string, props: Record<string, unknown>) => void;
  /** The dock's screen views and newly opened charts, as cloud-analytics events. */
  cloud: {
    logScreenView(screen: string): void;
    trackViewChart(symbol: string, assetType?: string): void;
  };
}

export interface LayoutStoreHandle {
  useLayoutStore: UseBoundStore<StoreApi<LayoutStore>>;
  /** Called with every asset opened in the dock (the watchlists keep the recently viewed list). */
  onAssetTabOpened: (listener: (asset: AssetRef) => void) => () => void;
  /** Writes a pending dock save at once (the page is being left). */
  flush: () => void;
  /** This page's dock stops saving until the next load: what was just stored is what it opens. */
  holdSaves: () => void;
  /** Back to a fresh page load: state, pending save and dock subscriptions. */
  reset: () => void;
  /** Removes the event listener, the pending save and the dock subscriptions. */
  dispose: () => void;
}

const FLAG_KEYS: Record<keyof SidebarStates, string> = {
  sidebarCollapsed: SIDEBAR_COLLAPSED_KEY,
  chatCollapsed: CHAT_COLLAPSED_KEY,
  activityRailCollapsed: ACTIVITY_RAIL_COLLAPSED_KEY,
};

/** Panels take their width from their group, so the constraint goes on the panel's group. */
function applyMinimumWidth(panel: IDockviewPanel, minimumWidth: number): void {
  try {
    panel.group.api.setConstraints({ minimumWidth });
  } catch {
    // A panel being torn down refuses constraint updates; nothing to keep.
  }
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

function disposeAll(subscriptions: DockviewIDisposable[]): void {
  for (const subscription of subscriptions) {
    try {
      subscription.dispose();
    } catch {
      // Already disposed with its dock.
    }
  }
}

export function createLayoutStore(deps: LayoutStoreDeps): LayoutStoreHandle {
  const probe = deps.posture;
  const posture = (): Posture => ({
    mobile: probe.isMobile,
    dualScreen: probe.isDualScreen(),
    phoneOverlay: probe.isPhoneOverlay(),
    overlayRails: probe.shouldOverlayRails(),
    railsOverlayDock: probe.isPhoneOverlay() || (probe.isNarrowTouchLayout() && !probe.isDualScreen()),
  });
  let dockSubscriptions: DockviewIDisposable[] = [];
  const assetOpenedListeners = new Set<(asset: AssetRef) => void>();
  /** The usage-reach keys reported in this page load. */
  const reachReported = new Set<string>();

  const persistence = new LayoutPersistence({
    currentDock: () => useLayoutStore.getState().dockviewApi,
    onSaved: (ok) => {
      const issue = useLayoutStore.getState().layoutSaveIssue;
      const next = issueAfterSave(issue, ok);
      if (next !== issue) useLayoutStore.setState({ layoutSaveIssue: next });
    },
  });

  const initialState = (): LayoutState => {
    const widths = probe.isMobile
      ? { sidebar: 200, chat: 260, activity: 200 }
      : { sidebar: 240, chat: 300, activity: 260 };
    const compact = probe.isCompactWeb(deps.windowWidth());
    // Starting compact: the merged single-group dock must not overwrite the stored wide layout.
    persistence.suspendLayoutJson(compact);
    const persisted: SidebarStates = {
      sidebarCollapsed: readBoolean(SIDEBAR_COLLAPSED_KEY, false),
      chatCollapsed: readBoolean(CHAT_COLLAPSED_KEY, false),
      activityRailCollapsed: readBoolean(ACTIVITY_RAIL_COLLAPSED_KEY, true),
    };
    return {
      ...initialRails(persisted, compact, posture()),
      layoutSaveIssue: null,
      sidebarWidth: readWidth(SIDEBAR_WIDTH_KEY, widths.sidebar),
      chatWidth: readWidth(CHAT_WIDTH_KEY, widths.chat),
      activityRailWidth: readWidth(ACTIVITY_RAIL_WIDTH_KEY, widths.activity),
      dockviewApi: null,
    };
  };

  const useLayoutStore = create<LayoutStore>()((set, get) => {
    const applyMinimumWidths = (): void => {
      const api = get().dockviewApi;
      if (!api) return;
      const minimumWidth = minimumPanelWidth(get(), deps.windowWidth());
      for (const panel of api.panels) applyMinimumWidth(panel, minimumWidth);
    };

    /** Writes what a rail change persists, then applies it. */
    const apply = (rails: RailChange | null): void => {
      if (!rails) return;
      for (const [flag, value] of Object.entries(rails.persist) as [keyof SidebarStates, boolean][]) {
        writeKey(FLAG_KEYS[flag], value ? "true" : "false");
      }
      const marks: [boolean | undefined, string][] = [
        [rails.userFolded.explorer, EXPLORER_USER_FOLDED_KEY],
        [rails.userFolded.chat, CHAT_USER_FOLDED_KEY],
      ];
      for (const [mark, key] of marks) {
        if (mark === true) writeKey(key, "1", "session");
        else if (mark === false) removeKey(key, "session");
      }
      if (rails.noReopen !== undefined) deps.setNoReopen(rails.noReopen);
      set(rails.next);
      applyMinimumWidths();
    };

    const isCompactOrPhone = (): boolean => get().compactWebState !== null || probe.isPhoneOverlay();

    const subscribe = (api: DockviewApi): void => {
      disposeAll(dockSubscriptions);
      const onStructure = () => {
        if (!persistence.restoring && get().compactWebState === null) {
          persistence.suspendLayoutJson(false);
          persistence.schedule(api);
        }
      };
      dockSubscriptions = [
        api.onDidAddPanel((panel) => {
          applyMinimumWidth(panel, minimumPanelWidth(get(), deps.windowWidth()));
          persistence.schedule(api);
        }),
        api.onDidRemovePanel(() => persistence.schedule(api)),
        api.onDidAddGroup(onStructure),
        api.onDidMovePanel(onStructure),
        api.onDidLayoutChange(() => {
          persistence.schedule(api);
          if (isCompactOrPhone()) mergeGroups(api);
        }),
        api.onDidActivePanelChange((event) => {
          persistence.schedule(api);
          if (event.panel) deps.cloud.logScreenView(event.panel.id);
          const reach = !persistence.restoring && event.panel ? panelReach(event.panel.id) : null;
          if (reach && !reachReported.has(reach.key)) {
            reachReported.add(reach.key);
            deps.emitReach(reach.surface, reach.props);
          }
        }),
      ];
    };

    const openSingleton = (id: SingletonPanelId): void => {
      const api = get().dockviewApi;
      if (!api) return;
      apply(foldExplorerForPanel(get(), posture()));
      const existing = api.getPanel(id);
      if (existing) {
        existing.api.setActive();
        return;
      }
      const panel = SINGLETON_PANELS[id];
      // A singleton whose panel has not been built into this program yet cannot be shown.
      if (!isPanelComponentAvailable(panel.component)) return;
      const group = api.activeGroup;
      api.addPanel({
        id,
        component: panel.component,
        tabComponent: panel.tabComponent,
        title: panel.title,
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
        persistence.cancel();
        set({ dockviewApi: api });
        if (isCompactOrPhone()) mergeGroups(api);
        subscribe(api);
        const opened = persistence.restore(api);
        if (persistence.savingDisabled) set({ layoutSaveIssue: "kept" });
        if (get().compactWebState !== null) mergeGroups(api);
        applyMinimumWidths();
        if (!opened && api.panels.length === 0) openSingleton("dashboard");
      },

      openAssetTab(asset, groupId) {
        const api = get().dockviewApi;
        if (!api) return;
        apply(foldExplorerForPanel(get(), posture()));
        const symbol = normalizeSymbol(asset.symbol);
        const ref: AssetRef = { symbol, name: asset.name || symbol, type: asset.type };
        for (const listener of assetOpenedListeners) listener(ref);
        const id = assetPanelId(ref.type, symbol);
        const existing = api.getPanel(id);
        if (existing) {
          existing.api.setActive();
          return;
        }
        deps.cloud.trackViewChart(symbol, ref.type);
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

      replaceTabs(records, activeId) {
        const api = get().dockviewApi;
        if (!api) return;
        for (const panel of [...api.panels]) api.removePanel(panel);
        if (records.length === 0) {
          openSingleton("dashboard");
          return;
        }
        for (const record of records) {
          try {
            addRecord(api, { ...record, params: record.params ?? {} });
          } catch {
            // A record this dock cannot show is left out; the others open.
          }
        }
        if (activeId) api.getPanel(activeId)?.api.setActive();
      },

      toggleSidebar: () => apply(toggleSidebar(get(), posture())),
      toggleChat: () => apply(toggleChat(get(), posture())),
      toggleActivityRail: () => apply(toggleActivityRail(get())),

      setSidebarWidth: (px) => setWidth(SIDEBAR_WIDTH_KEY, "sidebarWidth", px),
      setChatWidth: (px) => setWidth(CHAT_WIDTH_KEY, "chatWidth", px),
      setActivityRailWidth: (px) => setWidth(ACTIVITY_RAIL_WIDTH_KEY, "activityRailWidth", px),

      autoCollapse(width) {
        const wasCompact = get().compactWebState !== null;
        get().syncCompactWeb(width);
        if (!wasCompact && get().compactWebState === null) apply(autoCollapse(get(), width, posture()));
        applyMinimumWidths();
      },

      syncCompactWeb(width) {
        const state = get();
        const compact = probe.isCompactWeb(width);
        if (compact && state.compactWebState === null) {
          const api = state.dockviewApi;
          if (api) persistence.saveLayoutJson(api);
          persistence.suspendLayoutJson(true);
          apply(enterCompact(state));
          if (api) mergeGroups(api);
          applyMinimumWidths();
        } else if (!compact) {
          apply(leaveCompact(state));
        }
      },

      closeCompactDrawers: () => apply(closeCompactDrawers(get())),

      getSidebarStates: () => sidebarStatesOf(get()),

      setSidebarStates: (states) => apply(setSidebarStates(get(), states, posture())),
    };
  });

  const forgetDock = () => {
    persistence.cancel();
    disposeAll(dockSubscriptions);
    dockSubscriptions = [];
  };
  // The dock is unmounted with the signed-in shell: its handle must not outlive it.
  const removeLogoutListener = deps.onAppEvent("zuvo:auth-logout", () => {
    forgetDock();
    useLayoutStore.setState({ dockviewApi: null });
  });

  return {
    useLayoutStore,
    onAssetTabOpened: (listener) => {
      assetOpenedListeners.add(listener);
      return () => {
        assetOpenedListeners.delete(listener);
      };
    },
    flush: () => persistence.flush(),
    holdSaves: () => persistence.hold(),
    reset: () => {
      forgetDock();
      persistence.reset();
      reachReported.clear();
      useLayoutStore.setState(initialState());
    },
    dispose: () => {
      removeLogoutListener();
      forgetDock();
      persistence.dispose();
    },
  };
}

const layout = createLayoutStore({
  posture: {
    isCompactWeb,
    isPhoneOverlay,
    isDualScreen,
    isNarrowTouchLayout,
    shouldOverlayRails,
    isMobile: IS_MOBILE,
  },
  windowWidth: () => (typeof window === "undefined" ? 0 : window.innerWidth),
  onAppEvent: (name, handler) => onAppEvent(name, handler),
  setNoReopen: (folded) => {
    window.__zuvoNoReopen = folded ? 1 : 0;
  },
  emitReach: (surface, props) => analytics.emitReach(surface, props),
  cloud: {
    logScreenView: (screen) => cloudAnalytics.logScreenView(screen),
    trackViewChart: (symbol, assetType) => cloudAnalytics.trackViewChart(symbol, assetType),
  },
});

pendingSaves.register(layout.flush);

/** The layout store of the page. */
export const useLayoutStore = layout.useLayoutStore;

/** Writes a pending save of the dock at once. */
export const flushLayoutSave = layout.flush;

/** Stops the dock's saves until the next page load. */
export const holdLayoutSaves = layout.holdSaves;

/** Called with every asset opened in the dock of the page. */
export const onAssetTabOpened = layout.onAssetTabOpened;

/** Test helper: the page's store back to a fresh page load. */
export function resetLayoutStoreForTests(): void {
  layout.reset();
}
