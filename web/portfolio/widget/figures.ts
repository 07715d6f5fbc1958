// The dashboard widget's own reading of the holdings list: its value rule (never a price of its
// own), the whole-holding day change, the unpriced count and the five largest rows.

export interface WidgetHolding {
  id: string;
  symbol: string;
  name: string;
  assetType: string;
  /** 0 when unpriced. */
  value: number;
  unpriced: boolean;
  dayChange: number;
  dayChangePercent: number;
}

export interface WidgetFigures {
  holdings: WidgetHolding[];
  total: number;
  dayChange: number;
  dayPercent: number;
  unpriced: number;
}

export const WIDGET_ROWS = 5;

const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const text = (value: unknown): string => (typeof value === "string" ? value : "");
const first = (...values: unknown[]): number | null => {
  for (const value of values) if (finite(value)) return value;
  return null;
};

/** 0 when unpriced; else the market value, else the current value, else quantity × average cost. */
export function widgetValue(raw: Record<string, unknown>): number {
  if (raw.unpriced === true) return 0;
  const stated = first(raw.marketValue, raw.currentValue);
  if (stated !== null) return stated;
  const quantity = finite(raw.quantity) ? raw.quantity : 0;
  const value = quantity * (first(raw.avgCost, raw.avgPrice) ?? 0);
  return Number.isFinite(value) ? value : 0;
}

function readHolding(raw: unknown, index: number): WidgetHolding | null {
  if (typeof raw !== "object" || raw === null) return null;
  const record = raw as Record<string, unknown>;
  const symbol = text(record.symbol);
  if (!symbol) return null;
  return {
    id: text(record.id) || `${symbol}-${index}`,
    symbol,
    name: text(record.name),
    assetType: text(record.assetType) || text(record.type),
    value: widgetValue(record),
    unpriced: record.unpriced === true,
    dayChange: first(record.dayChange, record.changeAbs) ?? 0,
    dayChangePercent: first(record.dayChangePercent, record.changePct) ?? 0,
  };
}

/** The figures of a fetched portfolio (`holdings` as a list); anything else counts as no holdings. */
export function widgetFigures(portfolio: unknown): WidgetFigures {
  const list =
    typeof portfolio === "object" &&
    portfolio !== null &&
    Array.isArray((portfolio as { holdings?: unknown }).holdings)
      ? (portfolio as { holdings: unknown[] }).holdings
      : [];
  const holdings = list.map(readHolding).filter((h): h is WidgetHolding => h !== null);
  let total = 0;
  let dayChange = 0;
  let unpriced = 0;
  for (const h of holdings) {
    total += h.value;
    // The list's day change is already the whole holding's.
    dayChange += h.dayChange;
    if (h.unpriced) unpriced += 1;
  }
  const base = total - dayChange;
  const dayPercent = total > 0 && dayChange !== 0 && base !== 0 ? (dayChange / base) * 100 : 0;
  holdings.sort((a, b) => b.value - a.value);
  return { holdings, total, dayChange, dayPercent, unpriced };
}

/** A row's weight in percent, or null when it is unpriced or the total is 0. */
export const widgetWeight = (h: WidgetHolding, total: number): number | null =>
  h.unpriced || !(total > 0) ? null : (h.value / total) * 100;
