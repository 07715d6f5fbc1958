// Amounts as the panel shows them: "$" and the locale's number, signs as the header wants them.
import { formatNumber } from "../../foundation/format";

const MINUS = "\u2212";

export const money = (value: number, digits = 2): string =>
  `${value < 0 ? MINUS : ""}$${formatNumber(Math.abs(value), digits)}`;

/** "+$1.00", "−$1.00", "$0.00". */
export const signedMoney = (value: number, digits = 2): string =>
  `${value > 0 ? "+" : value < 0 ? MINUS : ""}$${formatNumber(Math.abs(value), digits)}`;

export const signClass = (value: number | null | undefined): string =>
  value == null || value === 0 ? "text-zinc-400" : value > 0 ? "text-green-400" : "text-red-400";

/** The masking properties of a region that shows amounts, so that session recordings leave it out. */
export const masked = (extraClass = "") => ({
  className: extraClass ? `ph-mask ${extraClass}` : "ph-mask",
  "data-ph-mask": "",
});

/** Today's date, "YYYY-MM-DD", in the local calendar. */
export function localDate(nowMs: number): string {
  const d = new Date(nowMs);
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}
