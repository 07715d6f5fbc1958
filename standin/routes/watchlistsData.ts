// The stand-in's watchlists and watchlist folders, per user, in one JSON file that is replaced
// atomically (temporary file, then rename) so they survive a restart. Items keep the service's
// spelling of forex pairs ("EURUSD=X"); prices come from the catalogue when the lists are read.
import { randomUUID } from "node:crypto";
import { findAsset } from "./assetCatalog";
import { type Account, dropUser, fail, type Outcome, readUsersFile, writeUsersFile } from "./userData";

export type { Account, Outcome };

export const WATCHLISTS_DATA_FILE = "watchlists.json";
export const MAX_NAME_CHARS = 60;
export const MAX_FOLDERS = 1000;
const MAX_FOLDER_NAME_CHARS = 200;
const MAX_FOLDER_SYMBOLS = 2000;

interface StoredItem {
  id: string;
  symbol: string;
  name: string;
  assetType: string;
}

interface StoredWatchlist {
  id: string;
  name: string;
  items: StoredItem[];
}

export interface ServerFolder {
  id: string;
  name: string;
  parentId: string | null;
  expanded: boolean;
  symbols: string[];
}

interface UserLists {
  watchlists: StoredWatchlist[];
  folders: ServerFolder[];
}

export interface ServerItem extends StoredItem {
  currentPrice: number | null;
  dayChangePercent: number | null;
  currency: string | null;
  exchange: string | null;
}

export interface ServerWatchlist {
  id: string;
  name: string;
  items: ServerItem[];
}

const ASSET_TYPES = ["STOCK", "CRYPTO", "FOREX", "COMMODITY"] as const;

/** The service's spelling of a symbol: upper-case, forex pairs with their "=X" suffix. */
export function serviceSymbol(symbol: string, type: string): string {
  const s = symbol.trim().toUpperCase();
  if (type === "FOREX" && /^[A-Z]{6}$/.test(s)) return `${s}=X`;
  return s;
}

function demoLists(): UserLists {
  const item = (symbol: string, assetType: string): StoredItem => ({
    id: randomUUID(),
    symbol,
    name: findAsset(symbol)?.name ?? symbol,
    assetType,
  });
  return {
    watchlists: [
      {
        id: randomUUID(),
        name: "Main",
        items: [
          item("AAPL", "STOCK"),
          item("MSFT", "STOCK"),
          item("NVDA", "STOCK"),
          item("BTC-USD", "CRYPTO"),
          item("EURUSD=X", "FOREX"),
          item("GC=F", "COMMODITY"),
        ],
      },
      {
        id: randomUUID(),
        name: "Europe",
        items: [item("SAP.DE", "STOCK"), item("ASML.AS", "STOCK"), item("MC.PA", "STOCK")],
      },
    ],
    folders: [
      { id: "folder-1", name: "Tech", parentId: null, expanded: true, symbols: ["AAPL", "MSFT"] },
      { id: "folder-2", name: "Chips", parentId: "folder-1", expanded: true, symbols: ["NVDA"] },
      { id: "folder-3", name: "Macro", parentId: null, expanded: true, symbols: ["GC=F"] },
    ],
  };
}

function withPrices(list: StoredWatchlist): ServerWatchlist {
  return {
    id: list.id,
    name: list.name,
    items: list.items.map((item) => {
      const asset = findAsset(item.symbol);
      return {
        ...item,
        currentPrice: asset?.price ?? null,
        dayChangePercent: asset?.changePercent ?? null,
        currency: asset?.currency ?? null,
        exchange: asset?.kind === "stock" ? asset.exchange : null,
      };
    }),
  };
}

/** The folders of a PUT body, or null when the body is not {folders: [...]} of folder records. */
export function parseFolders(body: unknown): ServerFolder[] | null {
  const raw = (body as { folders?: unknown } | null)?.folders;
  if (!Array.isArray(raw) || raw.length > MAX_FOLDERS) return null;
  const out: ServerFolder[] = [];
  for (const f of raw) {
    if (typeof f !== "object" || f === null) return null;
    const { id, name, parentId, expanded, symbols } = f as Record<string, unknown>;
    if (typeof id !== "string" || id === "" || typeof name !== "string") return null;
    if (name.length > MAX_FOLDER_NAME_CHARS) return null;
    if (parentId !== undefined && parentId !== null && typeof parentId !== "string") return null;
    const list = symbols ?? [];
    if (!Array.isArray(list) || list.length > MAX_FOLDER_SYMBOLS) return null;
    if (!list.every((s) => typeof s === "string")) return null;
    out.push({
      id,
      name,
      parentId: typeof parentId === "string" ? parentId : null,
      expanded: expanded !== false,
      symbols: list as string[],
    });
  }
  return out;
}

/** The symbols on a user's watchlists as the file holds them now; the demo account's seed before its first visit. */
export function watchlistSymbols(file: string, who: Account): string[] {
  const lists = readUsersFile<UserLists>(file, "watchlists")[who.id] ?? (who.demo ? demoLists() : null);
  const symbols = (lists?.watchlists ?? []).flatMap((list) => list.items.map((item) => item.symbol));
  return [...new Set(symbols)];
}

export class WatchlistsData {
  private readonly users: Record<string, UserLists>;

  constructor(private readonly file: string) {
    this.users = readUsersFile<UserLists>(file, "watchlists");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  private write(): void {
    writeUsersFile(this.file, this.users);
  }

  /** The user's lists; a first visit of the demo account seeds two groups with folders. */
  private lists(who: Account): UserLists {
    let lists = this.users[who.id];
    if (!lists) {
      lists = who.demo ? demoLists() : { watchlists: [], folders: [] };
      this.users[who.id] = lists;
      if (who.demo) this.write();
    }
    return lists;
  }

  private find(who: Account, id: string): StoredWatchlist | undefined {
    return this.lists(who).watchlists.find((w) => w.id === id);
  }

  all(who: Account): ServerWatchlist[] {
    return this.lists(who).watchlists.map(withPrices);
  }

  defaultList(who: Account): Outcome<ServerWatchlist> {
    const first = this.lists(who).watchlists[0];
    return first ? { ok: true, value: withPrices(first) } : fail(404, "Watchlist not found");
  }

  create(who: Account, name: unknown): Outcome<ServerWatchlist> {
    if (typeof name !== "string" || name.trim() === "") return fail(400, "name is required");
    if (name.trim().length > MAX_NAME_CHARS)
      return fail(400, `name must be at most ${MAX_NAME_CHARS} characters`);
    const list: StoredWatchlist = { id: randomUUID(), name: name.trim(), items: [] };
    this.lists(who).watchlists.push(list);
    this.write();
    return { ok: true, value: withPrices(list) };
  }

  rename(who: Account, id: string, name: unknown): Outcome<ServerWatchlist> {
    const list = this.find(who, id);
    if (!list) return fail(404, "Watchlist not found");
    if (typeof name !== "string" || name.trim() === "") return fail(400, "name is required");
    if (name.trim().length > MAX_NAME_CHARS)
      return fail(400, `name must be at most ${MAX_NAME_CHARS} characters`);
    list.name = name.trim();
    this.write();
    return { ok: true, value: withPrices(list) };
  }

  remove(who: Account, id: string): Outcome<null> {
    const lists = this.lists(who);
    const index = lists.watchlists.findIndex((w) => w.id === id);
    if (index < 0) return fail(404, "Watchlist not found");
    lists.watchlists.splice(index, 1);
    this.write();
    return { ok: true, value: null };
  }

  addItem(who: Account, id: string, body: unknown): Outcome<ServerItem> {
    const list = this.find(who, id);
    if (!list) return fail(404, "Watchlist not found");
    const { symbol, type } = (body ?? {}) as { symbol?: unknown; type?: unknown };
    if (typeof symbol !== "string" || symbol.trim() === "" || symbol.length > 40) {
      return fail(400, "symbol is required");
    }
    const assetType = typeof type === "string" ? type.toUpperCase() : "STOCK";
    if (!ASSET_TYPES.includes(assetType as (typeof ASSET_TYPES)[number])) {
      return fail(400, "type must be STOCK, CRYPTO, FOREX or COMMODITY");
    }
    const spelled = serviceSymbol(symbol, assetType);
    if (list.items.some((i) => i.symbol === spelled)) return fail(409, "Symbol already in watchlist");
    const item: StoredItem = {
      id: randomUUID(),
      symbol: spelled,
      name: findAsset(spelled)?.name ?? spelled,
      assetType,
    };
    list.items.push(item);
    this.write();
    const priced = withPrices({ ...list, items: [item] }).items[0]!;
    return { ok: true, value: priced };
  }

  removeItem(who: Account, id: string, itemId: string): Outcome<null> {
    const list = this.find(who, id);
    if (!list) return fail(404, "Watchlist not found");
    const index = list.items.findIndex((i) => i.id === itemId);
    if (index < 0) return fail(404, "Item not found");
    list.items.splice(index, 1);
    this.write();
    return { ok: true, value: null };
  }

  folders(who: Account): ServerFolder[] {
    return this.lists(who).folders;
  }

  saveFolders(who: Account, folders: ServerFolder[]): ServerFolder[] {
    this.lists(who).folders = folders;
    this.write();
    return folders;
  }
}
