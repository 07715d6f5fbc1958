// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import {
  createNewsApi,
  createNewsFiltersStore,
  DEFAULT_NEWS_FILTERS,
  filtersActive,
  NEWS_FILTERS_KEY,
  newsFeedPath,
  parseNewsFilters,
  sentimentTimelinePath,
} from "./filters";

const none = { symbols: [], sentiment: "all", sourceTiers: [], sectors: [] } as const;

describe("news feed query", () => {
  it.each([
    ["no filter", none, "/news/feed?limit=50"],
    ["bullish", { ...none, sentiment: "bullish" }, "/news/feed?sentimentMin=0.3001&limit=50"],
    ["bearish", { ...none, sentiment: "bearish" }, "/news/feed?sentimentMax=-0.3001&limit=50"],
    ["neutral", { ...none, sentiment: "neutral" }, "/news/feed?sentimentMin=-0.3&sentimentMax=0.3&limit=50"],
    [
      "everything, in order and encoded",
      {
        symbols: ["AAPL", "BRK.B"],
        sentiment: "neutral",
        sourceTiers: [1, 3],
        sectors: ["Health Care", "Energy"],
        sinceHours: 24,
      },
      "/news/feed?symbols=AAPL%2CBRK.B&sentimentMin=-0.3&sentimentMax=0.3&sourceTier=1%2C3&sectors=Health%20Care%2CEnergy&limit=50&sinceHours=24",
    ],
  ] as const)("%s", (_name, query, path) => {
    expect(newsFeedPath(query)).toBe(path);
  });

  it("the timeline leaves out empty symbols", () => {
    expect(sentimentTimelinePath([])).toBe("/news/sentiment-timeline?days=7");
    expect(sentimentTimelinePath(["AAPL", "MSFT"])).toBe(
      "/news/sentiment-timeline?symbols=AAPL%2CMSFT&days=7",
    );
  });

  it("reads the feed's news and the timeline's points", async () => {
    const get = vi.fn(async (path: string) =>
      path.startsWith("/news/feed")
        ? { news: [{ id: "a" }] }
        : { timeline: [{ date: "2026-12-10", count: 2, avgSentiment: 0.4 }, "junk"] },
    );
    const api = createNewsApi(get);
    expect(await api.fetchNewsFeed(none)).toEqual([{ id: "a" }]);
    expect(await api.fetchSentimentTimeline([])).toEqual([
      { date: "2026-12-10", count: 2, avgSentiment: 0.4 },
    ]);
  });
});

describe("stored news filters", () => {
  it.each([
    [null, DEFAULT_NEWS_FILTERS],
    ["{broken", DEFAULT_NEWS_FILTERS],
    [
      '{"watchlistOnly":"yes","sentiment":"euphoric","sourceTiers":[3,"1",4,1],"sectors":["Energy",7]}',
      { watchlistOnly: false, sentiment: "all", sourceTiers: [3, 1], sectors: ["Energy"] },
    ],
    [
      '{"watchlistOnly":true,"sentiment":"bearish","sourceTiers":[2],"sectors":[]}',
      { watchlistOnly: true, sentiment: "bearish", sourceTiers: [2], sectors: [] },
    ],
  ])("%j loads as %j", (raw, filters) => {
    expect(parseNewsFilters(raw)).toEqual(filters);
  });

  it("keeps tiers sorted, toggles sectors and writes every change", () => {
    const items = new Map<string, string>();
    const storage = {
      getItem: (k: string) => items.get(k) ?? null,
      setItem: (k: string, v: string) => items.set(k, v),
    };
    const store = createNewsFiltersStore(() => storage as unknown as Storage);
    const { toggleSourceTier, toggleSector } = store.getState();
    toggleSourceTier(3);
    toggleSourceTier(1);
    expect(store.getState().filters.sourceTiers).toEqual([1, 3]);
    toggleSourceTier(3);
    toggleSector("Energy");
    toggleSector("Materials");
    toggleSector("Energy");
    expect(JSON.parse(items.get(NEWS_FILTERS_KEY) ?? "")).toEqual({
      watchlistOnly: false,
      sentiment: "all",
      sourceTiers: [1],
      sectors: ["Materials"],
    });
    expect(filtersActive(store.getState().filters)).toBe(true);
    store.getState().resetFilters();
    expect(filtersActive(store.getState().filters)).toBe(false);
    expect(createNewsFiltersStore(() => storage as unknown as Storage).getState().filters).toEqual(
      DEFAULT_NEWS_FILTERS,
    );
  });

  it.each([
    [{ watchlistOnly: true }],
    [{ sentiment: "neutral" as const }],
    [{ sourceTiers: [2 as const] }],
    [{ sectors: ["Energy"] }],
  ])("%j is an active filter", (change) => {
    expect(filtersActive({ ...DEFAULT_NEWS_FILTERS, ...change })).toBe(true);
  });
});
