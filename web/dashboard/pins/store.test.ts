// The pins store: duplicates and taken ids, the payload cap in UTF-8 bytes, storage that fails,
// sign-out, the workspace's pin list, and the cells of the pins' widgets.
import { describe, expect, it, vi } from "vitest";
import {
  createDashboardPinsStore,
  type DashboardPinsDeps,
  type NewDashboardPin,
  PIN_PAYLOAD_LIMIT_BYTES,
  PINS_STORAGE_KEY,
  parseStoredPins,
  pinCell,
} from "./store";

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: vi.fn((key: string) => data.get(key) ?? null),
    setItem: vi.fn((key: string, value: string) => void data.set(key, value)),
    removeItem: vi.fn((key: string) => void data.delete(key)),
  };
}

function setup(options: { storage?: ReturnType<typeof memoryStorage>; listed?: string[] } = {}) {
  const storage = options.storage ?? memoryStorage();
  let listed = options.listed;
  let logout: () => void = () => {};
  const refused = vi.fn();
  const deps: DashboardPinsDeps = {
    storage: () => storage,
    now: () => 1_700_000_000_000,
    refused,
    onLogout: (listener) => {
      logout = listener;
      return () => {};
    },
    workspace: {
      get: () => listed,
      set: (ids) => {
        listed = ids;
      },
    },
  };
  const { useDashboardPinsStore: store } = createDashboardPinsStore(deps);
  return { store, storage, refused, logout: () => logout(), listed: () => listed };
}

const pin = (extra: Partial<NewDashboardPin> = {}): NewDashboardPin => ({
  title: "T",
  kind: "table",
  payload: [{ a: 1 }],
  ...extra,
});

/** A JSON string payload of exactly `bytes` UTF-8 bytes, made of three-byte characters. */
function textOfBytes(bytes: number): string {
  const quotes = 2;
  const body = bytes - quotes;
  return "€".repeat(Math.floor(body / 3)) + "a".repeat(body % 3);
}

describe("addPin", () => {
  it.each([
    ["same message and tool", { sourceMessageId: "m1", sourceToolName: "bars" }, false],
    ["same message, both without a tool", { sourceMessageId: "m2" }, false],
    ["same message, another tool", { sourceMessageId: "m1", sourceToolName: "quote" }, true],
    ["same message, one without a tool", { sourceMessageId: "m1" }, true],
    ["no message at all", {}, true],
    ["an empty message id", { sourceMessageId: "" }, true],
  ])("against earlier pins, %s → %s", (_, source, accepted) => {
    const { store } = setup();
    store.getState().addPin(pin({ sourceMessageId: "m1", sourceToolName: "bars" }));
    store.getState().addPin(pin({ sourceMessageId: "m2" }));
    store.getState().addPin(pin());
    store.getState().addPin(pin({ sourceMessageId: "" }));
    const before = store.getState().pins.length;
    expect(store.getState().addPin(pin(source))).toBe(accepted);
    expect(store.getState().pins.length).toBe(before + (accepted ? 1 : 0));
  });

  it("refuses an id that is already taken", () => {
    const { store } = setup();
    expect(store.getState().addPin(pin({ id: "asset-chart:AAPL" }))).toBe(true);
    expect(store.getState().addPin(pin({ id: "asset-chart:AAPL" }))).toBe(false);
    expect(store.getState().pins.map((p) => p.id)).toEqual(["asset-chart:AAPL"]);
  });

  it.each([
    ["exactly the cap in multi-byte text", textOfBytes(PIN_PAYLOAD_LIMIT_BYTES), true],
    ["one byte over", textOfBytes(PIN_PAYLOAD_LIMIT_BYTES + 1), false],
  ])("a payload of %s", (_, payload, accepted) => {
    const { store, refused, storage } = setup();
    expect(new TextEncoder().encode(JSON.stringify(payload)).length).toBeGreaterThan(payload.length);
    expect(store.getState().addPin(pin({ payload }))).toBe(accepted);
    expect(store.getState().pins).toHaveLength(accepted ? 1 : 0);
    if (accepted) expect(refused).not.toHaveBeenCalled();
    else {
      expect(refused).toHaveBeenCalledWith({ reason: "tooLarge", limitKiB: 256 });
      expect(storage.setItem).not.toHaveBeenCalled();
    }
  });

  it("refuses a circular payload with its own reason and stores nothing", () => {
    const { store, refused, storage } = setup();
    const payload: Record<string, unknown> = { a: 1 };
    payload.self = payload;
    expect(store.getState().addPin(pin({ payload }))).toBe(false);
    expect(refused).toHaveBeenCalledWith({ reason: "unserializable" });
    expect(store.getState().pins).toEqual([]);
    expect(storage.setItem).not.toHaveBeenCalled();
  });

  it("fills the id and time, stores the list and counts", () => {
    const { store, storage } = setup();
    store.getState().addPin(pin());
    store.getState().addPin(pin({ id: "mine", createdAt: 5 }));
    const [first, second] = store.getState().pins;
    expect(first).toMatchObject({ id: "pin-1700000000000-1", createdAt: 1_700_000_000_000 });
    expect(second).toMatchObject({ id: "mine", createdAt: 5 });
    expect(parseStoredPins(storage.data.get(PINS_STORAGE_KEY))).toEqual(store.getState().pins);
    expect(store.getState().pinsAddedSinceMount).toBe(2);
  });

  it("keeps the pin in memory when the write fails", () => {
    const storage = memoryStorage();
    storage.setItem.mockImplementation(() => {
      throw new Error("QuotaExceededError");
    });
    const { store } = setup({ storage });
    expect(store.getState().addPin(pin())).toBe(true);
    expect(store.getState().pins).toHaveLength(1);
  });

  it("adds the new id to a workspace that lists its pins, and leaves one without a list alone", () => {
    const listing = setup({ listed: ["old"] });
    listing.store.getState().addPin(pin({ id: "new" }));
    expect(listing.listed()).toEqual(["old", "new"]);
    listing.store.getState().removePin("old");
    expect(listing.listed()).toEqual(["new"]);

    const plain = setup();
    plain.store.getState().addPin(pin({ id: "new" }));
    expect(plain.listed()).toBeUndefined();
  });
});

describe("the stored list and sign-out", () => {
  it("keeps only well-formed entries at load", () => {
    const good = { id: "a", title: "A", kind: "json", payload: 1, createdAt: 1 };
    const stored = [
      good,
      { ...good, id: "b", kind: "image" },
      { ...good, id: 3 },
      { ...good, createdAt: "1" },
      7,
    ];
    const { store } = setup({ storage: memoryStorage({ [PINS_STORAGE_KEY]: JSON.stringify(stored) }) });
    expect(store.getState().pins).toEqual([good]);
    expect(parseStoredPins("{broken")).toEqual([]);
    expect(parseStoredPins('{"id":"a"}')).toEqual([]);
  });

  it("removePin writes only when something went; sign-out empties memory, not storage", () => {
    const { store, storage, logout } = setup();
    store.getState().addPin(pin({ id: "a" }));
    storage.setItem.mockClear();
    store.getState().removePin("nope");
    expect(storage.setItem).not.toHaveBeenCalled();
    store.getState().addPin(pin({ id: "b" }));
    logout();
    expect(store.getState()).toMatchObject({ pins: [], pinsAddedSinceMount: 0 });
    expect(parseStoredPins(storage.data.get(PINS_STORAGE_KEY)).map((p) => p.id)).toEqual(["a", "b"]);
  });

  it("answers hasPin and getActivePins", () => {
    const { store } = setup();
    store.getState().addPin(pin({ id: "a", sourceMessageId: "m", sourceToolName: "t" }));
    store.getState().addPin(pin({ id: "b" }));
    expect(store.getState().hasPin("m", "t")).toBe(true);
    expect(store.getState().hasPin("m")).toBe(false);
    expect(
      store
        .getState()
        .getActivePins(new Set(["b"]))
        .map((p) => p.id),
    ).toEqual(["b"]);
    expect(store.getState().getActivePins()).toHaveLength(2);
  });
});

describe("pinCell", () => {
  it.each([
    [0, 0, 113],
    [1, 6, 113],
    [2, 0, 120],
    [3, 6, 120],
  ])("pin %i sits at x %i, y %i", (k, x, y) => {
    expect(pinCell(k)).toEqual({ x, y, w: 6, h: 7, minW: 3, minH: 5 });
  });
});

describe("sign-out's keys", () => {
  it("lists the stored pins among the account's keys", async () => {
    const { accountLocalKeys } = await import("../../foundation/accountKeys");
    expect(accountLocalKeys()).toContain(PINS_STORAGE_KEY);
  });
});
