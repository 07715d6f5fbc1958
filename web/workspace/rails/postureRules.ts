// What the rails do when the device's posture changes, and what a native dual-screen host may ask
// of them: pure functions from the current flags and the session's "folded by hand" marks to the
// next rail state (null: nothing to change). None of these apply in the desktop window.
import type { SidebarStates } from "../layout/useLayoutStore";

export interface FoldMarks {
  /** The user folded the explorer by hand in this session. */
  explorer: boolean;
  /** The user folded the chat by hand in this session. */
  chat: boolean;
}

/** Entering the phone overlay: everything folds, unless explorer and chat are folded already. */
export function onEnterPhoneOverlay(states: SidebarStates): SidebarStates | null {
  if (states.sidebarCollapsed && states.chatCollapsed) return null;
  return { sidebarCollapsed: true, chatCollapsed: true, activityRailCollapsed: true };
}

/** A dual-screen device after a posture change: the hand-made folds hold, the rest opens. */
export function afterDualScreenChange(states: SidebarStates, marks: FoldMarks): SidebarStates {
  return {
    sidebarCollapsed: marks.explorer,
    chatCollapsed: marks.chat ? states.chatCollapsed : false,
    activityRailCollapsed: true,
  };
}

/** Re-opening on dual-screen devices: rails folded without the user's hand come back. */
export function dualScreenReopen(states: SidebarStates, marks: FoldMarks): SidebarStates | null {
  const wants =
    (states.sidebarCollapsed && !marks.explorer) || states.chatCollapsed || !states.activityRailCollapsed;
  if (!wants) return null;
  return { sidebarCollapsed: marks.explorer, chatCollapsed: marks.chat, activityRailCollapsed: true };
}

const FOLD_MARKS = ["explorer-folded", "chat-folded", "chat-shown"] as const;

/**
 * What a click on one of the hide and show controls says about the user's folds. The controls
 * carry it in a fixed attribute because their titles are translated.
 */
export type FoldMark = (typeof FOLD_MARKS)[number];

export const FOLD_MARK_ATTRIBUTE = "data-fold-mark";

/** The attributes of a hide or show control. */
export function foldMarkProps(mark: FoldMark): { "data-fold-mark": FoldMark } {
  return { [FOLD_MARK_ATTRIBUTE]: mark };
}

/** The fold mark in an attribute's value (null: none, or not one of the marks). */
export function foldMarkOf(value: string | null): FoldMark | null {
  return FOLD_MARKS.find((mark) => mark === value) ?? null;
}

export interface SetPanelsInput {
  explorerOpen: boolean;
  chatOpen: boolean | undefined;
  states: SidebarStates;
  marks: FoldMarks;
  noReopen: boolean;
  phoneOverlay: boolean;
}

/**
 * A native host's request to show or hide the explorer and the chat. A request to close the
 * explorer while it was folded by hand (no-reopen) is ignored; an open chat the user did not fold
 * stays open; an open explorer not folded by hand stays open (outside the phone overlay); the
 * phone overlay never shows both (the explorer yields). The activity rail always folds.
 */
export function setPanelsRequest(input: SetPanelsInput): SidebarStates {
  const { states, marks } = input;
  let explorerOpen = input.explorerOpen;
  if (!explorerOpen && input.noReopen) explorerOpen = !states.sidebarCollapsed;
  let chatOpen = input.chatOpen ?? !states.chatCollapsed;
  if (!states.chatCollapsed && !marks.chat) chatOpen = true;
  if (!input.phoneOverlay && !states.sidebarCollapsed && !marks.explorer) explorerOpen = true;
  if (input.phoneOverlay && explorerOpen && chatOpen) explorerOpen = false;
  return { sidebarCollapsed: !explorerOpen, chatCollapsed: !chatOpen, activityRailCollapsed: true };
}
