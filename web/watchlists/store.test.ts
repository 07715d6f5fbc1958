// The watchlists store against a small in-memory service behind msw, with fake timers.
import { delay, HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { safeStorage } from "../chat/persistence";
import { API_BASE_URL, ApiClient, ApiError } from "../session/api";
import { resetApiStateForTests } from "../session/api/testing";
import { createWatchlistApi } from "./api";
import { createMarketReaders } from "./search";
import { WATCHLIST_STORAGE_KEYS } from "./storage";
import { type AssetStoreHandle, createAssetStore } from "./store";
import type { ServerWatchlist } from "./types";

interface Logged {
  method: string;
  path: string;
  body: string;
}

const server = setupServer();
const log: Logged[] = [];
const url = (path: string) => `${API_BASE_URL}${path}`;
const writes = () =>
  log.filter((r) => r.method !== "GET").map((r) => `${r.method} ${r.path} ${r.body}`.trim());

/** The service's state and its switches. */
const service = {
  lists: [] as ServerWatchlist[],
  folders: [] as unknown[],
  seq: 0,
  refuseCreate: false,
  refuseRename: false,
  refuseDelete: false,
  createDelayMs: 0,
};

const refuse = (message: string) => HttpResponse.json({ message, statusCode: 422 }, { status: 422 });

function handlers() {
  return [
    http.get(url("/watchlists/all"), () => HttpResponse.json(service.lists)),
    http.get(url("/watchlists/default"), () =>
      service.lists[0] ? HttpResponse.json(service.lists[0]) : refuse("Watchlist not found"),
    ),
    http.get(url("/watchlists/folders"), () => HttpResponse.json(service.folders)),
    http.put(url("/watchlists/folders"), async ({ request }) => {
      service.folders = ((await request.json()) as { folders: unknown[] }).folders;
      return HttpResponse.json(service.folders);
    }),
    http.post(url("/watchlists"), async ({ request }) => {
      if (service.createDelayMs) await delay(service.createDelayMs);
      if (service.refuseCreate) return refuse("Creation refused");
      const { name } = (await request.json()) as { name: string };
      const list = { id: `w${++service.seq}`, name, items: [] };
      service.lists.push(list);
      return HttpResponse.json(list, { status: 201 });
    }),
    http.patch(url("/watchlists/:id"), () =>
      service.refuseRename ? refuse("Rename refused") : HttpResponse.json({}),
    ),
    http.delete(url("/watchlists/:id"), () =>
      service.refuseDelete ? refuse("Delete refused") : new HttpResponse(null, { status: 204 }),
    ),
    http.post(url("/watchlists/:id/items"), async ({ request, params }) => {
      const { symbol, type } = (await request.json()) as { symbol: string; type: string };
      const list = service.lists.find((l) => l.id === params.id);
      if (!list) return refuse("Watchlist not found");
      const item = {
        id: `i${++service.seq}`,
        symbol,
        name: `${symbol} Inc.`,
        assetType: type,
        currentPrice: 10,
      };
      list.items.push(item);
      return HttpResponse.json(item, { status: 201 });
    }),
    http.delete(url("/watchlists/:id/items/:itemId"), ({ params }) => {
      const list = service.lists.find((l) => l.id === params.id);
      if (list) list.items = list.items.filter((i) => i.id !== params.itemId);
      return new HttpResponse(null, { status: 204 });
    }),
  ];
}

let handle: AssetStoreHandle;
const toasts: [string, string][] = [];
const warnings: string[] = [];
const tracked: [string, Record<string, unknown>][] = [];
const store = () => handle.useAssetStore.getState();

function makeStore() {
  const client = new ApiClient(API_BASE_URL);
  handle = createAssetStore({
    api: createWatchlistApi(client),
    market: createMarketReaders(client),
    storage: safeStorage(() => localStorage),
    toast: (kind, message) => toasts.push([kind, message]),
    t: (key, { symbol }) =>
      key === "watchlists.toast.added"
        ? `${symbol} added to watchlist`
        : `Could not save ${symbol} to watchlist.`,
    track: (event, properties) => tracked.push([event, properties]),
    warn: (message) => warnings.push(message),
  });
}

/** Lets awaited service calls finish (the fake clock leaves microtasks and sockets alone). */
async function settle(rounds = 30) {
  for (let i = 0; i < rounds; i++) await vi.advanceTimersByTimeAsync(1);
}

beforeAll(() => {
  server.listen({ onUnhandledRequest: "error" });
  server.events.on("request:start", async ({ request }) => {
    const u = new URL(request.url);
    const body = request.method === "GET" ? "" : await request.clone().text();
    log.push({ method: request.method, path: u.pathname, body });
  });
});
afterAll(() => server.close());

beforeEach(() => {
  tracked.length = 0;
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  resetApiStateForTests();
  server.resetHandlers(...handlers());
  Object.assign(service, {
    lists: [],
    folders: [],
    seq: 0,
    refuseCreate: false,
    refuseRename: false,
    refuseDelete: false,
    createDelayMs: 0,
  });
  log.length = 0;
  toasts.length = 0;
  warnings.length = 0;
});

afterEach(() => {
  handle?.dispose();
  vi.useRealTimers();
});

const seedGroups = (names: string[]) => {
  service.lists = names.map((name, i) => ({ id: `s${i + 1}`, name, items: [] }));
};

describe("groups", () => {
  it("creates a group on the service first and refuses a name that exists in another case", async () => {
    seedGroups(["Main"]);
    makeStore();
    await store().loadWatchlist();
    await expect(store().createWatchlistGroup(" main ")).rejects.toThrow('Watchlist "main" already exists');
    await expect(store().createWatchlistGroup("  ")).rejects.toThrow("Watchlist name is required");
    service.refuseCreate = true;
    await expect(store().createWatchlistGroup("Tech")).rejects.toThrow("Creation refused");
    expect(store().watchlists.map((g) => g.name)).toEqual(["Main"]);
    service.refuseCreate = false;
    const id = await store().createWatchlistGroup(" Tech ");
    expect(store().activeWatchlistId).toBe(id);
    expect(store().watchlistId).toBe(id);
    expect(
      JSON.parse(localStorage.getItem(WATCHLIST_STORAGE_KEYS.groups)!).map((g: { name: string }) => g.name),
    ).toEqual(["Main", "Tech"]);
  });

  it("applies a rename at once and puts the old name back when the service refuses", async () => {
    seedGroups(["Main", "Tech"]);
    makeStore();
    await store().loadWatchlist();
    service.refuseRename = true;
    const pending = store().renameWatchlistGroup("s2", "Chips");
    expect(store().watchlists[1]!.name).toBe("Chips");
    await expect(pending).rejects.toBeInstanceOf(ApiError);
    expect(store().watchlists[1]!.name).toBe("Tech");
    expect(localStorage.getItem(WATCHLIST_STORAGE_KEYS.groups)).toContain('"Tech"');
    await expect(store().renameWatchlistGroup("nope", "X")).rejects.toThrow("Watchlist not found");
    await expect(store().renameWatchlistGroup("s2", "MAIN")).rejects.toThrow(
      'Watchlist "MAIN" already exists',
    );
  });

  it.each([
    ["the active second of three activates the first", "s2", "s2", "s1"],
    ["the active first activates the new first", "s1", "s1", "s2"],
    ["an inactive one leaves the active one", "s2", "s3", "s2"],
  ])("deleting %s", async (_label, active, deleted, expected) => {
    seedGroups(["A", "B", "C"]);
    makeStore();
    await store().loadWatchlist();
    store().setActiveWatchlist(active);
    await store().deleteWatchlistGroup(deleted);
    expect(store().activeWatchlistId).toBe(expected);
    expect(store().watchlists.map((g) => g.id)).not.toContain(deleted);
  });

  it("restores the groups and the active id when the service refuses a delete, and keeps the last group", async () => {
    seedGroups(["A", "B"]);
    makeStore();
    await store().loadWatchlist();
    store().setActiveWatchlist("s2");
    service.refuseDelete = true;
    await expect(store().deleteWatchlistGroup("s2")).rejects.toBeInstanceOf(ApiError);
    expect(store().watchlists.map((g) => g.id)).toEqual(["s1", "s2"]);
    expect(localStorage.getItem(WATCHLIST_STORAGE_KEYS.activeId)).toBe("s2");
    service.refuseDelete = false;
    await store().deleteWatchlistGroup("s1");
    await expect(store().deleteWatchlistGroup("s2")).rejects.toThrow("Cannot delete the last watchlist");
  });
});

describe("entries", () => {
  it("creates the service list of local-main once for two quick adds and posts only their symbols", async () => {
    localStorage.setItem(
      WATCHLIST_STORAGE_KEYS.groups,
      JSON.stringify([
        {
          id: "local-main",
          name: "Main",
          symbols: [{ symbol: "OLD", name: "OLD", type: "STOCK" }],
          itemIdMap: {},
        },
      ]),
    );
    service.createDelayMs = 20;
    makeStore();
    const first = store().addToWatchlist({ symbol: "AAPL", name: "AAPL", type: "STOCK" });
    const second = store().addToWatchlist({ symbol: "BTC-USD", name: "BTC-USD", type: "CRYPTO" });
    await settle();
    await Promise.all([first, second]);
    expect(writes()).toEqual([
      'POST /watchlists {"name":"Main"}',
      'POST /watchlists/w1/items {"symbol":"AAPL","type":"STOCK"}',
      'POST /watchlists/w1/items {"symbol":"BTC-USD","type":"CRYPTO"}',
    ]);
    expect(store().watchlistId).toBe("w1");
    expect(store().watchlist.map((s) => s.symbol)).toEqual(["OLD", "AAPL", "BTC-USD"]);
    expect(store().itemIdMap).toEqual({ AAPL: "i2", "BTC-USD": "i3" });

    await store().addToWatchlist({ symbol: "AAPL", name: "AAPL", type: "STOCK" });
    await store().removeFromWatchlist("OLD");
    // The usage events carry the kind and the list's size, never the symbol; a repeated add none.
    expect(tracked).toEqual([
      ["watchlist_asset_added", { asset_type: "STOCK", watchlist_size: 1 }],
      ["watchlist_asset_added", { asset_type: "CRYPTO", watchlist_size: 2 }],
      ["watchlist_asset_removed", { watchlist_size: 3 }],
    ]);
  });

  it("takes each waiting symbol back with the failure toast when the creation is refused", async () => {
    service.refuseCreate = true;
    service.createDelayMs = 20;
    makeStore();
    const adds = [
      store().addToWatchlist({ symbol: "AAPL", name: "AAPL", type: "STOCK" }),
      store().addToWatchlist({ symbol: "MSFT", name: "MSFT", type: "STOCK" }),
    ];
    expect(store().watchlist.map((s) => s.symbol)).toEqual(["AAPL", "MSFT"]);
    await settle();
    await Promise.all(adds);
    expect(writes()).toEqual(['POST /watchlists {"name":"Main"}']);
    expect(store().watchlist).toEqual([]);
    expect(toasts).toEqual([
      ["success", "AAPL added to watchlist"],
      ["success", "MSFT added to watchlist"],
      ["error", "Could not save AAPL to watchlist."],
      ["error", "Could not save MSFT to watchlist."],
    ]);
  });

  it("makes a promotion stale at sign-out: nothing of it reaches the next account", async () => {
    service.createDelayMs = 20;
    makeStore();
    const add = store().addToWatchlist({ symbol: "AAPL", name: "AAPL", type: "STOCK" });
    localStorage.clear();
    handle.reloadFromStorage();
    await settle();
    await add;
    expect(writes()).toEqual(['POST /watchlists {"name":"Main"}']);
    expect(store().watchlists.map((g) => g.id)).toEqual(["local-main"]);
    expect(store().watchlist).toEqual([]);
    expect(localStorage.getItem(WATCHLIST_STORAGE_KEYS.groups)).toBeNull();
  });

  it("removes an entry the service spells EURUSD=X from the service, so a refresh does not bring it back", async () => {
    service.lists = [
      {
        id: "s1",
        name: "Main",
        items: [{ id: "fx1", symbol: "EURUSD=X", name: "EUR/USD", assetType: "FOREX" }],
      },
    ];
    makeStore();
    await store().loadWatchlist();
    expect(store().watchlist.map((s) => s.symbol)).toEqual(["EURUSD"]);
    await store().removeFromWatchlist("EURUSD");
    expect(writes()).toEqual(["DELETE /watchlists/s1/items/fx1"]);
    await store().refreshPrices();
    expect(store().watchlist).toEqual([]);
  });

  it("maps a stored item map of the older spelling to the normalised symbol", () => {
    localStorage.setItem(
      WATCHLIST_STORAGE_KEYS.legacyList,
      JSON.stringify([{ symbol: "EURUSD", name: "EUR/USD", type: "FOREX" }]),
    );
    localStorage.setItem(WATCHLIST_STORAGE_KEYS.legacyItemIdMap, JSON.stringify({ "EURUSD=X": "fx1" }));
    localStorage.setItem(WATCHLIST_STORAGE_KEYS.legacyId, "s9");
    makeStore();
    expect(store().watchlists).toEqual([
      {
        id: "s9",
        name: "Main",
        symbols: [{ symbol: "EURUSD", name: "EUR/USD", type: "FOREX" }],
        itemIdMap: { EURUSD: "fx1" },
      },
    ]);
  });

  it("leaves one local-main group when a refresh finds no service list, and adds then go to it", async () => {
    seedGroups(["Main"]);
    makeStore();
    await store().loadWatchlist();
    service.lists = [];
    vi.advanceTimersByTime(2_000);
    await store().refreshPrices();
    expect(store().watchlists.map((g) => g.id)).toEqual(["local-main"]);
    expect(store().watchlistId).toBe("local-main");
  });

  it("sends one removal per item while it is in flight", async () => {
    const api = createWatchlistApi(new ApiClient(API_BASE_URL));
    await Promise.all([api.removeItem("s1", "i1"), api.removeItem("s1", "i1"), api.removeItem("s1", "i2")]);
    expect(writes()).toEqual(["DELETE /watchlists/s1/items/i1", "DELETE /watchlists/s1/items/i2"]);
  });
});

describe("restore", () => {
  it("applies a backup at once and reconciles group by group, logging a failure and going on", async () => {
    service.lists = [
      {
        id: "s1",
        name: "Main",
        items: [
          { id: "i-a", symbol: "AAPL", name: "Apple" },
          { id: "i-m", symbol: "MSFT" },
        ],
      },
    ];
    makeStore();
    await store().loadWatchlist();
    log.length = 0;
    const restoring = store().replaceWatchlists({
      groups: [
        { id: "s1", name: "Core", symbols: ["AAPL", "TSLA"] },
        { id: "local-x", name: "Extra", symbols: ["NVDA"] },
      ],
      activeId: "local-x",
    });
    expect(
      store().watchlists.map((g) => [g.id, g.name, g.symbols.map((s) => s.name), g.pendingSync ?? false]),
    ).toEqual([
      ["s1", "Core", ["Apple", "TSLA"], false],
      ["local-x", "Extra", ["NVDA"], true],
    ]);
    expect(store().activeWatchlistId).toBe("local-x");
    service.refuseRename = true;
    await settle();
    await restoring;
    expect(writes()).toEqual([
      'PATCH /watchlists/s1 {"name":"Core"}',
      "DELETE /watchlists/s1/items/i-m",
      'POST /watchlists/s1/items {"symbol":"TSLA","type":"STOCK"}',
      'POST /watchlists {"name":"Extra"}',
      'POST /watchlists/w2/items {"symbol":"NVDA","type":"STOCK"}',
    ]);
    expect(warnings).toEqual(['failed to rename "Main" → "Core"']);
    expect(store().activeWatchlistId).toBe("w2");
    expect(store().watchlists.map((g) => [g.id, g.itemIdMap, g.pendingSync])).toEqual([
      ["s1", { AAPL: "i-a", TSLA: "i1" }, undefined],
      ["w2", { NVDA: "i3" }, false],
    ]);
  });

  it("stops reconciling when the user signs out", async () => {
    service.createDelayMs = 20;
    makeStore();
    const restoring = store().replaceWatchlists({
      groups: [
        { id: "local-a", name: "A", symbols: ["AAPL"] },
        { id: "local-b", name: "B", symbols: ["MSFT"] },
      ],
    });
    await vi.advanceTimersByTimeAsync(5);
    handle.reloadFromStorage();
    await settle();
    await restoring;
    expect(writes()).toEqual(['POST /watchlists {"name":"A"}']);
  });
});

describe("folders", () => {
  it("stores every change at once and sends one PUT 800 ms after the last of ten", async () => {
    makeStore();
    const id = store().createFolder("Tech");
    for (let i = 0; i < 9; i++) {
      vi.advanceTimersByTime(100);
      store().addToFolder(id, `S${i}`);
    }
    expect(JSON.parse(localStorage.getItem(WATCHLIST_STORAGE_KEYS.folders)!)[0].items).toHaveLength(9);
    await vi.advanceTimersByTimeAsync(799);
    expect(writes()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await settle(5);
    expect(writes()).toHaveLength(1);
    expect(JSON.parse(log[0]!.body).folders[0]).toMatchObject({
      id,
      name: "Tech",
      parentId: null,
      expanded: true,
    });
  });

  it("sends nothing when the user signs out before the save", async () => {
    makeStore();
    store().createFolder("Tech");
    localStorage.clear();
    handle.reloadFromStorage();
    await vi.advanceTimersByTimeAsync(2_000);
    expect(writes()).toEqual([]);
    expect(store().folders).toEqual([]);
  });

  it("offers local folders to an empty service once, then takes the service's answer", async () => {
    localStorage.setItem(
      WATCHLIST_STORAGE_KEYS.folders,
      JSON.stringify([{ id: "folder-1", name: "Old", parentId: null, items: ["AAPL"], expanded: false }]),
    );
    makeStore();
    await store().loadFolders();
    expect(writes()).toEqual([
      'PUT /watchlists/folders {"folders":[{"id":"folder-1","name":"Old","parentId":null,"expanded":false,"symbols":["AAPL"]}]}',
    ]);
    expect(localStorage.getItem(WATCHLIST_STORAGE_KEYS.foldersMigrated)).toBe("1");
    service.folders = [];
    await store().loadFolders();
    expect(store().folders).toEqual([]);
  });
});

describe("search, categories and recently viewed", () => {
  it("clears results under two characters and drops the answer of an older query", async () => {
    let answer = 0;
    server.use(
      http.get(url("/assets/search"), async ({ request }) => {
        const q = new URL(request.url).searchParams.get("q");
        if (answer++ === 0) await delay(50);
        return HttpResponse.json({
          results: [{ symbol: String(q).toUpperCase(), name: String(q), type: "stock" }],
        });
      }),
    );
    makeStore();
    store().setSearchQuery("ap");
    const older = store().runSearch("ap");
    store().setSearchQuery("aapl");
    await store().runSearch("aapl");
    await vi.advanceTimersByTimeAsync(60);
    await older;
    expect(store().searchResults.map((r) => r.symbol)).toEqual(["AAPL"]);
    store().setSearchQuery("a");
    await store().runSearch("a");
    expect(store().searchResults).toEqual([]);
  });

  it("loads a category when it opens without items and ends loading on failure", async () => {
    server.use(
      http.get(url("/movers/forex"), () =>
        HttpResponse.json({
          gainers: [{ symbol: "EURUSD=X", price: 1.1, change: 0.01, percent_change: 0.5 }],
          losers: [],
        }),
      ),
    );
    makeStore();
    store().toggleCategory("FOREX");
    await settle(5);
    expect(store().categories.FOREX).toMatchObject({ expanded: true, loading: false });
    expect(store().categories.FOREX.items[0]).toMatchObject({
      symbol: "EURUSD=X",
      type: "FOREX",
      changePercent: 0.5,
    });
    store().toggleCategory("COMMODITY");
    expect(store().categories.COMMODITY).toMatchObject({ expanded: true, loading: false });
  });

  it("keeps ten recently viewed assets, newest first, one per symbol", () => {
    makeStore();
    for (let i = 0; i < 11; i++) store().addToRecentlyViewed({ symbol: `s${i}`, name: "", type: "STOCK" });
    store().addToRecentlyViewed({ symbol: "S5", name: "Five", type: "STOCK" });
    const symbols = store().recentlyViewed.map((r) => r.symbol);
    expect(symbols).toEqual(["S5", "S10", "S9", "S8", "S7", "S6", "S4", "S3", "S2", "S1"]);
    expect(store().recentlyViewed[1]!.name).toBe("S10");
    expect(JSON.parse(localStorage.getItem(WATCHLIST_STORAGE_KEYS.recentlyViewed)!)).toHaveLength(10);
  });
});
