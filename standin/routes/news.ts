// The stand-in's news routes: the filtered feed and the daily sentiment timeline over the seeded
// items (newsData.ts). Failures, delays and odd items come from the scripted answers.
import type { Router } from "../router";
import { filterNews, seededNews, sentimentTimeline, wireItem } from "./newsData";

const MAX_DAYS = 30;

export function register(router: Router): void {
  router.get("/news/feed", (context) => {
    const now = Date.now();
    context.sendJson(200, { news: filterNews(seededNews(now), context.query, now).map(wireItem) });
  });

  router.get("/news/sentiment-timeline", (context) => {
    const now = Date.now();
    const asked = Number.parseInt(context.query.get("days") ?? "7", 10);
    const days = Number.isFinite(asked) && asked > 0 ? Math.min(asked, MAX_DAYS) : 7;
    const symbols = context.query.get("symbols");
    const items = filterNews(
      seededNews(now),
      new URLSearchParams(symbols ? { symbols, limit: "100" } : { limit: "100" }),
      now,
    );
    context.sendJson(200, { timeline: sentimentTimeline(items, days, now) });
  });
}
