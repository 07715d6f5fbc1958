// Pure figures of the portfolio: a holding's value, the header sums, the feed badge, sorting,
// held time and the narrow-table rule. The store and the panel both read these.
import type { Holding, Portfolio, SortColumn, SortDirection, Transaction } from "./types";

const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/** The one value rule: the service's market value, else quantity × (current price, else average cost). */
export function holdingValue(holding: Holding): number {
  if (finite(holding.marketValue)) return holding.marketValue;
  const unit = finite(holding.currentPrice) ? holding.currentPrice : holding.avgCost;
  const value = holding.quantity * unit;
  return Number.isFinite(value) ? value : 0;
}

/** A share of a base in percent; 0 when the base is not above 0. */
export const percentOf = (part: number, base: number): number => (base > 0 ? (part / base) * 100 : 0);

export interface HeaderFigures {
  totalValue: number;
  totalPL: number;
  costBasis: number;
  totalPLPercent: number;
  dayChange: number;
  dayChangePercent: number;
  /** Holdings with both a day change and a current price. */
  priced: number;
  count: number;
}

export function headerFigures(holdings: readonly Holding[]): HeaderFigures {
  let totalValue = 0;
  let totalPL = 0;
  let dayChange = 0;
  let previous = 0;
  let priced = 0;
  for (const h of holdings) {
    totalValue += holdingValue(h);
    if (finite(h.unrealizedPL)) totalPL += h.unrealizedPL;
    if (finite(h.dayChange) && finite(h.currentPrice)) {
      priced += 1;
      dayChange += h.dayChange * h.quantity;
      previous += (h.currentPrice - h.dayChange) * h.quantity;
    }
  }
  const costBasis = totalValue - totalPL;
  return {
    totalValue,
    totalPL,
    costBasis,
    totalPLPercent: percentOf(totalPL, costBasis),
    dayChange,
    dayChangePercent: percentOf(dayChange, previous),
    priced,
    count: holdings.length,
  };
}

export const FEED_FRESH_MS = 90_000;
export const FEED_TICK_MS = 5_000;
export type FeedState = "live" | "delayed" | "closed";

const newYorkClock = new Intl.DateTimeFormat("en-US", {
  timeZone: "America/New_York",
  weekday: "short",
  hour: "2-digit",
  minute: "2-digit",
  hourCycle: "h23",
});

/** The US market is closed on Saturdays and Sundays, and before 09:30 or from 16:00 New York time. */
export function isUsMarketClosed(nowMs: number): boolean {
  const parts = newYorkClock.formatToParts(new Date(nowMs));
  const part = (type: string) => parts.find((p) => p.type === type)?.value ?? "";
  const weekday = part("weekday");
  if (weekday === "Sat" || weekday === "Sun") return true;
  const minutes = Number(part("hour")) * 60 + Number(part("minute"));
  return minutes < 9 * 60 + 30 || minutes >= 16 * 60;
}

/** Not refreshed for 90 s: delayed; fresh, only exchange-traded holdings and the market closed: closed. */
export function feedState(lastRefresh: number, nowMs: number, holdings: readonly Holding[]): FeedState {
  const fresh = lastRefresh > 0 && nowMs - lastRefresh < FEED_FRESH_MS;
  if (!fresh) return "delayed";
  const marketHoursOnly =
    holdings.length > 0 && holdings.every((h) => h.assetType !== "CRYPTO" && h.assetType !== "FOREX");
  return marketHoursOnly && isUsMarketClosed(nowMs) ? "closed" : "live";
}

/** The sort after a click on a column header. */
export function nextSort(
  current: { sortColumn: SortColumn; sortDirection: SortDirection },
  column: SortColumn,
): { sortColumn: SortColumn; sortDirection: SortDirection } {
  if (current.sortColumn === column && current.sortDirection === "desc") {
    return { sortColumn: column, sortDirection: "asc" };
  }
  return { sortColumn: column, sortDirection: "desc" };
}

function sortNumber(holding: Holding, column: Exclude<SortColumn, "symbol">): number {
  if (column === "marketValue" || column === "weight") return holdingValue(holding);
  const raw = holding[column];
  const value = typeof raw === "string" ? Number(raw) : raw;
  return finite(value) ? value : 0;
}

const symbolOrder = new Intl.Collator(undefined, { numeric: true });

/** The holdings in table order; a new list, the input untouched. */
export function sortHoldings(
  holdings: readonly Holding[],
  column: SortColumn,
  direction: SortDirection,
): Holding[] {
  const sign = direction === "desc" ? -1 : 1;
  const compare =
    column === "symbol"
      ? (a: Holding, b: Holding) => symbolOrder.compare(a.symbol, b.symbol)
      : (a: Holding, b: Holding) => sortNumber(a, column) - sortNumber(b, column);
  return [...holdings].sort((a, b) => sign * compare(a, b));
}

/**
 * Whether a new answer changes the holdings themselves (not only their prices): the risk figures
 * must then be computed again.
 */
export function holdingsChanged(before: Portfolio | null, after: Portfolio): boolean {
  if (!before) return true;
  if (before.currency !== after.currency) return true;
  if (before.holdings.length !== after.holdings.length) return true;
  const old = new Map(before.holdings.map((h) => [h.id, h]));
  return after.holdings.some((h) => {
    const was = old.get(h.id);
    return !was || was.assetId !== h.assetId || was.quantity !== h.quantity || was.avgCost !== h.avgCost;
  });
}

export type HeldTime =
  | { key: "portfolio.row.heldYears"; params: { years: number; months: number } }
  | { key: "portfolio.row.heldMonths"; params: { months: number; days: number } }
  | { key: "portfolio.row.heldDays"; params: { days: number } };

const DAY_MS = 86_400_000;

/** How long a holding has been held, from its first purchase date; null when the date is unreadable. */
export function heldTime(firstBuyDate: string | undefined, nowMs: number): HeldTime | null {
  if (!firstBuyDate) return null;
  const start = new Date(firstBuyDate);
  if (!Number.isFinite(start.getTime())) return null;
  const now = new Date(nowMs);
  const days = Math.max(0, Math.floor((nowMs - start.getTime()) / DAY_MS));
  let months = (now.getUTCFullYear() - start.getUTCFullYear()) * 12 + now.getUTCMonth() - start.getUTCMonth();
  if (now.getUTCDate() < start.getUTCDate()) months -= 1;
  months = Math.max(0, months);
  const years = Math.floor(months / 12);
  if (years > 0) return { key: "portfolio.row.heldYears", params: { years, months: months % 12 } };
  if (months > 0) return { key: "portfolio.row.heldMonths", params: { months, days: days % 30 } };
  return { key: "portfolio.row.heldDays", params: { days } };
}

export const NARROW_BELOW_PX = 520;
export const WIDE_ABOVE_PX = 544;

/** The table's layout after a measured width; between the two thresholds it keeps what it was. */
export function isNarrowAfter(wasNarrow: boolean, width: number): boolean {
  if (width <= 0) return false;
  if (width < NARROW_BELOW_PX) return true;
  if (width > WIDE_ABOVE_PX) return false;
  return wasNarrow;
}

export const transactionTotal = (t: Transaction): number =>
  t.quantity * t.price + (finite(t.fees) ? t.fees : 0);

/** A holding's colour dot by asset type. */
export function assetTypeColor(type: string): string {
  switch (type) {
    case "STOCK":
      return "#38bdf8";
    case "CRYPTO":
      return "#f59e0b";
    case "FOREX":
      return "#818cf8";
    case "COMMODITY":
      return "#e8d5a3";
    default:
      return "#787b86";
  }
}
