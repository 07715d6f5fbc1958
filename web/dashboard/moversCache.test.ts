// @vitest-environment node
// The movers cache over time: fresh from memory or storage, stale only in place of a failure, and a
// broken storage that never breaks it.
import { describe, expect, it, vi } from "vitest";
import { createMoversCache, MOVERS_STORAGE_PREFIX } from "./moversCache";

function memoryStorage() {
  const items = new Map<string, string>();
  return {
    items,
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => {
      items.set(key, value);
    },
  };
}

function setup(storage: ReturnType<typeof memoryStorage> | null = memoryStorage()) {
  let clock = 5_000_000;
  const cache = createMoversCache({ storage: () => storage, now: () => clock });
  return {
    cache,
    storage,
    advance: (ms: number) => {
      clock += ms;
    },
  };
}

const PATH = "/movers/stocks?top=20";
const down = () => Promise.reject(new Error("service down"));

describe("movers cache", () => {
  it("serves an answer without a request for 60 s, then asks again", async () => {
    const { cache, advance } = setup();
    const request = vi.fn().mockResolvedValueOnce(["a"]).mockResolvedValueOnce(["b"]);
    expect(await cache.get(PATH, request)).toEqual(["a"]);
    advance(60_000);
    expect(await cache.get(PATH, request)).toEqual(["a"]);
    advance(1);
    expect(await cache.get(PATH, request)).toEqual(["b"]);
    expect(request).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["70 s old", 70_000, ["a"]],
    ["15 min old", 900_000, ["a"]],
    ["16 min old", 960_000, "service down"],
  ])("with the service down and an entry %s answers %j", async (_name, age, expected) => {
    const { cache, advance } = setup();
    await cache.get(PATH, async () => ["a"]);
    advance(age);
    const answer = cache.get(PATH, down);
    if (typeof expected === "string") await expect(answer).rejects.toThrow(expected);
    else expect(await answer).toEqual(expected);
  });

  it("takes a fresh entry from storage after a reload and ignores an unreadable one", async () => {
    const storage = memoryStorage();
    storage.setItem(
      MOVERS_STORAGE_PREFIX + PATH,
      JSON.stringify({ data: ["stored"], storedAt: 5_000_000 - 10_000 }),
    );
    storage.setItem(`${MOVERS_STORAGE_PREFIX}/movers/x`, "{not json");
    const { cache } = setup(storage);
    const request = vi.fn(async () => ["fetched"]);
    expect(await cache.get(PATH, request)).toEqual(["stored"]);
    expect(await cache.get("/movers/x", request)).toEqual(["fetched"]);
    expect(request).toHaveBeenCalledTimes(1);
  });

  it("keeps working from memory when storage throws", async () => {
    const broken = {
      items: new Map<string, string>(),
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("quota");
      },
    };
    const { cache, advance } = setup(broken);
    const request = vi.fn(async () => ["m"]);
    expect(await cache.get(PATH, request)).toEqual(["m"]);
    advance(30_000);
    expect(await cache.get(PATH, request)).toEqual(["m"]);
    advance(100_000);
    expect(await cache.get(PATH, down)).toEqual(["m"]);
    expect(request).toHaveBeenCalledTimes(1);
  });
});
