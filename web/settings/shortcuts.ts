// The keyboard-shortcut table of the settings tab. It only documents: the shortcuts themselves
// belong to the workspace shell and the chat.
import type { TranslationKey } from "../foundation/i18n";
import { shortcutKeys } from "../workspace/command/shortcuts";

/** A cap drawn from the platform's modifier names, a translated word, or a literal key. */
export type KeyCap =
  | { kind: "mod" }
  | { kind: "shift" }
  | { kind: "delete" }
  | { kind: "word"; key: TranslationKey }
  | { kind: "literal"; text: string };

export interface ShortcutRow {
  keys: readonly KeyCap[];
  label: TranslationKey;
}

export interface ShortcutGroup {
  title: TranslationKey;
  rows: readonly ShortcutRow[];
}

const MOD: KeyCap = { kind: "mod" };
const SHIFT: KeyCap = { kind: "shift" };
const DELETE: KeyCap = { kind: "delete" };
const CLICK: KeyCap = { kind: "word", key: "settings.shortcuts.key.click" };
const RIGHT_CLICK: KeyCap = { kind: "word", key: "g8.rightClick" };
const key = (text: string): KeyCap => ({ kind: "literal", text });
/** The caps of one of the shell's shortcuts, from the shell's own table. */
const shell = (id: string, row = 0): KeyCap[] =>
  shortcutKeys(id, row).map((name) => (name === "Mod" ? MOD : name === "Shift" ? SHIFT : key(name)));

export const SHORTCUT_GROUPS: readonly ShortcutGroup[] = [
  {
    title: "settings.shortcuts.group.navigation",
    rows: [
      { keys: shell("palette"), label: "settings.shortcuts.action.palette" },
      { keys: shell("search"), label: "settings.shortcuts.action.searchAssets" },
      { keys: shell("dashboard"), label: "settings.shortcuts.action.dashboard" },
      { keys: shell("portfolio"), label: "settings.shortcuts.action.portfolio" },
      { keys: shell("sidebar"), label: "settings.shortcuts.action.explorer" },
      { keys: shell("chat"), label: "settings.shortcuts.action.chatSidebar" },
      { keys: shell("composer"), label: "settings.shortcuts.action.chatComposer" },
      { keys: shell("composer", 1), label: "settings.shortcuts.action.newChatTab" },
    ],
  },
  {
    title: "settings.shortcuts.group.tabs",
    rows: [
      { keys: shell("close"), label: "settings.shortcuts.action.closeTab" },
      // Tab switching is Ctrl on every platform, so these caps never become "⌘".
      { keys: shell("cycle"), label: "settings.shortcuts.action.nextTab" },
      { keys: [key("Ctrl"), SHIFT, key("Tab")], label: "settings.shortcuts.action.previousTab" },
      { keys: [MOD, key("1-9")], label: "settings.shortcuts.action.goToTab" },
    ],
  },
  {
    title: "settings.shortcuts.group.watchlist",
    rows: [
      { keys: [MOD, CLICK], label: "settings.shortcuts.action.toggleSelect" },
      { keys: [SHIFT, CLICK], label: "settings.shortcuts.action.rangeSelect" },
      { keys: [MOD, key("A")], label: "settings.shortcuts.action.selectAll" },
      { keys: [DELETE], label: "settings.shortcuts.action.removeSelected" },
      { keys: [key("Esc")], label: "settings.shortcuts.action.clearSelection" },
      { keys: [RIGHT_CLICK], label: "settings.shortcuts.action.contextMenu" },
    ],
  },
  {
    title: "settings.shortcuts.group.aiChat",
    rows: [
      { keys: [key("Enter")], label: "settings.shortcuts.action.send" },
      { keys: [SHIFT, key("Enter")], label: "settings.shortcuts.action.newLine" },
      { keys: [key("1-9")], label: "settings.shortcuts.action.pickSuggestion" },
      { keys: [key("Esc")], label: "settings.shortcuts.action.stop" },
    ],
  },
];

export interface ModifierCaps {
  mod: string;
  shift: string;
  delete: string;
}

const MAC_CAPS: ModifierCaps = { mod: "⌘", shift: "⇧", delete: "⌫" };
const PC_CAPS: ModifierCaps = { mod: "Ctrl", shift: "Shift", delete: "Del" };

/** Apple keyboards' symbols where the browser names a Mac or an iOS device, else the PC names. */
export function modifierCaps(env: { userAgent: string; platform: string; isIos: boolean }): ModifierCaps {
  const apple = /Mac|iPhone|iPad|iPod/.test(env.userAgent) || env.platform.includes("Mac") || env.isIos;
  return apple ? MAC_CAPS : PC_CAPS;
}
