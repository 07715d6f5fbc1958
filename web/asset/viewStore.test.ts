// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../test/deferred";
import { createAssetDataCache } from "./cache";
import { normalizeQuote } from "./normalize";
import { createObservationFeed } from "./research/feedStore";
import type { PriceBar } from "./types";
import { type AssetViewFetchers, createAssetViewStore } from "./viewStore";

const BARS: PriceBar[] = [
  { time: 100, open: 1, high: 2, low: 1, close: 2 },
  { time: 200, open: 2, high: 3, low: 2, close: 3, volume: 10 },
];

function fakeFetchers(overrides: Partial<AssetViewFetchers> = {}): AssetViewFetchers {
  const ok = (value: unknown) => vi.fn(async () => value);
  return {
    fetchQuote: vi.fn(async (symbol: string) =>
      normalizeQuote(symbol, "STOCK", { price: 5, timestamp: 1_000 }),
    ),
    fetchBars: vi.fn(async () => BARS),
    fetchFundamentals: ok({ company: {} }),
    fetchEarnings: ok({ history: [] }),
    fetchRatings: ok({}),
    fetchFilings: vi.fn(async () => [{ id: 1 }]),
    fetchPoliticianTrades: vi.fn(async () => []),
    fetchStockMarketStatus: ok({ market: "open" }),
    fetchForexQuote: ok({ mid: 1 }),
    fetchForexStatus: ok({}),
    fetchOrderBook: ok({}),
    fetchCryptoMarketData: ok({}),
    fetchCryptoTrades: vi.fn(async () => []),
    fetchCryptoSentiment: vi.fn(async () => ({ fearGreedIndex: 50 })),
    fetchCommodityStatistics: ok({}),
    fetchRelatedCommodities: ok({}),
    fetchCommoditySeasonality: ok({}),
    fetchTechnicalSummary: ok({ signal: "buy" }),
    fetchMarketStructure: ok({}),
    fetchAssetNews: vi.fn(async () => [{ title: "n" }]),
    ...overrides,
  };
}

let now = 1_000_000;
const cache = () => createAssetDataCache({ now: () => now });

function view(fetchers: AssetViewFetchers, c = cache(), type: "STOCK" | "CRYPTO" | "COMMODITY" = "STOCK") {
  const warn = vi.fn();
  const handle = createAssetViewStore({
    asset: { symbol: "AAPL", name: "Apple", type },
    fetchers,
    cache: c,
    text: (key, params) => (params ? `${key}:${params.symbol}` : key),
    warn,
    now: () => now,
  });
  return { ...handle, state: () => handle.useAssetView.getState(), warn, cache: c };
}

beforeEach(() => {
  vi.useFakeTimers();
  now = 1_000_000;
});
afterEach(() => vi.useRealTimers());

describe("asset view loads", () => {
  it("shows quote and bars, then the stock's datasets at their delays, and caches them", async () => {
    const f = fakeFetchers();
    const v = view(f);
    const load = v.state().load();
    expect(v.state()).toMatchObject({
      loading: true,
      datasets: { earnings: { loading: true }, orderBook: { loading: false } },
    });
    await load;
    expect(v.state()).toMatchObject({ loading: false, error: null, bars: BARS, lastLoadAt: now });
    expect(v.state().quote?.price).toBe(5);
    expect(f.fetchEarnings).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(350);
    expect(f.fetchEarnings).toHaveBeenCalledWith("AAPL");
    expect(f.fetchAssetNews).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(100);
    expect(v.state()).toMatchObject({
      news: [{ title: "n" }],
      stockMarketStatus: "open",
      datasets: { news: { loading: false } },
    });
    expect(v.cache.getState().getCache("AAPL:3M")).toMatchObject({
      news: [{ title: "n" }],
      filings: [{ id: 1 }],
      fetchedAt: now,
    });
  });

  it("a fresh cache entry is shown at once, without a loading state, and the load goes on quietly", async () => {
    const c = cache();
    c.getState().mergeToCache("AAPL:3M", { bars: BARS, news: [{ title: "old" }], fetchedAt: now - 59_000 });
    const gate = deferred<PriceBar[]>();
    const v = view(
      fakeFetchers({
        fetchBars: vi.fn(() => gate.promise),
        fetchQuote: vi.fn(async () => Promise.reject(new Error("x"))),
      }),
      c,
    );
    const load = v.state().load();
    expect(v.state()).toMatchObject({ loading: false, bars: BARS, news: [{ title: "old" }] });
    expect(v.state().datasets.news.loading).toBe(false);
    gate.reject(new Error("down"));
    await load;
    expect(v.state()).toMatchObject({ error: null, bars: BARS, loading: false });
  });

  it("quote and bars both failing with nothing shown fail the view; Retry loads again", async () => {
    const fetchQuote = vi
      .fn()
      .mockRejectedValueOnce(new Error("q"))
      .mockResolvedValue(normalizeQuote("AAPL", "STOCK", {}));
    const fetchBars = vi.fn().mockRejectedValueOnce(new Error("b")).mockResolvedValue(BARS);
    const v = view(fakeFetchers({ fetchQuote, fetchBars }));
    await v.state().load();
    expect(v.state()).toMatchObject({
      error: "asset.panel.state.noLiveData:AAPL",
      quote: null,
      bars: [],
      loading: false,
    });
    expect(v.warn).toHaveBeenCalledWith("[AssetPanel] AAPL load failed:", expect.any(Error));
    await v.state().load();
    // The quote had no price: it is made from the latest bar.
    expect(v.state()).toMatchObject({
      error: null,
      quote: { price: 3, priceKind: "barClose", changeAvailable: false },
    });
  });

  it("a failing silent reload keeps everything shown and sets no error", async () => {
    const f = fakeFetchers();
    const v = view(f);
    await v.state().load();
    await vi.advanceTimersByTimeAsync(500);
    const before = v.state();
    vi.mocked(f.fetchQuote).mockRejectedValue(new Error("q"));
    vi.mocked(f.fetchBars).mockRejectedValue(new Error("b"));
    vi.mocked(f.fetchAssetNews).mockRejectedValue(new Error("n"));
    await v.state().load({ silent: true });
    await vi.advanceTimersByTimeAsync(500);
    expect(v.state()).toMatchObject({ error: null, quote: before.quote, bars: BARS, news: before.news });
    expect(v.state().datasets.news).toEqual({ loading: false, error: false });
  });

  it("loads never overlap, and nothing applies after disposal", async () => {
    const gate = deferred<PriceBar[]>();
    const f = fakeFetchers({ fetchBars: vi.fn(() => gate.promise) });
    const v = view(f);
    const first = v.state().load();
    void v.state().load({ silent: true });
    expect(f.fetchQuote).toHaveBeenCalledTimes(1);
    v.dispose();
    gate.resolve(BARS);
    await first;
    await vi.advanceTimersByTimeAsync(1_000);
    expect(v.state().bars).toEqual([]);
    expect(f.fetchEarnings).not.toHaveBeenCalled();
  });

  it("a quote without bars shows one bar at its time; the cache keeps no bars", async () => {
    const v = view(fakeFetchers({ fetchBars: vi.fn(async () => []) }));
    await v.state().load();
    expect(v.state().bars).toEqual([{ time: 1, open: 5, high: 5, low: 5, close: 5, volume: 0 }]);
    expect(v.cache.getState().entries["AAPL:3M"]?.bars).toEqual([]);
  });

  it("commodities: all three reads failing puts the section in error on a first load only", async () => {
    const fail = vi.fn(async () => Promise.reject(new Error("x")));
    const f = fakeFetchers({
      fetchCommodityStatistics: fail,
      fetchRelatedCommodities: fail,
      fetchCommoditySeasonality: fail,
    });
    const v = view(f, cache(), "COMMODITY");
    await v.state().load();
    await vi.advanceTimersByTimeAsync(0);
    expect(v.state().datasets.commodity).toEqual({ loading: false, error: true });
  });
});

describe("observed reads of a stock", () => {
  const FILINGS = [{ accessionNo: "0000320193-26-000001" }];

  function observedView(filings: Promise<unknown[]>) {
    const now = { workspaceId: "w1" as string | null, mounted: true };
    const feed = createObservationFeed({
      currentScope: () => ({
        userId: "u1",
        workspaceId: now.workspaceId,
        assetType: "STOCK",
        symbol: "AAPL",
      }),
      captureSession: () => () => true,
      mounted: () => now.mounted,
    });
    const f = fakeFetchers({ fetchFilings: vi.fn(() => filings) });
    const handle = createAssetViewStore({
      asset: { symbol: "AAPL", name: "Apple", type: "STOCK" },
      fetchers: f,
      cache: cache(),
      text: (key) => key,
      warn: vi.fn(),
      now: () => 1_000_000,
      observations: feed,
    });
    return { feed, f, handle, now };
  }

  it("hands the filings read its scope check and keeps the answer as a sample", async () => {
    const answer = deferred<unknown[]>();
    const { feed, f, handle } = observedView(answer.promise);
    void handle.useAssetView.getState().load();
    await vi.advanceTimersByTimeAsync(350);
    const token = vi.mocked(f.fetchFilings).mock.calls[0]?.[2];
    expect(token?.assertScope).toBeTypeOf("function");
    answer.resolve(FILINGS);
    await vi.advanceTimersByTimeAsync(0);
    expect(handle.useAssetView.getState().filings).toBe(FILINGS);
    expect(feed.pending().map((s) => s.keys)).toEqual([["sec:0000320193-26-000001"]]);
    handle.dispose();
    expect(feed.pending()).toEqual([]);
  });

  it("a workspace switched during the read shows the answer but keeps no sample, and aborts its checks", async () => {
    const answer = deferred<unknown[]>();
    const { feed, f, handle, now } = observedView(answer.promise);
    void handle.useAssetView.getState().load();
    await vi.advanceTimersByTimeAsync(350);
    now.workspaceId = "w2";
    expect(() => vi.mocked(f.fetchFilings).mock.calls[0]?.[2]?.assertScope()).toThrow(
      "Asset panel scope changed",
    );
    answer.resolve(FILINGS);
    await vi.advanceTimersByTimeAsync(0);
    expect(handle.useAssetView.getState().filings).toBe(FILINGS);
    expect(feed.pending()).toEqual([]);
  });
});
