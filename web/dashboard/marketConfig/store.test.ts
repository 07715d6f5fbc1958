// The market configuration on a controlled clock: the hour-long session cache, one load at a
// time, lists kept as the service sends them, and a failure that keeps what there is.
import { describe, expect, it, vi } from "vitest";
import {
  createMarketConfigStore,
  DEFAULT_MARKET_CONFIG,
  MARKET_CONFIG_CACHE_KEY,
  type MarketConfig,
  shortNameIn,
} from "./store";

const MINUTE = 60_000;
const NOW = 1_800_000_000_000;
const CACHED: MarketConfig = { ...DEFAULT_MARKET_CONFIG, markets: ["US", "EU"] };

function setup(options: { cachedAt?: number; answer?: () => Promise<unknown> } = {}) {
  const data = new Map<string, string>();
  if (options.cachedAt !== undefined)
    data.set(MARKET_CONFIG_CACHE_KEY, JSON.stringify({ config: CACHED, fetchedAt: options.cachedAt }));
  const storage = {
    getItem: (k: string) => data.get(k) ?? null,
    setItem: (k: string, v: string) => void data.set(k, v),
  };
  const get = vi.fn(options.answer ?? (async () => ({ markets: ["US", "ASIA"] })));
  const store = createMarketConfigStore({ get, storage: () => storage, now: () => NOW });
  return { store, get, data };
}

describe("market configuration", () => {
  it("takes a cache of 59 minutes at once and asks nothing", async () => {
    const { store, get } = setup({ cachedAt: NOW - 59 * MINUTE });
    expect(store.getState()).toMatchObject({ config: CACHED, loaded: true });
    await store.getState().load();
    expect(get).not.toHaveBeenCalled();
  });

  it("uses the built-in lists over a cache of 61 minutes until the answer arrives", async () => {
    let answer: (value: unknown) => void = () => {};
    const { store, get, data } = setup({
      cachedAt: NOW - 61 * MINUTE,
      answer: () =>
        new Promise((resolve) => {
          answer = resolve;
        }),
    });
    expect(store.getState()).toMatchObject({ config: DEFAULT_MARKET_CONFIG, loaded: false });
    const first = store.getState().load();
    void store.getState().load();
    expect(get).toHaveBeenCalledTimes(1);
    expect(store.getState().loading).toBe(true);
    answer({ markets: ["US", "ASIA"] });
    await first;
    expect(store.getState()).toMatchObject({ loaded: true, loading: false });
    expect(store.getState().config.markets).toEqual(["US", "ASIA"]);
    expect(store.getState().config.defaultTickers).toEqual(DEFAULT_MARKET_CONFIG.defaultTickers);
    expect(JSON.parse(data.get(MARKET_CONFIG_CACHE_KEY) ?? "null")).toMatchObject({ fetchedAt: NOW });
  });

  it("keeps an empty EU list, for which the region falls back to the US tickers", async () => {
    const { store } = setup({ answer: async () => ({ defaultTickers: { EU: [], ASIA: ["0700.HK"] } }) });
    await store.getState().load();
    expect(store.getState().config.defaultTickers.EU).toEqual([]);
    expect(store.getState().getTickersForRegion("EU")).toEqual(DEFAULT_MARKET_CONFIG.defaultTickers.US);
    expect(store.getState().getTickersForRegion("ASIA")).toEqual(["0700.HK"]);
  });

  it("keeps the configuration through a failure and only records it", async () => {
    const { store } = setup({
      answer: async () => {
        throw new Error("503 Service Unavailable");
      },
    });
    await store.getState().load();
    expect(store.getState()).toMatchObject({
      config: DEFAULT_MARKET_CONFIG,
      loaded: false,
      loading: false,
      error: "503 Service Unavailable",
    });
  });

  it("reads unreadable cache text as no cache", () => {
    const data = new Map([[MARKET_CONFIG_CACHE_KEY, "{oops"]]);
    const store = createMarketConfigStore({
      get: async () => ({}),
      storage: () => ({ getItem: (k) => data.get(k) ?? null, setItem: () => {} }),
      now: () => NOW,
    });
    expect(store.getState().loaded).toBe(false);
  });

  it("finds a short name by the exact listing, EU before ASIA", () => {
    const config: MarketConfig = {
      ...DEFAULT_MARKET_CONFIG,
      regionalStocks: {
        EU: [{ symbol: "SAP.XETRA", name: "SAP SE" }],
        ASIA: [
          { symbol: "0700.HK", name: "Tencent Holdings", shortName: "Tencent" },
          { symbol: "005930.KO", name: "Samsung Electronics" },
        ],
      },
    };
    expect(shortNameIn(config, "0700.HK")).toBe("Tencent");
    expect(shortNameIn(config, "005930.KO")).toBe("Samsung Electronics");
    expect(shortNameIn(config, "0700")).toBeUndefined();
    expect(shortNameIn(DEFAULT_MARKET_CONFIG, "0700.HK")).toBeUndefined();
  });
});
