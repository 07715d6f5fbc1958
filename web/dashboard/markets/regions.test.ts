// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import {
  createMarketStatusBarStore,
  createRegionsLoader,
  parseVisibleRegions,
  REGIONS_TTL_MS,
  VISIBLE_REGIONS_KEY,
} from "./regions";

function memoryStorage(initial: Record<string, string> = {}, failWrites = false) {
  const items = new Map(Object.entries(initial));
  return {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => {
      if (failWrites) throw new Error("quota");
      items.set(key, value);
    },
    items,
  } as unknown as Storage & { items: Map<string, string> };
}

describe("visible regions", () => {
  it.each([
    [null, ["US", "EU", "AS", "LA"]],
    ["not json", ["US", "EU", "AS", "LA"]],
    ['{"US":true}', ["US", "EU", "AS", "LA"]],
    ['["XX"]', ["US", "EU", "AS", "LA"]],
    ["[]", ["US", "EU", "AS", "LA"]],
    ['["LA","XX","US"]', ["US", "LA"]],
  ])("stored %j loads as %j", (raw, regions) => {
    expect(parseVisibleRegions(raw)).toEqual(regions);
  });

  it("toggles in canonical order, refuses to hide the last one and writes each change", () => {
    const storage = memoryStorage({ [VISIBLE_REGIONS_KEY]: '["AS"]' });
    const store = createMarketStatusBarStore(() => storage);
    store.getState().toggleRegion("AS");
    expect(store.getState().visibleRegions).toEqual(["AS"]);
    store.getState().toggleRegion("US");
    expect(store.getState().visibleRegions).toEqual(["US", "AS"]);
    expect(storage.items.get(VISIBLE_REGIONS_KEY)).toBe('["US","AS"]');
    store.getState().toggleRegion("AS");
    expect(store.getState().isRegionVisible("AS")).toBe(false);
    expect(storage.items.get(VISIBLE_REGIONS_KEY)).toBe('["US"]');
  });

  it("keeps the choice for the page when storage refuses the write", () => {
    const store = createMarketStatusBarStore(() => memoryStorage({}, true));
    store.getState().toggleRegion("EU");
    expect(store.getState().visibleRegions).toEqual(["US", "AS", "LA"]);
  });
});

describe("loadMarketRegions", () => {
  const answer = {
    regions: [
      {
        code: "US",
        openUtcMinutes: 870,
        closeUtcMinutes: 1_260,
        timezone: "America/New_York",
        todayHoliday: null,
        exchanges: [{ code: "XNYS", shortLabel: "NYSE", label: "New York", openUtcMinutes: 870 }],
      },
      { code: "MARS", openUtcMinutes: 0 },
    ],
  };

  it("keeps an answer a day and asks again after it", async () => {
    let now = 0;
    const get = vi.fn(async () => answer);
    const load = createRegionsLoader({ get, now: () => now });
    const [first, second] = await Promise.all([load(), load()]);
    expect(first).toBe(second);
    expect(first?.regions.map((region) => region.code)).toEqual(["US"]);
    expect(first?.regions[0]?.exchanges[0]).toMatchObject({
      shortLabel: "NYSE",
      closeUtcMinutes: 0,
      timezone: "",
    });
    now = REGIONS_TTL_MS - 1;
    await load();
    expect(get).toHaveBeenCalledTimes(1);
    now = REGIONS_TTL_MS;
    await load();
    expect(get).toHaveBeenCalledTimes(2);
  });

  it("gives null on failure and does not keep it", async () => {
    const get = vi.fn().mockRejectedValueOnce(new Error("503")).mockResolvedValueOnce(answer);
    const load = createRegionsLoader({ get, now: () => 0 });
    expect(await load()).toBeNull();
    expect((await load())?.regions).toHaveLength(1);
    expect(get).toHaveBeenCalledTimes(2);
  });
});
