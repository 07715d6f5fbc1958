// The palette's query language: a query becomes scored commands, each with the action it runs on a host.
// Pure: no state, no interface; bad input gives an empty list or usage rows, never an exception.
import { en } from "../../foundation/i18n/dictionaries/command/en";
import type { TranslateFn } from "../../foundation/i18n/translate";
import type { AssetRef } from "../layout/panelIds";
import { inferAssetType, isPaletteSymbol, normalizeSymbol } from "./symbols";
import {
  type AssetSection,
  CHAT_SLASH_COMMANDS,
  type ChatSlashCommand,
  GLOBAL_COMMANDS,
  type GlobalAction,
  type GlobalCommand,
  HEATMAP_MARKET_SYNONYMS,
  SECTION_SYNONYMS,
  SNAPSHOT_PROMPTS,
} from "./tables";

export type CommandKind = "asset" | "global" | "slash";
export type ChatPersonaName = "analyst" | "trader" | "pm";

/** What a command may ask of its host; the palette implements it. */
export interface CommandActionContext {
  openAsset(asset: AssetRef, section?: AssetSection): void;
  openDashboard(): void;
  openPortfolio(): void;
  openEarnings(): void;
  openSettings(): void;
  openStatus(): void;
  /** The four below are optional: a host without them falls back (see `runGlobalCommand`). */
  openEconomicCalendar?(): void;
  openWorldEquityIndex?(): void;
  focusWidget?(widgetId: string, extra?: { symbol?: string; market?: string }): void;
  openTemplates?(): void;
  sendChat(text: string, forceAgent?: string): void;
  setPersona(persona: ChatPersonaName): void;
  switchWorkspaceByName(name: string): void;
  openCreateWorkspace(): void;
  memoryForget(arg: { all: true } | { symbol: string }): void;
  openInsiderHistory(name: string): void;
}

export interface PaletteCommand {
  kind: CommandKind;
  /** Unique per meaning; several rows may share one (section words of one section). */
  id: string;
  label: string;
  hint: string;
  /** Higher first. */
  score: number;
  action: (context: CommandActionContext) => void | Promise<void>;
}

const noAction = (): void => {};

const INSIDER_NAME = /^[\p{L} .'\-,]{2,80}$/u;
const WORKSPACE_NAME = /^[\p{L}\p{N} .'\-_+]{1,40}$/u;
const PERSONAS: readonly ChatPersonaName[] = ["analyst", "trader", "pm"];

/** How well `query` matches `text`, both lower-cased: equal 1000, prefix ~500, substring ~200, else 0. */
export function matchScore(query: string, text: string): number {
  const q = query.toLowerCase();
  const t = text.toLowerCase();
  if (q === "") return 1;
  if (t === q) return 1000;
  const difference = t.length - q.length;
  if (t.startsWith(q)) return 500 - difference;
  const position = t.indexOf(q);
  return position >= 0 ? 200 - position - difference : 0;
}

const globalLabelKey = (id: GlobalCommand["id"]) => `commandPalette.cmd.global.${id}.label` as const;
const globalHintKey = (id: GlobalCommand["id"]) => `commandPalette.cmd.global.${id}.hint` as const;

function globalCommand(command: GlobalCommand, score: number, t: TranslateFn): PaletteCommand {
  return {
    kind: "global",
    id: `global:${command.id}`,
    label: t(globalLabelKey(command.id)),
    hint: t(globalHintKey(command.id)),
    score,
    action: (context) => runGlobalCommand(command.action, context),
  };
}

function globalScore(command: GlobalCommand, query: string, t: TranslateFn): number {
  const upper = query.toUpperCase();
  let best = 0;
  for (const trigger of command.triggers) {
    best = Math.max(best, upper === trigger ? 10_000 : matchScore(upper, trigger));
  }
  const translated = t(globalLabelKey(command.id));
  const labels = translated === command.label ? [command.label] : [translated, command.label];
  for (const label of labels) {
    best = Math.max(best, upper === label.toUpperCase() ? 10_000 : matchScore(query, label) / 2);
  }
  return best;
}

function globalMatches(query: string, t: TranslateFn): PaletteCommand[] {
  const out: PaletteCommand[] = [];
  for (const command of GLOBAL_COMMANDS) {
    const score = globalScore(command, query, t);
    if (score > 0) out.push(globalCommand(command, score, t));
  }
  return out;
}

const byScore = (list: PaletteCommand[]): PaletteCommand[] => list.sort((a, b) => b.score - a.score);

const slashHint = (command: ChatSlashCommand, t: TranslateFn): string =>
  t(`commandPalette.cmd.slash.${command.trigger}`);

/** Sends the prompt for commands that need no symbol; the others do nothing until given their symbols. */
function promptWithoutSymbols(command: ChatSlashCommand): PaletteCommand["action"] {
  if (command.args > 0) return noAction;
  return (context) => context.sendChat(command.buildPrompt([]), command.forceAgent ?? undefined);
}

function slashEntry(
  id: string,
  label: string,
  hint: string,
  score: number,
  action: PaletteCommand["action"] = noAction,
): PaletteCommand {
  return { kind: "slash", id, label, hint, score, action };
}

const sectionLabel = (section: AssetSection, t: TranslateFn) => t(`commandPalette.cmd.sections.${section}`);

function assetCommands(words: readonly string[], query: string, t: TranslateFn): PaletteCommand[] {
  const symbol = normalizeSymbol(words[0] ?? "");
  const asset: AssetRef = { symbol, name: symbol, type: inferAssetType(symbol) };
  const sectionWord = words[1]?.toUpperCase();
  const section = SECTION_SYNONYMS.find(([word]) => word === sectionWord)?.[1];
  const out: PaletteCommand[] = [
    {
      kind: "asset",
      id: `asset:${symbol}:${section ?? "overview"}`,
      label: section
        ? `${symbol} — ${sectionLabel(section, t)}`
        : t("commandPalette.cmd.openSymbol", { symbol }),
      hint: section
        ? t("commandPalette.cmd.focusSection", { section: sectionLabel(section, t) })
        : t("commandPalette.cmd.openAssetTab"),
      score: 1000,
      action: (context) => context.openAsset(asset, section),
    },
  ];
  if (!section && words.length === 1) {
    for (const [word, target] of SECTION_SYNONYMS) {
      if (target === "overview") continue;
      out.push({
        kind: "asset",
        id: `asset:${symbol}:${target}`,
        label: `${symbol} ${word}`,
        hint: t("commandPalette.cmd.openSection", { symbol, section: sectionLabel(target, t) }),
        score: 100 - out.length,
        action: (context) => context.openAsset(asset, target),
      });
    }
  }
  return byScore([...out, ...globalMatches(query, t)]);
}

/** Removes one pair of surrounding double or single quotes. */
function unquote(text: string): string {
  const trimmed = text.trim();
  if (trimmed.length >= 2) {
    const open = trimmed[0];
    if ((open === '"' || open === "'") && trimmed.endsWith(open)) return trimmed.slice(1, -1).trim();
  }
  return trimmed;
}

const widgetText = en.commandPalette.cmd.widget;
type WidgetTextKey = keyof typeof widgetText;
const wt = (t: TranslateFn, key: WidgetTextKey, params?: Record<string, string>) =>
  t(`commandPalette.cmd.widget.${key}`, params);

/** The slash branch on the text after "/"; null when the input is rejected. */
function slashCommands(rest: string, t: TranslateFn): PaletteCommand[] | null {
  const words = rest.split(/\s+/).filter((word) => word !== "");
  const name = (words[0] ?? "").toLowerCase();
  const args = words.slice(1);
  const afterName = rest.trimStart().slice(words[0]?.length ?? 0);

  switch (name) {
    case "short":
    case "insider": {
      const widget = name === "short" ? "short-volume" : "insider";
      const first = args[0];
      if (first === undefined) {
        return [slashEntry(`slash:${name}:usage`, `/${name} <SYMBOL>`, wt(t, `${name}Usage`), 500)];
      }
      if (!isPaletteSymbol(first)) return null;
      const symbol = normalizeSymbol(first);
      return [
        slashEntry(
          `slash:${name}:${symbol}`,
          `/${name} ${symbol}`,
          wt(t, `${name}To`, { symbol }),
          1000,
          (c) => c.focusWidget?.(widget, { symbol }),
        ),
      ];
    }
    case "history": {
      const person = unquote(afterName);
      if (person === "") {
        return [slashEntry("slash:history:usage", '/history "<insider name>"', wt(t, "historyUsage"), 500)];
      }
      if (!INSIDER_NAME.test(person)) return null;
      return [
        slashEntry(`slash:history:${person}`, `/history ${person}`, wt(t, "historyUsage"), 1000, (c) =>
          c.openInsiderHistory(person),
        ),
      ];
    }
    case "onchain":
    case "energy": {
      if (args.length > 0) return null;
      const prompt = SNAPSHOT_PROMPTS[name];
      return [slashEntry(`slash:${name}`, `/${name}`, wt(t, name), 1000, (c) => c.sendChat(prompt))];
    }
    case "heatmap": {
      const word = args[0]?.toUpperCase();
      let market: string = "sp500";
      if (word !== undefined) {
        const synonym = Object.hasOwn(HEATMAP_MARKET_SYNONYMS, word)
          ? HEATMAP_MARKET_SYNONYMS[word]
          : undefined;
        if (!isPaletteSymbol(word) || synonym === undefined) return null;
        market = synonym;
      }
      return [
        slashEntry(`slash:heatmap:${market}`, `/heatmap ${market}`, wt(t, "heatmap"), 1000, (c) =>
          c.focusWidget?.("sector-heatmap", { market }),
        ),
      ];
    }
    case "ws": {
      const target = afterName.trim();
      if (target === "") return [slashEntry("slash:ws:usage", "/ws <name|+>", wt(t, "wsUsage"), 500)];
      if (target === "+") {
        return [
          slashEntry("slash:ws:create", "/ws +", wt(t, "wsCreate"), 1000, (c) => c.openCreateWorkspace()),
        ];
      }
      if (!WORKSPACE_NAME.test(target)) return null;
      return [
        slashEntry(`slash:ws:${target.toLowerCase()}`, `/ws ${target}`, wt(t, "wsSwitch"), 1000, (c) =>
          c.switchWorkspaceByName(target),
        ),
      ];
    }
    case "forget": {
      const first = args[0];
      if (first === undefined) {
        return [slashEntry("slash:forget:usage", "/forget <SYMBOL|all>", wt(t, "forgetUsage"), 500)];
      }
      if (args.length > 1) return null;
      if (first.toLowerCase() === "all") {
        return [
          slashEntry("slash:forget:all", "/forget all", wt(t, "forgetAll"), 1000, (c) =>
            c.memoryForget({ all: true }),
          ),
        ];
      }
      if (!isPaletteSymbol(first)) return null;
      const symbol = normalizeSymbol(first);
      return [
        slashEntry(`slash:forget:${symbol}`, `/forget ${symbol}`, wt(t, "forgetSymbol"), 1000, (c) =>
          c.memoryForget({ symbol }),
        ),
      ];
    }
    case "template": {
      const first = args[0];
      if (first === undefined) {
        return [
          slashEntry(
            "slash:template:usage",
            "/template <analyst|trader|pm>",
            t("commandPalette.cmd.slash.template"),
            500,
          ),
        ];
      }
      const persona = PERSONAS.find((p) => p === first.toLowerCase());
      if (!persona) return null;
      return [
        slashEntry(
          `slash:template:${persona}`,
          `/template ${persona}`,
          wt(t, "persona", { persona }),
          500,
          (c) => c.setPersona(persona),
        ),
      ];
    }
  }

  const exact = CHAT_SLASH_COMMANDS.find((command) => command.trigger === name);
  if (exact) return chatSlashCommand(exact, args, t);
  return CHAT_SLASH_COMMANDS.filter((command) => command.trigger.startsWith(name)).map((command, index) =>
    slashEntry(
      `slash:${command.trigger}:prefix`,
      command.label,
      slashHint(command, t),
      400 - index,
      promptWithoutSymbols(command),
    ),
  );
}

function chatSlashCommand(
  command: ChatSlashCommand,
  args: readonly string[],
  t: TranslateFn,
): PaletteCommand[] | null {
  const hint = slashHint(command, t);
  if (args.length < command.args) {
    const usageHint =
      command.args === 1
        ? t("commandPalette.cmd.needsOne", { hint })
        : t("commandPalette.cmd.needsMany", { count: command.args, hint });
    return [slashEntry(`slash:${command.trigger}:usage`, command.label, usageHint, 500)];
  }
  if (!args.every(isPaletteSymbol)) return null;
  const symbols = args.map(normalizeSymbol);
  // The command word and the symbols; no placeholder is left in the label.
  const label = `/${command.trigger} ${symbols.join(" ")}`.trim();
  const prompt = command.buildPrompt(symbols);
  return [
    slashEntry(`slash:${command.trigger}:${symbols.join("-")}`, label, hint, 1000, (c) =>
      c.sendChat(prompt, command.forceAgent ?? undefined),
    ),
  ];
}

/** The commands a query stands for, highest score first (ties keep their order). */
export function parseCommandQuery(query: string, t: TranslateFn): PaletteCommand[] {
  const trimmed = query.trim();
  if (trimmed === "") {
    return [
      ...GLOBAL_COMMANDS.map((command) => globalCommand(command, 100, t)),
      ...CHAT_SLASH_COMMANDS.map((command) =>
        slashEntry(
          `slash:${command.trigger}:default`,
          command.label,
          slashHint(command, t),
          50,
          promptWithoutSymbols(command),
        ),
      ),
    ];
  }
  if (trimmed.startsWith("/")) return byScore(slashCommands(trimmed.slice(1), t) ?? []);
  const words = trimmed.split(/\s+/);
  if (words.length <= 3 && isPaletteSymbol(words[0] ?? "")) return assetCommands(words, trimmed, t);
  return byScore(globalMatches(trimmed, t));
}

/** The command an id stands for now: a global one directly, else among the results of `query`. */
export function resolveCommand(id: string, query: string, t: TranslateFn): PaletteCommand | undefined {
  if (id.startsWith("global:")) {
    const command = GLOBAL_COMMANDS.find((candidate) => `global:${candidate.id}` === id);
    if (command) return globalCommand(command, 100, t);
  }
  return parseCommandQuery(query, t).find((command) => command.id === id);
}

/** The family reported with usage events: the second part of a slash id, else the last part. */
export function commandFamily(id: string): string {
  const parts = id.split(":");
  if (parts[0] === "slash") return parts[1] ?? "";
  return parts[parts.length - 1] ?? "";
}

/**
 * What Tab puts into the input for a result: an asset's symbol, a global command's first trigger
 * (its label's first word, "Open" or "System", would parse as a symbol), else the label's first word.
 */
export function tabCompletion(command: PaletteCommand): string {
  if (command.kind === "asset") return command.id.split(":")[1] ?? "";
  if (command.kind === "global") {
    const global = GLOBAL_COMMANDS.find((candidate) => `global:${candidate.id}` === command.id);
    if (global?.triggers[0]) return global.triggers[0];
  }
  return command.label.split(" ")[0] ?? "";
}

const GLOBAL_EFFECTS: Readonly<Record<GlobalAction, (context: CommandActionContext) => void>> = {
  "open-dashboard": (c) => c.openDashboard(),
  "open-portfolio": (c) => c.openPortfolio(),
  "open-earnings": (c) => c.openEarnings(),
  "open-settings": (c) => c.openSettings(),
  "open-status": (c) => c.openStatus(),
  "world-equity-index": (c) => (c.openWorldEquityIndex ? c.openWorldEquityIndex() : c.openDashboard()),
  "economic-calendar": (c) => (c.openEconomicCalendar ? c.openEconomicCalendar() : c.openEarnings()),
  "focus-energy": (c) => focusOrDashboard(c, "energy-panel"),
  "focus-onchain": (c) => focusOrDashboard(c, "onchain-panel"),
  "focus-heatmap": (c) => focusOrDashboard(c, "sector-heatmap"),
  "focus-movers": (c) => focusOrDashboard(c, "movers"),
  "open-templates": (c) => (c.openTemplates ? c.openTemplates() : c.openDashboard()),
};

function focusOrDashboard(context: CommandActionContext, widget: string): void {
  if (context.focusWidget) context.focusWidget(widget);
  else context.openDashboard();
}

export function runGlobalCommand(action: GlobalAction, context: CommandActionContext): void {
  GLOBAL_EFFECTS[action](context);
}
