// @vitest-environment node
// The portfolio's pure figures on plain records.
import { describe, expect, it } from "vitest";
import {
  FEED_FRESH_MS,
  feedState,
  headerFigures,
  heldTime,
  holdingsChanged,
  holdingValue,
  isNarrowAfter,
  isUsMarketClosed,
  nextSort,
  sortHoldings,
  transactionTotal,
} from "./figures";
import { holding, portfolioOf } from "./testing";
import type { SortColumn } from "./types";

describe("holdingValue", () => {
  it.each([
    ["the service's market value", { marketValue: 5000, currentPrice: 1 }, 5000],
    ["quantity × current price", { marketValue: null, currentPrice: 12 }, 120],
    ["quantity × average cost without a price", { marketValue: null, currentPrice: null }, 1000],
  ])("%s", (_name, fields, expected) => {
    expect(holdingValue(holding("a", fields))).toBe(expected);
  });
});

describe("headerFigures", () => {
  it("sums value, P/L and the day change over the priced holdings", () => {
    const f = headerFigures([
      holding("a", { quantity: 10, currentPrice: 110, dayChange: 2, unrealizedPL: 100 }),
      holding("b", { quantity: 5, currentPrice: 20, dayChange: -1, unrealizedPL: -25 }),
      holding("c", {
        quantity: 2,
        currentPrice: null,
        marketValue: null,
        avgCost: 50,
        dayChange: null,
        unrealizedPL: null,
      }),
    ]);
    expect(f.totalValue).toBe(1100 + 100 + 100);
    expect(f.totalPL).toBe(75);
    expect(f.costBasis).toBe(1225);
    expect(f.totalPLPercent).toBeCloseTo((75 / 1225) * 100, 10);
    expect(f.dayChange).toBe(20 - 5);
    // Previous value: (110 − 2) × 10 + (20 + 1) × 5.
    expect(f.dayChangePercent).toBeCloseTo((15 / 1185) * 100, 10);
    expect([f.priced, f.count]).toEqual([2, 3]);
  });

  it.each([
    ["no holdings", []],
    [
      "a cost basis of 0",
      [holding("a", { quantity: 1, currentPrice: 10, unrealizedPL: 10, dayChange: null })],
    ],
  ])("a percentage is 0 when its base is not above 0: %s", (_name, holdings) => {
    const f = headerFigures(holdings);
    expect([f.totalPLPercent, f.dayChangePercent]).toEqual([0, 0]);
  });
});

describe("feed badge", () => {
  // Instants given in New York time (EST, UTC−5, in January).
  const ny = (iso: string) => Date.parse(`${iso}-05:00`);
  const stocks = [holding("a"), holding("b", { assetType: "COMMODITY" })];
  const crypto = [holding("btc", { assetType: "CRYPTO" })];

  it.each([
    ["Wednesday 09:29", "2026-01-07T09:29:00", true],
    ["Wednesday 09:30", "2026-01-07T09:30:00", false],
    ["Wednesday 15:59", "2026-01-07T15:59:59", false],
    ["Wednesday 16:00", "2026-01-07T16:00:00", true],
    ["Saturday noon", "2026-01-10T12:00:00", true],
    ["Sunday 03:00", "2026-01-11T03:00:00", true],
  ])("the US market at %s New York time is closed: %s", (_name, at, closed) => {
    expect(isUsMarketClosed(ny(at))).toBe(closed);
  });

  it("follows New York's summer time", () => {
    // 09:45 EDT is 13:45 UTC: open; the same UTC time in January is 08:45 EST: closed.
    expect(isUsMarketClosed(Date.parse("2026-07-08T13:45:00Z"))).toBe(false);
    expect(isUsMarketClosed(Date.parse("2026-01-07T13:45:00Z"))).toBe(true);
  });

  const sunday = ny("2026-01-11T03:00:00");
  const wednesday = ny("2026-01-07T11:00:00");
  it.each([
    ["crypto on a Sunday night while fresh", crypto, sunday, sunday - 1000, "live"],
    ["stocks on a Sunday night while fresh", stocks, sunday, sunday - 1000, "closed"],
    ["a mix with crypto while closed", [...stocks, ...crypto], sunday, sunday - 1000, "live"],
    ["stocks in market hours", stocks, wednesday, wednesday - 1000, "live"],
    ["no holdings while closed", [], sunday, sunday - 1000, "live"],
    ["89,999 ms after the refresh", stocks, wednesday, wednesday - (FEED_FRESH_MS - 1), "live"],
    ["90,000 ms after the refresh", stocks, wednesday, wednesday - FEED_FRESH_MS, "delayed"],
    ["never refreshed", crypto, wednesday, 0, "delayed"],
  ])("%s: %s", (_name, holdings, now, last, expected) => {
    expect(feedState(last, now, holdings)).toBe(expected);
  });
});

describe("sorting", () => {
  const rows = [
    holding("msft", { currentPrice: 400, quantity: 1, unrealizedPLPercent: 5, dayChangePercent: 1 }),
    holding("aapl", { currentPrice: 200, quantity: 10, unrealizedPLPercent: -2, dayChangePercent: null }),
    holding("nvda", {
      currentPrice: null,
      quantity: 3,
      avgCost: 50,
      unrealizedPLPercent: 30,
      dayChangePercent: -3,
    }),
  ];
  const order = (column: SortColumn, direction: "asc" | "desc") =>
    sortHoldings(rows, column, direction).map((h) => h.id);

  it.each<[SortColumn, "asc" | "desc", string[]]>([
    ["marketValue", "desc", ["aapl", "msft", "nvda"]],
    ["weight", "asc", ["nvda", "msft", "aapl"]],
    ["symbol", "asc", ["aapl", "msft", "nvda"]],
    ["symbol", "desc", ["nvda", "msft", "aapl"]],
    // A missing price sorts as 0.
    ["currentPrice", "asc", ["nvda", "aapl", "msft"]],
    ["unrealizedPLPercent", "desc", ["nvda", "msft", "aapl"]],
    ["dayChangePercent", "asc", ["nvda", "aapl", "msft"]],
  ])("%s %s", (column, direction, expected) => {
    expect(order(column, direction)).toEqual(expected);
  });

  it("a click on the sorted descending column turns it ascending; any other click sorts descending", () => {
    let s = { sortColumn: "marketValue" as SortColumn, sortDirection: "desc" as "asc" | "desc" };
    s = nextSort(s, "marketValue");
    expect(s).toEqual({ sortColumn: "marketValue", sortDirection: "asc" });
    s = nextSort(s, "marketValue");
    expect(s).toEqual({ sortColumn: "marketValue", sortDirection: "desc" });
    s = nextSort(nextSort(s, "marketValue"), "symbol");
    expect(s).toEqual({ sortColumn: "symbol", sortDirection: "desc" });
  });
});

describe("holdingsChanged", () => {
  const before = portfolioOf([holding("a"), holding("b")]);
  it.each([
    [
      "prices alone",
      portfolioOf([holding("a", { currentPrice: 1, marketValue: 9, dayChange: 3 }), holding("b")]),
      false,
    ],
    ["a quantity", portfolioOf([holding("a", { quantity: 11 }), holding("b")]), true],
    ["an average cost", portfolioOf([holding("a"), holding("b", { avgCost: 99 })]), true],
    ["an asset id", portfolioOf([holding("a", { assetId: "x" }), holding("b")]), true],
    ["an id", portfolioOf([holding("a"), holding("c")]), true],
    ["the count", portfolioOf([holding("a")]), true],
    ["the currency", portfolioOf([holding("a"), holding("b")], { currency: "EUR" }), true],
  ])("%s: %s", (_name, after, changed) => {
    expect(holdingsChanged(before, after)).toBe(changed);
  });

  it("anything after no portfolio", () => {
    expect(holdingsChanged(null, portfolioOf([]))).toBe(true);
  });
});

describe("heldTime", () => {
  const now = Date.parse("2026-03-10T12:00:00Z");
  it.each([
    ["2024-01-05", { key: "portfolio.row.heldYears", params: { years: 2, months: 2 } }],
    ["2025-12-20", { key: "portfolio.row.heldMonths", params: { months: 2, days: 80 % 30 } }],
    ["2026-03-01", { key: "portfolio.row.heldDays", params: { days: 9 } }],
    ["2026-04-01", { key: "portfolio.row.heldDays", params: { days: 0 } }],
  ])("since %s", (date, expected) => {
    expect(heldTime(date, now)).toEqual(expected);
  });

  it.each([[undefined], ["not a date"]])("nothing for %s", (date) => {
    expect(heldTime(date, now)).toBeNull();
  });
});

describe("isNarrowAfter", () => {
  it.each([
    [false, 519, true],
    [false, 520, false],
    [false, 530, false],
    [true, 530, true],
    [true, 544, true],
    [true, 545, false],
    [true, 0, false],
  ])("was narrow %s, width %s: narrow %s", (was, width, narrow) => {
    expect(isNarrowAfter(was, width)).toBe(narrow);
  });
});

it("a transaction's total is quantity × price + fees", () => {
  expect(transactionTotal({ type: "BUY", quantity: 3, price: 10, date: "2026-01-01", fees: 1.5 })).toBe(31.5);
  expect(transactionTotal({ type: "SELL", quantity: 3, price: 10, date: "2026-01-01" })).toBe(30);
});
