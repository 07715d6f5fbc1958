// Amount texts of the insider widgets.
import { intlLocaleTag } from "../../foundation/format";

function scaled(size: number, locale: string): string {
  const n = (value: number, digits: number) =>
    value.toLocaleString(intlLocaleTag(locale), {
      minimumFractionDigits: digits,
      maximumFractionDigits: digits,
    });
  if (size >= 1e9) return `${n(size / 1e9, 2)}B`;
  if (size >= 1e6) return `${n(size / 1e6, 2)}M`;
  if (size >= 1e3) return `${n(size / 1e3, 1)}K`;
  return n(size, 0);
}

/** A signed dollar amount: "+" or "−", "$", B or M with 2 decimals, K with 1, else whole. */
export const signedMoney = (value: number, locale: string) =>
  `${value > 0 ? "+" : value < 0 ? "−" : ""}$${scaled(Math.abs(value), locale)}`;

export const money = (value: number, locale: string) => `$${scaled(Math.abs(value), locale)}`;

/** Signed shares: M with 2 decimals, K with 1, else whole. */
export const signedShares = (value: number, locale: string) =>
  `${value > 0 ? "+" : value < 0 ? "−" : ""}${scaled(Math.abs(value), locale)}`;

export const netTone = (value: number) => (value > 0 ? "buy" : value < 0 ? "sell" : "flat");
