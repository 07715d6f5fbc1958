// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { CACHED_FETCH_REUSE_MS, createCachedFetcher } from "./cachedFetcher";
import { createMarketReaders } from "./search";

const row = (symbol: string) => ({ symbol, price: 1, change: 0.1, percent_change: 10, currency: "EUR" });

function readers(answers: Record<string, unknown>) {
  const asked: string[] = [];
  const get = vi.fn(async (path: string) => {
    asked.push(path);
    const answer = answers[path];
    if (answer instanceof Error) throw answer;
    return answer;
  });
  return { asked, ...createMarketReaders({ get: get as <T>(path: string) => Promise<T> }) };
}

describe("search and movers readers", () => {
  it("asks for the lower-case kind and reads any-case types and the quote currency", async () => {
    const r = readers({
      "/assets/search?q=BTC%20USD&limit=20&type=crypto": {
        results: [
          { symbol: "BTC-USD", name: "Bitcoin", type: "crypto", quoteCurrency: "USD" },
          { symbol: "X", type: "stock" },
        ],
      },
    });
    expect(await r.searchAssets("BTC USD", "CRYPTO")).toEqual([
      { symbol: "BTC-USD", name: "Bitcoin", type: "CRYPTO", exchange: undefined, currency: "USD" },
      { symbol: "X", name: "X", type: "STOCK", exchange: undefined, currency: undefined },
    ]);
  });

  it.each([
    [
      "the first fallback exchange with rows",
      {
        "/movers/stocks?top=10&exchange=MC": { gainers: [], losers: [] },
        "/movers/stocks?top=10&exchange=PA": { gainers: [row("MC.PA")], losers: [], exchange: "PA" },
      },
      ["MC.PA"],
      "PA",
    ],
    [
      "the empty first answer when every fallback fails",
      {
        "/movers/stocks?top=10&exchange=MC": new Error("down"),
        "/movers/stocks?top=10&exchange=PA": new Error("down"),
        "/movers/stocks?top=10&exchange=XETRA": new Error("down"),
        "/movers/stocks?top=10&exchange=LSE": new Error("down"),
      },
      [],
      undefined,
    ],
  ])("empty default stock movers give %s", async (_label, fallbacks, symbols, exchange) => {
    const r = readers({ "/movers/stocks?top=10": { gainers: [], losers: [], exchange: "US" }, ...fallbacks });
    const quotes = await r.fetchCategoryMovers("stocks");
    expect(quotes.map((q) => q.symbol)).toEqual(symbols);
    if (exchange) expect(quotes[0]).toMatchObject({ exchange, name: "MC.PA", changePercent: 10 });
  });

  it("sends no exchange for US, the exchange otherwise, and the tier for crypto", async () => {
    const empty = { gainers: [], losers: [] };
    const r = readers({
      "/movers/stocks?top=10": empty,
      "/movers/stocks?top=10&exchange=XETRA": { gainers: [row("SAP.DE")], losers: [] },
      "/movers/crypto?top=15&tier=speculative": empty,
    });
    await r.fetchStockMovers("US");
    expect((await r.fetchStockMovers("XETRA"))[0]).toMatchObject({ exchange: "XETRA" });
    await r.fetchCryptoMovers("speculative");
    expect(r.asked).toEqual([
      "/movers/stocks?top=10",
      "/movers/stocks?top=10&exchange=XETRA",
      "/movers/crypto?top=15&tier=speculative",
    ]);
  });
});

describe("cached fetcher", () => {
  it("shares a request, reuses a fresh answer, always asks when forced, and lets only its own request clear the mark", async () => {
    let now = 0;
    const pending: ((v: number) => void)[] = [];
    const request = vi.fn(() => new Promise<number>((resolve) => pending.push(resolve)));
    const f = createCachedFetcher(request, () => now);
    const a = f.fetch();
    expect(f.fetch()).toBe(a);
    const forced = f.fetch(true);
    expect(request).toHaveBeenCalledTimes(2);
    pending[0]!(1);
    await a;
    // The first request ended; the forced one is still the one in flight.
    expect(f.fetch()).toBe(forced);
    pending[1]!(2);
    expect(await forced).toBe(2);
    now += CACHED_FETCH_REUSE_MS - 1;
    expect(await f.fetch()).toBe(2);
    expect(request).toHaveBeenCalledTimes(2);
    now += 1;
    void f.fetch();
    expect(request).toHaveBeenCalledTimes(3);
  });
});
