// Date series for the charts: one point per calendar date, in date order, and the filter that takes
// bad points out of series indexed to 100.

/** One chart point: a "YYYY-MM-DD" date and its value. */
export interface DatePoint {
  time: string;
  value: number;
}

const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;

/** The calendar date of a time: the text itself when it is a bare date, else the UTC date; null when unparsable. */
function dateKey(raw: unknown): string | null {
  if (typeof raw === "string") {
    const trimmed = raw.trim();
    if (DATE_ONLY.test(trimmed)) return trimmed;
    if (trimmed === "") return null;
  } else if (typeof raw !== "number" && !(raw instanceof Date)) {
    return null;
  }
  const ms = raw instanceof Date ? raw.getTime() : new Date(raw).getTime();
  if (!Number.isFinite(ms)) return null;
  return new Date(ms).toISOString().slice(0, 10);
}

/**
 * The records as chart points keyed by `timeKey` and `valueKey`: records with an unparsable time or
 * a value that is not a finite number are skipped; of several records on one date the last wins.
 */
export function normalizeDateSeries<T extends object>(
  records: readonly T[] | null | undefined,
  timeKey: keyof T,
  valueKey: keyof T,
): DatePoint[] {
  if (!Array.isArray(records)) return [];
  const byDate = new Map<string, number>();
  for (const record of records) {
    if (typeof record !== "object" || record === null) continue;
    const value = record[valueKey];
    if (typeof value !== "number" || !Number.isFinite(value)) continue;
    const time = dateKey(record[timeKey]);
    if (time === null) continue;
    byDate.set(time, value);
  }
  const points = [...byDate].map(([time, value]) => ({ time, value }));
  points.sort((a, b) => (a.time < b.time ? -1 : a.time > b.time ? 1 : 0));
  return points;
}

export const INDEXED_BAND = { low: 70, high: 140 } as const;
/** How far, as a share of the neighbours' mean, a single point may stray before it counts as a spike. */
export const SPIKE_SHARE = 0.2;

/**
 * Cleans a series indexed to 100. When enough points (at least three, and at least half) lie in the
 * plausible band, only those are kept; otherwise single spikes are dropped: an inner point far from
 * its two neighbours while they agree with each other. The first and last points always stay.
 */
export function filterIndexedOutliers(points: readonly DatePoint[]): DatePoint[] {
  if (points.length < 3) return [...points];
  const inBand = points.filter((p) => p.value >= INDEXED_BAND.low && p.value <= INDEXED_BAND.high);
  if (inBand.length >= Math.max(3, points.length / 2)) return inBand;
  const kept: DatePoint[] = [points[0]!];
  for (let i = 1; i < points.length - 1; i++) {
    const before = points[i - 1]!.value;
    const after = points[i + 1]!.value;
    const mean = (before + after) / 2;
    const spike =
      mean > 0 &&
      Math.abs(before - after) < SPIKE_SHARE * mean &&
      Math.abs(points[i]!.value - mean) > SPIKE_SHARE * mean;
    if (!spike) kept.push(points[i]!);
  }
  kept.push(points[points.length - 1]!);
  return kept;
}
