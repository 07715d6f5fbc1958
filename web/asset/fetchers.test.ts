// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "../session/api";
import * as fetchers from "./fetchers";

function answering(body: unknown) {
  return vi.spyOn(apiClient, "get").mockResolvedValue(body as never);
}

const path = (spy: ReturnType<typeof answering>) => spy.mock.calls[0]?.[0];

afterEach(() => vi.restoreAllMocks());

describe("quote reads", () => {
  it.each([
    ["STOCK", "brk/b", "/stocks/quote/BRK%2FB", { price: 3 }, 3],
    ["CRYPTO", "BTC/USD", "/crypto/prices?symbols=BTC%2FUSD", { "BTC/USD": { price: 9 } }, 9],
    [
      "FOREX",
      "eur/usd",
      "/forex/quotes?pairs=EUR%2FUSD",
      { EURUSD: { mid: 1.2 }, "eur/usd": { mid: 7 } },
      1.2,
    ],
    ["FOREX", "gbp-usd", "/forex/quotes?pairs=GBP-USD", { "gbp-usd": { mid: 1.3 } }, 1.3],
    ["COMMODITY", "gc", "/commodities/quotes?symbols=GC%3DF", { "GC=F": { price: 2400 } }, 2400],
    ["COMMODITY", "GC", "/commodities/quotes?symbols=GC%3DF", { OTHER: { price: 1 } }, 0],
  ] as const)("%s %s asks %s and takes its entry", async (type, symbol, wanted, body, price) => {
    const spy = answering(body);
    const quote = await fetchers.fetchQuote(symbol, type);
    expect(path(spy)).toBe(wanted);
    expect(quote.price).toBe(price);
    expect(quote.symbol).toBe(symbol);
  });
});

describe("bar reads", () => {
  const now = new Date("2025-06-15T12:00:00Z");
  it.each([
    ["STOCK", "aapl", "/stocks/bars?symbol=AAPL&timeframe=1Day&range=3M", []],
    ["CRYPTO", "BTC/USD", "/crypto/bars?symbol=BTC%2FUSD&timeframe=5Min&start=2025-06-14&end=2025-06-15", []],
    [
      "FOREX",
      "EURUSD=X",
      "/forex/timeseries?pair=EURUSD&interval=hourly&start_date=2025-06-08&end_date=2025-06-15",
      { data: [] },
    ],
    [
      "COMMODITY",
      "CL",
      "/commodities/timeseries?symbol=CL%3DF&interval=daily&start_date=2020-06-15&end_date=2025-06-15",
      {},
    ],
  ] as const)("%s %s asks %s", async (type, symbol, wanted, body) => {
    const range = { STOCK: "3M", CRYPTO: "1D", FOREX: "1W", COMMODITY: "5Y" } as const;
    const spy = answering(body);
    expect(await fetchers.fetchBars(symbol, type, range[type], now)).toEqual([]);
    expect(path(spy)).toBe(wanted);
  });

  it("forex and commodity rows come from the body's data", async () => {
    answering({ data: [{ date: "2025-01-02", open: 1, high: 2, low: 1, close: 2 }] });
    expect(await fetchers.fetchBars("GC", "COMMODITY", "1M")).toEqual([
      { time: Date.parse("2025-01-02") / 1000, open: 1, high: 2, low: 1, close: 2 },
    ]);
  });
});

describe("the other reads", () => {
  it.each([
    ["news list", () => fetchers.fetchAssetNews("A&B"), { news: [1] }, "/news?tickers=A%26B&limit=10", [1]],
    ["news without a list", () => fetchers.fetchAssetNews("X", 3), {}, "/news?tickers=X&limit=3", []],
    [
      "forex quote of the pair",
      () => fetchers.fetchForexQuote("eurusd=x"),
      { X: 1, EURUSD: 2 },
      "/forex/quotes?pairs=EURUSD",
      2,
    ],
    [
      "forex quote, else the first",
      () => fetchers.fetchForexQuote("EURUSD"),
      { X: 1 },
      "/forex/quotes?pairs=EURUSD",
      1,
    ],
    [
      "forex quote of nothing",
      () => fetchers.fetchForexQuote("EURUSD"),
      {},
      "/forex/quotes?pairs=EURUSD",
      null,
    ],
    [
      "trades as a list",
      () => fetchers.fetchCryptoTrades("BTC/USD"),
      [1],
      "/crypto/BTC%2FUSD/trades?limit=15",
      [1],
    ],
    [
      "trades under trades",
      () => fetchers.fetchCryptoTrades("X"),
      { trades: [2], data: [3] },
      "/crypto/X/trades?limit=15",
      [2],
    ],
    [
      "trades under data",
      () => fetchers.fetchCryptoTrades("X"),
      { data: [3] },
      "/crypto/X/trades?limit=15",
      [3],
    ],
    [
      "technical summary of forex",
      () => fetchers.fetchTechnicalSummary("EUR/USD", "FOREX"),
      1,
      "/forex/technical-summary?pair=EUR%2FUSD",
      1,
    ],
    [
      "market structure",
      () => fetchers.fetchMarketStructure("gc", "COMMODITY"),
      1,
      "/stocks/market-structure/GC?type=commodity",
      1,
    ],
    [
      "options chain by expiration",
      () => fetchers.fetchOptionsChain("AAPL", "2025-01-17"),
      1,
      "/stocks/AAPL/options-chain?expiration=2025-01-17",
      1,
    ],
    ["options chain", () => fetchers.fetchOptionsChain("AAPL"), 1, "/stocks/AAPL/options-chain", 1],
    ["13F holdings", () => fetchers.fetch13fHoldings(), 1, "/dashboard/13f-holdings?cik=1067983&limit=50", 1],
    [
      "seasonality",
      () => fetchers.fetchCommoditySeasonality("si"),
      1,
      "/commodities/seasonality?symbol=SI%3DF&years=5",
      1,
    ],
  ])("%s", async (_name, call, body, wanted, expected) => {
    const spy = answering(body);
    expect(await call()).toEqual(expected);
    expect(path(spy)).toBe(wanted);
  });

  it("a failed trades read is an empty list", async () => {
    vi.spyOn(apiClient, "get").mockRejectedValue(new Error("down"));
    expect(await fetchers.fetchCryptoTrades("X")).toEqual([]);
  });

  it("an observed read is fresh, needs a 200 and checks its scope", async () => {
    const spy = answering([]);
    const token = { assertScope: vi.fn() };
    await fetchers.fetchFilings("AAPL", 20, token);
    await fetchers.fetchEarnings("AAPL");
    const observed = spy.mock.calls[0]?.[1];
    expect(spy.mock.calls[0]?.[0]).toBe("/stocks/AAPL/filings?limit=20");
    expect(observed).toMatchObject({ noStore: true, requireStatus200: true });
    observed?.assertScope?.();
    expect(token.assertScope).toHaveBeenCalledTimes(1);
    expect(spy.mock.calls[1]?.[1]).toBeUndefined();
  });
});
