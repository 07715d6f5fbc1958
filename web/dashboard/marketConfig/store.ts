// The service's market reference configuration: markets, default tickers per region and the
// regional stock lists with their short names. A copy in the tab's session storage spares a
// reload within the hour from asking again.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { errorMessage } from "../../foundation/errors";

export type TickerRegion = "US" | "EU" | "ASIA" | "LATAM";
export type StockRegion = "EU" | "ASIA" | "LATAM";

export interface RegionalStock {
  symbol: string;
  name: string;
  shortName?: string;
}

export interface MarketConfig {
  markets: string[];
  defaultTickers: Record<TickerRegion, string[]>;
  regionalStocks?: Partial<Record<StockRegion, RegionalStock[]>>;
  exchanges?: unknown;
  currencies?: unknown;
  realTimeSources?: unknown;
}

export const MARKET_CONFIG_CACHE_KEY = "zuvo:market-config-cache";
export const MARKET_CONFIG_TTL_MS = 3_600_000;

const TICKER_REGIONS: readonly TickerRegion[] = ["US", "EU", "ASIA", "LATAM"];

export const DEFAULT_MARKET_CONFIG: MarketConfig = {
  markets: ["US"],
  defaultTickers: {
    US: ["AAPL", "MSFT", "NVDA", "TSLA", "AMZN", "GOOGL", "META", "NFLX"],
    EU: ["SAP.XETRA", "ASML.AS", "MC.PA", "SHEL.LSE", "IBE.MC", "NESN.SW"],
    ASIA: ["0700.HK", "9988.HK", "005930.KO", "BHP.AU"],
    LATAM: ["PETR4.SA", "VALE", "WALMEX.MX"],
  },
};

export interface MarketConfigState {
  config: MarketConfig;
  loading: boolean;
  loaded: boolean;
  error: string | null;
  load: () => Promise<void>;
  getTickersForRegion: (region: TickerRegion) => string[];
}

export interface MarketConfigDeps {
  get: (path: string) => Promise<unknown>;
  storage: () => Pick<Storage, "getItem" | "setItem"> | null;
  now: () => number;
}

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === "object" && v !== null && !Array.isArray(v);
const texts = (v: unknown): string[] | null =>
  Array.isArray(v) && v.every((entry) => typeof entry === "string") ? v : null;

/** The configuration an answer gives, with the built-in lists where it sends none. */
export function toMarketConfig(answer: unknown): MarketConfig {
  const body = isObj(answer) ? answer : {};
  const tickers = isObj(body.defaultTickers) ? body.defaultTickers : {};
  const config: MarketConfig = {
    markets: texts(body.markets) ?? DEFAULT_MARKET_CONFIG.markets,
    defaultTickers: Object.fromEntries(
      TICKER_REGIONS.map((region) => [
        region,
        texts(tickers[region]) ?? DEFAULT_MARKET_CONFIG.defaultTickers[region],
      ]),
    ) as Record<TickerRegion, string[]>,
  };
  if (body.regionalStocks !== undefined)
    config.regionalStocks = body.regionalStocks as MarketConfig["regionalStocks"];
  if (body.exchanges !== undefined) config.exchanges = body.exchanges;
  if (body.currencies !== undefined) config.currencies = body.currencies;
  if (body.realTimeSources !== undefined) config.realTimeSources = body.realTimeSources;
  return config;
}

/** The short name (else the name) of a regional stock by its exact listing symbol. */
export function shortNameIn(config: MarketConfig, symbol: string): string | undefined {
  for (const region of ["EU", "ASIA", "LATAM"] as const) {
    const list = config.regionalStocks?.[region];
    if (!Array.isArray(list)) continue;
    const entry = list.find((stock) => isObj(stock) && stock.symbol === symbol);
    if (entry) return entry.shortName || entry.name || undefined;
  }
  return undefined;
}

export function createMarketConfigStore(deps: MarketConfigDeps): UseBoundStore<StoreApi<MarketConfigState>> {
  const cached = (): MarketConfig | null => {
    try {
      const raw = deps.storage()?.getItem(MARKET_CONFIG_CACHE_KEY);
      if (!raw) return null;
      const entry: unknown = JSON.parse(raw);
      if (!isObj(entry) || typeof entry.fetchedAt !== "number" || !isObj(entry.config)) return null;
      if (deps.now() - entry.fetchedAt >= MARKET_CONFIG_TTL_MS) return null;
      return toMarketConfig(entry.config);
    } catch {
      return null;
    }
  };

  const atStart = cached();
  return create<MarketConfigState>()((set, get) => ({
    config: atStart ?? DEFAULT_MARKET_CONFIG,
    loading: false,
    loaded: atStart !== null,
    error: null,

    async load() {
      if (get().loading) return;
      const wasLoaded = get().loaded;
      const fromCache = cached();
      if (fromCache) {
        set({ config: fromCache, loaded: true, error: null });
        if (wasLoaded) return;
      }
      set({ loading: true, error: null });
      try {
        const config = toMarketConfig(await deps.get("/market/config"));
        try {
          deps.storage()?.setItem(MARKET_CONFIG_CACHE_KEY, JSON.stringify({ config, fetchedAt: deps.now() }));
        } catch {
          // Without session storage the next page load simply asks again.
        }
        set({ config, loaded: true, loading: false });
      } catch (error) {
        set({ loading: false, error: errorMessage(error, "Failed to load market config") });
      }
    },

    getTickersForRegion(region) {
      const list = get().config.defaultTickers[region];
      return list && list.length > 0 ? list : get().config.defaultTickers.US;
    },
  }));
}
