// Day counts and labels of the calendar widgets, and the importance of an economic event.
const DAY_MS = 86_400_000;
const NEW_YORK = "America/New_York";

/** "YYYY-MM-DD" of `now` in `zone`. */
export function dayIn(now: number, zone: string): string {
  return new Intl.DateTimeFormat("en-CA", {
    timeZone: zone,
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
  }).format(now);
}

const utcDay = (date: string) => Date.parse(`${date.slice(0, 10)}T00:00:00Z`);

/** Whole days from the day `from` to the date's day (both read as UTC days); NaN for a bad date. */
function daysBetween(from: string, date: string): number {
  return Math.round((utcDay(date) - utcDay(from)) / DAY_MS);
}

/** Days from today's UTC date to the meeting's date. */
export const fomcDays = (date: string, now: number) => daysBetween(new Date(now).toISOString(), date);

/** Days from today's date in New York to the event's date. */
export const releaseDays = (date: string, now: number) => daysBetween(dayIn(now, NEW_YORK), date);

/** Whole days rounded up from now to 12:00 UTC of the date. */
export function daysUntilNoon(date: string, now: number): number {
  // Adding 0 turns the -0 of a noon just passed into 0.
  return Math.ceil((Date.parse(`${date.slice(0, 10)}T12:00:00Z`) - now) / DAY_MS) + 0;
}

export const isValidDate = (date: string | null | undefined): date is string =>
  typeof date === "string" && /^\d{4}-\d{2}-\d{2}/.test(date) && !Number.isNaN(utcDay(date));

export type EventDayLabel = "today" | "tomorrow" | null;

/** Whether the event falls today or tomorrow in New York; null for any other day. */
export function eventDayLabel(date: string, now: number): EventDayLabel {
  const day = date.slice(0, 10);
  if (day === dayIn(now, NEW_YORK)) return "today";
  if (day === dayIn(now + DAY_MS, NEW_YORK)) return "tomorrow";
  return null;
}

export type Importance = "high" | "medium" | "low";

const HIGH_WORDS = [
  "CPI",
  "EMPLOYMENT",
  "GDP",
  "FOMC",
  "FEDERAL FUNDS",
  "PCE",
  "RETAIL SALES",
  "ISM",
  "PPI",
  "NONFARM",
  "NON-FARM",
  "PAYROLL",
  "INTEREST RATE",
  "UNEMPLOYMENT",
];
const MEDIUM_WORDS = [
  "HOUSING",
  "CONSUMER CONFIDENCE",
  "DURABLE GOODS",
  "INDUSTRIAL PRODUCTION",
  "TRADE BALANCE",
  "BUILDING PERMITS",
  "EXISTING HOME",
  "NEW HOME",
  "MICHIGAN",
];

const asImportance = (value: unknown): Importance | null =>
  value === "high" || value === "medium" || value === "low" ? value : null;

/** The service's importance unless missing or "low"; then the name's keywords decide. */
export function eventImportance(name: string, given: unknown): Importance {
  const sent = asImportance(given);
  if (sent !== null && sent !== "low") return sent;
  const upper = name.toUpperCase();
  if (HIGH_WORDS.some((word) => upper.includes(word))) return "high";
  if (MEDIUM_WORDS.some((word) => upper.includes(word))) return "medium";
  return sent ?? "low";
}
