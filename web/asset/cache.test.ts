// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createAssetDataCache, newestEntryOf } from "./cache";

describe("asset data cache", () => {
  it("serves an entry for 60,000 ms; the newest entry of a symbol is kept whatever its age", () => {
    let now = 1_000_000;
    const cache = createAssetDataCache({ now: () => now });
    cache.getState().mergeToCache("AAPL:1Y", { fetchedAt: now - 5_000 });
    cache.getState().mergeToCache("AAPL:3M", { bars: [{ time: 1, open: 1, high: 1, low: 1, close: 1 }] });
    cache.getState().mergeToCache("AAPLX:3M", { fetchedAt: now + 1 });
    now += 60_000;
    expect(cache.getState().getCache("AAPL:3M")?.bars).toHaveLength(1);
    now += 1;
    expect(cache.getState().getCache("AAPL:3M")).toBeNull();
    expect(newestEntryOf(cache.getState().entries, "AAPL")?.fetchedAt).toBe(1_000_000);
    expect(cache.getState().getCache("MSFT:3M")).toBeNull();
  });

  it("merges fields and moves fetchedAt only when given", () => {
    let now = 10;
    const cache = createAssetDataCache({ now: () => now });
    cache.getState().mergeToCache("K", { news: [1] });
    now = 20;
    cache.getState().mergeToCache("K", { ratings: { a: 1 } });
    expect(cache.getState().entries.K).toMatchObject({
      news: [1],
      ratings: { a: 1 },
      fetchedAt: 10,
      quote: null,
    });
    cache.getState().mergeToCache("K", { fetchedAt: 20 });
    expect(cache.getState().entries.K?.fetchedAt).toBe(20);
  });
});
