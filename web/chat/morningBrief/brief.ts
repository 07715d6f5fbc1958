// The morning brief as the card shows it and hands it to the chat: the service's answer made
// clean (no "null" or "undefined" leaking into the text), the configuration's on/off reading, the
// body that switches it on, and the message that takes it to the chat.
import { intlLocaleTag } from "../../foundation/format/numbers";

export interface BriefHolding {
  symbol: string;
  quantity: number;
}

export interface Brief {
  empty: boolean;
  /** The Markdown body, or null for the structured fields. */
  markdown: string | null;
  title: string;
  summary: string;
  bullets: string[];
  whatToWatch: string[];
  /** When it was written, as the service sent it. */
  writtenAt: string | null;
  holdings: BriefHolding[];
}

export interface BriefConfig {
  briefingTypes?: string[];
  briefingEnabled?: boolean;
  briefingTime?: string;
  briefingTimezone?: string;
}

export const DEFAULT_BRIEF_TIME = "07:00";
export const FALLBACK_BRIEF_ZONE = "Europe/Madrid";
export const DISCUSS_MAX_CHARS = 1200;

const record = (value: unknown): Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};

/** A text of the service, trimmed; "null" or "undefined" alone is empty, and as a word inside it says "unavailable". */
export function cleanText(value: unknown): string {
  if (typeof value !== "string") return "";
  const text = value.trim();
  if (/^(undefined|null)$/i.test(text)) return "";
  return text.replace(/\b(undefined|null)\b/gi, "unavailable");
}

const cleanList = (value: unknown): string[] =>
  Array.isArray(value) ? value.map(cleanText).filter((text) => text !== "") : [];

export function normaliseBrief(raw: unknown): Brief {
  const r = record(raw);
  const markdown = cleanText(r.body) || cleanText(r.content);
  const written = [r.generatedAt, r.createdAt].find((v) => typeof v === "string" && v.trim() !== "");
  const holdings = Array.isArray(r.holdingsSnapshot)
    ? r.holdingsSnapshot.flatMap((entry): BriefHolding[] => {
        const e = record(entry);
        const symbol = cleanText(e.symbol);
        const quantity = typeof e.quantity === "number" && Number.isFinite(e.quantity) ? e.quantity : 0;
        return symbol ? [{ symbol, quantity }] : [];
      })
    : [];
  return {
    empty: r.empty === true,
    markdown: markdown || null,
    title: cleanText(r.title),
    summary: cleanText(r.summary),
    bullets: cleanList(r.bullets),
    whatToWatch: cleanList(r.whatToWatch),
    writtenAt: typeof written === "string" ? written : null,
    holdings,
  };
}

/** The brief as one Markdown text; "" when it has nothing to show. */
export function briefMarkdown(brief: Brief): string {
  if (brief.markdown) return brief.markdown;
  const parts: string[] = [];
  if (brief.title) parts.push(`## ${brief.title}`);
  if (brief.summary) parts.push(brief.summary);
  if (brief.bullets.length > 0)
    parts.push(["### Key points", ...brief.bullets.map((b) => `- ${b}`)].join("\n"));
  if (brief.whatToWatch.length > 0)
    parts.push(["### What to watch", ...brief.whatToWatch.map((w) => `- ${w}`)].join("\n"));
  return parts.join("\n\n");
}

/** The brief is on when its types hold "morning", or, without a list, by the older flag. */
export function isBriefOn(config: BriefConfig | null): boolean {
  if (!config) return false;
  if (Array.isArray(config.briefingTypes)) return config.briefingTypes.includes("morning");
  return config.briefingEnabled === true;
}

export function parseBriefConfig(raw: unknown): BriefConfig {
  const r = record(raw);
  const config: BriefConfig = {};
  if (Array.isArray(r.briefingTypes))
    config.briefingTypes = r.briefingTypes.filter((t) => typeof t === "string");
  if (typeof r.briefingEnabled === "boolean") config.briefingEnabled = r.briefingEnabled;
  if (typeof r.briefingTime === "string" && r.briefingTime.trim() !== "")
    config.briefingTime = r.briefingTime;
  if (typeof r.briefingTimezone === "string" && r.briefingTimezone.trim() !== "")
    config.briefingTimezone = r.briefingTimezone;
  return config;
}

export function deviceTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || FALLBACK_BRIEF_ZONE;
  } catch {
    return FALLBACK_BRIEF_ZONE;
  }
}

export const briefTime = (config: BriefConfig | null) => config?.briefingTime ?? DEFAULT_BRIEF_TIME;
export const briefZone = (config: BriefConfig | null, zone: () => string = deviceTimeZone) =>
  config?.briefingTimezone ?? zone();

export interface EnableBody {
  time: string;
  timezone: string;
  locale: "es" | "en";
  channels: ["push"];
  enabled: { morning: true; premarket: boolean; postclose: boolean; weekly: boolean };
}

/** Switches the morning brief and push on and keeps the other three types as they are. */
export function enableBody(
  config: BriefConfig | null,
  uiLocale: string,
  zone: () => string = deviceTimeZone,
): EnableBody {
  const types = config?.briefingTypes ?? [];
  return {
    time: briefTime(config),
    timezone: briefZone(config, zone),
    locale: uiLocale === "es" ? "es" : "en",
    channels: ["push"],
    enabled: {
      morning: true,
      premarket: types.includes("premarket"),
      postclose: types.includes("postclose"),
      weekly: types.includes("weekly"),
    },
  };
}

/** The chat message of "Discuss": the brief's first characters inside the two lines of the language. */
export function discussMessage(markdown: string, intro: string, ask: string): string {
  return `${intro}\n\n${markdown.trim().slice(0, DISCUSS_MAX_CHARS)}\n\n${ask}`;
}

/** The writing time as short weekday, hour and minute; null for no time or one that does not parse. */
export function writtenAtText(writtenAt: string | null, uiLocale: string): string | null {
  if (!writtenAt) return null;
  const date = new Date(writtenAt);
  if (Number.isNaN(date.getTime())) return null;
  return new Intl.DateTimeFormat(intlLocaleTag(uiLocale) ?? "en-US", {
    weekday: "short",
    hour: "2-digit",
    minute: "2-digit",
  }).format(date);
}
