// The earnings week: which reports fall today, this week or next, in which order and groups. The
// dashboard widget and the earnings-calendar tab read the same rule from here.
import { addDays, isSameDay, startOfDay } from "date-fns";

export type EarningsPeriod = "today" | "thisWeek" | "nextWeek";

export interface EarningsEntry {
  symbol: string;
  name: string;
  date: string;
  time: string;
  epsEstimate: number | null;
  epsActual: number | null;
  revenueEstimate: number | null;
  revenueActual: number | null;
}

export const BEFORE_OPEN = "Before Market Open";
export const AFTER_CLOSE = "After Market Close";
export const GROUP_CAP: Readonly<Record<EarningsPeriod, number>> = { today: 80, thisWeek: 25, nextWeek: 25 };

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown) => (typeof value === "string" ? value : "");
const numberOrNull = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : null);

export function toEarningsEntries(values: readonly unknown[] | undefined): EarningsEntry[] {
  return (values ?? []).filter(isRecord).map((entry) => ({
    symbol: text(entry.symbol),
    name: text(entry.name),
    date: text(entry.date),
    time: text(entry.time),
    epsEstimate: numberOrNull(entry.epsEstimate),
    epsActual: numberOrNull(entry.epsActual),
    revenueEstimate: numberOrNull(entry.revenueEstimate),
    revenueActual: numberOrNull(entry.revenueActual),
  }));
}

/** Monday 00:00 local time of the current week; on Saturday and Sunday the coming Monday. */
export function weekStart(now: Date): Date {
  const day = now.getDay();
  const back = day === 0 ? -1 : day === 6 ? -2 : day - 1;
  return startOfDay(addDays(now, -back));
}

/** An entry's day as an instant: 12:00 UTC of its date, so every zone reads the same day. */
export function entryInstant(date: string): Date {
  return new Date(`${date.slice(0, 10)}T12:00:00Z`);
}

/** Monday to Friday of the period's week (`thisWeek` or `nextWeek`). */
export function weekDays(period: Exclude<EarningsPeriod, "today">, now: Date): Date[] {
  const monday = addDays(weekStart(now), period === "nextWeek" ? 7 : 0);
  return [0, 1, 2, 3, 4].map((offset) => addDays(monday, offset));
}

export function inPeriod(entry: EarningsEntry, period: EarningsPeriod, now: Date): boolean {
  const at = entryInstant(entry.date);
  if (Number.isNaN(at.getTime())) return false;
  if (period === "today") return isSameDay(at, now);
  const from = addDays(weekStart(now), period === "nextWeek" ? 7 : 0);
  return at >= from && at < addDays(from, 5);
}

const timeRank = (entry: EarningsEntry) =>
  entry.time === BEFORE_OPEN ? 0 : entry.time === AFTER_CLOSE ? 1 : 2;

/** Estimates first, then before the open, after the close, the rest; then by symbol. */
export function compareEntries(a: EarningsEntry, b: EarningsEntry): number {
  const estimate = Number(b.epsEstimate !== null) - Number(a.epsEstimate !== null);
  if (estimate !== 0) return estimate;
  const time = timeRank(a) - timeRank(b);
  if (time !== 0) return time;
  return a.symbol < b.symbol ? -1 : a.symbol > b.symbol ? 1 : 0;
}

export interface EarningsGroup {
  date: string;
  entries: EarningsEntry[];
  /** Entries beyond the group's cap. */
  more: number;
}

/** The period's entries grouped by date in date order, each group sorted and capped. */
export function earningsGroups(
  entries: readonly EarningsEntry[],
  period: EarningsPeriod,
  now: Date,
): EarningsGroup[] {
  const byDate = new Map<string, EarningsEntry[]>();
  for (const entry of entries) {
    if (!inPeriod(entry, period, now)) continue;
    const key = entry.date.slice(0, 10);
    byDate.set(key, [...(byDate.get(key) ?? []), entry]);
  }
  const cap = GROUP_CAP[period];
  return [...byDate.keys()].sort().map((date) => {
    const sorted = (byDate.get(date) ?? []).sort(compareEntries);
    return { date, entries: sorted.slice(0, cap), more: Math.max(0, sorted.length - cap) };
  });
}

/** EPS actual minus estimate, when both are known. */
export function epsSurprise(entry: EarningsEntry): number | null {
  return entry.epsActual !== null && entry.epsEstimate !== null ? entry.epsActual - entry.epsEstimate : null;
}

/** Revenue surprise in percent of the estimate; none for a zero estimate. */
export function revenueSurprise(entry: EarningsEntry): number | null {
  if (entry.revenueActual === null || entry.revenueEstimate === null || entry.revenueEstimate === 0)
    return null;
  return ((entry.revenueActual - entry.revenueEstimate) / Math.abs(entry.revenueEstimate)) * 100;
}
