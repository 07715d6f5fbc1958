import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { safeStorage } from "../../chat/persistence";
import type { AssetQuote } from "../types";
import { createMoversSection, type MoversSection, STOCK_MOVERS_REFRESH_MS } from "./movers";

const KEYS = { expanded: "t:expanded", open: "t:open", data: "t:data" };
const quote = (symbol: string): AssetQuote => ({
  symbol,
  name: symbol,
  type: "STOCK",
  price: 1,
  change: 0,
  changePercent: 0,
  currency: "USD",
  exchange: "US",
});

let section: MoversSection;
let calls: { key: string; at: number }[];
let fail: Set<string>;
const focus = new EventTarget();

function make() {
  section = createMoversSection(
    {
      keys: ["US", "XETRA", "MC"],
      primaryKey: "US",
      storageKeys: KEYS,
      load: async (key) => {
        calls.push({ key, at: Date.now() });
        if (fail.has(key)) throw new Error("down");
        return [quote(`${key}-NEW`)];
      },
      stagger: { firstMs: 250, stepMs: 280 },
      refresh: { everyMs: STOCK_MOVERS_REFRESH_MS, onFocus: true },
    },
    { storage: safeStorage(() => localStorage), focusTarget: focus as unknown as Window },
  );
  section.start();
}
const entries = () => section.useSection.getState().entries;

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
  calls = [];
  fail = new Set();
});
afterEach(() => {
  section.dispose();
  vi.useRealTimers();
});

describe("movers section", () => {
  it("shows cached rows at once and loads US and the stored open countries staggered", async () => {
    localStorage.setItem(KEYS.open, JSON.stringify({ MC: true }));
    localStorage.setItem(KEYS.data, JSON.stringify({ MC: { items: [quote("MC-OLD")], ts: 5 } }));
    make();
    expect(entries().MC).toMatchObject({ loaded: true, lastLoaded: 5, expanded: true });
    expect(entries().MC!.items[0]!.symbol).toBe("MC-OLD");
    expect(entries().US!.expanded).toBe(false);
    await vi.advanceTimersByTimeAsync(600);
    expect(calls).toEqual([
      { key: "US", at: 250 },
      { key: "MC", at: 530 },
    ]);
    expect(JSON.parse(localStorage.getItem(KEYS.data)!).MC.items[0].symbol).toBe("MC-NEW");
  });

  it("refreshes US every three minutes even with its row closed, keeps rows on failure, and stops when folded", async () => {
    localStorage.setItem(KEYS.open, "{}");
    make();
    expect(entries().US!.expanded).toBe(false);
    await vi.advanceTimersByTimeAsync(300);
    expect(calls.map((c) => c.key)).toEqual(["US"]);
    fail.add("US");
    await vi.advanceTimersByTimeAsync(STOCK_MOVERS_REFRESH_MS);
    expect(calls.map((c) => c.key)).toEqual(["US", "US"]);
    expect(entries().US).toMatchObject({ error: true, loading: false });
    expect(entries().US!.items.map((q) => q.symbol)).toEqual(["US-NEW"]);
    focus.dispatchEvent(new Event("focus"));
    await vi.advanceTimersByTimeAsync(0);
    expect(calls).toHaveLength(3);
    section.toggleSection();
    await vi.advanceTimersByTimeAsync(STOCK_MOVERS_REFRESH_MS * 2);
    focus.dispatchEvent(new Event("focus"));
    expect(calls).toHaveLength(3);
    expect(localStorage.getItem(KEYS.expanded)).toBe("0");
  });

  it("opening a country without rows loads it at once and stores the open set", async () => {
    make();
    section.toggleEntry("XETRA");
    await vi.advanceTimersByTimeAsync(0);
    expect(calls).toEqual([{ key: "XETRA", at: 0 }]);
    expect(JSON.parse(localStorage.getItem(KEYS.open)!)).toEqual({ US: true, XETRA: true });
  });
});
