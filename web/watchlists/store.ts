// The watchlists store: the explorer's search and movers categories, the user's watchlist groups
// (kept locally first, then synchronised with the service), the folder tree over the active group
// (one debounced blob) and the recently viewed assets. Entry and folder changes are stored before
// their service calls; work that awaits resumes only while the store generation is unchanged.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { normalizeSymbol } from "../workspace";
import type { WatchlistApi } from "./api";
import * as folderOps from "./folders";
import type { MarketReaders } from "./search";
import { toAssetQuote } from "./search";
import {
  type KeyValueStorage,
  RECENTLY_VIEWED_MAX,
  readFolders,
  readGroups,
  readRecentlyViewed,
  WATCHLIST_STORAGE_KEYS,
  writeActiveId,
  writeFolders,
  writeGroups,
} from "./storage";
import {
  type AssetQuote,
  type AssetRef,
  type AssetType,
  isLocalId,
  LOCAL_MAIN_ID,
  MAIN_GROUP_NAME,
  MOVERS_KIND,
  type ServerWatchlist,
  type WatchlistAsset,
  type WatchlistFolder,
  type WatchlistGroup,
} from "./types";

export const FOLDER_SAVE_DELAY_MS = 800;
export const PRICE_REUSE_MS = 2000;
const MIN_QUERY_CHARS = 2;

export interface CategoryState {
  items: AssetQuote[];
  loading: boolean;
  expanded: boolean;
}

export interface BackupWatchlists {
  groups: { id: string; name: string; symbols: string[] }[];
  activeId?: string | null;
}

export interface NewAsset {
  symbol: string;
  name: string;
  type: AssetType;
  currency?: string;
  exchange?: string;
}

export interface AssetState {
  searchQuery: string;
  searchResults: AssetRef[];
  searchLoading: boolean;
  activeFilter: AssetType | null;
  categories: Record<AssetType, CategoryState>;
  watchlists: WatchlistGroup[];
  activeWatchlistId: string | null;
  watchlistLoading: boolean;
  watchlist: WatchlistAsset[];
  watchlistId: string | null;
  itemIdMap: Record<string, string>;
  folders: WatchlistFolder[];
  recentlyViewed: AssetRef[];

  setSearchQuery(query: string): void;
  runSearch(query: string): Promise<void>;
  setActiveFilter(type: AssetType | null): void;
  clearSearch(): void;
  toggleCategory(type: AssetType): void;
  loadCategory(type: AssetType): Promise<void>;
  loadWatchlist(): Promise<void>;
  setActiveWatchlist(id: string): void;
  createWatchlistGroup(name: string): Promise<string>;
  renameWatchlistGroup(id: string, name: string): Promise<void>;
  deleteWatchlistGroup(id: string): Promise<void>;
  replaceWatchlists(backup: BackupWatchlists): Promise<void>;
  addToWatchlist(asset: NewAsset): Promise<void>;
  removeFromWatchlist(symbol: string): Promise<void>;
  setSymbols(symbols: string[]): void;
  refreshPrices(): Promise<void>;
  addToRecentlyViewed(ref: AssetRef): void;
  loadFolders(): Promise<void>;
  createFolder(name: string, parentId?: string | null): string;
  renameFolder(id: string, name: string): void;
  deleteFolder(id: string): void;
  moveFolder(id: string, parentId: string | null): void;
  addToFolder(folderId: string, symbol: string): void;
  removeFromFolder(folderId: string, symbol: string): void;
  toggleFolder(id: string): void;
}

export type AssetTextKey = "watchlists.toast.added" | "watchlists.toast.saveFailed";

export interface AssetStoreDeps {
  api: WatchlistApi;
  market: Pick<MarketReaders, "searchAssets" | "fetchCategoryMovers">;
  storage: KeyValueStorage;
  toast(kind: "success" | "error", message: string): void;
  t(key: AssetTextKey, params: { symbol: string }): string;
  track(event: string, properties: Record<string, unknown>): void;
  /** The warning logger of the restore reconciliation. */
  warn?: (message: string, error: unknown) => void;
  now?: () => number;
}

export type AssetStore = UseBoundStore<StoreApi<AssetState>>;

export interface AssetStoreHandle {
  useAssetStore: AssetStore;
  /** Sign-out: forgets running work and reads the (cleared) storage again. */
  reloadFromStorage(): void;
  /** Replaces the restore reconciliation's warning logger; null restores the console. */
  setWarnLogger(logger: ((message: string, error: unknown) => void) | null): void;
  dispose(): void;
}

const sameSymbol = (a: string, b: string) => normalizeSymbol(a) === normalizeSymbol(b);
const hasSymbol = (g: WatchlistGroup, symbol: string) => g.symbols.some((s) => sameSymbol(s.symbol, symbol));
const errorOf = (e: unknown) => (e instanceof Error ? e : new Error(String(e)));

/** The active group: the one with the active id, else the first. */
export function activeGroup(
  groups: readonly WatchlistGroup[],
  activeId: string | null,
): WatchlistGroup | undefined {
  return groups.find((g) => g.id === activeId) ?? groups[0];
}

/** The three fields that mirror the active group. */
export function mirrorOf(groups: readonly WatchlistGroup[], activeId: string | null) {
  const g = activeGroup(groups, activeId);
  return { watchlist: g?.symbols ?? [], watchlistId: g?.id ?? null, itemIdMap: g?.itemIdMap ?? {} };
}

/** A service watchlist as a group; its item map is keyed by the normalised symbol. */
export function groupFromServer(list: ServerWatchlist): WatchlistGroup {
  const items = Array.isArray(list.items) ? list.items : [];
  const itemIdMap: Record<string, string> = {};
  const symbols: WatchlistAsset[] = items.map((item) => {
    const symbol = normalizeSymbol(item.symbol);
    itemIdMap[symbol] = item.id;
    const asset: WatchlistAsset = {
      symbol,
      name: item.name || symbol,
      type: (item.assetType as AssetType) || "STOCK",
    };
    if (typeof item.currentPrice === "number") asset.price = item.currentPrice;
    if (typeof item.dayChangePercent === "number") asset.changePercent = item.dayChangePercent;
    if (item.currency) asset.currency = item.currency;
    if (item.exchange) asset.exchange = item.exchange;
    return asset;
  });
  return { id: list.id, name: list.name, symbols, itemIdMap };
}

const emptyLocalMain = (pendingSync = false): WatchlistGroup => ({
  id: LOCAL_MAIN_ID,
  name: MAIN_GROUP_NAME,
  symbols: [],
  itemIdMap: {},
  ...(pendingSync ? { pendingSync: true } : {}),
});

/** The entry of a symbol in a group, else a bare stock entry. */
const entryFor = (group: WatchlistGroup | undefined, symbol: string): WatchlistAsset =>
  group?.symbols.find((s) => sameSymbol(s.symbol, symbol)) ?? { symbol, name: symbol, type: "STOCK" };

const emptyCategories = (): Record<AssetType, CategoryState> => ({
  STOCK: { items: [], loading: false, expanded: false },
  CRYPTO: { items: [], loading: false, expanded: false },
  FOREX: { items: [], loading: false, expanded: false },
  COMMODITY: { items: [], loading: false, expanded: false },
});

export function createAssetStore(deps: AssetStoreDeps): AssetStoreHandle {
  const now = deps.now ?? Date.now;
  const { api, storage } = deps;
  const consoleWarn = (message: string, error: unknown) =>
    console.warn(`[replaceWatchlists] ${message}`, error);
  let warn = deps.warn ?? consoleWarn;
  let generation = 0;
  let folderSeq = now();
  let folderTimer: ReturnType<typeof setTimeout> | null = null;
  // One service creation per local group, shared by the adds that wait on it.
  let promotions = new Map<string, Promise<{ id: string; name: string } | null>>();

  const cancelFolderSave = () => {
    if (folderTimer !== null) clearTimeout(folderTimer);
    folderTimer = null;
  };

  const fromStorage = () => {
    const { groups, activeId } = readGroups(storage);
    const active = activeGroup(groups, activeId)?.id ?? null;
    return {
      watchlists: groups,
      activeWatchlistId: active,
      ...mirrorOf(groups, active),
      folders: readFolders(storage),
      recentlyViewed: readRecentlyViewed(storage),
    };
  };

  const useAssetStore = create<AssetState>()((set, get) => {
    /** Applies groups and active id to the store and writes both keys. */
    const applyGroups = (groups: WatchlistGroup[], activeId: string | null) => {
      const active = activeGroup(groups, activeId)?.id ?? null;
      set({ watchlists: groups, activeWatchlistId: active, ...mirrorOf(groups, active) });
      writeGroups(storage, groups);
      writeActiveId(storage, active);
    };
    const updateGroup = (id: string, fn: (g: WatchlistGroup) => WatchlistGroup) => {
      const { watchlists, activeWatchlistId } = get();
      if (!watchlists.some((g) => g.id === id)) return false;
      applyGroups(
        watchlists.map((g) => (g.id === id ? fn(g) : g)),
        activeWatchlistId,
      );
      return true;
    };
    const withEntry = (id: string, symbol: string, fn: (a: WatchlistAsset) => WatchlistAsset) =>
      updateGroup(id, (g) => ({
        ...g,
        symbols: g.symbols.map((s) => (sameSymbol(s.symbol, symbol) ? fn(s) : s)),
      }));
    const recordItemId = (groupId: string, symbol: string, itemId: string) =>
      updateGroup(groupId, (g) => ({
        ...g,
        itemIdMap: { ...g.itemIdMap, [normalizeSymbol(symbol)]: itemId },
      }));
    const dropEntry = (groupId: string, symbol: string) =>
      updateGroup(groupId, (g) => {
        const itemIdMap = { ...g.itemIdMap };
        delete itemIdMap[normalizeSymbol(symbol)];
        return { ...g, symbols: g.symbols.filter((s) => !sameSymbol(s.symbol, symbol)), itemIdMap };
      });

    const changeFolders = (folders: WatchlistFolder[]) => {
      set({ folders });
      writeFolders(storage, folders);
      cancelFolderSave();
      folderTimer = setTimeout(() => {
        folderTimer = null;
        api.saveWatchlistFolders(get().folders.map(folderOps.toServerFolder)).catch(() => {
          // The folders stay stored locally; the next change sends them again.
        });
      }, FOLDER_SAVE_DELAY_MS);
    };

    const nameTaken = (name: string, exceptId?: string) =>
      get().watchlists.some((g) => g.id !== exceptId && g.name.toLowerCase() === name.toLowerCase());
    const existsMessage = (name: string) => `Watchlist "${name}" already exists`;

    /** Creates the service watchlist of a local group once; null when it failed or went stale. */
    const promote = (localId: string, gen: number) => {
      const running = promotions.get(localId);
      if (running) return running;
      const group = get().watchlists.find((g) => g.id === localId);
      const name = group?.name.trim() || MAIN_GROUP_NAME;
      const table = promotions;
      const creation = api.createWatchlist(name).then(
        (created) => {
          if (gen !== generation) return null;
          const { watchlists, activeWatchlistId } = get();
          const current = watchlists.find((g) => g.id === localId);
          if (current) {
            const replaced: WatchlistGroup = {
              id: created.id,
              name: created.name,
              symbols: current.symbols,
              itemIdMap: {},
            };
            applyGroups(
              watchlists.map((g) => (g.id === localId ? replaced : g)),
              activeWatchlistId === localId ? created.id : activeWatchlistId,
            );
          }
          return { id: created.id, name: created.name };
        },
        () => null,
      );
      table.set(localId, creation);
      creation.finally(() => {
        if (table.get(localId) === creation) table.delete(localId);
      });
      return creation;
    };

    const addThroughPromotion = async (localId: string, asset: NewAsset) => {
      const gen = generation;
      const created = await promote(localId, gen);
      if (gen !== generation) return;
      if (!created) {
        dropEntry(localId, asset.symbol);
        deps.toast("error", deps.t("watchlists.toast.saveFailed", { symbol: asset.symbol }));
        return;
      }
      try {
        const item = await api.addItem(created.id, asset.symbol, asset.type);
        if (gen !== generation) return;
        recordItemId(created.id, asset.symbol, item.id);
      } catch {
        // The entry stays on this device until the next refresh from the service.
      }
    };

    const reconcile = async (
      restored: WatchlistGroup[],
      before: Map<string, WatchlistGroup>,
      gen: number,
    ): Promise<void> => {
      const live = () => gen === generation;
      const replaceRestored = (oldId: string, next: WatchlistGroup) => {
        const { watchlists, activeWatchlistId } = get();
        applyGroups(
          watchlists.map((g) => (g.id === oldId ? next : g)),
          activeWatchlistId === oldId ? next.id : activeWatchlistId,
        );
      };
      const addAll = async (
        groupId: string,
        group: WatchlistGroup,
        entries: WatchlistAsset[],
        map: Record<string, string>,
      ) => {
        for (const entry of entries) {
          if (!live()) return;
          try {
            const item = await api.addItem(groupId, entry.symbol, entry.type);
            map[normalizeSymbol(entry.symbol)] = item.id;
          } catch (e) {
            warn(`failed to add ${entry.symbol} to "${group.name}"`, e);
          }
        }
      };
      for (const group of restored) {
        if (!live()) return;
        const former = before.get(group.id);
        try {
          if (isLocalId(group.id) || !former) {
            const created = await api.createWatchlist(group.name);
            if (!live()) return;
            const map: Record<string, string> = {};
            await addAll(created.id, group, group.symbols, map);
            if (!live()) return;
            replaceRestored(group.id, { ...group, id: created.id, itemIdMap: map, pendingSync: false });
            continue;
          }
          if (former.name !== group.name) {
            try {
              await api.renameWatchlist(group.id, group.name);
            } catch (e) {
              warn(`failed to rename "${former.name}" → "${group.name}"`, e);
            }
          }
          for (const old of former.symbols) {
            if (!live()) return;
            if (hasSymbol(group, old.symbol)) continue;
            const itemId = former.itemIdMap[normalizeSymbol(old.symbol)];
            if (!itemId) continue;
            try {
              await api.removeItem(group.id, itemId);
            } catch (e) {
              warn(`failed to remove ${old.symbol} from "${group.name}"`, e);
            }
          }
          const map: Record<string, string> = {};
          const toAdd: WatchlistAsset[] = [];
          for (const entry of group.symbols) {
            const kept = former.itemIdMap[normalizeSymbol(entry.symbol)];
            if (kept) map[normalizeSymbol(entry.symbol)] = kept;
            else toAdd.push(entry);
          }
          await addAll(group.id, group, toAdd, map);
          if (!live()) return;
          const current = get().watchlists.find((g) => g.id === group.id);
          if (current) replaceRestored(group.id, { ...current, itemIdMap: map });
        } catch (e) {
          warn(`failed to sync group "${group.name}"`, e);
        }
      }
    };

    return {
      searchQuery: "",
      searchResults: [],
      searchLoading: false,
      activeFilter: null,
      categories: emptyCategories(),
      watchlistLoading: false,
      ...fromStorage(),

      setSearchQuery(query) {
        set({ searchQuery: query });
      },

      async runSearch(query) {
        if (query.trim().length < MIN_QUERY_CHARS) {
          set({ searchResults: [], searchLoading: false });
          return;
        }
        set({ searchLoading: true });
        try {
          const results = await deps.market.searchAssets(query, get().activeFilter, 20);
          if (get().searchQuery === query) set({ searchResults: results, searchLoading: false });
        } catch {
          if (get().searchQuery === query) set({ searchResults: [], searchLoading: false });
        }
      },

      setActiveFilter(type) {
        set({ activeFilter: type });
        const { searchQuery } = get();
        if (searchQuery.trim().length >= MIN_QUERY_CHARS) void get().runSearch(searchQuery);
      },

      clearSearch() {
        set({ searchQuery: "", searchResults: [], searchLoading: false, activeFilter: null });
      },

      toggleCategory(type) {
        const category = get().categories[type];
        const expanded = !category.expanded;
        set((s) => ({ categories: { ...s.categories, [type]: { ...s.categories[type], expanded } } }));
        if (expanded && category.items.length === 0) void get().loadCategory(type);
      },

      async loadCategory(type) {
        const kind = MOVERS_KIND[type];
        if (!kind) return;
        const patch = (p: Partial<CategoryState>) =>
          set((s) => ({ categories: { ...s.categories, [type]: { ...s.categories[type], ...p } } }));
        patch({ loading: true });
        try {
          const rows = await deps.market.fetchCategoryMovers(kind);
          patch({ items: rows.map((r) => toAssetQuote(r, type)), loading: false });
        } catch {
          patch({ loading: false });
        }
      },

      async loadWatchlist() {
        void get().loadFolders();
        set({ watchlistLoading: true });
        const gen = generation;
        let groups: WatchlistGroup[];
        try {
          groups = (await api.fetchAllWatchlists()).map(groupFromServer);
        } catch {
          try {
            groups = [groupFromServer(await api.fetchDefaultWatchlist())];
          } catch {
            if (gen === generation) set({ watchlistLoading: false });
            return;
          }
        }
        if (gen !== generation) return;
        if (groups.length === 0) groups = [emptyLocalMain()];
        const { activeWatchlistId } = get();
        set({ watchlistLoading: false });
        applyGroups(
          groups,
          groups.some((g) => g.id === activeWatchlistId) ? activeWatchlistId : groups[0]!.id,
        );
      },

      setActiveWatchlist(id) {
        if (!get().watchlists.some((g) => g.id === id)) return;
        applyGroups(get().watchlists, id);
      },

      async createWatchlistGroup(name) {
        const trimmed = name.trim();
        if (trimmed === "") throw new Error("Watchlist name is required");
        if (nameTaken(trimmed)) throw new Error(existsMessage(trimmed));
        const created = await api.createWatchlist(trimmed);
        const group: WatchlistGroup = { id: created.id, name: created.name, symbols: [], itemIdMap: {} };
        applyGroups([...get().watchlists, group], group.id);
        return group.id;
      },

      async renameWatchlistGroup(id, name) {
        const trimmed = name.trim();
        if (trimmed === "") throw new Error("Watchlist name is required");
        const group = get().watchlists.find((g) => g.id === id);
        if (!group) throw new Error("Watchlist not found");
        if (nameTaken(trimmed, id)) throw new Error(existsMessage(trimmed));
        const oldName = group.name;
        updateGroup(id, (g) => ({ ...g, name: trimmed }));
        try {
          await api.renameWatchlist(id, trimmed);
        } catch (e) {
          updateGroup(id, (g) => ({ ...g, name: oldName }));
          throw errorOf(e);
        }
      },

      async deleteWatchlistGroup(id) {
        const { watchlists, activeWatchlistId } = get();
        const index = watchlists.findIndex((g) => g.id === id);
        if (index < 0) return;
        if (watchlists.length === 1) throw new Error("Cannot delete the last watchlist");
        const rest = watchlists.filter((g) => g.id !== id);
        const nextActive = activeWatchlistId === id ? rest[Math.max(0, index - 1)]!.id : activeWatchlistId;
        applyGroups(rest, nextActive);
        try {
          await api.deleteWatchlist(id);
        } catch (e) {
          applyGroups(watchlists, activeWatchlistId);
          throw errorOf(e);
        }
      },

      async replaceWatchlists(backup) {
        const before = new Map(get().watchlists.map((g) => [g.id, g]));
        const restored: WatchlistGroup[] = backup.groups.map((b) => {
          const former = before.get(b.id);
          const symbols = b.symbols.map((symbol) => entryFor(former, symbol));
          const itemIdMap: Record<string, string> = {};
          if (former) {
            for (const s of symbols) {
              const id = former.itemIdMap[normalizeSymbol(s.symbol)];
              if (id) itemIdMap[normalizeSymbol(s.symbol)] = id;
            }
          }
          return {
            id: b.id,
            name: b.name,
            symbols,
            itemIdMap,
            ...(isLocalId(b.id) ? { pendingSync: true } : {}),
          };
        });
        const groups = restored.length > 0 ? restored : [emptyLocalMain(true)];
        const wanted = backup.activeId ?? null;
        applyGroups(groups, groups.some((g) => g.id === wanted) ? wanted : groups[0]!.id);
        if (restored.length === 0) return;
        try {
          await reconcile(restored, before, generation);
        } catch (e) {
          warn("reconcile loop crashed", e);
        }
      },

      async addToWatchlist(asset) {
        const { watchlists, activeWatchlistId } = get();
        const group = activeGroup(watchlists, activeWatchlistId);
        if (!group || hasSymbol(group, asset.symbol)) return;
        deps.track("watchlist_asset_added", { asset_type: asset.type, watchlist_size: group.symbols.length });
        deps.toast("success", deps.t("watchlists.toast.added", { symbol: asset.symbol }));
        const entry: WatchlistAsset = { symbol: asset.symbol, name: asset.name, type: asset.type };
        if (asset.currency) entry.currency = asset.currency;
        if (asset.exchange) entry.exchange = asset.exchange;
        updateGroup(group.id, (g) => ({ ...g, symbols: [...g.symbols, entry] }));
        if (isLocalId(group.id)) return addThroughPromotion(group.id, asset);
        const gen = generation;
        try {
          const item = await api.addItem(group.id, asset.symbol, asset.type);
          if (gen !== generation) return;
          recordItemId(group.id, asset.symbol, item.id);
          withEntry(group.id, asset.symbol, (a) => ({
            ...a,
            ...(item.name ? { name: item.name } : {}),
            ...(typeof item.currentPrice === "number" ? { price: item.currentPrice } : {}),
            ...(typeof item.dayChangePercent === "number" ? { changePercent: item.dayChangePercent } : {}),
            ...(item.currency ? { currency: item.currency } : {}),
            ...(item.exchange ? { exchange: item.exchange } : {}),
          }));
          if (typeof item.currentPrice !== "number") await get().refreshPrices();
        } catch {
          // The entry stays on this device until the next refresh from the service.
        }
      },

      async removeFromWatchlist(symbol) {
        const { watchlists, activeWatchlistId } = get();
        const group = activeGroup(watchlists, activeWatchlistId);
        if (!group) return;
        deps.track("watchlist_asset_removed", { watchlist_size: group.symbols.length });
        const itemId = group.itemIdMap[normalizeSymbol(symbol)];
        dropEntry(group.id, symbol);
        if (!itemId || isLocalId(group.id)) return;
        try {
          await api.removeItem(group.id, itemId);
        } catch {
          // The next refresh from the service shows what it kept.
        }
      },

      setSymbols(symbols) {
        const { watchlists, activeWatchlistId } = get();
        const group = activeGroup(watchlists, activeWatchlistId);
        if (!group) return;
        updateGroup(group.id, (g) => ({ ...g, symbols: symbols.map((s) => entryFor(g, s)) }));
      },

      async refreshPrices() {
        const gen = generation;
        const { categories } = get();
        await Promise.all(
          (Object.keys(categories) as AssetType[]).map(async (type) => {
            const c = categories[type];
            const kind = MOVERS_KIND[type];
            if (!c.expanded || c.items.length === 0 || !kind) return;
            try {
              const rows = await deps.market.fetchCategoryMovers(kind);
              if (gen !== generation) return;
              set((s) => ({
                categories: {
                  ...s.categories,
                  [type]: { ...s.categories[type], items: rows.map((r) => toAssetQuote(r, type)) },
                },
              }));
            } catch {
              // The rows shown stay until the next refresh.
            }
          }),
        );
        if (get().watchlists.length === 0) return;
        try {
          const lists = await api.fetchAllWatchlists();
          if (gen !== generation) return;
          const groups = lists.length > 0 ? lists.map(groupFromServer) : [emptyLocalMain()];
          const { activeWatchlistId } = get();
          applyGroups(
            groups,
            groups.some((g) => g.id === activeWatchlistId) ? activeWatchlistId : groups[0]!.id,
          );
        } catch {
          // Prices stay as they were.
        }
      },

      addToRecentlyViewed(ref) {
        const symbol = normalizeSymbol(ref.symbol);
        const entry: AssetRef = { ...ref, symbol, name: ref.name || symbol };
        const next = [entry, ...get().recentlyViewed.filter((r) => r.symbol !== symbol)].slice(
          0,
          RECENTLY_VIEWED_MAX,
        );
        set({ recentlyViewed: next });
        storage.write(WATCHLIST_STORAGE_KEYS.recentlyViewed, JSON.stringify(next));
      },

      async loadFolders() {
        const gen = generation;
        try {
          const remote = (await api.fetchWatchlistFolders())
            .map(folderOps.fromServerFolder)
            .filter((f): f is WatchlistFolder => f !== null);
          if (gen !== generation) return;
          if (remote.length === 0 && storage.read(WATCHLIST_STORAGE_KEYS.foldersMigrated) !== "1") {
            storage.write(WATCHLIST_STORAGE_KEYS.foldersMigrated, "1");
            const local = get().folders;
            if (local.length === 0) return;
            try {
              const saved = await api.saveWatchlistFolders(local.map(folderOps.toServerFolder));
              if (gen !== generation) return;
              const folders = saved
                .map(folderOps.fromServerFolder)
                .filter((f): f is WatchlistFolder => f !== null);
              set({ folders });
              writeFolders(storage, folders);
            } catch {
              // The local folders stay.
            }
            return;
          }
          set({ folders: remote });
          writeFolders(storage, remote);
        } catch {
          // The local folders stay.
        }
      },

      createFolder(name, parentId = null) {
        const id = `folder-${folderSeq++}`;
        changeFolders([
          ...get().folders,
          { id, name, parentId: parentId ?? null, items: [], expanded: true },
        ]);
        return id;
      },
      renameFolder(id, name) {
        changeFolders(folderOps.renameFolder(get().folders, id, name));
      },
      deleteFolder(id) {
        changeFolders(folderOps.deleteFolder(get().folders, id));
      },
      moveFolder(id, parentId) {
        const next = folderOps.moveFolder(get().folders, id, parentId);
        if (next) changeFolders(next);
      },
      addToFolder(folderId, symbol) {
        changeFolders(folderOps.addToFolder(get().folders, folderId, symbol));
      },
      removeFromFolder(folderId, symbol) {
        changeFolders(folderOps.removeFromFolder(get().folders, folderId, symbol));
      },
      toggleFolder(id) {
        changeFolders(folderOps.toggleFolder(get().folders, id));
      },
    };
  });

  return {
    useAssetStore,
    reloadFromStorage() {
      promotions = new Map();
      generation += 1;
      cancelFolderSave();
      useAssetStore.setState({
        ...fromStorage(),
        watchlistLoading: false,
        searchQuery: "",
        searchResults: [],
        searchLoading: false,
        activeFilter: null,
      });
    },
    setWarnLogger(logger) {
      warn = logger ?? consoleWarn;
    },
    dispose() {
      generation += 1;
      cancelFolderSave();
    },
  };
}

export const selectWatchlists = (s: AssetState) => s.watchlists;
export const selectActiveWatchlistId = (s: AssetState) => s.activeWatchlistId;
export const selectWatchlist = (s: AssetState) => s.watchlist;
export const selectFolders = (s: AssetState) => s.folders;
export const selectRecentlyViewed = (s: AssetState) => s.recentlyViewed;
export const selectSearchQuery = (s: AssetState) => s.searchQuery;
export const selectSearchResults = (s: AssetState) => s.searchResults;
export const selectSearchLoading = (s: AssetState) => s.searchLoading;
export const selectActiveFilter = (s: AssetState) => s.activeFilter;
export const selectCategories = (s: AssetState) => s.categories;
export const selectActiveGroup = (s: AssetState) => activeGroup(s.watchlists, s.activeWatchlistId);
