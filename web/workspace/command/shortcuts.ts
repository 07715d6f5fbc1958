// The one table of keyboard shortcuts: which keys, what they do, and the cheat sheet's rows for them.
import type { TranslationKey } from "../../foundation/i18n";

/** The parts of a key press the table looks at. */
export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

/** What the shortcuts act on; the root's handler builds it from the stores. */
export interface ShortcutHost {
  /** Cmd is the platform's modifier (Apple platforms); else Ctrl. */
  readonly apple: boolean;
  /** A shared dialog was open when the key went down, before any other listener ran. */
  dialogWasOpen(): boolean;
  sheetOpen(): boolean;
  toggleSheet(): void;
  closeSheet(): void;
  paletteOpen(): boolean;
  togglePalette(): void;
  closePalette(): void;
  focusSearch(): void;
  stopStreaming(): void;
  /** The dock's panels in panel order. */
  panels(): readonly { readonly active: boolean; activate(): void }[];
  toggleSidebar(): void;
  toggleChat(): void;
  chatFolded(): boolean;
  newChatTab(): void;
  /** Moves the focus into the chat composer shortly after (the chat may be unfolding). */
  focusChatSoon(newTab: boolean): void;
  openDashboard(): void;
  openPortfolio(): void;
  closeActivePanel(): void;
}

/** A key group of a cheat-sheet row: keys shown joined by "+"; "Mod" shows as the platform's name. */
export type KeyGroup = readonly string[];

export interface SheetRow {
  /** Position in the sheet's navigation section. */
  rank: number;
  keys: readonly KeyGroup[];
  description: TranslationKey;
}

export interface Shortcut {
  id: string;
  matches(press: KeyPress, apple: boolean): boolean;
  run(press: KeyPress, host: ShortcutHost): void;
  sheet: readonly SheetRow[];
}

const mod = (press: KeyPress) => press.ctrlKey || press.metaKey;
const platformMod = (press: KeyPress, apple: boolean) => (apple ? press.metaKey : press.ctrlKey);
const letter = (press: KeyPress, key: string) => mod(press) && press.key.toLowerCase() === key;
const row = (rank: number, keys: readonly KeyGroup[], description: TranslationKey): SheetRow => ({
  rank,
  keys,
  description,
});

function activateNeighbour(host: ShortcutHost, step: 1 | -1): void {
  const panels = host.panels();
  if (panels.length === 0) return;
  const current = panels.findIndex((panel) => panel.active);
  const from = current === -1 ? (step === 1 ? -1 : 0) : current;
  panels[(from + step + panels.length) % panels.length]?.activate();
}

/** In the order they are checked. */
export const SHORTCUTS: readonly Shortcut[] = [
  {
    id: "sheet",
    matches: (p) => mod(p) && (p.key === "?" || (p.shiftKey && p.key === "/")),
    run: (_, host) => host.toggleSheet(),
    sheet: [row(3, [["Mod", "?"]], "shortcuts.nav.sheet")],
  },
  {
    id: "palette",
    matches: (p) => letter(p, "k"),
    run: (_, host) => host.togglePalette(),
    sheet: [row(1, [["Mod", "K"]], "shortcuts.nav.palette")],
  },
  {
    id: "search",
    matches: (p, apple) => platformMod(p, apple) && p.key.toLowerCase() === "f",
    run: (_, host) => host.focusSearch(),
    sheet: [row(2, [["Mod", "F"]], "shortcuts.nav.search")],
  },
  {
    id: "escape",
    matches: (p) => p.key === "Escape",
    run: (_, host) => {
      // An open dialog closes itself on Escape (only the top one); the stream goes on.
      if (host.dialogWasOpen()) return;
      if (host.sheetOpen()) host.closeSheet();
      else if (host.paletteOpen()) host.closePalette();
      else host.stopStreaming();
    },
    sheet: [row(13, [["Esc"]], "shortcuts.nav.escape")],
  },
  {
    id: "cycle",
    matches: (p) => p.ctrlKey && !p.metaKey && p.key === "Tab",
    run: (p, host) => activateNeighbour(host, p.shiftKey ? -1 : 1),
    sheet: [row(12, [["Ctrl", "Tab"]], "shortcuts.nav.cycle")],
  },
  {
    id: "sidebar",
    matches: (p) => letter(p, "b"),
    run: (_, host) => host.toggleSidebar(),
    sheet: [row(4, [["Mod", "B"]], "shortcuts.nav.sidebar")],
  },
  {
    id: "chat",
    matches: (p) => letter(p, "j"),
    run: (_, host) => host.toggleChat(),
    sheet: [row(5, [["Mod", "J"]], "shortcuts.nav.chat")],
  },
  {
    id: "composer",
    matches: (p) => letter(p, "i"),
    run: (p, host) => {
      if (host.chatFolded()) host.toggleChat();
      if (p.shiftKey) host.newChatTab();
      host.focusChatSoon(p.shiftKey);
    },
    sheet: [
      row(6, [["Mod", "I"]], "shortcuts.nav.composer"),
      row(7, [["Mod", "Shift", "I"]], "shortcuts.nav.newChat"),
    ],
  },
  {
    id: "dashboard",
    matches: (p) => letter(p, "d"),
    run: (_, host) => host.openDashboard(),
    sheet: [row(8, [["Mod", "D"]], "shortcuts.nav.dashboard")],
  },
  {
    id: "portfolio",
    matches: (p) => letter(p, "p"),
    run: (_, host) => host.openPortfolio(),
    sheet: [row(9, [["Mod", "P"]], "shortcuts.nav.portfolio")],
  },
  {
    id: "close",
    matches: (p) => letter(p, "w"),
    run: (_, host) => host.closeActivePanel(),
    sheet: [row(10, [["Mod", "W"]], "shortcuts.nav.closeTab")],
  },
  {
    id: "panel",
    matches: (p) => mod(p) && /^[1-9]$/.test(p.key),
    run: (p, host) => host.panels()[Number(p.key) - 1]?.activate(),
    sheet: [row(11, [["Mod", "1"]], "shortcuts.nav.panelN")],
  },
];

/** Runs the first shortcut the press matches; true when one did (its default action is then prevented). */
export function handleShortcut(press: KeyPress & { preventDefault(): void }, host: ShortcutHost): boolean {
  const shortcut = SHORTCUTS.find((candidate) => candidate.matches(press, host.apple));
  if (!shortcut) return false;
  press.preventDefault();
  shortcut.run(press, host);
  return true;
}

/** The first key group of a shortcut's cheat-sheet row, for other tables that document it. */
export function shortcutKeys(id: string, row = 0): KeyGroup {
  return SHORTCUTS.find((shortcut) => shortcut.id === id)?.sheet[row]?.keys[0] ?? [];
}
