// An answer's chart data as plain records the chart cards draw: which charts a payload holds, the
// price chart's bars and indicator lines, the range cut, the matrix colours, the table's sort and
// marks and the comparison's percentage series. Nothing here touches the page.
import type { ChartPayload } from "../types";

export const MAX_CHARTS_PER_ANSWER = 3;
export const MAX_MOUNTED_CHARTS = 6;
export const CHART_HEIGHT_PX = 220;

export const CHART_RANGES = ["1W", "1M", "3M", "6M", "1Y", "ALL"] as const;
export type ChartRange = (typeof CHART_RANGES)[number];
export const DEFAULT_CHART_RANGE: ChartRange = "1M";
const RANGE_DAYS: Record<Exclude<ChartRange, "ALL">, number> = {
  "1W": 7,
  "1M": 30,
  "3M": 90,
  "6M": 180,
  "1Y": 365,
};

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === "object" && v !== null && !Array.isArray(v);
const isText = (v: unknown): v is string => typeof v === "string";
const finite = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

const MS_THRESHOLD = 1e12;

/**
 * A time value in epoch seconds, or null. Numbers and numeric texts above 10^12 are milliseconds;
 * other texts are read as dates.
 */
export function chartTime(value: unknown): number | null {
  let n: number | null = null;
  if (typeof value === "number") n = finite(value);
  else if (isText(value) && value.trim() !== "") {
    const numeric = Number(value);
    if (Number.isFinite(numeric)) n = numeric;
    else {
      const parsed = Date.parse(value);
      return Number.isFinite(parsed) ? Math.floor(parsed / 1000) : null;
    }
  }
  if (n === null) return null;
  return n > MS_THRESHOLD ? Math.floor(n / 1000) : n;
}

/** One chart object of a payload with its place in it. */
export interface IndexedChart {
  chart: Obj;
  index: number;
}

/** The charts of a payload: the first three of its `charts`, or the payload itself as one. */
export function chartsOf(payload: ChartPayload): IndexedChart[] {
  const charts = list(payload.charts);
  if (charts.length > 0) {
    return charts
      .slice(0, MAX_CHARTS_PER_ANSWER)
      .map((chart, index) => ({ chart: isObj(chart) ? chart : {}, index }));
  }
  return [{ chart: payload, index: 0 }];
}

/** A bar as the service sent it, `time` taken from `time` or `date`. */
export interface RawBar {
  time: unknown;
  open?: unknown;
  high?: unknown;
  low?: unknown;
  close?: unknown;
  volume?: unknown;
}

export interface RawPoint {
  time: unknown;
  value?: unknown;
}

export interface IndicatorSeries {
  name: string;
  data: RawPoint[];
  color?: string;
}

export type ChartAssetKind = "STOCK" | "CRYPTO" | "FOREX" | "COMMODITY";

export interface PriceChartModel {
  bars: RawBar[];
  indicatorSeries: IndicatorSeries[];
  symbol: string | null;
  name: string;
  kind: ChartAssetKind;
}

const points = (data: unknown): RawPoint[] =>
  list(data)
    .filter(isObj)
    .map((p) => ({ time: p.time ?? p.date, value: p.value }));

const BBANDS_MAIN = "#2196F3";
const BBANDS_EDGE = "rgba(33,150,243,0.4)";

function indicatorsOf(chart: Obj): IndicatorSeries[] {
  const given = list(chart.indicatorSeries).filter(isObj);
  if (given.length > 0) {
    return given.map((s) => ({
      name: isText(s.name) ? s.name : "",
      data: points(s.data),
      ...(isText(s.color) ? { color: s.color } : {}),
    }));
  }
  const out: IndicatorSeries[] = [];
  for (const ind of list(chart.indicators).filter(isObj)) {
    const label = isText(ind.label) && ind.label !== "" ? ind.label : null;
    if (ind.type === "bbands") {
      out.push(
        { name: label ?? "BBands", data: points(ind.data), color: BBANDS_MAIN },
        { name: "BBands Upper", data: points(ind.upperBand), color: BBANDS_EDGE },
        { name: "BBands Lower", data: points(ind.lowerBand), color: BBANDS_EDGE },
      );
    } else if (ind.type === "macd") {
      out.push(
        { name: label ?? "MACD", data: points(ind.data), color: "#FF9800" },
        { name: "MACD Signal", data: points(ind.signal), color: "#E91E63" },
        { name: "MACD Hist", data: points(ind.histogram), color: "#4CAF50" },
      );
    } else {
      const name = isText(ind.name) && ind.name !== "" ? ind.name : (label ?? "");
      out.push({ name, data: points(ind.data) });
    }
  }
  return out;
}

const SPECIAL_KINDS: ReadonlySet<string> = new Set(["CRYPTO", "FOREX", "COMMODITY"]);

/** The price chart of a chart object, or null when it has no bars. */
export function priceChartOf(chart: Obj): PriceChartModel | null {
  const rawBars = list(chart.bars).length > 0 ? list(chart.bars) : list(chart.data);
  const bars = rawBars.filter(isObj).map((b) => ({ ...b, time: b.time ?? b.date }) as RawBar);
  if (bars.length === 0) return null;
  const first = list(chart.symbols).find(isText);
  const symbol = isText(chart.symbol) && chart.symbol !== "" ? chart.symbol : (first ?? null);
  const kind = isText(chart.assetType) ? chart.assetType.toUpperCase() : "";
  return {
    bars,
    indicatorSeries: indicatorsOf(chart),
    symbol,
    name: isText(chart.name) ? chart.name.trim() : "",
    kind: SPECIAL_KINDS.has(kind) ? (kind as ChartAssetKind) : "STOCK",
  };
}

/** The bars and indicator points a range shows. */
export function rangeCut(
  bars: readonly RawBar[],
  indicators: readonly IndicatorSeries[],
  range: ChartRange,
): { bars: RawBar[]; indicatorSeries: IndicatorSeries[] } {
  if (range === "ALL") return { bars: [...bars], indicatorSeries: [...indicators] };
  const days = RANGE_DAYS[range];
  const last = bars.length > 0 ? chartTime(bars[bars.length - 1]!.time) : null;
  let kept: RawBar[] = [];
  let from: number | null = null;
  if (last !== null) {
    from = last - days * 86_400;
    const start = from;
    kept = bars.filter((b) => {
      const t = chartTime(b.time);
      return t !== null && t >= start;
    });
  }
  if (kept.length < 2) {
    kept = bars.slice(-days);
    from = kept.length > 0 ? chartTime(kept[0]!.time) : null;
  }
  const cut = (data: RawPoint[]) => {
    if (from === null) return data.slice(-days);
    const start = from;
    return data.filter((p) => {
      const t = chartTime(p.time);
      return t !== null && t >= start;
    });
  };
  return { bars: kept, indicatorSeries: indicators.map((s) => ({ ...s, data: cut(s.data) })) };
}

/** Sorted by time, one point per time (the last one given). */
export function byTimeUnique<T extends { time: number }>(items: readonly T[]): T[] {
  const at = new Map<number, T>();
  for (const item of items) at.set(item.time, item);
  return [...at.values()].sort((a, b) => a.time - b.time);
}

export interface Candle {
  time: number;
  open: number;
  high: number;
  low: number;
  close: number;
}
export interface LinePoint {
  time: number;
  value: number;
}

/** Candles and volumes to draw: bars without a finite time or price are left out. */
export function drawableBars(bars: readonly RawBar[]): {
  candles: Candle[];
  volumes: (LinePoint & { up: boolean })[];
} {
  const candles: (Candle & { volume: number | null })[] = [];
  for (const bar of bars) {
    const time = chartTime(bar.time);
    const open = finite(bar.open);
    const high = finite(bar.high);
    const low = finite(bar.low);
    const close = finite(bar.close);
    if (time === null || open === null || high === null || low === null || close === null) continue;
    candles.push({ time, open, high, low, close, volume: finite(bar.volume) });
  }
  const sorted = byTimeUnique(candles);
  return {
    candles: sorted.map(({ volume: _volume, ...c }) => c),
    volumes: sorted.flatMap((c) =>
      c.volume === null ? [] : [{ time: c.time, value: c.volume, up: c.close >= c.open }],
    ),
  };
}

/** Line points to draw: points without a finite time or value are left out. */
export function drawablePoints(data: readonly RawPoint[]): LinePoint[] {
  const out: LinePoint[] = [];
  for (const p of data) {
    const time = chartTime(p.time);
    const value = finite(p.value);
    if (time !== null && value !== null) out.push({ time, value });
  }
  return byTimeUnique(out);
}

const OVERLAY_PARTS = /sma|ema|wma|hma|vwap|bb|bollinger|keltner|donchian|ichimoku|supertrend|sar/i;
const MA_WORD = /(?<![\p{L}\p{N}])ma(?![\p{L}\p{N}])/iu;

/** Moving averages, bands and channels share the price scale; oscillators get their own. */
export function sharesPriceScale(name: string): boolean {
  return OVERLAY_PARTS.test(name) || MA_WORD.test(name);
}

export type CorrelationCell = { background: string; text: "light" | "dark" };

/** The cell colour of a correlation: blue towards +1, red towards −1, near white at 0. */
export function correlationColor(value: number): CorrelationCell {
  const c = Math.max(-1, Math.min(1, value));
  const rgb =
    c >= 0 ? [245 - 240 * c, 245 - 95 * c, 244 - 139 * c] : [245 - 20 * -c, 245 - 216 * -c, 244 - 172 * -c];
  const [r, g, b] = rgb.map((x) => Math.round(x));
  return { background: `rgb(${r}, ${g}, ${b})`, text: Math.abs(c) > 0.55 ? "light" : "dark" };
}

export interface CorrelationPair {
  a: string;
  b: string;
  correlation: number;
}

export interface CorrelationModel {
  symbols: string[];
  matrix: (number | null)[][];
  periodDays: number | null;
  mostPositive: CorrelationPair[];
  mostNegative: CorrelationPair[];
}

const pairs = (v: unknown): CorrelationPair[] =>
  list(v)
    .filter(isObj)
    .flatMap((p) => {
      const correlation = finite(p.correlation);
      return isText(p.a) && isText(p.b) && correlation !== null ? [{ a: p.a, b: p.b, correlation }] : [];
    })
    .slice(0, 3);

/** The matrix, or null unless there are two symbols or more and exactly that many rows and columns. */
export function correlationOf(chart: Obj): CorrelationModel | null {
  const symbols = list(chart.symbols).filter(isText);
  const rows = list(chart.matrix);
  if (symbols.length < 2 || rows.length !== symbols.length) return null;
  if (!rows.every((row) => Array.isArray(row) && row.length === symbols.length)) return null;
  const notable = isObj(chart.notable) ? chart.notable : {};
  return {
    symbols,
    matrix: rows.map((row) => (row as unknown[]).map(finite)),
    periodDays: finite(chart.periodDays),
    mostPositive: pairs(notable.mostPositive),
    mostNegative: pairs(notable.mostNegative),
  };
}

/** A correlation as the cell shows it: two decimals with a sign when positive. */
export function formatCorrelation(value: number | null): string {
  if (value === null) return "—";
  return `${value > 0 ? "+" : ""}${value.toFixed(2)}`;
}

export interface TableModel {
  columns: string[];
  labels: Record<string, string>;
  rows: { symbol: string; metrics: Record<string, number | null> }[];
}

/** "maxDrawdown" -> "Max Drawdown", "pe_ratio" -> "Pe Ratio". */
export function readableKey(key: string): string {
  return key
    .replace(/(\p{Ll})(\p{Lu})/gu, "$1 $2")
    .replace(/_/g, " ")
    .split(" ")
    .filter((w) => w !== "")
    .map((w) => w[0]!.toUpperCase() + w.slice(1))
    .join(" ");
}

/** The table, or null without columns or rows. */
export function tableOf(chart: Obj): TableModel | null {
  const columns = list(chart.columns).filter(isText);
  const rows = list(chart.rows).filter(isObj);
  if (columns.length === 0 || rows.length === 0) return null;
  const given = isObj(chart.columnLabels) ? chart.columnLabels : {};
  const labels: Record<string, string> = {};
  for (const key of columns) labels[key] = isText(given[key]) ? given[key] : readableKey(key);
  return {
    columns,
    labels,
    rows: rows.map((row) => {
      const metrics = isObj(row.metrics) ? row.metrics : {};
      const values: Record<string, number | null> = {};
      for (const key of columns) values[key] = finite(metrics[key]);
      return { symbol: isText(row.symbol) ? row.symbol : "", metrics: values };
    }),
  };
}

export type SortDirection = "desc" | "asc";

/** Rows sorted by one column; missing values last in either direction. */
export function sortRows(
  rows: TableModel["rows"],
  key: string,
  direction: SortDirection,
): TableModel["rows"] {
  return [...rows].sort((x, y) => {
    const a = x.metrics[key] ?? null;
    const b = y.metrics[key] ?? null;
    if (a === null || b === null) return a === b ? 0 : a === null ? 1 : -1;
    return direction === "desc" ? b - a : a - b;
  });
}

const PERCENT_KEYS: ReadonlySet<string> = new Set([
  "return6m",
  "return1y",
  "percentreturn",
  "volatility",
  "maxdrawdown",
  "drawdown",
]);
const LOWER_IS_BETTER: ReadonlySet<string> = new Set([
  "volatility",
  "maxDrawdown",
  "drawdown",
  "beta",
  "expense",
  "expenseRatio",
]);

const signed = (v: number) => `${v > 0 ? "+" : ""}${v.toFixed(2)}`;

/** A metric as its column shows it: percentages, volumes in B/M/K, or two decimals. */
export function formatMetric(key: string, value: number | null): string {
  if (value === null) return "—";
  const k = key.toLowerCase();
  if (k.endsWith("percent") || k.endsWith("return") || PERCENT_KEYS.has(k)) return `${signed(value)}%`;
  if (k.includes("volume")) {
    const a = Math.abs(value);
    if (a > 1e9) return `${(value / 1e9).toFixed(2)}B`;
    if (a > 1e6) return `${(value / 1e6).toFixed(2)}M`;
    if (a > 1e3) return `${(value / 1e3).toFixed(1)}K`;
    return Math.round(value).toString();
  }
  return value.toFixed(2);
}

export type Mark = { sign: "▲" | "▼"; tone: "good" | "bad" };

/** The best (▲ green) and worst (▼ red) value of a column; for risk columns the lowest is best. */
export function columnMarks(
  key: string,
  values: readonly (number | null)[],
): { max: Mark; min: Mark } | null {
  const present = values.filter((v): v is number => v !== null);
  if (present.length === 0) return null;
  const max = Math.max(...present);
  const min = Math.min(...present);
  if (max === min) return null;
  const best: Mark = { sign: "▲", tone: "good" };
  const worst: Mark = { sign: "▼", tone: "bad" };
  return LOWER_IS_BETTER.has(key) ? { max: worst, min: best } : { max: best, min: worst };
}

/** The value that gets a mark in this column, or null. */
export function markOf(key: string, values: readonly (number | null)[], value: number | null): Mark | null {
  const marks = columnMarks(key, values);
  if (!marks || value === null) return null;
  const present = values.filter((v): v is number => v !== null);
  if (value === Math.max(...present)) return marks.max;
  if (value === Math.min(...present)) return marks.min;
  return null;
}

export interface ComparisonSeries {
  symbol: string;
  color: string;
  changePct: number;
  points: LinePoint[];
}

const COMPARISON_CYCLE = ["violet", "cyan", "orange", "green", "red", "gold"] as const;
export type ThemeColorName = (typeof COMPARISON_CYCLE)[number];

/**
 * The comparison's series as percentage change from each one's first value. A series needs two
 * points with a value; one that starts at zero has no base and is left out.
 */
export function comparisonOf(chart: Obj, palette: Record<ThemeColorName, string>): ComparisonSeries[] {
  const rawPoints = list(chart.data).length > 0 ? list(chart.data) : list(chart.bars);
  const grouped = new Map<string, LinePoint[]>();
  for (const p of rawPoints.filter(isObj)) {
    if (!isText(p.symbol)) continue;
    const time = chartTime(p.time ?? p.date);
    const value = finite(p.close) ?? finite(p.value);
    if (time === null || value === null) continue;
    const group = grouped.get(p.symbol) ?? [];
    group.push({ time, value });
    grouped.set(p.symbol, group);
  }
  const listed = list(chart.symbols).filter(isText);
  const order = [...new Set([...listed.filter((s) => grouped.has(s)), ...grouped.keys()])];
  const meta = new Map<string, Obj>();
  for (const m of list(chart.seriesMetadata).filter(isObj)) if (isText(m.symbol)) meta.set(m.symbol, m);
  const out: ComparisonSeries[] = [];
  let colorIndex = 0;
  for (const symbol of order) {
    const series = byTimeUnique(grouped.get(symbol)!);
    if (series.length < 2 || series[0]!.value === 0) continue;
    const base = series[0]!.value;
    const pts = series.map((p) => ({ time: p.time, value: ((p.value - base) / base) * 100 }));
    const m = meta.get(symbol);
    const fallback = palette[COMPARISON_CYCLE[colorIndex % COMPARISON_CYCLE.length]!];
    colorIndex += 1;
    out.push({
      symbol,
      color: m && isText(m.color) ? m.color : fallback,
      changePct: (m ? finite(m.changePct) : null) ?? pts[pts.length - 1]!.value,
      points: pts,
    });
  }
  return out;
}

/** A percentage with its sign and two decimals. */
export const formatChange = (value: number) => `${signed(value)}%`;

export type PinKind = "chart" | "table" | "json";

/** What a pinned payload is, when the caller does not say. */
export function pinKindOf(payload: unknown): PinKind {
  if (isObj(payload)) {
    const bars = list(payload.bars).length > 0 ? list(payload.bars) : list(payload.data);
    const first = bars[0];
    if (isObj(first) && ["open", "high", "low", "close"].every((k) => finite(first[k]) !== null))
      return "chart";
  }
  const rowsOf = (v: unknown) => Array.isArray(v) && v.length > 0 && v.every(isObj);
  if (rowsOf(payload)) return "table";
  if (isObj(payload) && (rowsOf(payload.rows) || rowsOf(payload.data))) return "table";
  return "json";
}
