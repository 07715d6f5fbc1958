// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { SidebarStates } from "../layout/useLayoutStore";
import { columnLimits } from "./limits";
import {
  afterDualScreenChange,
  dualScreenReopen,
  foldMarkOf,
  onEnterPhoneOverlay,
  setPanelsRequest,
} from "./postureRules";

const rails = (
  explorer: "open" | "folded",
  chat: "open" | "folded",
  activity: "open" | "folded",
): SidebarStates => ({
  sidebarCollapsed: explorer === "folded",
  chatCollapsed: chat === "folded",
  activityRailCollapsed: activity === "folded",
});
const NO_MARKS = { explorer: false, chat: false };

describe("column limits", () => {
  it.each([
    ["explorer", { small: false, mobile: false, wideDualScreen: false }, { min: 180, max: 480 }],
    ["explorer", { small: true, mobile: false, wideDualScreen: false }, { min: 160, max: 300 }],
    ["explorer", { small: true, mobile: false, wideDualScreen: true }, { min: 160, max: 480 }],
    ["chat", { small: false, mobile: false, wideDualScreen: false }, { min: 280, max: 600 }],
    ["chat", { small: true, mobile: true, wideDualScreen: false }, { min: 220, max: 400 }],
    ["activity", { small: true, mobile: false, wideDualScreen: false }, { min: 200, max: 420 }],
    ["activity", { small: false, mobile: true, wideDualScreen: false }, { min: 160, max: 320 }],
  ] as const)("%s in %j", (column, posture, limits) => {
    expect(columnLimits(column, posture)).toEqual(limits);
  });
});

describe("posture rules", () => {
  it.each([
    [rails("open", "open", "folded"), rails("folded", "folded", "folded")],
    [rails("folded", "open", "open"), rails("folded", "folded", "folded")],
    [rails("folded", "folded", "open"), null],
  ])("entering the phone overlay from %j", (states, next) => {
    expect(onEnterPhoneOverlay(states)).toEqual(next);
  });

  it.each([
    // the explorer folded by hand stays folded across posture changes; the chat keeps a hand fold
    [rails("open", "folded", "open"), NO_MARKS, rails("open", "open", "folded")],
    [
      rails("folded", "folded", "folded"),
      { explorer: true, chat: true },
      rails("folded", "folded", "folded"),
    ],
    [rails("open", "open", "folded"), { explorer: true, chat: true }, rails("folded", "open", "folded")],
  ])("a dual-screen posture change from %j with %j", (states, marks, next) => {
    expect(afterDualScreenChange(states, marks)).toEqual(next);
  });

  it.each([
    [rails("open", "open", "folded"), NO_MARKS, null],
    [rails("folded", "open", "folded"), { explorer: true, chat: false }, null],
    [rails("folded", "open", "folded"), NO_MARKS, rails("open", "open", "folded")],
    [rails("open", "open", "open"), NO_MARKS, rails("open", "open", "folded")],
    [rails("open", "folded", "folded"), { explorer: false, chat: true }, rails("open", "folded", "folded")],
  ])("dual-screen re-opening of %j with %j", (states, marks, next) => {
    expect(dualScreenReopen(states, marks)).toEqual(next);
  });

  it.each([
    ["explorer-folded", "explorer-folded"],
    ["chat-folded", "chat-folded"],
    ["chat-shown", "chat-shown"],
    ["Hide Chat (⌘J)", null],
    ["", null],
    [null, null],
  ])("a click under the fold mark %j", (value, mark) => {
    expect(foldMarkOf(value)).toBe(mark);
  });

  it.each([
    // request, states, marks, no-reopen, phone overlay -> result
    [
      "close explorer while hand-folded",
      [false, undefined],
      rails("open", "open", "folded"),
      NO_MARKS,
      true,
      false,
      rails("open", "open", "folded"),
    ],
    [
      "close explorer the user did not fold",
      [false, false],
      rails("open", "folded", "folded"),
      { explorer: true, chat: true },
      false,
      false,
      rails("folded", "folded", "folded"),
    ],
    [
      "keep an open chat the user did not fold",
      [true, false],
      rails("folded", "open", "folded"),
      NO_MARKS,
      false,
      false,
      rails("open", "open", "folded"),
    ],
    [
      "keep an open explorer not folded by hand",
      [false, true],
      rails("open", "folded", "folded"),
      NO_MARKS,
      false,
      false,
      rails("open", "open", "folded"),
    ],
    [
      "the phone overlay never shows both",
      [true, true],
      rails("folded", "folded", "open"),
      NO_MARKS,
      false,
      true,
      rails("folded", "open", "folded"),
    ],
  ] as const)("a host asking to set panels: %s", (_, [
    explorerOpen,
    chatOpen,
  ], states, marks, noReopen, phoneOverlay, next) => {
    expect(setPanelsRequest({ explorerOpen, chatOpen, states, marks, noReopen, phoneOverlay })).toEqual(next);
  });
});
