// @vitest-environment node
// The dashboard store on a fake service: the full load's guard and failure, the prices merge and
// its silence on failure, and the international snapshots per region.
import { afterEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../test/deferred";
import { createDashboardStore, type DashboardStoreDeps, mergePrices } from "./store";
import type { DashboardPrices, MarketOverview } from "./types";

const snap = (p: number) => ({ latestTrade: { p }, prevDailyBar: { c: 100 } });

const OVERVIEW: MarketOverview = {
  indices: { SPY: snap(600) },
  globalIndices: { EFA: snap(80) },
  crypto: { "BTC/USD": snap(90_000) },
  forex: { "EUR/USD": snap(1.08) },
  commodities: [{ symbol: "GLD" }],
  movers: { gainers: [], losers: [] },
  tickerStocks: { AAPL: snap(230) },
  timestamp: "t0",
  news: [{ id: "n1" }],
  marketBreadth: { total: 10 },
};

const PRICES: DashboardPrices = {
  indices: { SPY: snap(601) },
  globalIndices: { EFA: snap(81) },
  crypto: { "BTC/USD": snap(90_100) },
  forex: { "EUR/USD": snap(1.09) },
  commodities: [{ symbol: "GLD", price: 2 }],
  movers: { gainers: [{ symbol: "X" }], losers: [] },
  tickerStocks: { AAPL: snap(231) },
  timestamp: "t1",
};

function setup(overrides: Partial<DashboardStoreDeps> = {}) {
  let clock = 1_000_000;
  const deps: DashboardStoreDeps = {
    fetchMarketOverview: vi.fn(async () => OVERVIEW),
    fetchDashboardPrices: vi.fn(async () => PRICES),
    fetchSnapshots: vi.fn(async (symbols: readonly string[]) =>
      Object.fromEntries(symbols.map((s) => [s, snap(1)])),
    ),
    failedText: () => "Failed to load dashboard",
    now: () => clock,
    ...overrides,
  };
  const handle = createDashboardStore(deps);
  return {
    deps,
    store: handle.useDashboardStore,
    tick: (ms: number) => {
      clock += ms;
    },
    dispose: handle.dispose,
  };
}

afterEach(() => vi.restoreAllMocks());

describe("mergePrices", () => {
  it("replaces the seven price fields and global indices, keeps everything else", () => {
    const merged = mergePrices(OVERVIEW, PRICES);
    expect(merged).toEqual({ ...OVERVIEW, ...PRICES });
    expect(merged.news).toBe(OVERVIEW.news);
  });

  it("keeps the previous global indices when the answer has none", () => {
    const { globalIndices: _, ...withoutGlobal } = PRICES;
    expect(mergePrices(OVERVIEW, withoutGlobal).globalIndices).toBe(OVERVIEW.globalIndices);
  });
});

describe("fetchDashboard", () => {
  it("drops a call while one runs and stamps both update times on success", async () => {
    const pending = deferred<MarketOverview>();
    const { store, deps } = setup({ fetchMarketOverview: vi.fn(() => pending.promise) });
    const first = store.getState().fetchDashboard();
    expect(store.getState().loading).toBe(true);
    await store.getState().fetchDashboard();
    expect(deps.fetchMarketOverview).toHaveBeenCalledTimes(1);
    pending.resolve(OVERVIEW);
    await first;
    const state = store.getState();
    expect(state).toMatchObject({ data: OVERVIEW, loading: false, error: null });
    expect(state.lastUpdated).toBe(1_000_000);
    expect(state.lastFullUpdated).toBe(1_000_000);
  });

  it.each([
    ["an error", new Error("boom"), "boom"],
    ["a thrown text", "nope", "Failed to load dashboard"],
  ])("keeps the last overview and sets the message on %s", async (_name, thrown, message) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const overview = vi.fn<() => Promise<MarketOverview>>().mockResolvedValueOnce(OVERVIEW);
    overview.mockRejectedValueOnce(thrown);
    const { store } = setup({ fetchMarketOverview: overview });
    await store.getState().fetchDashboard();
    await store.getState().fetchDashboard();
    expect(store.getState()).toMatchObject({ data: OVERVIEW, loading: false, error: message });
  });
});

describe("fetchPrices", () => {
  it("does nothing before an overview exists", async () => {
    const { store, deps } = setup();
    await store.getState().fetchPrices();
    expect(deps.fetchDashboardPrices).not.toHaveBeenCalled();
    expect(store.getState().data).toBeNull();
  });

  it("merges and moves only lastUpdated", async () => {
    const { store, tick } = setup();
    await store.getState().fetchDashboard();
    tick(15_000);
    await store.getState().fetchPrices();
    const state = store.getState();
    expect(state.data?.timestamp).toBe("t1");
    expect(state.lastUpdated).toBe(1_015_000);
    expect(state.lastFullUpdated).toBe(1_000_000);
  });

  it("changes nothing on failure and warns at most once per 60 s", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { store, tick } = setup({
      fetchDashboardPrices: vi.fn(async () => Promise.reject(new Error("down"))),
    });
    await store.getState().fetchDashboard();
    const before = store.getState();
    for (const step of [0, 15_000, 15_000, 15_000, 14_999, 1]) {
      tick(step);
      await store.getState().fetchPrices();
    }
    expect(store.getState().data).toBe(before.data);
    expect(store.getState().lastUpdated).toBe(before.lastUpdated);
    expect(warn).toHaveBeenCalledTimes(2);
    expect(String(warn.mock.calls[0]?.[0])).toContain("prices refresh failed (will retry on next poll)");
  });
});

describe("fetchIntlStocks", () => {
  it("fetches a region in one request, then not again for 15 s", async () => {
    const { store, deps, tick } = setup();
    await store.getState().fetchIntlStocks("LATAM");
    expect(deps.fetchSnapshots).toHaveBeenCalledWith(["PETR4.SA", "VALE3.SA"]);
    tick(14_999);
    await store.getState().fetchIntlStocks("LATAM");
    tick(1);
    await store.getState().fetchIntlStocks("LATAM");
    expect(deps.fetchSnapshots).toHaveBeenCalledTimes(2);
  });

  it("keeps a region that finished while another was loading", async () => {
    const eu = deferred<Record<string, never>>();
    const fetchSnapshots = vi.fn((symbols: readonly string[]) =>
      symbols[0] === "ITX.MC" ? eu.promise : Promise.resolve({ [symbols[0] ?? ""]: snap(5) }),
    );
    const { store } = setup({ fetchSnapshots });
    const europe = store.getState().fetchIntlStocks("EU");
    await store.getState().fetchIntlStocks("ASIA");
    eu.resolve({});
    await europe;
    expect(Object.keys(store.getState().intlStocks.ASIA)).toEqual(["2330.TW"]);
    expect(store.getState().intlFetchedAt.EU).not.toBeNull();
  });

  it("warns, clears the flag and tries again at the next call after a failure", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const fetchSnapshots = vi.fn().mockRejectedValueOnce(new Error("x")).mockResolvedValue({});
    const { store } = setup({ fetchSnapshots });
    await store.getState().fetchIntlStocks("ASIA");
    expect(store.getState().intlLoading.ASIA).toBe(false);
    expect(store.getState().intlFetchedAt.ASIA).toBeNull();
    expect(String(warn.mock.calls[0]?.[0])).toContain("intl snapshots failed region=ASIA");
    await store.getState().fetchIntlStocks("ASIA");
    expect(fetchSnapshots).toHaveBeenCalledTimes(2);
  });
});
