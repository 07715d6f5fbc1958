// What the watchlists store keeps in local storage, and the readers that take unreadable values as
// missing.
import type { ChatStorage } from "../chat/persistence";
import { addAccountLocalKeys } from "../foundation/accountKeys";
import { normalizeSymbol } from "../workspace";
import { fromServerFolder } from "./folders";
import {
  type AssetRef,
  type AssetType,
  LOCAL_MAIN_ID,
  MAIN_GROUP_NAME,
  type WatchlistAsset,
  type WatchlistFolder,
  type WatchlistGroup,
} from "./types";

/** Local storage: a string store whose failures read as missing and whose writes may fail. */
export type KeyValueStorage = ChatStorage;

export const WATCHLIST_STORAGE_KEYS = {
  groups: "zuvo:watchlist-groups-v1",
  activeId: "zuvo:active-watchlist-id-v1",
  legacyList: "zuvo:watchlist",
  legacyItemIdMap: "zuvo:itemIdMap",
  legacyId: "zuvo:watchlistId",
  folders: "zuvo:folders",
  foldersMigrated: "zuvo:folders-migrated-v1",
  recentlyViewed: "zuvo:recently-viewed",
} as const;

/** The keys of one account, removed at sign-out (the migration flag stays with the device). */
export const WATCHLIST_ACCOUNT_KEYS: readonly string[] = [
  WATCHLIST_STORAGE_KEYS.recentlyViewed,
  WATCHLIST_STORAGE_KEYS.groups,
  WATCHLIST_STORAGE_KEYS.activeId,
  WATCHLIST_STORAGE_KEYS.legacyList,
  WATCHLIST_STORAGE_KEYS.legacyItemIdMap,
  WATCHLIST_STORAGE_KEYS.legacyId,
  WATCHLIST_STORAGE_KEYS.folders,
];
addAccountLocalKeys(...WATCHLIST_ACCOUNT_KEYS);

export const RECENTLY_VIEWED_MAX = 10;
const ASSET_TYPES: readonly string[] = ["STOCK", "CRYPTO", "FOREX", "COMMODITY"];

/** A stored JSON value; missing or unreadable values read as undefined. */
export function readJson(storage: KeyValueStorage, key: string): unknown {
  const raw = storage.read(key);
  if (raw === null) return undefined;
  try {
    return JSON.parse(raw);
  } catch {
    return undefined;
  }
}

const isRecord = (v: unknown): v is Record<string, unknown> =>
  typeof v === "object" && v !== null && !Array.isArray(v);
const optionalNumber = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : undefined);
const optionalString = (v: unknown) => (typeof v === "string" ? v : undefined);

function readAsset(v: unknown): WatchlistAsset | null {
  if (!isRecord(v) || typeof v.symbol !== "string" || v.symbol === "") return null;
  const type = ASSET_TYPES.includes(v.type as string) ? (v.type as AssetType) : "STOCK";
  const asset: WatchlistAsset = {
    symbol: v.symbol,
    name: typeof v.name === "string" ? v.name : v.symbol,
    type,
  };
  const price = optionalNumber(v.price);
  const changePercent = optionalNumber(v.changePercent);
  const currency = optionalString(v.currency);
  const exchange = optionalString(v.exchange);
  if (price !== undefined) asset.price = price;
  if (changePercent !== undefined) asset.changePercent = changePercent;
  if (currency !== undefined) asset.currency = currency;
  if (exchange !== undefined) asset.exchange = exchange;
  return asset;
}

const readAssets = (v: unknown): WatchlistAsset[] =>
  Array.isArray(v) ? v.map(readAsset).filter((a): a is WatchlistAsset => a !== null) : [];

/** An item map keyed by the normalised symbol, whatever spelling it was stored under. */
export function readItemIdMap(v: unknown): Record<string, string> {
  const out: Record<string, string> = {};
  if (!isRecord(v)) return out;
  for (const [symbol, id] of Object.entries(v)) if (typeof id === "string") out[normalizeSymbol(symbol)] = id;
  return out;
}

function readGroup(v: unknown): WatchlistGroup | null {
  if (!isRecord(v) || typeof v.id !== "string" || v.id === "" || typeof v.name !== "string") return null;
  const group: WatchlistGroup = {
    id: v.id,
    name: v.name,
    symbols: readAssets(v.symbols),
    itemIdMap: readItemIdMap(v.itemIdMap),
  };
  if (v.pendingSync === true) group.pendingSync = true;
  return group;
}

export interface StoredGroups {
  groups: WatchlistGroup[];
  activeId: string | null;
}

/** The stored groups, else one group made from the single watchlist of older versions. */
export function readGroups(storage: KeyValueStorage): StoredGroups {
  const raw = readJson(storage, WATCHLIST_STORAGE_KEYS.groups);
  const groups = Array.isArray(raw) ? raw.map(readGroup).filter((g): g is WatchlistGroup => g !== null) : [];
  if (groups.length > 0) return { groups, activeId: storage.read(WATCHLIST_STORAGE_KEYS.activeId) };
  const legacyId = storage.read(WATCHLIST_STORAGE_KEYS.legacyId) || LOCAL_MAIN_ID;
  const group: WatchlistGroup = {
    id: legacyId,
    name: MAIN_GROUP_NAME,
    symbols: readAssets(readJson(storage, WATCHLIST_STORAGE_KEYS.legacyList)),
    itemIdMap: readItemIdMap(readJson(storage, WATCHLIST_STORAGE_KEYS.legacyItemIdMap)),
  };
  return { groups: [group], activeId: legacyId };
}

export function writeGroups(storage: KeyValueStorage, groups: readonly WatchlistGroup[]): void {
  storage.write(WATCHLIST_STORAGE_KEYS.groups, JSON.stringify(groups));
}

export function writeActiveId(storage: KeyValueStorage, id: string | null): void {
  if (id === null) storage.remove(WATCHLIST_STORAGE_KEYS.activeId);
  else storage.write(WATCHLIST_STORAGE_KEYS.activeId, id);
}

export function readFolders(storage: KeyValueStorage): WatchlistFolder[] {
  const raw = readJson(storage, WATCHLIST_STORAGE_KEYS.folders);
  if (!Array.isArray(raw)) return [];
  return raw
    .map((f) => (isRecord(f) && Array.isArray(f.items) ? fromServerFolder({ ...f, symbols: f.items }) : null))
    .filter((f): f is WatchlistFolder => f !== null);
}

export function writeFolders(storage: KeyValueStorage, folders: readonly WatchlistFolder[]): void {
  storage.write(WATCHLIST_STORAGE_KEYS.folders, JSON.stringify(folders));
}

export function readRecentlyViewed(storage: KeyValueStorage): AssetRef[] {
  const raw = readJson(storage, WATCHLIST_STORAGE_KEYS.recentlyViewed);
  return readAssets(raw)
    .slice(0, RECENTLY_VIEWED_MAX)
    .map((a) => ({
      symbol: a.symbol,
      name: a.name,
      type: a.type,
      exchange: a.exchange,
      currency: a.currency,
    }));
}
