// Test support: small holdings and portfolios.
import type { Holding, Portfolio } from "./types";

export function holding(id: string, fields: Partial<Holding> = {}): Holding {
  return {
    id,
    assetId: `asset-${id}`,
    symbol: id.toUpperCase(),
    name: `${id.toUpperCase()} Inc.`,
    assetType: "STOCK",
    quantity: 10,
    avgCost: 100,
    currentPrice: 110,
    marketValue: null,
    unrealizedPL: 100,
    unrealizedPLPercent: 10,
    dayChange: 1,
    dayChangePercent: 0.92,
    firstBuyDate: "2025-01-15",
    createdAt: "2025-01-15T00:00:00Z",
    notes: null,
    ...fields,
  };
}

export function portfolioOf(holdings: Holding[], fields: Partial<Portfolio> = {}): Portfolio {
  return { id: "p1", name: "Main Portfolio", currency: "USD", holdings, ...fields };
}
