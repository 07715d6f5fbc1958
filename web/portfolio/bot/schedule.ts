// The bot's planned events and when each is next due. Every rule works in UTC; "later" means
// strictly after now, so an event due this very instant is next due on its following occurrence.

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

const WEEKDAYS: ReadonlySet<number> = new Set([1, 2, 3, 4, 5]);
const MONDAY = 1;
const SUNDAY = 0;

/** `now`'s UTC date plus `days`, at h:m. */
function utcDayAt(now: number, days: number, hour: number, minute: number): number {
  const d = new Date(now);
  return Date.UTC(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate() + days, hour, minute);
}

export function nextDailyAt(now: number, hour: number, minute: number): number {
  const today = utcDayAt(now, 0, hour, minute);
  return today > now ? today : utcDayAt(now, 1, hour, minute);
}

/** The first of today and the next `span` days whose weekday is in `days` and whose h:m is later. */
function nextOnDays(
  now: number,
  days: ReadonlySet<number>,
  span: number,
  hour: number,
  minute: number,
): number {
  for (let offset = 0; offset <= span; offset++) {
    const at = utcDayAt(now, offset, hour, minute);
    if (at > now && days.has(new Date(at).getUTCDay())) return at;
  }
  return now;
}

export const nextWeekdayAt = (now: number, hour: number, minute: number): number =>
  nextOnDays(now, WEEKDAYS, 13, hour, minute);

export const nextWeeklyAt = (now: number, weekday: number, hour: number, minute: number): number =>
  nextOnDays(now, new Set([weekday]), 7, hour, minute);

export function nextWholeHour(now: number): number {
  return Math.floor(now / HOUR) * HOUR + HOUR;
}

function firstWeekdayOfMonth(year: number, month: number, hour: number, minute: number): number {
  let at = Date.UTC(year, month, 1, hour, minute);
  while (!WEEKDAYS.has(new Date(at).getUTCDay())) at += DAY;
  return at;
}

export function nextFirstTradingDay(now: number, hour: number, minute: number): number {
  const d = new Date(now);
  const thisMonth = firstWeekdayOfMonth(d.getUTCFullYear(), d.getUTCMonth(), hour, minute);
  return thisMonth > now
    ? thisMonth
    : firstWeekdayOfMonth(d.getUTCFullYear(), d.getUTCMonth() + 1, hour, minute);
}

const HALF_HOUR = 30 * MINUTE;
const RTH_OPEN = { hour: 13, minute: 30 } as const;
const RTH_FIRST_HOUR = 13;
const RTH_END_HOUR = 21;

/** The strictly later :00 or :30, while in US regular hours; else the next weekday's 13:30. */
export function nextReconcileStocks(now: number): number {
  const at = Math.floor(now / HALF_HOUR) * HALF_HOUR + HALF_HOUR;
  const d = new Date(at);
  const hour = d.getUTCHours();
  if (hour < RTH_FIRST_HOUR || hour >= RTH_END_HOUR || !WEEKDAYS.has(d.getUTCDay()))
    return nextWeekdayAt(now, RTH_OPEN.hour, RTH_OPEN.minute);
  return at;
}

export type EventKind = "STOCKS" | "CRYPTO" | "BOTH";

export interface PlannedEvent {
  id: string;
  kind: EventKind;
  /** The time text put into the cadence, when it has one. */
  time?: string;
  next(now: number): number;
}

/** The ten planned events; their labels and cadences are translated by id. */
export const PLANNED_EVENTS: readonly PlannedEvent[] = [
  { id: "monthly-rebalance-stocks", kind: "STOCKS", next: (now) => nextFirstTradingDay(now, 14, 0) },
  { id: "weekly-rebalance-crypto", kind: "CRYPTO", next: (now) => nextWeeklyAt(now, MONDAY, 14, 0) },
  { id: "daily-risk-check-stocks", kind: "STOCKS", time: "15:45", next: (now) => nextWeekdayAt(now, 19, 45) },
  { id: "risk-check-crypto-1", kind: "CRYPTO", time: "00:30", next: (now) => nextDailyAt(now, 0, 30) },
  { id: "risk-check-crypto-2", kind: "CRYPTO", time: "14:00", next: (now) => nextDailyAt(now, 14, 0) },
  { id: "reconcile-stocks", kind: "STOCKS", next: nextReconcileStocks },
  { id: "reconcile-crypto", kind: "CRYPTO", next: nextWholeHour },
  {
    id: "postclose-snapshot-stocks",
    kind: "STOCKS",
    time: "16:15",
    next: (now) => nextWeekdayAt(now, 20, 15),
  },
  { id: "postclose-snapshot-crypto", kind: "CRYPTO", time: "23:55", next: (now) => nextDailyAt(now, 23, 55) },
  { id: "weekly-digest", kind: "BOTH", next: (now) => nextWeeklyAt(now, SUNDAY, 9, 0) },
];

export interface UpcomingEvent {
  event: PlannedEvent;
  at: number;
}

/** The events for a portfolio kind (all when unknown), each with its next time, soonest first. */
export function upcomingEvents(kind: string | null | undefined, now: number): UpcomingEvent[] {
  const wanted = PLANNED_EVENTS.filter((event) => !kind || event.kind === "BOTH" || event.kind === kind);
  return wanted.map((event) => ({ event, at: event.next(now) })).sort((a, b) => a.at - b.at);
}

export type CountdownParts =
  | { unit: "now" }
  | { unit: "minutes"; m: number }
  | { unit: "hours"; h: number; m: number }
  | { unit: "days"; d: number; h: number };

/** The time until an event in whole units, rounded down. */
export function countdown(ms: number): CountdownParts {
  if (ms <= 0) return { unit: "now" };
  const minutes = Math.floor(ms / MINUTE);
  if (minutes < 60) return { unit: "minutes", m: minutes };
  const hours = Math.floor(ms / HOUR);
  if (hours < 24) return { unit: "hours", h: hours, m: minutes - hours * 60 };
  const days = Math.floor(ms / DAY);
  return { unit: "days", d: days, h: hours - days * 24 };
}
