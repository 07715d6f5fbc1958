// The allocation ring's slices and the statistics row's figures, on plain holdings. The panel and
// the dashboard widget each pass their own value rule.
import { assetTypeColor } from "../figures";
import type { Holding } from "../types";

export interface AllocationSlice {
  id: string;
  symbol: string;
  name: string;
  assetType: string;
  value: number;
  /** Percent of the total. */
  share: number;
  color: string;
}

export const RING_REST_COLOR = "#1e222d";

/** The holdings worth more than 0, each with its share and colour, largest first. */
export function allocationSlices<H extends Pick<Holding, "id" | "symbol" | "name" | "assetType">>(
  holdings: readonly H[],
  valueOfHolding: (holding: H) => number,
): AllocationSlice[] {
  const valued = holdings.map((h) => ({ h, value: valueOfHolding(h) }));
  const total = valued.reduce((sum, { value }) => sum + (value > 0 ? value : 0), 0);
  if (!(total > 0)) return [];
  return valued
    .filter(({ value }) => value > 0)
    .map(({ h, value }) => ({
      id: h.id,
      symbol: h.symbol,
      name: h.name,
      assetType: String(h.assetType ?? ""),
      value,
      share: (value / total) * 100,
      color: assetTypeColor(String(h.assetType ?? "")),
    }))
    .sort((a, b) => b.value - a.value);
}

/** The ring's conic gradient: slices from 0 degrees in order, the rest in the ring's own colour. */
export function ringGradient(slices: readonly AllocationSlice[]): string {
  const stops: string[] = [];
  let at = 0;
  for (const slice of slices) {
    const end = at + slice.share * 3.6;
    stops.push(`${slice.color} ${round(at)}deg ${round(end)}deg`);
    at = end;
  }
  if (at < 360) stops.push(`${RING_REST_COLOR} ${round(at)}deg 360deg`);
  return `conic-gradient(${stops.join(", ")})`;
}

const round = (value: number) => Math.round(value * 1000) / 1000;

export interface PortfolioStats {
  holdings: number;
  costBasis: number;
  largest: { symbol: string; share: number } | null;
  assetTypes: number;
  wins: number;
  losses: number;
}

const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

export function portfolioStats(
  holdings: readonly Holding[],
  valueOfHolding: (holding: Holding) => number,
): PortfolioStats {
  let costBasis = 0;
  let total = 0;
  let wins = 0;
  let losses = 0;
  let largest: { symbol: string; value: number } | null = null;
  for (const h of holdings) {
    const cost = h.quantity * (finite(h.avgCost) ? h.avgCost : 0);
    if (Number.isFinite(cost)) costBasis += cost;
    const value = valueOfHolding(h);
    total += value;
    if (!largest || value > largest.value) largest = { symbol: h.symbol, value };
    if (finite(h.unrealizedPL) && h.unrealizedPL > 0) wins += 1;
    if (finite(h.unrealizedPL) && h.unrealizedPL < 0) losses += 1;
  }
  return {
    holdings: holdings.length,
    costBasis,
    largest: largest
      ? { symbol: largest.symbol, share: total > 0 ? Math.round((largest.value / total) * 100) : 0 }
      : null,
    assetTypes: new Set(holdings.map((h) => h.assetType)).size,
    wins,
    losses,
  };
}
