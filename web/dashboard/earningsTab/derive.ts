// Which earnings entries the calendar tab shows for its state, in which order, and how many the
// period holds before the filters.
import { format, isSameDay } from "date-fns";
import {
  AFTER_CLOSE,
  BEFORE_OPEN,
  type EarningsEntry,
  type EarningsPeriod,
  entryInstant,
  epsSurprise,
  inPeriod,
  weekDays,
} from "../calendars/earningsWeek";
import type { CalendarFilters, CalendarPeriod, SortColumn, SortDirection } from "./store";

const WEEK_PERIOD: Record<CalendarPeriod, EarningsPeriod> = {
  today: "today",
  "this-week": "thisWeek",
  "next-week": "nextWeek",
};

/** Monday to Friday of the period's week (today's week for "today"). */
export const periodDays = (period: CalendarPeriod, now: Date) =>
  weekDays(period === "next-week" ? "nextWeek" : "thisWeek", now);

const timeRank = (time: string) => (time === BEFORE_OPEN ? 0 : time === AFTER_CLOSE ? 1 : 2);
const text = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
/** Numbers with the missing ones lowest. */
const missingLowest = (a: number | null, b: number | null) =>
  a === null ? (b === null ? 0 : -1) : b === null ? 1 : a - b;

const COMPARE: Record<SortColumn, (a: EarningsEntry, b: EarningsEntry) => number> = {
  symbol: (a, b) => text(a.symbol.toLowerCase(), b.symbol.toLowerCase()),
  name: (a, b) => text(a.name.toLowerCase(), b.name.toLowerCase()),
  date: (a, b) => text(a.date, b.date) || timeRank(a.time) - timeRank(b.time),
  time: (a, b) => timeRank(a.time) - timeRank(b.time),
  epsEstimate: (a, b) => missingLowest(a.epsEstimate, b.epsEstimate),
  surprise: (a, b) => missingLowest(epsSurprise(a), epsSurprise(b)),
};

export function sortEntries(entries: readonly EarningsEntry[], column: SortColumn, direction: SortDirection) {
  const compare = COMPARE[column];
  return [...entries].sort((a, b) => (direction === "desc" ? -compare(a, b) : compare(a, b)));
}

export interface CalendarQuery {
  period: CalendarPeriod;
  selectedDay: number | null;
  filters: CalendarFilters;
  sortCol: SortColumn;
  sortDir: SortDirection;
}

export function shownEntries(
  entries: readonly EarningsEntry[],
  query: CalendarQuery,
  now: Date,
): { entries: EarningsEntry[]; total: number } {
  const inRange = entries.filter((entry) => inPeriod(entry, WEEK_PERIOD[query.period], now));
  let kept = inRange;
  const day = query.selectedDay === null ? undefined : periodDays(query.period, now)[query.selectedDay];
  if (query.period !== "today" && day)
    kept = kept.filter((entry) => isSameDay(entryInstant(entry.date), day));
  const { time, hasEstimates, search } = query.filters;
  if (time === "bmo") kept = kept.filter((entry) => entry.time === BEFORE_OPEN);
  if (time === "amc") kept = kept.filter((entry) => entry.time === AFTER_CLOSE);
  if (hasEstimates) kept = kept.filter((entry) => entry.epsEstimate !== null);
  const needle = search.trim().toLowerCase();
  if (needle !== "")
    kept = kept.filter(
      (entry) => entry.symbol.toLowerCase().includes(needle) || entry.name.toLowerCase().includes(needle),
    );
  return { entries: sortEntries(kept, query.sortCol, query.sortDir), total: inRange.length };
}

/** How many of all entries fall on each weekday of the period (by exact date). */
export function dayCounts(entries: readonly EarningsEntry[], period: CalendarPeriod, now: Date): number[] {
  return periodDays(period, now).map((day) => {
    const key = format(day, "yyyy-MM-dd");
    return entries.filter((entry) => entry.date.slice(0, 10) === key).length;
  });
}
