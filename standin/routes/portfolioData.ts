// The stand-in's portfolios: one per user, its hand-entered holdings and their transactions, in one
// JSON file replaced atomically (temporary file, then rename) so they survive a restart. Prices come
// from the catalogue and move a little with every read, so refreshes see changing prices.
import { randomUUID } from "node:crypto";
import { findAsset, priceChange } from "./assetCatalog";
import { type Account, dropUser, fail, type Outcome, readUsersFile, writeUsersFile } from "./userData";

export const PORTFOLIO_DATA_FILE = "portfolio.json";
export const MAX_HOLDINGS = 500;
export const MAX_TRANSACTIONS = 1000;
const MAX_SYMBOL_CHARS = 40;
const MAX_NAME_CHARS = 200;
const MAX_NOTES_CHARS = 2000;
const ASSET_TYPES = ["STOCK", "CRYPTO", "FOREX", "COMMODITY"] as const;
const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;

export interface StoredTransaction {
  id: string;
  type: "BUY" | "SELL";
  quantity: number;
  price: number;
  date: string;
  fees?: number;
  notes?: string;
}

interface StoredHolding {
  id: string;
  assetId: string;
  symbol: string;
  name: string;
  assetType: string;
  quantity: number;
  avgCost: number;
  firstBuyDate: string;
  createdAt: string;
  notes: string | null;
  transactions: StoredTransaction[];
}

interface StoredPortfolio {
  id: string;
  name: string;
  currency: string;
  holdings: StoredHolding[];
}

export interface ServerHolding extends Omit<StoredHolding, "transactions"> {
  currentPrice: number | null;
  marketValue: number | null;
  unrealizedPL: number | null;
  unrealizedPLPercent: number | null;
  dayChange: number | null;
  dayChangePercent: number | null;
}

export interface ServerPortfolio {
  id: string;
  name: string;
  currency: string;
  holdings: ServerHolding[];
}

const round = (value: number, digits = 4) => Number(value.toFixed(digits));
const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

function newHolding(
  symbol: string,
  name: string,
  assetType: string,
  quantity: number,
  price: number,
  date: string,
) {
  const holding: StoredHolding = {
    id: randomUUID(),
    assetId: `${assetType}:${symbol}`,
    symbol,
    name,
    assetType,
    quantity,
    avgCost: price,
    firstBuyDate: date,
    createdAt: new Date().toISOString(),
    notes: null,
    transactions: [{ id: randomUUID(), type: "BUY", quantity, price, date }],
  };
  return holding;
}

/** The demo account's holdings: one of each kind, and one the catalogue has no price for. */
function demoHoldings(): StoredHolding[] {
  const seed = (symbol: string, type: string, quantity: number, avgCost: number, date: string) =>
    newHolding(symbol, findAsset(symbol)?.name ?? symbol, type, quantity, avgCost, date);
  return [
    seed("AAPL", "STOCK", 25, 162.5, "2024-03-14"),
    seed("BTC-USD", "CRYPTO", 0.35, 41_250, "2025-02-03"),
    seed("EURUSD=X", "FOREX", 5000, 1.071, "2025-11-20"),
    seed("GC=F", "COMMODITY", 2, 2_150, "2023-09-01"),
    seed("ACME-PRIV", "STOCK", 100, 12, "2026-01-05"),
  ];
}

/** The portfolio against its benchmark, both indexed to 100, with one implausible spike of 180. */
function riskComparison(days: number): { date: string; portfolioReturn: number; benchmarkReturn: number }[] {
  const start = Date.UTC(2026, 0, 1) - days * 86_400_000;
  return Array.from({ length: days }, (_, i) => ({
    date: new Date(start + i * 86_400_000).toISOString().slice(0, 10),
    portfolioReturn: i === Math.floor(days / 2) ? 180 : round(100 + i * 0.3 + Math.sin(i / 2), 2),
    benchmarkReturn: round(100 + i * 0.2 + Math.cos(i / 3) * 0.5, 2),
  }));
}

const SECTOR_WEIGHTS: readonly [string, number][] = [
  ["Technology", 38],
  ["Financial Services", 22],
  ["Energy", 16],
  ["Healthcare", 14],
  ["Unknown", 10],
];

function riskSectors(total: number): { sector: string; weight: number; value: number }[] {
  return SECTOR_WEIGHTS.map(([sector, weight]) => ({
    sector,
    weight,
    value: round((total * weight) / 100, 2),
  }));
}

export class PortfolioData {
  private readonly users: Record<string, StoredPortfolio>;
  /** Reads so far: each one moves the prices a step. */
  private reads = 0;

  constructor(private readonly file: string) {
    this.users = readUsersFile<StoredPortfolio>(file, "portfolio");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  private write(): void {
    writeUsersFile(this.file, this.users);
  }

  /** The user's portfolio; a first visit creates it, with the demo holdings for the demo account. */
  private own(who: Account): StoredPortfolio {
    let portfolio = this.users[who.id];
    if (!portfolio) {
      portfolio = {
        id: randomUUID(),
        name: "Main Portfolio",
        currency: "USD",
        holdings: who.demo ? demoHoldings() : [],
      };
      this.users[who.id] = portfolio;
      this.write();
    }
    return portfolio;
  }

  private find(who: Account, id: string): StoredPortfolio | undefined {
    const portfolio = this.own(who);
    return portfolio.id === id ? portfolio : undefined;
  }

  private priced(holding: StoredHolding, step: number): ServerHolding {
    const { transactions: _, ...rest } = holding;
    const asset = findAsset(holding.symbol);
    if (!asset) {
      return {
        ...rest,
        currentPrice: null,
        marketValue: null,
        unrealizedPL: null,
        unrealizedPLPercent: null,
        dayChange: null,
        dayChangePercent: null,
      };
    }
    // A small deterministic wobble per read: −0.3 % … +0.3 %.
    const wobble = 1 + ((step % 7) - 3) / 1000;
    const price = round(asset.price * wobble, asset.price < 10 ? 6 : 2);
    const dayChange = round(priceChange(asset) + (price - asset.price), 6);
    const previous = price - dayChange;
    const cost = holding.avgCost * holding.quantity;
    const value = price * holding.quantity;
    return {
      ...rest,
      currentPrice: price,
      marketValue: round(value, 2),
      unrealizedPL: holding.avgCost > 0 ? round(value - cost, 2) : null,
      unrealizedPLPercent: holding.avgCost > 0 ? round((price / holding.avgCost - 1) * 100, 4) : null,
      dayChange,
      dayChangePercent: previous > 0 ? round((dayChange / previous) * 100, 4) : null,
    };
  }

  defaultPortfolio(who: Account): { id: string; name: string; currency: string } {
    const { id, name, currency } = this.own(who);
    return { id, name, currency };
  }

  portfolio(who: Account, id: string): Outcome<ServerPortfolio> {
    const portfolio = this.find(who, id);
    if (!portfolio) return fail(404, "Portfolio not found");
    const step = ++this.reads;
    return {
      ok: true,
      value: {
        id: portfolio.id,
        name: portfolio.name,
        currency: portfolio.currency,
        holdings: portfolio.holdings.map((h) => this.priced(h, step)),
      },
    };
  }

  /**
   * The holdings as the dashboard reads them: the day change is the whole holding's (not per
   * unit), and a holding without a price is marked `unpriced`.
   */
  holdingsList(who: Account, id: string): Outcome<(ServerHolding & { unpriced: boolean })[]> {
    const current = this.portfolio(who, id);
    if (!current.ok) return current;
    return {
      ok: true,
      value: current.value.holdings.map((h) => ({
        ...h,
        dayChange: h.dayChange === null ? null : round(h.dayChange * h.quantity, 2),
        unpriced: h.currentPrice === null,
      })),
    };
  }

  /** The portfolio's value over the timeframe, one point a day, ending at today's value. */
  performance(
    who: Account,
    id: string,
    timeframe: string,
  ): Outcome<{ points: { timestamp: string; value: number }[] }> {
    const current = this.portfolio(who, id);
    if (!current.ok) return current;
    const days = timeframe === "1Y" ? 365 : timeframe === "ALL" ? 730 : timeframe === "1M" ? 30 : 0;
    if (days === 0) return fail(400, "timeframe must be 1M, 1Y or ALL");
    const today = current.value.holdings.reduce(
      (sum, h) => sum + (h.marketValue ?? h.quantity * h.avgCost),
      0,
    );
    const start = Date.UTC(2026, 0, 1) - days * 86_400_000;
    const points = Array.from({ length: days + 1 }, (_, i) => ({
      timestamp: new Date(start + i * 86_400_000).toISOString().slice(0, 10),
      value: round(today * (0.9 + (0.1 * i) / days + 0.01 * Math.sin(i / 3)), 2),
    }));
    return { ok: true, value: { points } };
  }

  /** Risk figures in the service's shape, derived from the holdings so they change with them. */
  risk(who: Account, id: string, days: number, benchmark: string): Outcome<Record<string, unknown>> {
    const current = this.portfolio(who, id);
    if (!current.ok) return current;
    const holdings = current.value.holdings;
    const priced = holdings.filter((h) => h.currentPrice !== null);
    const total = priced.reduce((sum, h) => sum + (h.marketValue ?? 0), 0);
    const spread = priced.length;
    const metrics = {
      sharpeRatio: round(0.6 + spread * 0.11, 2),
      sortinoRatio: round(0.9 + spread * 0.13, 2),
      // Sent as a positive depth, as the service does.
      maxDrawdown: round(18 - spread * 1.5, 2),
      annualizedVolatility: round(28 - spread * 2.1, 2),
      beta: round(0.7 + spread * 0.07, 2),
      alpha: round(1.2 + spread * 0.3, 2),
      treynorRatio: round(6 + spread, 2),
      informationRatio: round(0.2 + spread * 0.05, 2),
      rSquared: round(60 + spread * 3, 2),
    };
    const availability: Record<string, string> = Object.fromEntries(
      Object.keys(metrics).map((key) => [key, spread > 0 ? "available" : "no_priced_holdings"]),
    );
    // One figure comes with a number the page must not show.
    if (spread > 0) availability.treynorRatio = "insufficient_history";
    const comparison = riskComparison(spread > 0 ? 30 : 0);
    return {
      ok: true,
      value: {
        ...metrics,
        riskCoverage: {
          holdingsIncluded: priced.length,
          holdingsTotal: holdings.length,
          excludedSymbols: holdings.filter((h) => h.currentPrice === null).map((h) => h.symbol),
        },
        holdingRisk: priced.map((h, i) => ({
          symbol: h.symbol,
          weight: total > 0 ? round(((h.marketValue ?? 0) / total) * 100, 2) : 0,
          volatility: round(18 + i * 6, 2),
          beta: round(0.8 + i * 0.15, 2),
          sharpe: round(0.5 + i * 0.2, 2),
          maxDrawdown: round(12 + i * 4, 2),
          availability: {
            volatility: "available",
            beta: i === 1 ? "insufficient_history" : "available",
            sharpe: "available",
            maxDrawdown: "available",
          },
        })),
        riskContext: {
          benchmarkSymbol: benchmark,
          effectiveDays: days,
          availability,
          sample: {
            portfolioDates: comparison.map((row) => row.date),
            portfolioReturns: comparison.slice(1).map((row) => round(row.portfolioReturn / 100 - 1, 4)),
            alignedBenchmarkReturns: comparison
              .slice(1)
              .map((row) => round(row.benchmarkReturn / 100 - 1, 4)),
          },
          assumptions: { riskFreeRateAnnual: 0.04, annualizationPeriods: 252, fxMethod: "current_rates" },
          calculatedAt: new Date().toISOString(),
        },
        benchmarkComparison: comparison,
        correlationMatrix: {
          symbols: priced.map((h) => h.symbol),
          matrix: priced.map((_, i) =>
            priced.map((__, j) => (i === j ? 1 : round(0.85 - 0.45 * Math.abs(i - j), 2))),
          ),
        },
        sectorAllocation: spread > 0 ? riskSectors(total) : [],
      },
    };
  }

  addHolding(who: Account, id: string, body: unknown): Outcome<ServerHolding> {
    const portfolio = this.find(who, id);
    if (!portfolio) return fail(404, "Portfolio not found");
    const { symbol, name, type, quantity, avgPrice, date } = (body ?? {}) as Record<string, unknown>;
    if (typeof symbol !== "string" || symbol.trim() === "" || symbol.length > MAX_SYMBOL_CHARS) {
      return fail(400, "symbol is required");
    }
    if (name !== undefined && (typeof name !== "string" || name.length > MAX_NAME_CHARS)) {
      return fail(400, "name must be a text");
    }
    const assetType = typeof type === "string" ? type.toUpperCase() : "";
    if (!ASSET_TYPES.includes(assetType as (typeof ASSET_TYPES)[number])) {
      return fail(400, "type must be STOCK, CRYPTO, FOREX or COMMODITY");
    }
    if (!isNumber(quantity) || quantity <= 0) return fail(400, "quantity must be a number above 0");
    if (avgPrice !== undefined && (!isNumber(avgPrice) || avgPrice < 0)) {
      return fail(400, "avgPrice must be a number of at least 0");
    }
    if (date !== undefined && (typeof date !== "string" || !DATE_ONLY.test(date))) {
      return fail(400, "date must be YYYY-MM-DD");
    }
    if (portfolio.holdings.length >= MAX_HOLDINGS) {
      return fail(403, `Your plan allows up to ${MAX_HOLDINGS} holdings.`);
    }
    const spelled = symbol.trim().toUpperCase();
    const asset = findAsset(spelled);
    const price = isNumber(avgPrice) ? avgPrice : (asset?.price ?? 0);
    const holding = newHolding(
      spelled,
      typeof name === "string" && name.trim() ? name.trim() : (asset?.name ?? spelled),
      assetType,
      quantity,
      price,
      typeof date === "string" ? date : new Date().toISOString().slice(0, 10),
    );
    portfolio.holdings.push(holding);
    this.write();
    return { ok: true, value: this.priced(holding, this.reads) };
  }

  updateHolding(who: Account, id: string, holdingId: string, body: unknown): Outcome<ServerHolding> {
    const holding = this.find(who, id)?.holdings.find((h) => h.id === holdingId);
    if (!holding) return fail(404, "Holding not found");
    const { quantity, avgCost, notes } = (body ?? {}) as Record<string, unknown>;
    if (quantity !== undefined && (!isNumber(quantity) || quantity <= 0)) {
      return fail(400, "quantity must be a number above 0");
    }
    if (avgCost !== undefined && (!isNumber(avgCost) || avgCost < 0)) {
      return fail(400, "avgCost must be a number of at least 0");
    }
    if (notes !== undefined && (typeof notes !== "string" || notes.length > MAX_NOTES_CHARS)) {
      return fail(400, `notes must be a text of at most ${MAX_NOTES_CHARS} characters`);
    }
    if (isNumber(quantity)) holding.quantity = quantity;
    if (isNumber(avgCost)) holding.avgCost = avgCost;
    if (typeof notes === "string") holding.notes = notes;
    this.write();
    return { ok: true, value: this.priced(holding, this.reads) };
  }

  removeHolding(who: Account, id: string, holdingId: string): Outcome<null> {
    const portfolio = this.find(who, id);
    if (!portfolio) return fail(404, "Portfolio not found");
    const index = portfolio.holdings.findIndex((h) => h.id === holdingId);
    if (index < 0) return fail(404, "Holding not found");
    portfolio.holdings.splice(index, 1);
    this.write();
    return { ok: true, value: null };
  }

  transactions(who: Account, id: string, holdingId: string): Outcome<StoredTransaction[]> {
    const holding = this.find(who, id)?.holdings.find((h) => h.id === holdingId);
    if (!holding) return fail(404, "Holding not found");
    return { ok: true, value: holding.transactions };
  }

  /** Records a transaction: a buy adds to the quantity at a blended average cost, a sell takes away. */
  addTransaction(who: Account, id: string, holdingId: string, body: unknown): Outcome<StoredTransaction> {
    const holding = this.find(who, id)?.holdings.find((h) => h.id === holdingId);
    if (!holding) return fail(404, "Holding not found");
    const { type, quantity, price, date, fees, notes } = (body ?? {}) as Record<string, unknown>;
    if (type !== "BUY" && type !== "SELL") return fail(400, "type must be BUY or SELL");
    if (!isNumber(quantity) || quantity <= 0) return fail(400, "quantity must be a number above 0");
    if (!isNumber(price) || price < 0) return fail(400, "price must be a number of at least 0");
    if (typeof date !== "string" || !DATE_ONLY.test(date)) return fail(400, "date must be YYYY-MM-DD");
    if (fees !== undefined && (!isNumber(fees) || fees < 0))
      return fail(400, "fees must be a number of at least 0");
    if (notes !== undefined && (typeof notes !== "string" || notes.length > MAX_NOTES_CHARS)) {
      return fail(400, `notes must be a text of at most ${MAX_NOTES_CHARS} characters`);
    }
    if (holding.transactions.length >= MAX_TRANSACTIONS) {
      return fail(403, `A holding keeps up to ${MAX_TRANSACTIONS} transactions.`);
    }
    if (type === "SELL" && quantity >= holding.quantity) {
      return fail(400, "a sale must leave part of the holding; delete the holding to close it");
    }
    if (type === "BUY") {
      const total = holding.quantity + quantity;
      holding.avgCost = round((holding.quantity * holding.avgCost + quantity * price) / total, 6);
      holding.quantity = round(total, 8);
    } else {
      holding.quantity = round(holding.quantity - quantity, 8);
    }
    const transaction: StoredTransaction = {
      id: randomUUID(),
      type,
      quantity,
      price,
      date,
      ...(isNumber(fees) ? { fees } : {}),
      ...(typeof notes === "string" && notes ? { notes } : {}),
    };
    holding.transactions.push(transaction);
    this.write();
    return { ok: true, value: transaction };
  }
}
