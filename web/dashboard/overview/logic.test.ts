// Sector heat and order, treasury maturities, and the politician trades list.
import { describe, expect, it, vi } from "vitest";
import {
  filingDelay,
  filterTrades,
  gatherTrades,
  type Horizon,
  POLITICIAN_SYMBOLS,
  type PoliticianTrade,
  sectorHeat,
  sectorLines,
  shownYields,
  sortSectorLines,
  toTrade,
} from "./logic";

describe("sector heat", () => {
  it.each<[number, Horizon, string]>([
    [2.5, "1D", "up"],
    [3.0, "1D", "strong-up"],
    [1.0, "1D", "up"],
    [-0.9, "1D", "neutral"],
    [-1.0, "1D", "down"],
    [-2.99, "1D", "down"],
    [-3.0, "1D", "strong-down"],
    [4.9, "1W", "up"],
    [5, "1W", "strong-up"],
    [6.9, "1M", "up"],
    [-5, "3M", "down"],
    [-10, "3M", "strong-down"],
    [14.9, "YTD", "up"],
    [7.9, "YTD", "neutral"],
    [20, "1Y", "strong-up"],
    [-9.99, "1Y", "neutral"],
  ])("%s over %s is %s", (value, horizon, heat) => {
    expect(sectorHeat(value, horizon)).toBe(heat);
  });

  it("sorts by a horizon descending with missing values last", () => {
    const lines = sectorLines(
      [
        { sector: "Energy", oneDay: 1 },
        { sector: "Technology", oneDay: null },
        { sector: "Utilities", oneDay: 2 },
      ],
      [
        { sector: "Energy", returns: { "1M": 4 } },
        { sector: "Technology", returns: { "1M": 9, "1W": Number.NaN } },
      ],
    );
    expect(sortSectorLines(lines, "1D").map((l) => l.sector)).toEqual(["Utilities", "Energy", "Technology"]);
    expect(sortSectorLines(lines, "1M").map((l) => l.sector)).toEqual(["Technology", "Energy", "Utilities"]);
    expect(lines[1]?.values["1W"]).toBeNull();
  });
});

describe("treasury maturities", () => {
  it("keeps the fixed order and only rates above 0", () => {
    const yields = [
      { maturity: "30Y", rate: 4.6, change: 0.01 },
      { maturity: "3M", rate: 0, change: 0 },
      { maturity: "2Y", rate: 4.1, change: -0.021 },
      { maturity: "1Y", rate: 4.3 },
      { maturity: "10Y", rate: "4.4" },
    ];
    expect(shownYields(yields).map((p) => p.maturity)).toEqual(["2Y", "30Y"]);
  });
});

const trade = (over: Partial<PoliticianTrade>): PoliticianTrade => ({
  ...toTrade({}),
  politician: "Jane Doe",
  party: "Democrat",
  chamber: "Senate",
  ticker: "AAPL",
  transactionDate: "2026-11-01",
  ...over,
});

describe("politician trades", () => {
  it("asks the seven symbols, skips failures, removes duplicates and puts the newest first", async () => {
    const fetch = vi.fn(async (symbol: string) => {
      if (symbol === "NVDA") throw new Error("down");
      if (symbol === "AAPL")
        return [trade({ transactionDate: "2026-10-01" }), trade({ transactionDate: "2026-12-01" })];
      if (symbol === "MSFT")
        return [trade({ transactionDate: "2026-10-01" }), trade({ ticker: "MSFT", transactionDate: "bad" })];
      return [];
    });
    const trades = await gatherTrades(fetch);
    expect(fetch.mock.calls.map(([s]) => s)).toEqual([...POLITICIAN_SYMBOLS]);
    expect(trades.map((t) => `${t.ticker} ${t.transactionDate}`)).toEqual([
      "AAPL 2026-12-01",
      "AAPL 2026-10-01",
      "MSFT bad",
    ]);
  });

  it("fails when every symbol fails, and not when one answers with nothing", async () => {
    await expect(gatherTrades(async () => Promise.reject(new Error("down")))).rejects.toThrow("down");
    const oneEmpty = (symbol: string) =>
      symbol === POLITICIAN_SYMBOLS[6] ? Promise.resolve([]) : Promise.reject(new Error("down"));
    await expect(gatherTrades(oneEmpty)).resolves.toEqual([]);
  });

  it("filters by name, ticker, party, chamber and the translated chamber", () => {
    const list = [
      trade({}),
      trade({ politician: "Bob Roe", party: "Republican", chamber: "House", ticker: "TSLA" }),
    ];
    const names = (filter: string) =>
      filterTrades(list, filter, (c) => (c === "House" ? "Cámara" : c)).map((t) => t.politician);
    expect(names("roe")).toEqual(["Bob Roe"]);
    expect(names("aapl")).toEqual(["Jane Doe"]);
    expect(names("REPUB")).toEqual(["Bob Roe"]);
    expect(names("senate")).toEqual(["Jane Doe"]);
    expect(names("cámara")).toEqual(["Bob Roe"]);
    expect(names("  ")).toHaveLength(2);
  });

  it.each([
    ["2026-11-16", { days: 15, tone: "green" }],
    ["2026-11-17", { days: 16, tone: "yellow" }],
    ["2026-12-16", { days: 45, tone: "yellow" }],
    ["2026-12-21", { days: 50, tone: "red" }],
    ["2026-10-01", { days: 0, tone: "green" }],
    ["", null],
  ])("filed on %s", (disclosureDate, delay) => {
    expect(filingDelay(trade({ disclosureDate }))).toEqual(delay);
  });
});
