// The rails' posture as pure functions: given the rail state and what the device says, each
// operation returns the next state and what it writes (flags, session marks), and the store applies it.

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

export interface RailState extends RailFlags {
  /** The wide flags kept while the web build's compact layout has taken over, else null. */
  compactWebState: { wide: RailFlags } | null;
}

/** What the device and the window say, read at the moment of the change. */
export interface Posture {
  /** Touch device (different thresholds). */
  mobile: boolean;
  dualScreen: boolean;
  phoneOverlay: boolean;
  /** The rails overlay the dock (opening one of explorer and chat folds the other). */
  overlayRails: boolean;
  /** Opening a panel folds the explorer out of the way. */
  railsOverlayDock: boolean;
}

/** A change of the rails: the new state, the flags to persist and the session's "folded by hand" marks. */
export interface RailChange {
  next: Partial<RailState>;
  persist: Partial<SidebarStates>;
  /** true sets the session mark, false removes it. */
  userFolded: { explorer?: boolean; chat?: boolean };
  /** The explorer was folded (true) or opened (false) by hand: the posture rules read this. */
  noReopen?: boolean;
}

const change = (next: Partial<RailState>, persist: Partial<SidebarStates> = {}): RailChange => ({
  next,
  persist,
  userFolded: {},
});

const NO_MANUAL = {
  sidebarManuallyOpened: false,
  chatManuallyOpened: false,
  activityRailManuallyOpened: false,
};
const ALL_MANUAL = {
  sidebarManuallyOpened: true,
  chatManuallyOpened: true,
  activityRailManuallyOpened: true,
};

/** The rails at start: compact and phone layouts fold explorer and chat, a dual screen opens them. */
export function initialRails(persisted: SidebarStates, compact: boolean, posture: Posture): RailState {
  const wide: RailFlags = { ...persisted, ...NO_MANUAL };
  const sideRailsFolded = compact || posture.phoneOverlay ? true : posture.dualScreen ? false : undefined;
  return {
    compactWebState: compact ? { wide } : null,
    sidebarCollapsed: sideRailsFolded ?? persisted.sidebarCollapsed,
    chatCollapsed: sideRailsFolded ?? persisted.chatCollapsed,
    activityRailCollapsed: compact ? true : persisted.activityRailCollapsed,
    ...NO_MANUAL,
  };
}

export function toggleSidebar(state: RailState, posture: Posture): RailChange {
  const folding = !state.sidebarCollapsed;
  // Compact: one drawer at a time, nothing persisted.
  if (state.compactWebState !== null) return change({ sidebarCollapsed: folding, chatCollapsed: true });
  const result: RailChange = {
    next: { sidebarCollapsed: folding, sidebarManuallyOpened: !folding },
    persist: { sidebarCollapsed: folding },
    userFolded: { explorer: folding },
    noReopen: folding,
  };
  if (!folding && posture.overlayRails && !state.chatCollapsed) {
    result.next.chatCollapsed = true;
    result.persist.chatCollapsed = true;
    result.userFolded.chat = true;
  }
  return result;
}

export function toggleChat(state: RailState, posture: Posture): RailChange {
  const folding = !state.chatCollapsed;
  if (state.compactWebState !== null) return change({ chatCollapsed: folding, sidebarCollapsed: true });
  const result: RailChange = {
    next: { chatCollapsed: folding, chatManuallyOpened: !folding },
    persist: { chatCollapsed: folding },
    userFolded: { chat: folding },
  };
  if (!folding && posture.overlayRails && !state.sidebarCollapsed) {
    result.next.sidebarCollapsed = true;
    result.persist.sidebarCollapsed = true;
  }
  return result;
}

/** Ignored in the compact layout (null). */
export function toggleActivityRail(state: RailState): RailChange | null {
  if (state.compactWebState !== null) return null;
  const folding = !state.activityRailCollapsed;
  return change(
    { activityRailCollapsed: folding, activityRailManuallyOpened: !folding },
    { activityRailCollapsed: folding },
  );
}

/**
 * Folds the rails a narrow window cannot hold (outside the compact layout): below the first
 * threshold every rail not opened by hand, below the second only the chat. Never unfolds.
 */
export function autoCollapse(state: RailState, width: number, posture: Posture): RailChange | null {
  if (posture.dualScreen || posture.phoneOverlay) return null;
  const [allRails, chatOnly] = posture.mobile ? [1200, 1400] : [900, 1200];
  const result = change({});
  const foldSidebar = width < allRails;
  if (foldSidebar && !state.sidebarCollapsed && !state.sidebarManuallyOpened) {
    result.next.sidebarCollapsed = result.persist.sidebarCollapsed = true;
  }
  if (width < chatOnly && !state.chatCollapsed && !state.chatManuallyOpened) {
    result.next.chatCollapsed = result.persist.chatCollapsed = true;
  }
  if (foldSidebar && !state.activityRailCollapsed && !state.activityRailManuallyOpened) {
    result.next.activityRailCollapsed = result.persist.activityRailCollapsed = true;
  }
  return Object.keys(result.next).length > 0 ? result : null;
}

/** Entering the compact layout keeps the wide flags and folds all three rails. */
export function enterCompact(state: RailState): RailChange {
  return change({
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
}

/** Leaving it brings the wide flags back; null when not compact. */
export function leaveCompact(state: RailState): RailChange | null {
  return state.compactWebState ? change({ ...state.compactWebState.wide, compactWebState: null }) : null;
}

export function closeCompactDrawers(state: RailState): RailChange | null {
  return state.compactWebState === null ? null : change({ sidebarCollapsed: true, chatCollapsed: true });
}

/** The wide layout's flags: the kept ones while compact, else the live ones. */
export function sidebarStatesOf(state: RailState): SidebarStates {
  const source = state.compactWebState?.wide ?? state;
  return {
    sidebarCollapsed: source.sidebarCollapsed,
    chatCollapsed: source.chatCollapsed,
    activityRailCollapsed: source.activityRailCollapsed,
  };
}

/**
 * Sets the three rails at once, as opened by hand. While compact they become the kept wide flags;
 * otherwise, when the rails overlay the dock, the explorer folds rather than both being open.
 * Null when nothing changes.
 */
export function setSidebarStates(
  state: RailState,
  states: SidebarStates,
  posture: Posture,
): RailChange | null {
  if (state.compactWebState !== null) {
    return change({ compactWebState: { wide: { ...states, ...ALL_MANUAL } } }, { ...states });
  }
  const next = { ...states };
  if (posture.overlayRails && !next.sidebarCollapsed && !next.chatCollapsed) next.sidebarCollapsed = true;
  if (
    next.sidebarCollapsed === state.sidebarCollapsed &&
    next.chatCollapsed === state.chatCollapsed &&
    next.activityRailCollapsed === state.activityRailCollapsed
  ) {
    return null;
  }
  return change({ ...next, ...ALL_MANUAL }, next);
}

/** Opening a panel folds an open explorer when the rails overlay the dock (persisted unless compact). */
export function foldExplorerForPanel(state: RailState, posture: Posture): RailChange | null {
  if (state.sidebarCollapsed || !posture.railsOverlayDock) return null;
  return change(
    { sidebarCollapsed: true, sidebarManuallyOpened: false },
    state.compactWebState === null ? { sidebarCollapsed: true } : {},
  );
}
