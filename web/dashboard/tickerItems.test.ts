import { describe, expect, it } from "vitest";
import { marketOverview, PriceWalk } from "../../standin/routes/marketData";
import { extractTickerItems } from "./tickerItems";
import type { MarketOverview } from "./types";

const shown = (overview: MarketOverview) =>
  extractTickerItems(overview).map(({ symbol, type, priceKind, price, change }) => ({
    symbol,
    type,
    priceKind,
    price,
    change,
  }));

describe("extractTickerItems", () => {
  it.each([
    [
      "a crypto pair loses its dollar suffix",
      { crypto: { "ETH-USD": { price: 3840, todaysChangePerc: 1.054 } } },
      [{ symbol: "ETH", type: "CRYPTO", priceKind: "crypto", price: 3840, change: 1.05 }],
    ],
    [
      "an FX pair changes against its previous close, 0 without one",
      {
        forex: {
          EURUSD: { base_currency: "EUR", quote_currency: "USD", mid: 1.1, previousClose: 1 },
          USDJPY: { base_currency: "USD", quote_currency: "JPY", mid: 151.2, previousClose: 0 },
        },
      },
      [
        { symbol: "EUR/USD", type: "FOREX", priceKind: "forex", price: 1.1, change: 10 },
        { symbol: "USD/JPY", type: "FOREX", priceKind: "forex", price: 151.2, change: 0 },
      ],
    ],
    [
      "commodities take their short names; a missing change stays unknown",
      {
        commodities: [
          { symbol: "GC", name: "Gold", price: 2684, changePercent: 0.34 },
          { symbol: "ZZ", name: "Zinc", price: 3 },
        ],
      },
      [
        { symbol: "GOLD", type: "COMMODITY", priceKind: "commodity", price: 2684, change: 0.34 },
        { symbol: "ZINC", type: "COMMODITY", priceKind: "commodity", price: 3, change: null },
      ],
    ],
    [
      "global indices: only the named ones, the 10Y from the treasury yields, VIX3M left out",
      {
        globalMarketIndices: [
          { symbol: "^VIX", price: 15.5, changePercent: -2 },
          { symbol: "^VIX3M", price: 17, changePercent: 1 },
          { symbol: "^TNX", price: 43.1, changePercent: 1 },
          { symbol: "^N225", price: 39000, changePercent: 1 },
        ],
        treasuryYields: { yields: [{ maturity: "10Y", rate: 4.31, change: 0.05 }] },
      },
      [
        { symbol: "VIX", type: null, priceKind: "index", price: 15.5, change: -2 },
        { symbol: "10Y", type: null, priceKind: "yield", price: 4.31, change: 0.05 },
      ],
    ],
    [
      "indices first and stocks last, with the change against the previous close",
      {
        tickerStocks: { AAPL: { latestTrade: { p: 110 }, prevDailyBar: { c: 100 } } },
        indices: { SPY: { dailyBar: { c: 500 } } },
      },
      [
        { symbol: "SPY", type: "STOCK", priceKind: "currency", price: 500, change: 0 },
        { symbol: "AAPL", type: "STOCK", priceKind: "currency", price: 110, change: 10 },
      ],
    ],
  ] as const)("%s", (_, overview, items) => {
    expect(shown(overview as unknown as MarketOverview)).toEqual(items);
  });

  it("takes the 10Y from the macro yield curve when it has that yield, over the treasury yields", () => {
    const overview = {
      globalMarketIndices: [{ symbol: "^TNX", price: 43.1, changePercent: 1 }],
      treasuryYields: { yields: [{ maturity: "10Y", rate: 4.31, change: 0.05 }] },
    } as MarketOverview;
    const tenYear = (macro: Parameters<typeof extractTickerItems>[1]) =>
      extractTickerItems(overview, macro).map(({ price, change }) => ({ price, change }));
    const curve = (tenors: { label: string; yield: number | null; change?: number }[]) => ({
      yieldCurve: { tenors },
    });
    expect(
      tenYear(
        curve([
          { label: "2Y", yield: 4 },
          { label: "10Y", yield: 4.5, change: -0.02 },
        ]),
      ),
    ).toEqual([{ price: 4.5, change: -0.02 }]);
    expect(tenYear(curve([{ label: "10Y", yield: null }]))).toEqual([{ price: 4.31, change: 0.05 }]);
    expect(tenYear(null)).toEqual([{ price: 4.31, change: 0.05 }]);
  });

  it("gives an empty list for no overview or a malformed one", () => {
    expect(extractTickerItems(null)).toEqual([]);
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(extractTickerItems({ globalMarketIndices: 5 } as unknown as MarketOverview)).toEqual([]);
    expect(error).toHaveBeenCalledWith(
      expect.stringContaining("extractTickerItems failed"),
      expect.anything(),
    );
    error.mockRestore();
  });

  it("reads every kind of quote of the stand-in's overview with a price", () => {
    const items = extractTickerItems(marketOverview(new PriceWalk(() => 0), 0) as MarketOverview);
    const kinds = new Set(items.map((item) => item.type));
    expect(kinds).toEqual(new Set(["STOCK", "CRYPTO", "FOREX", "COMMODITY", null]));
    expect(items.every((item) => item.price > 0)).toBe(true);
    expect(items.find((item) => item.symbol === "BTC")?.change).toBe(0);
  });
});
