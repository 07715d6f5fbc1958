// The service's price-structure analysis as the view reads it: the parsed answer, the bias reason
// as a translation key, what the section lists, and the structure chart's price lines and markers.
import { isRecord, listOf, num, recordOf, text } from "../sections/rules";
import type { PriceBar } from "../types";

export type Direction = "bullish" | "bearish";

export interface FairValueGap {
  type: Direction;
  lowPrice: number;
  highPrice: number;
  midpoint: number;
  percentFromCurrent: number | null;
  date: string | null;
  filled: boolean;
}
export interface StructureBreak {
  type: "BOS" | "CHoCH";
  direction: Direction;
  price: number;
  date: string | null;
}
export interface SwingLevel {
  price: number;
  date: string | null;
  major: boolean;
}
export interface OrderBlock {
  type: Direction;
  top: number;
  bottom: number;
  mitigated: boolean;
}
export interface LiquidityLevel {
  level: number;
  swept: boolean;
}
export interface PreviousLevels {
  previousDayHigh: number | null;
  previousDayLow: number | null;
  previousWeekHigh: number | null;
  previousWeekLow: number | null;
}

export interface MarketStructure {
  bias: "bullish" | "bearish" | "neutral";
  biasReason: string | null;
  currentPrice: number | null;
  fairValueGaps: FairValueGap[];
  structureBreaks: StructureBreak[];
  swingHighs: SwingLevel[];
  swingLows: SwingLevel[];
  previousLevels: PreviousLevels;
  orderBlocks: OrderBlock[];
  liquidityLevels: LiquidityLevel[];
}

const direction = (value: unknown): Direction => (value === "bearish" ? "bearish" : "bullish");

/** Each list item that lacks its price is dropped; a list field that is not a list is empty. */
function items<T>(value: unknown, read: (item: Record<string, unknown>) => T | null): T[] {
  return listOf(value)
    .filter(isRecord)
    .map(read)
    .filter((item): item is T => item !== null);
}

function swing(item: Record<string, unknown>): SwingLevel | null {
  const price = num(item.price);
  return price === null ? null : { price, date: text(item.date), major: item.strength === "major" };
}

/** The analysis, or null when the answer is not an object. */
export function parseMarketStructure(answer: unknown): MarketStructure | null {
  if (!isRecord(answer)) return null;
  const levels = recordOf(answer.previousLevels);
  const bias = answer.bias === "bullish" || answer.bias === "bearish" ? answer.bias : "neutral";
  return {
    bias,
    biasReason: text(answer.biasReason),
    currentPrice: num(answer.currentPrice),
    fairValueGaps: items(answer.fairValueGaps, (g) => {
      const lowPrice = num(g.lowPrice);
      const highPrice = num(g.highPrice);
      if (lowPrice === null || highPrice === null) return null;
      return {
        type: direction(g.type),
        lowPrice,
        highPrice,
        midpoint: num(g.midpoint) ?? (lowPrice + highPrice) / 2,
        percentFromCurrent: num(g.percentFromCurrent),
        date: text(g.date),
        filled: g.filled === true,
      };
    }),
    structureBreaks: items(answer.structureBreaks, (b) => {
      const price = num(b.price);
      if (price === null) return null;
      return {
        type: b.type === "CHoCH" ? "CHoCH" : "BOS",
        direction: direction(b.direction),
        price,
        date: text(b.date),
      };
    }),
    swingHighs: items(answer.swingHighs, swing),
    swingLows: items(answer.swingLows, swing),
    previousLevels: {
      previousDayHigh: num(levels.previousDayHigh),
      previousDayLow: num(levels.previousDayLow),
      previousWeekHigh: num(levels.previousWeekHigh),
      previousWeekLow: num(levels.previousWeekLow),
    },
    orderBlocks: items(answer.orderBlocks, (o) => {
      const top = num(o.top);
      const bottom = num(o.bottom);
      if (top === null || bottom === null) return null;
      return { type: direction(o.type), top, bottom, mitigated: o.mitigated === true };
    }),
    liquidityLevels: items(answer.liquidityLevels, (l) => {
      const level = num(l.level);
      return level === null ? null : { level, swept: l.swept === true };
    }),
  };
}

// ---- the bias reason ------------------------------------------------------------------------------

export type BiasReasonKey =
  | "bullishBreakConfirmed"
  | "bearishBreakConfirmed"
  | "uptrend"
  | "downtrend"
  | "converging"
  | "expanding"
  | "earlyBullish"
  | "earlyBearish"
  | "mixed"
  | "bullishReversal"
  | "bearishReversal"
  | "bullishBreak"
  | "bearishBreak";

const BIAS_REASONS: ReadonlyMap<string, BiasReasonKey> = new Map([
  ["Bullish structure break confirmed by higher lows", "bullishBreakConfirmed"],
  ["Bearish structure break confirmed by lower highs", "bearishBreakConfirmed"],
  ["Higher highs and higher lows — classic uptrend structure", "uptrend"],
  ["Lower highs and lower lows — classic downtrend structure", "downtrend"],
  ["Converging structure — higher lows with lower highs (compression/triangle)", "converging"],
  ["Expanding structure — lower lows with higher highs (megaphone/broadening)", "expanding"],
  ["Recent swing lows and highs turning higher — early bullish reversal", "earlyBullish"],
  ["Recent swing lows and highs turning lower — early bearish reversal", "earlyBearish"],
  ["Mixed swing structure — no clear directional bias", "mixed"],
  ["Recent trend reversal (bullish) detected", "bullishReversal"],
  ["Recent trend reversal (bearish) detected", "bearishReversal"],
  ["Recent structure break indicates bullish trend", "bullishBreak"],
  ["Recent structure break indicates bearish trend", "bearishBreak"],
]);

const INSUFFICIENT = /^Insufficient price history \((\d+) candles? available, need (\d+)\)/;

export type BiasReason =
  | { kind: "known"; key: BiasReasonKey }
  | { kind: "insufficient"; count: number; need: number }
  | { kind: "raw"; text: string };

/** The reason by its exact English text; any other text is shown as it came. */
export function biasReasonOf(reason: string): BiasReason {
  const key = BIAS_REASONS.get(reason);
  if (key) return { kind: "known", key };
  const short = INSUFFICIENT.exec(reason);
  if (short) return { kind: "insufficient", count: Number(short[1]), need: Number(short[2]) };
  return { kind: "raw", text: reason };
}

// ---- what the section lists -----------------------------------------------------------------------

const LISTED = 3;

/** Seconds since the epoch of a date text; null when it is no date. */
export function dateSeconds(date: string | null): number | null {
  if (date === null) return null;
  const ms = Date.parse(date);
  return Number.isFinite(ms) ? Math.floor(ms / 1000) : null;
}

/** The items the section lists: none dated before the first bar, no filled gap, the last three of each. */
export function listedStructure(structure: MarketStructure, firstBarTime: number | null) {
  const shown = <T extends { date: string | null }>(list: readonly T[]) =>
    list.filter((item) => {
      if (firstBarTime === null) return true;
      const at = dateSeconds(item.date);
      return at === null || at >= firstBarTime;
    });
  return {
    gaps: shown(structure.fairValueGaps.filter((gap) => !gap.filled)).slice(-LISTED),
    breaks: shown(structure.structureBreaks).slice(-LISTED),
    highs: shown(structure.swingHighs).slice(-LISTED),
    lows: shown(structure.swingLows).slice(-LISTED),
  };
}

/** Where a gap's midpoint sits between its edges, 0-100 %; 50 % for a gap without width. */
export function gapMarker(gap: FairValueGap): number {
  const width = gap.highPrice - gap.lowPrice;
  if (width === 0) return 50;
  return Math.min(100, Math.max(0, ((gap.midpoint - gap.lowPrice) / width) * 100));
}

// ---- the structure chart --------------------------------------------------------------------------

export const MAX_PRICE_LINES = 14;
export const CHART_BARS = 90;
/** A break gets a marker only on a bar this close to its date. */
export const MARKER_REACH_S = 259_200;

export type LineStyleName = "solid" | "dotted" | "dashed";

export interface PlannedLine {
  price: number;
  color: string;
  lineWidth: 1 | 2;
  style: LineStyleName;
  title: string;
  axisLabel: boolean;
}

const GOLD = (opacity: number) => `rgba(212, 175, 55, ${opacity})`;
const RED = "rgba(239, 68, 68, 0.9)";
const RED_FAINT = "rgba(239, 68, 68, 0.45)";
const GREEN = "rgba(34, 197, 94, 0.9)";
const GREEN_FAINT = "rgba(34, 197, 94, 0.45)";
const FVG_BULL = "rgba(56, 189, 248, 0.7)";
const FVG_BEAR = "rgba(129, 140, 248, 0.7)";
const OB_BULL = "rgba(34, 197, 94, 0.6)";
const OB_BEAR = "rgba(239, 68, 68, 0.6)";
const AMBER = "rgba(245, 158, 11, 0.8)";

const linePrice = (price: number) => price.toFixed(price < 10 ? 4 : 2);

/** The price lines in their order, never more than 14 (a gap or a block adds two or none). */
export function planPriceLines(structure: MarketStructure, lastClose: number | null): PlannedLine[] {
  const lines: PlannedLine[] = [];
  const add = (group: PlannedLine[]) => {
    if (lines.length + group.length <= MAX_PRICE_LINES) lines.push(...group);
  };
  const p = structure.previousLevels;
  const previous: [number | null, string, number, LineStyleName][] = [
    [p.previousDayHigh, "PDH", 0.6, "dotted"],
    [p.previousDayLow, "PDL", 0.6, "dotted"],
    [p.previousWeekHigh, "PWH", 0.8, "solid"],
    [p.previousWeekLow, "PWL", 0.8, "solid"],
  ];
  for (const [price, title, opacity, style] of previous) {
    if (price !== null && price > 0)
      add([{ price, color: GOLD(opacity), lineWidth: 1, style, title, axisLabel: true }]);
  }
  const swings = (levels: readonly SwingLevel[], prefix: string, strong: string, faint: string) => {
    for (const major of [true, false]) {
      for (const level of levels.filter((l) => l.major === major)) {
        add([
          {
            price: level.price,
            color: major ? strong : faint,
            lineWidth: major ? 2 : 1,
            style: "dashed",
            title: `${prefix} ${linePrice(level.price)}`,
            axisLabel: major,
          },
        ]);
      }
    }
  };
  swings(structure.swingHighs, "SH", RED, RED_FAINT);
  swings(structure.swingLows, "SL", GREEN, GREEN_FAINT);
  for (const gap of structure.fairValueGaps.filter((g) => !g.filled).slice(-LISTED)) {
    const color = gap.type === "bullish" ? FVG_BULL : FVG_BEAR;
    const distance =
      lastClose !== null && lastClose > 0 ? ((gap.midpoint - lastClose) / lastClose) * 100 : null;
    const suffix = distance === null ? "" : ` (${distance >= 0 ? "+" : ""}${distance.toFixed(1)}%)`;
    const arrow = gap.type === "bullish" ? "↑" : "↓";
    add([
      {
        price: gap.lowPrice,
        color,
        lineWidth: 1,
        style: "dotted",
        title: `FVG ${arrow}${suffix}`,
        axisLabel: false,
      },
      { price: gap.highPrice, color, lineWidth: 1, style: "dotted", title: "", axisLabel: false },
    ]);
  }
  for (const block of structure.orderBlocks.filter((b) => !b.mitigated).slice(-LISTED)) {
    const color = block.type === "bullish" ? OB_BULL : OB_BEAR;
    const arrow = block.type === "bullish" ? "↑" : "↓";
    add([
      { price: block.top, color, lineWidth: 1, style: "solid", title: `OB ${arrow}`, axisLabel: false },
      { price: block.bottom, color, lineWidth: 1, style: "dotted", title: "", axisLabel: false },
    ]);
  }
  for (const level of structure.liquidityLevels.slice(-LISTED)) {
    add([
      {
        price: level.level,
        color: AMBER,
        lineWidth: 1,
        style: "dashed",
        title: level.swept ? "LIQ ✗" : "LIQ",
        axisLabel: false,
      },
    ]);
  }
  return lines;
}

export interface BreakMarker {
  time: number;
  position: "belowBar" | "aboveBar";
  shape: "arrowUp" | "arrowDown";
  color: string;
  text: "CHoCH" | "BOS";
}

/** A marker on the nearest bar of each break within three days of one, sorted by time. */
export function breakMarkers(breaks: readonly StructureBreak[], bars: readonly PriceBar[]): BreakMarker[] {
  const markers: BreakMarker[] = [];
  if (bars.length === 0) return markers;
  for (const item of breaks) {
    const at = dateSeconds(item.date);
    if (at === null) continue;
    let nearest: PriceBar | null = null;
    for (const bar of bars) {
      if (nearest === null || Math.abs(bar.time - at) < Math.abs(nearest.time - at)) nearest = bar;
    }
    if (nearest === null || Math.abs(nearest.time - at) > MARKER_REACH_S) continue;
    const bullish = item.direction === "bullish";
    markers.push({
      time: nearest.time,
      position: bullish ? "belowBar" : "aboveBar",
      shape: bullish ? "arrowUp" : "arrowDown",
      color: bullish ? GREEN : RED,
      text: item.type,
    });
  }
  return markers.sort((a, b) => a.time - b.time);
}
