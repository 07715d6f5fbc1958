// Reading a trade's reasoning: the thesis (object, JSON text or plain text), the signals (list,
// flags or one text) and the tone of a signal. Everything read here is shown as text, never markup.
import type { BotTrade, Committee } from "./types";

export interface SignalReview {
  verdict?: string;
  signal?: string;
  note?: string;
}

export interface PostMortem {
  summary?: string;
  outcome?: string;
  signalReview?: SignalReview[];
  lesson?: string;
}

export interface Thesis {
  summary?: string;
  rationale?: string;
  entryReason?: string;
  text?: string;
  stop?: number;
  target?: number;
  committee?: Committee;
  postmortem?: PostMortem;
  /** The older plain-text post-mortem. */
  postMortem?: string;
  exitReason?: string;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

export function parseThesis(raw: unknown): Thesis {
  if (typeof raw === "string") {
    try {
      const parsed: unknown = JSON.parse(raw);
      if (isObject(parsed)) return parsed as Thesis;
    } catch {
      // Not JSON: the text is the summary.
    }
    return { summary: raw };
  }
  return isObject(raw) ? (raw as Thesis) : {};
}

export function parseSignals(raw: unknown): string[] {
  if (typeof raw === "string") return raw === "" ? [] : [raw];
  if (Array.isArray(raw))
    return raw.filter((item): item is string => typeof item === "string" && item !== "");
  if (isObject(raw))
    return Object.keys(raw).filter(
      (key) => raw[key] === true || (typeof raw[key] === "string" && raw[key] !== ""),
    );
  return [];
}

export type SignalTone = "risk" | "warning" | "neutral";

const RISK_WORDS = [
  "stop",
  "loss",
  "risk",
  "veto",
  "reject",
  "breakdown",
  "bearish",
  "sell",
  "exit",
  "downgrade",
  "overbought",
];
const WARNING_WORDS = ["caution", "warn", "volatil", "reduce", "trim", "weak", "divergen", "resistance"];

export function signalTone(signal: string): SignalTone {
  const text = signal.toLowerCase();
  if (RISK_WORDS.some((word) => text.includes(word))) return "risk";
  if (WARNING_WORDS.some((word) => text.includes(word))) return "warning";
  return "neutral";
}

const nonEmpty = (value: unknown): value is string => typeof value === "string" && value.trim() !== "";

/** The trade's one-line reason: the first of summary, rationale, entry reason and text. */
export function thesisSummary(thesis: Thesis): string | null {
  for (const value of [thesis.summary, thesis.rationale, thesis.entryReason, thesis.text])
    if (nonEmpty(value)) return value;
  return null;
}

export function isClosedTrade(trade: Pick<BotTrade, "status" | "closedAt">): boolean {
  return trade.status === "CLOSED" || Boolean(trade.closedAt);
}

export const finiteOrNull = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;
