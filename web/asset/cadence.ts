// How often an asset in front is reloaded: every 30 s while its market trades, every 5 minutes
// while it is closed or on holiday, every minute when the session windows are unknown.
import type { AssetType } from "./types";

export const FAST_MS = 30_000;
export const SLOW_MS = 300_000;
export const UNKNOWN_MS = 60_000;

export type MarketRegion = "US" | "EU" | "AS" | "LA";

const SUFFIX_REGIONS: Readonly<Record<string, MarketRegion>> = {
  US: "US",
  ...Object.fromEntries(
    ["MC", "PA", "AS", "DE", "L", "MI", "SW", "VI", "ST", "HE", "CO", "LS", "IR", "BR"].map((s) => [s, "EU"]),
  ),
  ...Object.fromEntries(["T", "HK", "SS", "SZ", "KS", "NSE", "BO", "AX", "SI"].map((s) => [s, "AS"])),
  SA: "LA",
  MX: "LA",
  BA: "LA",
};

/** The market region whose hours a stock or commodity follows; null for an unknown suffix. */
export function marketRegionOf(symbol: string, type: AssetType): MarketRegion | null {
  if (type === "COMMODITY") return "US";
  const dot = symbol.lastIndexOf(".");
  if (dot < 0) return "US";
  const suffix = symbol.slice(dot + 1).toUpperCase();
  return Object.hasOwn(SUFFIX_REGIONS, suffix) ? (SUFFIX_REGIONS[suffix] ?? null) : null;
}

/** Closed all Saturday, on Friday from 22:00 UTC and on Sunday before 22:00 UTC. */
export function isForexOpen(now: number): boolean {
  const date = new Date(now);
  const day = date.getUTCDay();
  const hour = date.getUTCHours();
  return !(day === 6 || (day === 5 && hour >= 22) || (day === 0 && hour < 22));
}

interface RegionWindow {
  openUtcMinutes: number;
  closeUtcMinutes: number;
  todayHoliday?: unknown;
}

function regionEntry(answer: unknown, code: MarketRegion): RegionWindow | null {
  const list = Array.isArray(answer)
    ? answer
    : typeof answer === "object" && answer !== null
      ? (answer as { regions?: unknown }).regions
      : undefined;
  if (!Array.isArray(list)) return null;
  const entry = list.find(
    (r) => typeof r === "object" && r !== null && (r as { code?: unknown }).code === code,
  );
  return entry ? (entry as RegionWindow) : null;
}

/** A weekday (UTC) and the minute of the day within [open, close), wrapping past midnight. */
export function isRegionOpen(window: RegionWindow, now: number): boolean {
  const day = new Date(now).getUTCDay();
  if (day === 0 || day === 6) return false;
  const { openUtcMinutes: open, closeUtcMinutes: close } = window;
  if (!Number.isFinite(open) || !Number.isFinite(close)) return false;
  const minute = Math.floor(now / 60_000) % 1_440;
  return close >= open ? minute >= open && minute < close : minute >= open || minute < close;
}

/** The reload interval of an asset at a time, given the regions answer (null when unavailable). */
export function pollIntervalMs(symbol: string, type: AssetType, regions: unknown, now: number): number {
  if (type === "CRYPTO") return FAST_MS;
  if (type === "FOREX") return isForexOpen(now) ? FAST_MS : SLOW_MS;
  const code = marketRegionOf(symbol, type);
  if (code === null) return FAST_MS;
  const region = regionEntry(regions, code);
  if (region === null) return UNKNOWN_MS;
  if (region.todayHoliday) return SLOW_MS;
  return isRegionOpen(region, now) ? FAST_MS : SLOW_MS;
}
