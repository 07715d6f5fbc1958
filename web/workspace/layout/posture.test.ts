// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  autoCollapse,
  enterCompact,
  foldExplorerForPanel,
  initialRails,
  leaveCompact,
  type Posture,
  type RailState,
  setSidebarStates,
  sidebarStatesOf,
  toggleChat,
  toggleSidebar,
} from "./posture";

const desk: Posture = {
  mobile: false,
  dualScreen: false,
  phoneOverlay: false,
  overlayRails: false,
  railsOverlayDock: false,
};
const touch: Posture = { ...desk, mobile: true, overlayRails: true, railsOverlayDock: true };

const rails = (over: Partial<RailState> = {}): RailState => ({
  compactWebState: null,
  sidebarCollapsed: false,
  chatCollapsed: false,
  activityRailCollapsed: false,
  sidebarManuallyOpened: false,
  chatManuallyOpened: false,
  activityRailManuallyOpened: false,
  ...over,
});

describe("initial rails", () => {
  const stored = { sidebarCollapsed: false, chatCollapsed: true, activityRailCollapsed: false };
  it.each([
    ["wide desk", false, desk, [false, true, false]],
    ["compact web", true, desk, [true, true, true]],
    ["phone overlay", false, { ...desk, phoneOverlay: true }, [true, true, false]],
    ["dual screen", false, { ...desk, dualScreen: true }, [false, false, false]],
  ] as const)("%s", (_label, compact, posture, [sidebar, chat, activity]) => {
    const state = initialRails(stored, compact, posture);
    expect([state.sidebarCollapsed, state.chatCollapsed, state.activityRailCollapsed]).toEqual([
      sidebar,
      chat,
      activity,
    ]);
    expect(state.compactWebState?.wide.chatCollapsed ?? null).toBe(compact ? true : null);
  });
});

describe("toggles", () => {
  it("folding the explorer by hand persists it and marks it for the session and the posture rules", () => {
    expect(toggleSidebar(rails(), desk)).toEqual({
      next: { sidebarCollapsed: true, sidebarManuallyOpened: false },
      persist: { sidebarCollapsed: true },
      userFolded: { explorer: true },
      noReopen: true,
    });
  });

  it("opening one of explorer and chat folds the other when the rails overlay the dock", () => {
    const explorer = toggleSidebar(rails({ sidebarCollapsed: true }), touch);
    expect(explorer.next).toMatchObject({ sidebarCollapsed: false, chatCollapsed: true });
    expect(explorer.userFolded).toEqual({ explorer: false, chat: true });
    const chat = toggleChat(rails({ chatCollapsed: true }), touch);
    expect(chat.next).toMatchObject({ chatCollapsed: false, sidebarCollapsed: true });
    expect(chat.persist).toEqual({ chatCollapsed: false, sidebarCollapsed: true });
  });

  it("in the compact layout a drawer opens alone and nothing is persisted", () => {
    const compact = rails({ sidebarCollapsed: true, compactWebState: { wide: rails() } });
    expect(toggleChat(compact, desk)).toEqual({
      next: { chatCollapsed: true, sidebarCollapsed: true },
      persist: {},
      userFolded: {},
    });
  });
});

describe("automatic collapsing", () => {
  it.each([
    [
      "850 px folds every rail but the hand-opened chat",
      850,
      desk,
      { chatManuallyOpened: true },
      [true, false, true],
    ],
    ["1,100 px folds only the chat", 1100, desk, {}, [false, true, false]],
    ["1,300 px folds nothing", 1300, desk, {}, null],
    ["1,300 px on a touch device folds the chat", 1300, { ...desk, mobile: true }, {}, [false, true, false]],
    ["a dual screen is left alone", 500, { ...desk, dualScreen: true }, {}, null],
  ] as const)("%s", (_label, width, posture, over, expected) => {
    const result = autoCollapse(rails(over), width, posture);
    if (expected === null) {
      expect(result).toBeNull();
      return;
    }
    const next = { ...rails(over), ...result?.next };
    expect([next.sidebarCollapsed, next.chatCollapsed, next.activityRailCollapsed]).toEqual(expected);
    expect(result?.persist).toEqual(Object.fromEntries(Object.entries(result?.next ?? {})));
  });
});

describe("compact layout and setting the rails at once", () => {
  it("entering keeps the wide flags, leaving brings them back", () => {
    const wide = rails({ chatCollapsed: true, sidebarManuallyOpened: true });
    const compact = { ...wide, ...enterCompact(wide).next } as RailState;
    expect([compact.sidebarCollapsed, compact.chatCollapsed, compact.activityRailCollapsed]).toEqual([
      true,
      true,
      true,
    ]);
    expect(sidebarStatesOf(compact)).toEqual(sidebarStatesOf(wide));
    expect({ ...compact, ...leaveCompact(compact)?.next }).toEqual(wide);
    expect(leaveCompact(wide)).toBeNull();
  });

  it("sets the three flags as opened by hand, folding the explorer when both would overlay the dock", () => {
    const all = { sidebarCollapsed: false, chatCollapsed: false, activityRailCollapsed: true };
    expect(setSidebarStates(rails({ activityRailCollapsed: true }), all, desk)).toBeNull();
    const overlaid = setSidebarStates(rails({ chatCollapsed: true }), all, touch);
    expect(overlaid?.persist).toEqual({ ...all, sidebarCollapsed: true });
    expect(overlaid?.next.chatManuallyOpened).toBe(true);
  });

  it("opening a panel folds an open explorer only when the rails overlay the dock", () => {
    expect(foldExplorerForPanel(rails(), desk)).toBeNull();
    expect(foldExplorerForPanel(rails(), touch)?.persist).toEqual({ sidebarCollapsed: true });
    expect(foldExplorerForPanel(rails({ compactWebState: { wide: rails() } }), touch)?.persist).toEqual({});
  });
});
