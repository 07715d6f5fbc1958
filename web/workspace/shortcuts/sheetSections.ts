// The cheat sheet's rows, made from the shortcut table and the command language's tables.
import type { TranslateFn, TranslationKey } from "../../foundation/i18n";
import { type KeyGroup, SHORTCUTS } from "../command/shortcuts";
import { CHAT_SLASH_COMMANDS, GLOBAL_COMMANDS } from "../command/tables";

export interface SheetEntry {
  keys: readonly KeyGroup[];
  description: string;
}

export interface SheetSection {
  title: string;
  rows: readonly SheetEntry[];
}

type Rows = ReadonlyArray<readonly [readonly KeyGroup[], TranslationKey]>;

const WORKSPACE_ROWS: Rows = [
  [
    [
      ["Mod", "K"],
      ["/ws", "<name>"],
    ],
    "shortcuts.workspace.switch",
  ],
  [
    [
      ["Mod", "K"],
      ["/ws", "+"],
    ],
    "shortcuts.workspace.create",
  ],
];
const SYMBOL_ROWS: Rows = [
  [[["AAPL"]], "shortcuts.symbol.open"],
  [[["AAPL", "FA"]], "shortcuts.symbol.fundamentals"],
  [[["AAPL", "DES"]], "shortcuts.symbol.profile"],
  [[["AAPL", "CHART"]], "shortcuts.symbol.chart"],
  [[["AAPL", "NEWS"]], "shortcuts.symbol.news"],
];
const WIDGET_SLASH_ROWS: Rows = [
  [[["/short", "<SYMBOL>"]], "shortcuts.slash.short"],
  [[["/insider", "<SYMBOL>"]], "shortcuts.slash.insider"],
  [[["/history", '"<name>"']], "shortcuts.slash.history"],
  [[["/onchain"]], "shortcuts.slash.onchain"],
  [[["/energy"]], "shortcuts.slash.energy"],
  [[["/heatmap", "<market>"]], "shortcuts.slash.heatmap"],
];
const MEMORY_ROWS: Rows = [
  [[["/forget", "<SYMBOL>"]], "shortcuts.memory.symbol"],
  [[["/forget", "all"]], "shortcuts.memory.all"],
];

/** The sheet's sections in order; "Mod" is shown as `modLabel` ("Cmd" or "Ctrl"). */
export function sheetSections(t: TranslateFn, modLabel: string): SheetSection[] {
  const showMod = (keys: readonly KeyGroup[]) =>
    keys.map((group) => group.map((key) => (key === "Mod" ? modLabel : key)));
  const rows = (list: Rows): SheetEntry[] =>
    list.map(([keys, key]) => ({ keys: showMod(keys), description: t(key) }));
  const navigation = SHORTCUTS.flatMap((shortcut) => shortcut.sheet)
    .sort((a, b) => a.rank - b.rank)
    .map((row) => ({ keys: showMod(row.keys), description: t(row.description, { mod: modLabel }) }));
  return [
    { title: t("shortcuts.section.navigation"), rows: navigation },
    { title: t("shortcuts.section.workspace"), rows: rows(WORKSPACE_ROWS) },
    { title: t("shortcuts.section.symbol"), rows: rows(SYMBOL_ROWS) },
    {
      title: t("shortcuts.section.slash"),
      rows: [
        ...CHAT_SLASH_COMMANDS.map((command) => ({
          keys: [[command.label]],
          description: t(`commandPalette.cmd.slash.${command.trigger}`),
        })),
        ...rows(WIDGET_SLASH_ROWS),
      ],
    },
    {
      title: t("shortcuts.section.widgets"),
      rows: GLOBAL_COMMANDS.map((command) => ({
        keys: [[command.triggers[0] ?? command.id.toUpperCase()]],
        description: `${t(`commandPalette.cmd.global.${command.id}.label`)} — ${t(`commandPalette.cmd.global.${command.id}.hint`)}`,
      })),
    },
    { title: t("shortcuts.section.memory"), rows: rows(MEMORY_ROWS) },
  ];
}

/** Rows whose description, a key group joined by "+", or a single key contains the text; empty sections go. */
export function filterSheet(sections: readonly SheetSection[], text: string): SheetSection[] {
  const needle = text.trim().toLowerCase();
  if (needle === "") return [...sections];
  const keeps = (row: SheetEntry) =>
    row.description.toLowerCase().includes(needle) ||
    row.keys.some(
      (group) =>
        group.join("+").toLowerCase().includes(needle) ||
        group.some((key) => key.toLowerCase().includes(needle)),
    );
  return sections
    .map((section) => ({ ...section, rows: section.rows.filter(keeps) }))
    .filter((section) => section.rows.length > 0);
}
