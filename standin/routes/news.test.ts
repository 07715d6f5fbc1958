// @vitest-environment node
// The news and calendar routes: the feed honours every filter over the seeded items, the timeline
// has its empty day, and the calendars carry the rows the widgets must drop or mark.
import { describe, expect, it } from "vitest";
import { type RequestContext, Router } from "../router";
import * as calendars from "./calendars";
import * as news from "./news";
import { SEEDED_NEWS_COUNT } from "./newsData";

function routes() {
  const router = new Router("/nonexistent");
  news.register(router);
  calendars.register(router);
  return (pathAndQuery: string): Record<string, unknown> => {
    const url = new URL(pathAndQuery, "https://localhost");
    const found = router.find("GET", url.pathname);
    if (!("handler" in found)) throw new Error(`no route for ${url.pathname}`);
    let body: Record<string, unknown> | undefined;
    const context = {
      query: url.searchParams,
      params: found.params,
      sendJson: (_status: number, value: Record<string, unknown>) => {
        body = value;
      },
    } as unknown as RequestContext;
    void found.handler(context);
    if (!body) throw new Error("the route did not answer");
    return body;
  };
}

type Item = Record<string, unknown> & { symbols: string[]; source_tier: number };
const feed = (get: ReturnType<typeof routes>, query: string) => get(`/news/feed${query}`).news as Item[];
const score = (item: Item) => {
  if (typeof item.sentiment_score === "number") return item.sentiment_score;
  return undefined;
};

describe("news routes", () => {
  const get = routes();

  it("seeds every sentiment form and answers the newest first within the limit", () => {
    const all = feed(get, "?limit=100");
    expect(all).toHaveLength(SEEDED_NEWS_COUNT);
    expect(all.some((item) => "sentiment_band" in item)).toBe(true);
    expect(all.some((item) => "sentiment_score" in item)).toBe(true);
    expect(all.some((item) => "insights" in item)).toBe(true);
    const times = all.map((item) => Date.parse(String(item.created_at)));
    expect(times).toEqual([...times].sort((a, b) => b - a));
    expect(feed(get, "")).toHaveLength(50);
  });

  it.each([
    ["?symbols=AAPL,NVDA", (item: Item) => item.symbols.some((s) => s === "AAPL" || s === "NVDA")],
    ["?sourceTier=1,3", (item: Item) => item.source_tier !== 2],
    ["?sentimentMin=0.3001", (item: Item) => item.sentiment_band !== "bearish" && (score(item) ?? 1) > 0.3],
    [
      "?sentimentMax=-0.3001",
      (item: Item) => item.sentiment_band !== "bullish" && (score(item) ?? -1) < -0.3,
    ],
    ["?sentimentMin=-0.3&sentimentMax=0.3", (item: Item) => Math.abs(score(item) ?? 0) <= 0.3],
  ])("%s keeps only matching items", (query, matches) => {
    const items = feed(get, `${query}&limit=100`);
    expect(items.length).toBeGreaterThan(0);
    expect(items.length).toBeLessThan(SEEDED_NEWS_COUNT);
    expect(items.every(matches)).toBe(true);
  });

  it("filters by sector name and by age", () => {
    const energy = feed(get, "?sectors=Energy&limit=100");
    expect(energy.length).toBeGreaterThan(0);
    expect(energy.every((item) => item.symbols[0] === "XOM")).toBe(true);
    const recent = feed(get, "?sinceHours=1&limit=100");
    expect(recent.length).toBeGreaterThan(0);
    expect(recent.every((item) => Date.now() - Date.parse(String(item.created_at)) <= 3_600_000)).toBe(true);
  });

  it("the timeline covers seven days, one of them without items", () => {
    const timeline = get("/news/sentiment-timeline?days=7").timeline as { count: number; date: string }[];
    expect(timeline).toHaveLength(7);
    expect(timeline.filter((day) => day.count === 0)).toHaveLength(1);
    expect(timeline.at(-1)?.date).toBe(new Date().toISOString().slice(0, 10));
  });
});

describe("calendar routes", () => {
  const get = routes();

  it("IPOs have one undated row; dividends carry a share class and a date past the window", () => {
    const ipos = get("/dashboard/ipos").ipos as { expectedDate: string | null }[];
    expect(ipos.filter((row) => row.expectedDate === null)).toHaveLength(1);
    const dividends = get("/dashboard/dividends").dividends as { symbol: string; exDate: string }[];
    expect(dividends.map((row) => row.symbol)).toContain("BRK.B");
    const far = Date.now() + 120 * 86_400_000;
    expect(dividends.some((row) => row.exDate === new Date(far).toISOString().slice(0, 10))).toBe(true);
  });

  it("the macro dashboard and the FOMC schedule are dated now", () => {
    const macro = get("/macro/dashboard");
    expect(Math.abs(Date.parse(String(macro.asOf)) - Date.now())).toBeLessThan(60_000);
    const fomc = get("/dashboard/fomc-schedule") as { nextMeeting: { date: string; endDate: string } };
    expect(fomc.nextMeeting.endDate > fomc.nextMeeting.date).toBe(true);
  });
});
