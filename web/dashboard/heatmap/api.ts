// The heat maps' two requests and the checks of their answers: a malformed answer fails with a
// fixed text, anything merely missing gets its default.
import type { ApiGet } from "../api";
import { finite, isRecord } from "../read";

export type TileAssetType = "STOCK" | "CRYPTO";
export type MarketCapSource = "real" | "mixed" | "proxy";

export interface HeatmapTileData {
  symbol: string;
  name: string;
  sector: string | null;
  marketCap: number | null;
  price: number;
  changePct: number;
  changePctIntraday: number | null;
  volume: number | null;
  assetType: TileAssetType;
}

export interface Heatmap {
  tiles: HeatmapTileData[];
  unavailable: boolean;
  reason: string | null;
  asOf: string;
  market: string;
  marketCapProxy: boolean | null;
  tileMarketCapSource: MarketCapSource | null;
  mcapCoveragePct: number | null;
}

export const SECTOR_MARKETS = ["sp500", "ibex35"] as const;
export type SectorMarket = (typeof SECTOR_MARKETS)[number];
export const DEFAULT_SECTOR_MARKET: SectorMarket = "sp500";
export const SECTOR_REFRESH_MS = 30_000;
export const CRYPTO_REFRESH_MS = 60_000;
export const CRYPTO_DEFAULT_LIMIT = 100;
const CRYPTO_MAX_LIMIT = 250;

export const isSectorMarket = (value: unknown): value is SectorMarket =>
  typeof value === "string" && (SECTOR_MARKETS as readonly string[]).includes(value);

const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const MCAP_SOURCES: readonly string[] = ["real", "mixed", "proxy"];

/** One tile of an answer; none when it has no symbol. */
function normalizeTile(raw: unknown): HeatmapTileData | null {
  if (!isRecord(raw)) return null;
  const symbol = text(raw.symbol);
  if (symbol === null) return null;
  return {
    symbol,
    name: text(raw.name) ?? symbol,
    sector: text(raw.sector),
    marketCap: finite(raw.marketCap),
    price: finite(raw.price) ?? 0,
    changePct: finite(raw.changePct) ?? 0,
    changePctIntraday: finite(raw.changePctIntraday),
    volume: finite(raw.volume),
    assetType: raw.assetType === "CRYPTO" ? "CRYPTO" : "STOCK",
  };
}

export function normalizeHeatmap(raw: unknown): Heatmap {
  if (!isRecord(raw)) throw new Error("Heatmap: payload is not an object");
  const asOf = text(raw.asOf);
  if (asOf === null) throw new Error("Heatmap: missing asOf");
  const market = text(raw.market);
  if (market === null) throw new Error("Heatmap: missing market");
  const coverage = finite(raw.mcapCoveragePct);
  const source = raw.tileMarketCapSource;
  return {
    tiles: Array.isArray(raw.tiles)
      ? raw.tiles.map(normalizeTile).filter((tile): tile is HeatmapTileData => tile !== null)
      : [],
    unavailable: raw.unavailable === true,
    reason: text(raw.reason),
    asOf,
    market,
    marketCapProxy: typeof raw.marketCapProxy === "boolean" ? raw.marketCapProxy : null,
    tileMarketCapSource:
      typeof source === "string" && MCAP_SOURCES.includes(source) ? (source as MarketCapSource) : null,
    mcapCoveragePct: coverage === null ? null : Math.min(100, Math.max(0, coverage)),
  };
}

/** A tile's size: its market cap, else its volume, else an even share. */
export const layoutValue = (tile: HeatmapTileData): number => {
  if (tile.marketCap !== null && tile.marketCap > 0) return tile.marketCap;
  if (tile.volume !== null && tile.volume > 0) return tile.volume;
  return 1;
};

/** The crypto map's limit: whole, 1 to 250, the default when it is not a number. */
export function cryptoLimit(limit: number): number {
  if (!Number.isFinite(limit)) return CRYPTO_DEFAULT_LIMIT;
  return Math.min(CRYPTO_MAX_LIMIT, Math.max(1, Math.round(limit)));
}

export function createHeatmapApi(get: ApiGet) {
  return {
    async fetchSectorHeatmap(market: string = DEFAULT_SECTOR_MARKET): Promise<Heatmap> {
      return normalizeHeatmap(await get<unknown>(`/heatmap/sector?market=${encodeURIComponent(market)}`));
    },
    async fetchCryptoHeatmap(limit: number = CRYPTO_DEFAULT_LIMIT): Promise<Heatmap> {
      return normalizeHeatmap(await get<unknown>(`/heatmap/crypto?limit=${cryptoLimit(limit)}`));
    },
  };
}

export type HeatmapApi = ReturnType<typeof createHeatmapApi>;
