// How the options-flow widgets write money, sizes, strikes, expiries and venues.
import { type CompactAmountStyle, formatCompactAmount } from "../../foundation/format";

const DOLLAR_STEPS: CompactAmountStyle["steps"] = [
  ["B", 2],
  ["M", 1],
  ["K", 1],
  ["", 0],
];
const COUNT_STEPS: CompactAmountStyle["steps"] = [
  ["M", 2],
  ["K", 1],
  ["", 0],
];

/** "$1.23B", "$4.5M", "$12.3K", "$950", "-$950". */
export const compactDollars = (value: number) =>
  formatCompactAmount(value, { steps: DOLLAR_STEPS, prefix: "$" });

/** "1.25M", "12.5K", "950"; the sign is the caller's. */
export const compactCount = (value: number) => formatCompactAmount(Math.abs(value), { steps: COUNT_STEPS });

export const signedCount = (value: number) =>
  formatCompactAmount(value, { steps: COUNT_STEPS, minus: "−", plus: "fromZero" });
export const signedDollars = (value: number) =>
  formatCompactAmount(value, { steps: DOLLAR_STEPS, prefix: "$", minus: "−", plus: "fromZero" });

export const strikeText = (strike: number | null) =>
  strike === null ? "—" : `$${Number.isInteger(strike) ? strike : strike.toFixed(2)}`;

/** "17 Jan 25" in UTC; the text as sent when it is no date. */
export function expiryText(expiry: string, locale: string | undefined): string {
  const ms = Date.parse(/^\d{4}-\d{2}-\d{2}$/.test(expiry) ? `${expiry}T00:00:00Z` : expiry);
  if (Number.isNaN(ms)) return expiry || "—";
  return new Intl.DateTimeFormat(locale, {
    day: "numeric",
    month: "short",
    year: "2-digit",
    timeZone: "UTC",
  }).format(ms);
}

/** "999×+" from 1,000, whole from 10, else one decimal. */
export function growthText(multiple: number | null): string {
  if (multiple === null) return "—";
  if (multiple >= 1000) return "999×+";
  return `${multiple >= 10 ? Math.round(multiple) : multiple.toFixed(1)}×`;
}

const VENUES: Readonly<Record<string, string>> = {
  L: "LTSE",
  Q: "NASDAQ",
  N: "NYSE",
  D: "FINRA ADF",
  K: "CBOE EDGX",
  J: "CBOE EDGA",
  Z: "CBOE BZX",
  Y: "CBOE BYX",
  P: "NYSE Arca",
  A: "NYSE Amex",
  B: "NASDAQ BX",
  X: "NASDAQ PHLX",
  M: "NYSE Chicago",
  W: "CBOE",
};

export const venueName = (code: string) => VENUES[code] ?? code;

/** Local hour:minute of a time text, or "—". */
export function clockText(value: string): string {
  const ms = Date.parse(value);
  if (Number.isNaN(ms)) return "—";
  const d = new Date(ms);
  return `${String(d.getHours()).padStart(2, "0")}:${String(d.getMinutes()).padStart(2, "0")}`;
}
