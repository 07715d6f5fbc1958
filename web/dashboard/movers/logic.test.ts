// Loading a view (with the 52-week fallback), the sector filter and the sort with missing values last.
import { describe, expect, it, vi } from "vitest";
import { filterSectors, loadMovers, type MoversApi, type MoversRow, nextSort, sortMovers } from "./logic";
import { OVERNIGHT_PER_SIDE, overnightItem, rankOvernight } from "./overnight";

const row = (symbol: string, extra: Partial<MoversRow> = {}): MoversRow => ({
  symbol,
  price: 1,
  change: 0,
  percent_change: 0,
  volume: 0,
  currency: "USD",
  sector: null,
  exchange: "NYSE",
  ...extra,
});

function api(overrides: Partial<MoversApi> = {}): MoversApi {
  return {
    fetchPremarketMovers: vi.fn(async () => ({ rows: [{ symbol: "A", vol_ratio: 9, distance_pct: 1 }] })),
    fetchUnusualVolume: vi.fn(async () => ({
      rows: [{ symbol: "B", vol_ratio: 4, distance_pct: 1 }],
      multiplier: 3,
    })),
    fetch52wExtremes: vi.fn(async () => ({ rows: [], type: "highs", lookback_days: 252 })),
    fetchStockMovers: vi.fn(async () => ({
      gainers: [
        { symbol: "SAP.DE", price: 214, change: 2.5, percent_change: 1.2, currency: "EUR", volume: 9 },
      ],
      losers: [{ symbol: "BMW.DE", price: 74, change: -1.4, percent_change: -1.9, currency: "EUR" }],
      exchange: "XETRA",
    })),
    ...overrides,
  };
}

const choice = { exchange: "", direction: "up" as const, extremes: "highs" as const };

describe("loadMovers", () => {
  it("asks each view with its fixed options and keeps only its own ratio field", async () => {
    const calls = api();
    const pre = await loadMovers(calls, "premarket", { ...choice, direction: "down" });
    expect(calls.fetchPremarketMovers).toHaveBeenCalledWith("down", {
      limit: 30,
      exchange: undefined,
      minPctChange: 2,
    });
    expect(pre.rows[0]).not.toHaveProperty("vol_ratio");
    expect(pre.rows[0]).not.toHaveProperty("distance_pct");
    const unusual = await loadMovers(calls, "unusual-volume", choice);
    expect(calls.fetchUnusualVolume).toHaveBeenCalledWith({ limit: 30, exchange: undefined, multiplier: 3 });
    expect(unusual.rows[0]).toMatchObject({ vol_ratio: 4 });
    expect(unusual.rows[0]).not.toHaveProperty("distance_pct");
  });

  it.each([
    ["highs", "SAP.DE"],
    ["lows", "BMW.DE"],
  ] as const)("falls back to the daily %s of a non-US exchange with an empty 52-week answer", async (extremes, symbol) => {
    const calls = api();
    const load = await loadMovers(calls, "52w-extremes", { ...choice, exchange: "DAX", extremes });
    expect(calls.fetchStockMovers).toHaveBeenCalledWith({ limit: 30, exchange: "DAX" });
    expect(load.meta).toMatchObject({ fallback: "daily-movers", lookback_days: 252 });
    expect(load.rows).toEqual([
      expect.objectContaining({ symbol, volume: 0, sector: null, exchange: "XETRA", currency: "EUR" }),
    ]);
  });

  it.each([
    [
      { available_now: false, server_et: "2026-12-16T07:10:00-05:00" },
      { available_now: false, server_et: "2026-12-16T07:10:00-05:00" },
    ],
    [{ available_now: "no", server_et: 7, unsupported_exchange: true }, { unsupported_exchange: true }],
    [null, undefined],
    [[true], undefined],
  ])("keeps the session window %j of both session views as %j", async (window, kept) => {
    const calls = api({
      fetchPremarketMovers: vi.fn(async () => ({ rows: [], window })),
      fetchUnusualVolume: vi.fn(async () => ({ rows: [], multiplier: 3, window })),
    });
    expect((await loadMovers(calls, "premarket", choice)).meta.window).toEqual(kept);
    expect((await loadMovers(calls, "unusual-volume", choice)).meta).toEqual(
      kept === undefined ? { multiplier: 3 } : { multiplier: 3, window: kept },
    );
  });

  it.each(["", "NYSE", "NASDAQ"])("keeps an empty 52-week answer for the exchange %j", async (exchange) => {
    const calls = api();
    const load = await loadMovers(calls, "52w-extremes", { ...choice, exchange });
    expect(load).toEqual({ rows: [], meta: { type: "highs", lookback_days: 252 } });
    expect(calls.fetchStockMovers).not.toHaveBeenCalled();
  });
});

describe("filter and sort", () => {
  it("keeps rows whose sector contains a chosen word, any case", () => {
    const rows = [
      row("A", { sector: "Consumer Cyclical" }),
      row("B", { sector: "consumer defensive" }),
      row("C", { sector: "Technology" }),
      row("D"),
    ];
    expect(filterSectors(rows, ["Consumer"]).map((r) => r.symbol)).toEqual(["A", "B"]);
    expect(filterSectors(rows, [])).toHaveLength(4);
  });

  it.each(["asc", "desc"] as const)("puts rows without a ratio last when sorting %s", (direction) => {
    const rows = [
      row("A", { vol_ratio: null }),
      row("B", { vol_ratio: 3 }),
      row("C", { vol_ratio: 5 }),
      row("D"),
    ];
    const order = sortMovers(rows, "vol_ratio", direction).map((r) => r.symbol);
    expect(order.slice(0, 2)).toEqual(direction === "asc" ? ["B", "C"] : ["C", "B"]);
    expect(order.slice(2).sort()).toEqual(["A", "D"]);
  });

  it("flips the active column and starts others descending, the symbol ascending", () => {
    expect(nextSort({ key: "price", direction: "desc" }, "price")).toEqual({
      key: "price",
      direction: "asc",
    });
    expect(nextSort({ key: "price", direction: "desc" }, "symbol")).toEqual({
      key: "symbol",
      direction: "asc",
    });
    expect(nextSort({ key: "symbol", direction: "asc" }, "volume")).toEqual({
      key: "volume",
      direction: "desc",
    });
  });
});

describe("rankOvernight", () => {
  it("ranks each side, ties by symbol, five at most, and leaves flat items out", () => {
    const items = [
      ["ZZ", 2],
      ["AA", 2],
      ["B", 5],
      ["C", -1],
      ["D", -3],
      ["E", 0],
      ["F", null],
      ["G", 1],
      ["H", 0.5],
      ["I", 0.1],
    ].map(([symbol, change]) =>
      overnightItem({ symbol: symbol as string, dayChangePercent: change as number | null }),
    );
    const { winners, losers } = rankOvernight(items);
    expect(winners.map((i) => i.symbol)).toEqual(["B", "AA", "ZZ", "G", "H"]);
    expect(winners).toHaveLength(OVERNIGHT_PER_SIDE);
    expect(losers.map((i) => i.symbol)).toEqual(["D", "C"]);
  });
});
