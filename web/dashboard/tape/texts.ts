// How a ticker item reads on the tape: its price text, its change text and the class of its change.
import { numberFormat } from "../../foundation/format";
import type { TickerItem } from "../tickerItems";

const grouped = (value: number, digits: number) =>
  numberFormat("en-US", { minimumFractionDigits: digits, maximumFractionDigits: digits }).format(
    Math.abs(value),
  );

export function tickerPriceText(item: TickerItem): string {
  if (item.priceKind === "yield") return `${item.price.toFixed(2)}%`;
  const digits = item.priceKind === "forex" && !item.symbol.includes("/JPY") ? 4 : 2;
  const sign = item.price < 0 ? "-" : "";
  const dollar = item.priceKind === "index" || item.priceKind === "forex" ? "" : "$";
  return `${sign}${dollar}${grouped(item.price, digits)}`;
}

export type TickerChangeClass = "up" | "down" | "flat";

export function tickerChangeClass(item: TickerItem): TickerChangeClass {
  if (item.change === null) return "flat";
  return item.up ? "up" : "down";
}

export function tickerChangeText(item: TickerItem): string {
  const { change } = item;
  if (change === null) return "—";
  const arrow = change > 0 ? "▲" : change < 0 ? "▼" : "■";
  const sign = change >= 0 ? "+" : "-";
  const size =
    item.priceKind === "yield"
      ? `${Math.round(Math.abs(change) * 100)} bps`
      : `${Math.abs(change).toFixed(2)}%`;
  return `${arrow} ${sign}${size}`;
}
