// The state blocks of the widget prompts and the number formats of their rows.
import type {
  DarkPoolRow,
  FeedSnapshot,
  OpenInterestRow,
  QuickCompareSnapshot,
  UnusualOptionsRow,
} from "./sources";

const NA = "n/a";
const missing = (value: number | null | undefined): value is null | undefined =>
  value === null || value === undefined || !Number.isFinite(value);

export function formatMoney(value: number | null | undefined): string {
  if (missing(value)) return NA;
  if (value >= 1_000_000) return `$${(value / 1_000_000).toFixed(2)}M`;
  if (value >= 1_000) return `$${(value / 1_000).toFixed(1)}K`;
  return `$${Math.round(value)}`;
}

export function formatCount(value: number | null | undefined): string {
  if (missing(value)) return NA;
  if (value >= 1_000) return `${(value / 1_000).toFixed(1)}K`;
  return String(value);
}

const text = (value: string | null | undefined): string | null =>
  typeof value === "string" && value.trim() !== "" ? value.trim() : null;

const strike = (value: number | null | undefined) => (missing(value) ? "strike n/a" : `strike ${value}`);
const expiry = (value: string | null | undefined) => `exp ${text(value) ?? NA}`;

export function unusualOptionsRow(row: UnusualOptionsRow): string {
  const tags = (row.tags ?? []).map((tag) => tag.trim()).filter((tag) => tag !== "");
  return [
    row.ticker,
    row.side,
    strike(row.strike),
    expiry(row.expiry),
    `premium ${formatMoney(row.premium)}`,
    `size ${formatCount(row.size)}`,
    tags.length > 0 ? tags.map((tag) => tag.toUpperCase()).join("+") : "STD",
  ].join(" | ");
}

export function openInterestRow(row: OpenInterestRow): string {
  return [
    row.ticker,
    row.side,
    strike(row.strike),
    expiry(row.expiry),
    `OIΔ ${formatCount(row.oiChange)} contracts`,
    missing(row.oiGrowth) ? "OI growth n/a" : `OI growth ${row.oiGrowth.toFixed(1)}×`,
    `current OI ${formatCount(row.currentOi)}`,
  ].join(" | ");
}

export function darkPoolRow(row: DarkPoolRow): string {
  return [
    row.ticker,
    `size ${formatCount(row.size)} sh`,
    missing(row.price) ? "price n/a" : `price ${row.price.toFixed(2)}`,
    `value ${formatMoney(row.value)}`,
    `venue ${text(row.venue) ?? NA}`,
    `at ${text(row.time) ?? NA}`,
  ].join(" | ");
}

export const NO_ROWS_LINE = "No rows are currently loaded in this widget.";

export function rowsBlock<Row>(
  title: string,
  feed: FeedSnapshot<Row> | null,
  line: (row: Row) => string,
): string[] {
  const rows = feed?.available ? feed.rows : [];
  return [
    "Widget data (the rows currently shown):",
    `[${title}]`,
    ...(rows.length === 0 ? [NO_ROWS_LINE] : rows.map((row, index) => `${index + 1}. ${line(row)}`)),
  ];
}

export function quickCompareBlock(state: QuickCompareSnapshot): string[] {
  const symbols = state.symbols.map((entry) => `${entry.symbol} (${entry.assetType})`).join(", ");
  return [
    "Quick Compare state:",
    `- symbols: ${symbols || "none"}`,
    `- mode: ${state.mode}`,
    `- window: ${state.window}`,
    "Hard rule: scope the analysis to Quick Compare symbols/state. Never switch to portfolio holdings unless explicitly provided in this context.",
  ];
}
