import { formatDistanceToNow, type Locale } from "date-fns";
import { de, enUS, es, fr } from "date-fns/locale";
import { getLocale } from "../i18n";
import { MISSING_VALUE_TEXT } from "./constants";
import { intlLocaleTag } from "./numbers";

/** A moment: a date, epoch milliseconds, or a date text. */
export type TimeValue = Date | number | string | null | undefined;

/** Epoch milliseconds, or null for no value, an invalid date or an unparsable text. */
export function toEpochMs(value: TimeValue): number | null {
  if (value === null || value === undefined) return null;
  const ms = value instanceof Date ? value.getTime() : typeof value === "number" ? value : Date.parse(value);
  return Number.isFinite(ms) ? ms : null;
}

// Making a formatter costs far more than using one, and a long list formats a time per row.
const dateTimeFormats = new Map<string, Intl.DateTimeFormat>();

function dateTimeFormat(tag: string | undefined, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${tag ?? ""}|${JSON.stringify(options)}`;
  let format = dateTimeFormats.get(key);
  if (!format) {
    try {
      format = new Intl.DateTimeFormat(tag, options);
    } catch {
      // An unknown time zone falls back to the user's own zone rather than failing the render.
      const { timeZone: _unknown, ...rest } = options;
      format = new Intl.DateTimeFormat(tag, rest);
    }
    dateTimeFormats.set(key, format);
  }
  return format;
}

function part(parts: readonly Intl.DateTimeFormatPart[], type: Intl.DateTimeFormatPartTypes): string {
  return parts.find((p) => p.type === type)?.value ?? "";
}

function withZone(text: string, zone: string): string {
  return zone === "" ? text : `${text} ${zone}`;
}

/** 24-hour hh:mm:ss in `timeZone`, then its short name when the platform has one. */
export function formatClockTime(value: TimeValue, timeZone?: string): string {
  const ms = toEpochMs(value);
  if (ms === null) return MISSING_VALUE_TEXT;
  const parts = dateTimeFormat(undefined, {
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
    hourCycle: "h23",
    timeZoneName: "short",
    timeZone,
  }).formatToParts(ms);
  return withZone(
    `${part(parts, "hour")}:${part(parts, "minute")}:${part(parts, "second")}`,
    part(parts, "timeZoneName"),
  );
}

/** A short relative age ("now", "5 min. ago", "2 hr. ago") in the locale. */
export function formatTimeAgo(value: TimeValue, locale: string, now: Date | number = Date.now()): string {
  const ms = toEpochMs(value);
  const nowMs = toEpochMs(now);
  if (ms === null || nowMs === null) return MISSING_VALUE_TEXT;
  const format = new Intl.RelativeTimeFormat(intlLocaleTag(locale), { numeric: "auto", style: "short" });
  const seconds = Math.max(0, nowMs - ms) / 1000;
  if (seconds < 5) return format.format(0, "second");
  if (seconds < 60) return format.format(-Math.round(seconds), "second");
  if (seconds < 3600) return format.format(-Math.round(seconds / 60), "minute");
  if (seconds < 86_400) return format.format(-Math.round(seconds / 3600), "hour");
  return format.format(-Math.round(seconds / 86_400), "day");
}

/** Hours and minutes, two digits each, in the locale's style. */
export function formatTime(value: TimeValue, locale: string): string {
  const ms = toEpochMs(value);
  if (ms === null) return MISSING_VALUE_TEXT;
  return dateTimeFormat(intlLocaleTag(locale), { hour: "2-digit", minute: "2-digit" }).format(ms);
}

export function formatTimeOfDay(value: TimeValue): string {
  return formatTime(value, getLocale());
}

/** `formatTime` in the UI locale and the short name of the user's time zone. */
export function formatTimeWithZone(value: TimeValue): string {
  const ms = toEpochMs(value);
  if (ms === null) return MISSING_VALUE_TEXT;
  const tag = intlLocaleTag(getLocale());
  const zone = part(dateTimeFormat(tag, { timeZoneName: "short" }).formatToParts(ms), "timeZoneName");
  return withZone(formatTime(ms, getLocale()), zone);
}

/** Date, time with seconds and zone, in the platform's default locale. */
export function formatDateTimeFull(value: TimeValue): string {
  const ms = toEpochMs(value);
  if (ms === null) return MISSING_VALUE_TEXT;
  return dateTimeFormat(undefined, {
    year: "numeric",
    month: "short",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
    timeZoneName: "short",
  }).format(ms);
}

const DATE_FNS_LOCALES: ReadonlyMap<string, Locale> = new Map([
  ["en", enUS],
  ["es", es],
  ["de", de],
  ["fr", fr],
]);

/** The distance from now in words with a suffix ("5 minutes ago", "in about 2 hours"). */
export function formatRelativeTime(value: TimeValue): string {
  const ms = toEpochMs(value);
  if (ms === null) return MISSING_VALUE_TEXT;
  try {
    return formatDistanceToNow(ms, { addSuffix: true, locale: DATE_FNS_LOCALES.get(getLocale()) ?? enUS });
  } catch {
    return MISSING_VALUE_TEXT;
  }
}
