// The vocabulary of the command language. The order of every table decides scores and ties.
import type { AlertOperator } from "../../alerts/types";
import { en } from "../../foundation/i18n/dictionaries/command/en";

export type AssetSection = "fundamentals" | "profile" | "chart" | "news" | "overview";

/** Section word (upper case) → asset-view section; several words share a section. */
export const SECTION_SYNONYMS: ReadonlyArray<readonly [string, AssetSection]> = [
  ["FA", "fundamentals"],
  ["FUND", "fundamentals"],
  ["FUNDAMENTALS", "fundamentals"],
  ["DES", "profile"],
  ["DESC", "profile"],
  ["PROFILE", "profile"],
  ["COMPANY", "profile"],
  ["CHART", "chart"],
  ["CH", "chart"],
  ["GP", "chart"],
  ["NEWS", "news"],
  ["N", "news"],
  ["GO", "overview"],
];

export type HeatmapMarket = "sp500" | "ibex35" | "eurostoxx50";

export const HEATMAP_MARKET_SYNONYMS: Readonly<Record<string, HeatmapMarket>> = {
  SP500: "sp500",
  SPX: "sp500",
  US: "sp500",
  IBEX: "ibex35",
  IBEX35: "ibex35",
  ES: "ibex35",
  EUROSTOXX: "eurostoxx50",
  EUROSTOXX50: "eurostoxx50",
  EU: "eurostoxx50",
};

export type ChatSlashTrigger = keyof typeof en.commandPalette.cmd.slash;

export interface ChatSlashCommand {
  trigger: ChatSlashTrigger;
  /** How many symbols the command needs. */
  args: number;
  buildPrompt: (symbols: readonly string[]) => string;
  /** The agent the chat must answer with; null leaves the choice to the service. */
  forceAgent: string | null;
  label: string;
  /** English hint; the palette shows it through "commandPalette.cmd.slash." + trigger. */
  hint: string;
}

const first = (symbols: readonly string[]): string => symbols[0] ?? "";
const slashHint = en.commandPalette.cmd.slash;

export const CHAT_SLASH_COMMANDS: readonly ChatSlashCommand[] = [
  {
    trigger: "sec",
    args: 1,
    forceAgent: "sec",
    label: "/sec <SYMBOL>",
    hint: slashHint.sec,
    buildPrompt: (s) =>
      `Summarize the most recent SEC filings for ${first(s)}. Focus on 10-K risk factors, 8-K events, and any insider Form 4 activity.`,
  },
  {
    trigger: "insiders",
    args: 1,
    forceAgent: "insider",
    label: "/insiders <SYMBOL>",
    hint: slashHint.insiders,
    buildPrompt: (s) =>
      `Show me recent insider trades and Congressional disclosures for ${first(s)}. Highlight unusual buying or selling patterns.`,
  },
  {
    trigger: "congress",
    args: 1,
    forceAgent: "politics",
    label: "/congress <SYMBOL>",
    hint: slashHint.congress,
    buildPrompt: (s) =>
      `What members of Congress have traded ${first(s)} in the past 90 days? Show buys and sells with dates.`,
  },
  {
    trigger: "compare",
    args: 2,
    forceAgent: "comparison",
    label: "/compare <A> <B> [<C>...]",
    hint: slashHint.compare,
    buildPrompt: (s) =>
      `Compare ${s.join(" vs ")} side by side. Cover valuation (P/E, EV/EBITDA), growth, margins, and recent price action.`,
  },
  {
    trigger: "fa",
    args: 1,
    forceAgent: "fundamentals_investor",
    label: "/fa <SYMBOL>",
    hint: slashHint.fa,
    buildPrompt: (s) =>
      `Run a Buffett-style fundamental analysis on ${first(s)}. Cover moat, ROIC, free cash flow, and intrinsic value.`,
  },
  {
    trigger: "earnings",
    args: 1,
    forceAgent: "earnings_analyst",
    label: "/earnings <SYMBOL>",
    hint: slashHint.earnings,
    buildPrompt: (s) =>
      `Analyze ${first(s)}'s most recent earnings: EPS surprise vs consensus, guidance delta, and analyst revisions since the print.`,
  },
  {
    trigger: "macro",
    args: 0,
    forceAgent: "macro_fomc",
    label: "/macro",
    hint: slashHint.macro,
    buildPrompt: () =>
      "Give me a macro snapshot: Fed funds expectations, yield curve shape, inflation trajectory, and key upcoming Fed events.",
  },
  {
    trigger: "template",
    args: 1,
    forceAgent: null,
    label: "/template <analyst|trader|pm>",
    hint: slashHint.template,
    buildPrompt: (s) => `[Persona switched to: ${first(s)}]`,
  },
];

export type GlobalAction =
  | "open-dashboard"
  | "world-equity-index"
  | "economic-calendar"
  | "open-portfolio"
  | "open-earnings"
  | "open-settings"
  | "open-status"
  | "focus-energy"
  | "focus-onchain"
  | "focus-heatmap"
  | "focus-movers"
  | "open-templates";

export type GlobalCommandId = keyof typeof en.commandPalette.cmd.global;

export interface GlobalCommand {
  id: GlobalCommandId;
  triggers: readonly string[];
  /** English label and hint; shown through "commandPalette.cmd.global." + id + ".label" / ".hint". */
  label: string;
  hint: string;
  action: GlobalAction;
}

const globalText = en.commandPalette.cmd.global;
const global = (id: GlobalCommandId, triggers: readonly string[], action: GlobalAction): GlobalCommand => ({
  id,
  triggers,
  label: globalText[id].label,
  hint: globalText[id].hint,
  action,
});

export const GLOBAL_COMMANDS: readonly GlobalCommand[] = [
  global("dashboard", ["DASH", "DASHBOARD", "HOME"], "open-dashboard"),
  global("wei", ["WEI", "WORLDINDEX", "INDICES"], "world-equity-index"),
  global("eco", ["ECO", "CALENDAR", "ECON"], "economic-calendar"),
  global("portfolio", ["PORT", "PORTFOLIO", "PRT"], "open-portfolio"),
  global("earnings", ["EARN", "EARNINGS"], "open-earnings"),
  global("settings", ["SET", "SETTINGS", "PREFS"], "open-settings"),
  global("status", ["STATUS", "HEALTH", "DIAG"], "open-status"),
  global("energy", ["ENERGY", "WPSR", "NATGAS"], "focus-energy"),
  global("onchain", ["ONCHAIN", "ON-CHAIN", "CRYPTO-ONCHAIN"], "focus-onchain"),
  global("heatmap", ["HEATMAP", "HM", "SECTORS"], "focus-heatmap"),
  global("movers", ["MOVERS", "MOV"], "focus-movers"),
  global("templates", ["TEMPLATES", "TEMPLATE", "PRESETS", "LAYOUT", "DESK"], "open-templates"),
];

/** Operator words after removing all white space and lower-casing. */
export const ALERT_OPERATOR_ALIASES: Readonly<Record<string, AlertOperator>> = {
  ">": "GT",
  ">=": "GT",
  gt: "GT",
  "<": "LT",
  "<=": "LT",
  lt: "LT",
  "crosses-up": "CROSSES_UP",
  crossesup: "CROSSES_UP",
  "crosses>": "CROSSES_UP",
  "cross>": "CROSSES_UP",
  "crosses-dn": "CROSSES_DN",
  crossesdn: "CROSSES_DN",
  "crosses-down": "CROSSES_DN",
  "crosses<": "CROSSES_DN",
  "cross<": "CROSSES_DN",
  "change>": "CHANGE_GT",
  "change>=": "CHANGE_GT",
  changegt: "CHANGE_GT",
  "pct>": "CHANGE_GT",
  "change<": "CHANGE_LT",
  "change<=": "CHANGE_LT",
  changelt: "CHANGE_LT",
  "pct<": "CHANGE_LT",
};

/** The fixed snapshot prompts of /onchain and /energy. */
export const SNAPSHOT_PROMPTS = {
  onchain:
    "Give me an on-chain crypto snapshot: TVL by chain, top protocols by 24h revenue, ETH gas environment, and stablecoin mint/burn flows.",
  energy:
    "Give me an energy snapshot: WTI / Brent / Henry Hub spot, latest WPSR builds vs consensus, and natural-gas storage vs the 5-year average.",
} as const;
