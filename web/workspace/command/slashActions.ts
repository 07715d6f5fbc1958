// Quick slash actions: "/alert", "/note", "/template", "/watchlist" and "/help" open a dialog (or a
// cheat sheet) prefilled from the query instead of running a command.
import type { AlertOperator } from "../../alerts/types";
import { emitAppEvent } from "../../foundation/events";
import type { TranslateFn } from "../../foundation/i18n/translate";
import { isSlashActionSymbol } from "./symbols";
import { ALERT_OPERATOR_ALIASES } from "./tables";

export type SlashActionKind = "help" | "watchlist" | "template" | "note" | "alert";
export type DashboardTemplateId = "macro" | "crypto";

export interface SlashAction {
  kind: SlashActionKind | null;
  raw: string;
  /** The arguments joined by one blank; the whole query when `kind` is null. */
  rest: string;
  templateId?: DashboardTemplateId;
  symbol?: string;
  message?: string;
  operator?: AlertOperator;
  threshold?: number;
}

type AlertFields = Pick<SlashAction, "symbol" | "message" | "operator" | "threshold">;

const joined = (words: readonly string[]): string | undefined => {
  const text = words.join(" ").trim();
  return text === "" ? undefined : text;
};

const operatorOf = (word: string): AlertOperator | undefined => {
  const key = word.replace(/\s+/g, "").toLowerCase();
  return Object.hasOwn(ALERT_OPERATOR_ALIASES, key) ? ALERT_OPERATOR_ALIASES[key] : undefined;
};

const CHANGE_OPERATORS: ReadonlySet<AlertOperator> = new Set(["CHANGE_GT", "CHANGE_LT"]);

/** "$1,200", "5%" → a number; undefined when nothing numeric is left. */
function thresholdOf(word: string): number | undefined {
  const text = word.replace(/[$,%]/g, "");
  if (text.trim() === "") return undefined;
  const value = Number(text);
  return Number.isFinite(value) ? value : undefined;
}

/** The fields of "/alert SYMBOL OPERATOR THRESHOLD memo…", as far as the words allow. */
export function parseAlertArguments(args: readonly string[]): AlertFields {
  const first = args[0];
  if (first === undefined || !isSlashActionSymbol(first)) return {};
  const symbol = first.toUpperCase();
  const after = args.slice(1);
  if (after.length === 0) return { symbol };

  // Two-word operators ("crosses >") first, then one word.
  let operator: AlertOperator | undefined;
  let used = 0;
  if (after.length >= 2) {
    operator = operatorOf(`${after[0]}${after[1]}`);
    if (operator) used = 2;
  }
  if (!operator) {
    operator = operatorOf(after[0] ?? "");
    if (operator) used = 1;
  }
  if (!operator) return { symbol, message: joined(after) };

  const afterOperator = after.slice(used);
  const thresholdWord = afterOperator[0];
  if (thresholdWord === undefined) return { symbol, operator };
  const threshold = thresholdOf(thresholdWord);
  // A level below zero means nothing for a price; only a day's change can be negative.
  if (threshold === undefined || (threshold < 0 && !CHANGE_OPERATORS.has(operator))) {
    return { symbol, operator, message: joined(afterOperator) };
  }
  return { symbol, operator, threshold, message: joined(afterOperator.slice(1)) };
}

/** The quick action a query stands for; null unless it starts with "/". */
export function parseSlashAction(text: string): SlashAction | null {
  const trimmed = text.trim();
  if (!trimmed.startsWith("/")) return null;
  const words = trimmed
    .slice(1)
    .split(/\s+/)
    .filter((word) => word !== "");
  const name = words[0]?.toLowerCase();
  if (name === undefined) return { kind: "help", raw: text, rest: "" };
  const args = words.slice(1);
  const rest = args.join(" ");
  switch (name) {
    case "help":
    case "?":
      return { kind: "help", raw: text, rest };
    case "watchlist":
    case "wl":
      return { kind: "watchlist", raw: text, rest };
    case "template":
    case "tpl": {
      const id = args[0]?.toLowerCase();
      return id === "macro" || id === "crypto"
        ? { kind: "template", raw: text, rest, templateId: id }
        : { kind: "template", raw: text, rest };
    }
    case "note":
    case "notes": {
      const at = args.findIndex(isSlashActionSymbol);
      const symbolWord = at >= 0 ? args[at] : undefined;
      const message = joined(at >= 0 ? args.slice(at + 1) : args);
      return {
        kind: "note",
        raw: text,
        rest,
        ...(symbolWord !== undefined ? { symbol: symbolWord.toUpperCase() } : {}),
        ...(message !== undefined ? { message } : {}),
      };
    }
    case "alert":
    case "alerts":
    case "a":
      return { kind: "alert", raw: text, rest, ...withoutUndefined(parseAlertArguments(args)) };
    default:
      return { kind: null, raw: text, rest: text };
  }
}

function withoutUndefined<T extends object>(value: T): Partial<T> {
  return Object.fromEntries(Object.entries(value).filter(([, v]) => v !== undefined)) as Partial<T>;
}

export interface SlashActionHost {
  /** Applies a desk template to the active workspace (or the dashboard's own layout). */
  applyDashboardTemplate(templateId: DashboardTemplateId): unknown;
}

/** Runs a quick action; true when the palette should close (help and plain queries keep it open). */
export function runSlashAction(action: SlashAction, host: SlashActionHost): boolean {
  switch (action.kind) {
    case "alert":
      emitAppEvent(
        "zuvo:open-alert-composer",
        withoutUndefined({
          symbol: action.symbol,
          operator: action.operator,
          threshold: action.threshold,
          message: action.message,
        }),
      );
      return true;
    case "note":
      // Without a symbol there is no asset to open the notes of.
      if (action.symbol !== undefined) {
        emitAppEvent(
          "zuvo:open-asset-notes",
          withoutUndefined({ symbol: action.symbol, content: action.message }),
        );
      }
      return true;
    case "template":
      if (action.templateId) void host.applyDashboardTemplate(action.templateId);
      else emitAppEvent("zuvo:open-template-picker", {});
      return true;
    case "watchlist":
      emitAppEvent("zuvo:open-watchlist-quickadd", {});
      return true;
    default:
      return false;
  }
}

function operatorWord(operator: AlertOperator, t: TranslateFn): string {
  switch (operator) {
    case "GT":
      return ">";
    case "LT":
      return "<";
    case "CROSSES_UP":
      return t("commandPalette.crossesUp");
    case "CROSSES_DN":
      return t("commandPalette.crossesDown");
    case "CHANGE_GT":
      return `${t("commandPalette.dayChange")} >`;
    case "CHANGE_LT":
      return `${t("commandPalette.dayChange")} <`;
  }
}

/** The one-line text of the palette's preview row. */
export function slashActionPreview(action: SlashAction, t: TranslateFn): string {
  switch (action.kind) {
    case "alert": {
      if (action.symbol === undefined) return t("commandPalette.preview.alertNoSymbol");
      const head = t("commandPalette.preview.setAlert", { symbol: action.symbol });
      if (action.operator === undefined) return `${head} — ${t("commandPalette.preview.pickOperator")}`;
      const withOperator = `${head} ${operatorWord(action.operator, t)}`;
      if (action.threshold === undefined)
        return `${withOperator} — ${t("commandPalette.preview.typeThreshold")}`;
      const withThreshold = `${withOperator} ${action.threshold}`;
      return action.message === undefined ? withThreshold : `${withThreshold} — ${action.message}`;
    }
    case "note":
      return action.symbol === undefined
        ? t("commandPalette.preview.note")
        : t("commandPalette.preview.noteFor", { symbol: action.symbol });
    case "template":
      return action.templateId === undefined
        ? t("commandPalette.preview.templatePicker")
        : t("commandPalette.preview.applyTemplate", { template: action.templateId });
    case "watchlist":
      return t("commandPalette.preview.watchlist");
    default:
      return t("commandPalette.preview.help");
  }
}

/** The rows of the help block under the "/" preview: syntax and what it does. */
export function slashHelpRows(t: TranslateFn): ReadonlyArray<readonly [string, string]> {
  return [
    ["/alert TICKER OP VALUE [memo]", t("commandPalette.help.alert")],
    [t("commandPalette.help.operators"), t("commandPalette.help.operatorsHint")],
    ["/note TICKER body…", t("commandPalette.help.note")],
    ["/template <macro|crypto>", t("commandPalette.help.template")],
    ["/watchlist", t("commandPalette.help.watchlist")],
    ["/help", t("commandPalette.help.help")],
  ];
}
