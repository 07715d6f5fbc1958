// Number texts of the energy panel.

const grouped = (value: number, max: number, min = 0) =>
  value.toLocaleString("en-US", { minimumFractionDigits: min, maximumFractionDigits: max });

/** A spot price: grouped with up to 2 decimals from 1,000, 2 from 10, 3 from 1, else 4. */
export function spotPrice(price: number): string {
  const size = Math.abs(price);
  if (size >= 1000) return grouped(price, 2);
  if (size >= 10) return price.toFixed(2);
  if (size >= 1) return price.toFixed(3);
  return price.toFixed(4);
}

/** A report value: M with 2 decimals, K with 1, whole from 100, 1 decimal from 10, else 2. */
export function reportValue(value: number): string {
  const size = Math.abs(value);
  if (size >= 1e6) return `${(value / 1e6).toFixed(2)}M`;
  if (size >= 1e3) return `${(value / 1e3).toFixed(1)}K`;
  if (size >= 100) return value.toFixed(0);
  if (size >= 10) return value.toFixed(1);
  return value.toFixed(2);
}

export const signed = (text: string, value: number) => (value > 0 ? `+${text}` : text);

/** A change in percent: "+" from 0, 2 decimals. */
export const changePct = (pct: number) => `${pct >= 0 ? "+" : ""}${pct.toFixed(2)}%`;

export const wholeGrouped = (value: number) => grouped(Math.round(value), 0);
