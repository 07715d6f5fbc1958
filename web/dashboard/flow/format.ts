// Amount texts of the insider widgets.
import { type CompactAmountStyle, formatCompactAmount } from "../../foundation/format";

// B or M with 2 decimals, K with 1, else whole, in the UI locale's digits.
const styleIn = (locale: string, marks: Partial<CompactAmountStyle> = {}): CompactAmountStyle => ({
  steps: [
    ["B", 2],
    ["M", 2],
    ["K", 1],
    ["", 0],
  ],
  locale,
  ...marks,
});

/** A signed dollar amount: "+" or "−", "$", B or M with 2 decimals, K with 1, else whole. */
export const signedMoney = (value: number, locale: string) =>
  formatCompactAmount(value, styleIn(locale, { prefix: "$", minus: "−", plus: "aboveZero" }));

export const money = (value: number, locale: string) =>
  formatCompactAmount(Math.abs(value), styleIn(locale, { prefix: "$" }));

/** Signed shares: "+" or "−", the same steps without "$". */
export const signedShares = (value: number, locale: string) =>
  formatCompactAmount(value, styleIn(locale, { minus: "−", plus: "aboveZero" }));

export const netTone = (value: number) => (value > 0 ? "buy" : value < 0 ? "sell" : "flat");
