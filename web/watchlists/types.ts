// The asset records every subsystem passes around, and the watchlist records of this store and
// of the service.
import type { AssetType } from "../workspace";

export type { AssetRef, AssetType } from "../workspace";

/** An asset with its price. */
export interface AssetQuote {
  symbol: string;
  name: string;
  type: AssetType;
  price: number;
  change: number;
  changePercent: number;
  currency: string;
  exchange: string;
}

/** One entry of a watchlist group. */
export interface WatchlistAsset {
  symbol: string;
  name: string;
  type: AssetType;
  price?: number;
  changePercent?: number;
  currency?: string;
  exchange?: string;
}

export interface WatchlistGroup {
  /** The service's id, or "local-…" while the group exists only on this device. */
  id: string;
  name: string;
  symbols: WatchlistAsset[];
  /** Normalised symbol -> the service's item id of that entry. */
  itemIdMap: Record<string, string>;
  /** Restored locally and not yet on the service. */
  pendingSync?: boolean;
}

/** Client form of a folder over the active watchlist. */
export interface WatchlistFolder {
  id: string;
  name: string;
  parentId: string | null;
  items: string[];
  expanded: boolean;
}

/** Server and backup form of a folder. */
export interface ServerFolder {
  id: string;
  name: string;
  parentId: string | null;
  expanded: boolean;
  symbols: string[];
}

export interface ServerWatchlistItem {
  id: string;
  symbol: string;
  name?: string | null;
  assetType?: string | null;
  currentPrice?: number | null;
  dayChangePercent?: number | null;
  currency?: string | null;
  exchange?: string | null;
}

export interface ServerWatchlist {
  id: string;
  name: string;
  items: ServerWatchlistItem[];
}

export const LOCAL_ID_PREFIX = "local-";
export const LOCAL_MAIN_ID = "local-main";
export const MAIN_GROUP_NAME = "Main";

export const isLocalId = (id: string) => id.startsWith(LOCAL_ID_PREFIX);

/** The movers path word of each asset type (commodities have none). */
export const MOVERS_KIND: Readonly<Record<AssetType, MoversKind | null>> = {
  STOCK: "stocks",
  CRYPTO: "crypto",
  FOREX: "forex",
  COMMODITY: null,
};

export type MoversKind = "stocks" | "crypto" | "forex";
