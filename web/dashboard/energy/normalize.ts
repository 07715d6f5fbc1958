// The energy dashboard answer as the panel draws it: spot prices, the weekly petroleum report and
// natural-gas storage. Only a non-object or a missing `asOf` fails; every other gap has a default.
import { finite, isRecord, listOf, numberOr, numbersOf, textOf } from "../read";

export interface EnergySpot {
  symbol: string;
  label: string;
  price: number;
  changePct: number;
  spark5d: number[];
  unit: string;
}

export interface PetroleumSeries {
  id: string;
  label: string;
  value: number;
  unit: string;
  wowDelta: number;
  wowDeltaPct: number;
  history12w?: number[];
}

export interface GasRegion {
  id: string;
  label: string;
  stocks: number;
  wowDelta: number;
  fiveYearAvg: number | null;
  history52w?: number[];
}

export interface EnergyDashboard {
  asOf: string;
  spots: EnergySpot[];
  petroleum: { weekEnded: string; series: PetroleumSeries[] } | null;
  natgas: {
    weekEnded: string;
    lower48: { stocks: number; wowDelta: number; fiveYearAvg: number | null };
    regions: GasRegion[];
  } | null;
  vendor_fallback?: true;
}

export const GAS_REGIONS = ["east", "midwest", "mountain", "pacific", "south_central"] as const;

function spot(value: unknown): EnergySpot | null {
  if (!isRecord(value)) return null;
  return {
    symbol: textOf(value.symbol),
    label: textOf(value.label),
    price: numberOr(value.price, 0),
    changePct: numberOr(value.changePct, 0),
    spark5d: numbersOf(value.spark5d),
    unit: textOf(value.unit),
  };
}

function series(value: unknown): PetroleumSeries | null {
  if (!isRecord(value)) return null;
  const out: PetroleumSeries = {
    id: textOf(value.id),
    label: textOf(value.label),
    value: numberOr(value.value, 0),
    unit: textOf(value.unit),
    wowDelta: numberOr(value.wowDelta, 0),
    wowDeltaPct: numberOr(value.wowDeltaPct, 0),
  };
  if (Array.isArray(value.history12w)) out.history12w = numbersOf(value.history12w);
  return out;
}

function petroleum(value: unknown): EnergyDashboard["petroleum"] {
  if (!isRecord(value) || typeof value.weekEnded !== "string" || value.weekEnded === "") return null;
  return { weekEnded: value.weekEnded, series: listOf(value.series).flatMap((s) => series(s) ?? []) };
}

function region(value: unknown): GasRegion | null {
  if (!isRecord(value)) return null;
  const id = textOf(value.id);
  const stocks = finite(value.stocks);
  if (!(GAS_REGIONS as readonly string[]).includes(id) || stocks === null) return null;
  const out: GasRegion = {
    id,
    label: textOf(value.label, id) || id,
    stocks,
    wowDelta: numberOr(value.wowDelta, 0),
    fiveYearAvg: finite(value.fiveYearAvg),
  };
  if (Array.isArray(value.history52w)) out.history52w = numbersOf(value.history52w);
  return out;
}

function natgas(value: unknown): EnergyDashboard["natgas"] {
  if (!isRecord(value) || typeof value.weekEnded !== "string" || value.weekEnded === "") return null;
  const lower = value.lower48;
  const stocks = isRecord(lower) ? finite(lower.stocks) : null;
  if (!isRecord(lower) || stocks === null) return null;
  return {
    weekEnded: value.weekEnded,
    lower48: { stocks, wowDelta: numberOr(lower.wowDelta, 0), fiveYearAvg: finite(lower.fiveYearAvg) },
    regions: listOf(value.regions).flatMap((r) => region(r) ?? []),
  };
}

export function normalizeEnergy(value: unknown): EnergyDashboard {
  if (!isRecord(value)) throw new Error("Energy: payload is not an object");
  if (typeof value.asOf !== "string" || value.asOf === "") throw new Error("Energy: missing asOf");
  const out: EnergyDashboard = {
    asOf: value.asOf,
    spots: listOf(value.spots).flatMap((s) => spot(s) ?? []),
    petroleum: petroleum(value.petroleum),
    natgas: natgas(value.natgas),
  };
  if (value.vendor_fallback === true) out.vendor_fallback = true;
  return out;
}

export type Tone = "good" | "bad" | "flat";

/** A weekly change as news: refinery utilisation (WPULEUS3) rising is good, any stock level rising bad. */
export function wpsrTone(id: string, delta: number): Tone {
  if (delta === 0) return "flat";
  const rising = delta > 0;
  return (id === "WPULEUS3") === rising ? "good" : "bad";
}

/** Storage against its five-year average in percent, with 1 % either side counting as normal. */
export function storageTone(pct: number): Tone {
  if (pct > 101) return "bad";
  if (pct < 99) return "good";
  return "flat";
}

export const storagePct = (stocks: number, fiveYearAvg: number | null): number | null =>
  fiveYearAvg === null || fiveYearAvg === 0 ? null : (stocks / fiveYearAvg) * 100;
