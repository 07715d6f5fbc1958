// The trading session of a market at an instant, from its UTC session window, its time zone and
// today's holiday: the state, the minutes to the open or the close, and the texts the strip and the
// Global Markets widget show.
import type { TranslateFn } from "../../foundation/i18n";

export type SessionStatus = "open" | "pre" | "after" | "closed" | "holiday";

export interface SessionState {
  status: SessionStatus;
  minutesUntilOpen: number;
  minutesUntilClose: number;
  holidayName: string | null;
}

export interface Holiday {
  name: string;
}

const MINUTE_MS = 60_000;
const DAY_MS = 86_400_000;
const PRE_MARKET_MINUTES = 90;
const AFTER_HOURS_MINUTES = 240;
const NEXT_OPEN_TRIES = 8;
const FALLBACK_ZONE = "Etc/UTC";

/** Zones given by abbreviation; CST is China Standard Time here. */
const ZONE_ABBREVIATIONS: Readonly<Record<string, string>> = {
  HKT: "Asia/Hong_Kong",
  JST: "Asia/Tokyo",
  KST: "Asia/Seoul",
  SGT: "Asia/Singapore",
  IST: "Asia/Kolkata",
  CST: "Asia/Shanghai",
  TWT: "Asia/Taipei",
  AEST: "Australia/Sydney",
  AEDT: "Australia/Sydney",
  NZST: "Pacific/Auckland",
  NZDT: "Pacific/Auckland",
  GMT: "Etc/UTC",
  UTC: "Etc/UTC",
  BST: "Europe/London",
  CET: "Europe/Paris",
  CEST: "Europe/Paris",
  EET: "Europe/Athens",
  EEST: "Europe/Athens",
  ET: "America/New_York",
  EST: "America/New_York",
  EDT: "America/New_York",
  CT: "America/Chicago",
  PT: "America/Los_Angeles",
  PST: "America/Los_Angeles",
  PDT: "America/Los_Angeles",
  BRT: "America/Sao_Paulo",
  ART: "America/Argentina/Buenos_Aires",
  CLT: "America/Santiago",
};

/**
 * An Area/Location name the engine knows. Bare abbreviations are not taken from the engine, which
 * reads several of them (CST, IST, BST) as zones other than the markets mean.
 */
function isIanaZone(name: string): boolean {
  if (!name.includes("/")) return false;
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: name });
    return true;
  } catch {
    return false;
  }
}

const resolvedZones = new Map<string, string>();

/** The IANA zone a region's zone text stands for: the name itself, an abbreviation's zone, else UTC. */
export function resolveTimeZone(zone: string | null | undefined): string {
  const text = zone ?? "";
  const known = resolvedZones.get(text);
  if (known !== undefined) return known;
  const resolved = isIanaZone(text) ? text : (ZONE_ABBREVIATIONS[text.trim().toUpperCase()] ?? FALLBACK_ZONE);
  resolvedZones.set(text, resolved);
  return resolved;
}

const WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"];
const weekdayFormats = new Map<string, Intl.DateTimeFormat>();

/** The weekday (Sunday 0 to Saturday 6) of `instant` in `zone`; the UTC weekday when the zone fails. */
export function weekdayIn(instant: number, zone: string): number {
  try {
    let format = weekdayFormats.get(zone);
    if (!format) {
      format = new Intl.DateTimeFormat("en-US", { weekday: "short", timeZone: zone });
      weekdayFormats.set(zone, format);
    }
    const day = WEEKDAYS.indexOf(format.format(instant));
    if (day >= 0) return day;
  } catch {
    // Falls through to the UTC weekday.
  }
  return new Date(instant).getUTCDay();
}

const isWeekday = (day: number) => day !== 0 && day !== 6;

function utcMidnight(now: number): number {
  const date = new Date(now);
  return Date.UTC(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate());
}

/** The next open after `now`, skipping weekends in the zone (later holidays are not known). */
function nextOpen(midnight: number, openMinutes: number, zone: string, now: number): number {
  const today = weekdayIn(now, zone);
  const first = today === 6 ? 2 : 1;
  for (let offset = first; offset < first + NEXT_OPEN_TRIES; offset += 1) {
    const candidate = midnight + offset * DAY_MS + openMinutes * MINUTE_MS;
    if (isWeekday(weekdayIn(candidate, zone)) && candidate > now) return candidate;
  }
  return midnight + DAY_MS + openMinutes * MINUTE_MS;
}

const minutesUp = (ms: number) => Math.ceil(ms / MINUTE_MS);

export function computeSession(
  openUtcMinutes: number,
  closeUtcMinutes: number,
  timeZone: string | null | undefined,
  todayHoliday: Holiday | null | undefined,
  now: number,
): SessionState {
  const zone = resolveTimeZone(timeZone);
  const midnight = utcMidnight(now);
  const open = midnight + openUtcMinutes * MINUTE_MS;
  let close = midnight + closeUtcMinutes * MINUTE_MS;
  if (close <= open) close += DAY_MS;
  const untilOpen = open - now;
  const untilClose = close - now;
  const state = (status: SessionStatus, minutesUntilOpen: number, minutesUntilClose = 0): SessionState => ({
    status,
    minutesUntilOpen,
    minutesUntilClose,
    holidayName: todayHoliday?.name ?? null,
  });

  if (isWeekday(weekdayIn(open, zone)) && !todayHoliday) {
    if (untilOpen <= 0 && untilClose > 0) return state("open", 0, minutesUp(untilClose));
    if (untilOpen > 0 && untilOpen <= PRE_MARKET_MINUTES * MINUTE_MS)
      return state("pre", minutesUp(untilOpen));
    if (untilClose <= 0 && untilClose >= -AFTER_HOURS_MINUTES * MINUTE_MS)
      return state("after", minutesUp(nextOpen(midnight, openUtcMinutes, zone, now) - now));
    if (untilOpen > 0) return state("closed", minutesUp(untilOpen));
  }
  const wait = Math.max(0, minutesUp(nextOpen(midnight, openUtcMinutes, zone, now) - now));
  return state(todayHoliday ? "holiday" : "closed", wait);
}

/** "now", "2d 3h", "3h 05m" or "45m". */
export function formatCountdown(minutes: number, t: TranslateFn): string {
  if (minutes <= 0) return t("dashboard.market.now");
  const days = Math.floor(minutes / 1_440);
  const hours = Math.floor((minutes % 1_440) / 60);
  const rest = minutes % 60;
  if (days > 0) return `${days}d ${hours}h`;
  if (hours > 0) return `${hours}h ${String(rest).padStart(2, "0")}m`;
  return `${rest}m`;
}

export interface SessionTexts {
  label: string;
  countdown: string;
}

/** The state's label and countdown; the short form for the strip, the long one for the widget. */
export function sessionLabel(state: SessionState, t: TranslateFn, long: boolean): SessionTexts {
  if (state.status === "open") {
    const time = formatCountdown(state.minutesUntilClose, t);
    return {
      label: t("dashboard.market.status.open"),
      countdown: t(long ? "dashboard.market.closesLong" : "dashboard.market.closesShort", { time }),
    };
  }
  const time = formatCountdown(state.minutesUntilOpen, t);
  const countdown = t(long ? "dashboard.market.opensLong" : "dashboard.market.opensShort", { time });
  const label =
    state.status === "holiday"
      ? t("dashboard.market.status.holiday", { name: state.holidayName ?? t("dashboard.market.holiday") })
      : t(`dashboard.market.status.${state.status}`);
  return { label, countdown };
}

/** Tailwind classes of a state's dot and text. */
export const SESSION_COLORS: Readonly<Record<SessionStatus, { dot: string; text: string }>> = {
  open: { dot: "bg-emerald-500", text: "text-emerald-400" },
  pre: { dot: "bg-amber-500", text: "text-yellow-300" },
  after: { dot: "bg-amber-500", text: "text-yellow-300" },
  holiday: { dot: "bg-red-500", text: "text-red-400" },
  closed: { dot: "bg-zinc-500", text: "text-zinc-400" },
};
