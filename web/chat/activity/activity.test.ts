import { describe, expect, it, vi } from "vitest";
import type { ActivityApi } from "./api";
import { toolKind, toolStepToActivity } from "./catalogue";
import { mergeActivity } from "./merge";
import { createActivityStore } from "./store";
import { ACTIVITY_MAX_ITEMS, type ActivityItem } from "./types";

const item = (over: Partial<ActivityItem> & { id: string }): ActivityItem => ({
  source: "agent",
  kind: "reading",
  category: "PRICE",
  verb: "Read",
  icon: "activity",
  status: "done",
  occurredAt: "2026-03-02T10:00:00.000Z",
  seen: false,
  ...over,
});

describe("tool names", () => {
  it.each([
    ["get_realtime_price", "PRICE", "activity"],
    ["get_technical_summary", "TECHNICALS", "chart-line"],
    ["web_search", "NEWS", "globe"],
    ["social_search", "NEWS", "search"],
    ["get_dark_pool_prints", "DARK_POOLS", "eye-off"],
    ["get_macro_indicator", "MACRO", "globe"],
    ["search_sec_filings", "SEC", "folder"],
    // An indicator ending wins over the "_price" shape and the news words.
    ["get_spy_rsi", "TECHNICALS", "chart-line"],
    ["get_news_macd", "TECHNICALS", "chart-line"],
    ["get_btc_intraday", "TECHNICALS", "chart-line"],
    ["get_peer_metrics", "FUNDAMENTALS", "file-text"],
    ["get_gold_price", "PRICE", "activity"],
    ["get_realtime_quote", "PRICE", "activity"],
    // Containing "news" goes before starting "search_".
    ["search_news", "NEWS", "newspaper"],
    ["fetch_sentiment_score", "NEWS", "newspaper"],
    ["compare_assets", "TECHNICALS", "chart-line"],
    ["search_filings_text", "GENERIC", "search"],
    ["price_of_everything", "GENERIC", "activity"],
  ])("%s -> %s / %s", (tool, category, icon) => {
    expect(toolKind(tool)).toEqual({ category, icon });
  });
});

describe("toolStepToActivity", () => {
  const at = Date.parse("2026-03-02T10:00:00Z");
  it("makes a seen, live reading of the step", () => {
    expect(
      toolStepToActivity(
        {
          tool: "get_realtime_quote",
          displayName: "Live quote NVDA",
          status: "completed",
          args: { symbol: "nvda" },
          toolCallId: "call-1",
        },
        at,
      ),
    ).toEqual({
      id: "live:call-1",
      source: "chat",
      kind: "reading",
      category: "PRICE",
      ticker: "NVDA",
      verb: "Live quote NVDA",
      icon: "activity",
      status: "done",
      occurredAt: "2026-03-02T10:00:00.000Z",
      seen: true,
      toolCallId: "call-1",
    });
  });

  it.each([
    [{ ticker: "  ", symbols: ["aapl", "msft"] }, "AAPL"],
    [{ tickers: ["brk.b"] }, "BRK.B"],
    [{ symbol: "x".repeat(40) }, "X".repeat(32)],
    [{ symbols: [] }, undefined],
    [{ symbol: 42 }, undefined],
  ])("ticker of %j is %s", (args, ticker) => {
    expect(toolStepToActivity({ tool: "t", status: "running", args }, at).ticker).toBe(ticker);
  });

  it("names the tool without a call id and falls back to a generic verb", () => {
    const live = toolStepToActivity({ tool: "get_spy_rsi", status: "failed" }, at);
    expect([live.id, live.verb, live.status, live.toolCallId]).toEqual([
      "live:get_spy_rsi",
      "Analyzing market data",
      "failed",
      undefined,
    ]);
  });
});

describe("merge", () => {
  const live = item({ id: "live:c1", source: "chat", toolCallId: "c1", status: "running", seen: true });
  it.each<[string, ActivityItem[], ActivityItem[], Partial<ActivityItem>[]]>([
    [
      "a service item under a live call id replaces it, at the live time and seen",
      [live],
      [
        item({
          id: "a1",
          toolCallId: "c1",
          verb: "Quote",
          occurredAt: "2026-03-02T10:00:05.000Z",
          seen: false,
        }),
      ],
      [{ id: "a1", verb: "Quote", occurredAt: live.occurredAt, seen: true, status: "done" }],
    ],
    [
      "a live update of a service item takes only its status",
      [item({ id: "a1", toolCallId: "c1", verb: "Quote", status: "running" })],
      [{ ...live, status: "done", verb: "Other" }],
      [{ id: "a1", verb: "Quote", status: "done", seen: false }],
    ],
    [
      "two service items merge, the incoming fields winning, the first time kept",
      [item({ id: "a1", verb: "Old", occurredAt: "2026-03-02T09:00:00.000Z", seen: true })],
      [item({ id: "a1", verb: "New", occurredAt: "2026-03-02T11:00:00.000Z" })],
      [{ id: "a1", verb: "New", occurredAt: "2026-03-02T09:00:00.000Z", seen: true }],
    ],
    [
      "newest first, ties by id descending",
      [item({ id: "a", occurredAt: "2026-03-02T09:00:00.000Z" })],
      [
        item({ id: "b", occurredAt: "2026-03-02T09:00:00.000Z" }),
        item({ id: "c", occurredAt: "2026-03-02T12:00:00.000Z" }),
      ],
      [{ id: "c" }, { id: "b" }, { id: "a" }],
    ],
  ])("%s", (_, stored, incoming, expected) => {
    const merged = mergeActivity(stored, incoming);
    expect(merged).toHaveLength(expected.length);
    expect(merged).toMatchObject(expected);
  });

  it("keeps the newest 200", () => {
    const many = Array.from({ length: 250 }, (_, i) =>
      item({
        id: `a${String(i).padStart(3, "0")}`,
        occurredAt: new Date(Date.UTC(2026, 0, 1, 0, i)).toISOString(),
      }),
    );
    const merged = mergeActivity([], many);
    expect(merged).toHaveLength(ACTIVITY_MAX_ITEMS);
    expect([merged[0]!.id, merged.at(-1)!.id]).toEqual(["a249", "a050"]);
  });
});

function fakeApi() {
  const calls: string[] = [];
  let resolveList: ((v: unknown) => void) | null = null;
  const api = {
    calls,
    pages: [] as { items: ActivityItem[]; nextCursor: string | null }[],
    hold: false,
    count: 3,
    listActivity: vi.fn(async (q: { before?: string; limit?: number }) => {
      calls.push(`list ${q.before ?? "-"} ${q.limit}`);
      if (api.hold)
        return new Promise((r) => {
          resolveList = r;
        });
      const page = api.pages.shift();
      if (!page) throw new Error("down");
      return page;
    }),
    release: (v: unknown) => resolveList?.(v),
    getActivity: vi.fn(async (id: string) => item({ id })),
    markActivitySeen: vi.fn(async (id: string) => calls.push(`seen ${id}`)),
    getUnseenActivityCount: vi.fn(async () => ({ count: api.count })),
  };
  return api;
}

const settle = async () => {
  for (let i = 0; i < 6; i++) await Promise.resolve();
};

describe("useActivityStore", () => {
  it("hydrates once with a first page, then the unseen count", async () => {
    const api = fakeApi();
    api.pages.push({ items: [item({ id: "a1" })], nextCursor: "cur1" });
    const store = createActivityStore(api as unknown as ActivityApi);
    await Promise.all([store.getState().hydrate(), store.getState().hydrate()]);
    await store.getState().hydrate();
    expect(api.calls).toEqual(["list - 30"]);
    expect(store.getState()).toMatchObject({
      hydrated: true,
      hasMore: true,
      nextCursor: "cur1",
      unseenCount: 3,
    });
  });

  it("counts a failed first page as hydrated", async () => {
    const api = fakeApi();
    const store = createActivityStore(api as unknown as ActivityApi);
    await store.getState().hydrate();
    expect(store.getState()).toMatchObject({ hydrated: true, loading: false, items: [] });
    expect(api.getUnseenActivityCount).not.toHaveBeenCalled();
  });

  it("pages with the cursor and stops at 200 items without asking", async () => {
    const api = fakeApi();
    api.pages.push(
      { items: [item({ id: "a1" })], nextCursor: "cur1" },
      { items: [item({ id: "a0" })], nextCursor: null },
    );
    const store = createActivityStore(api as unknown as ActivityApi);
    await store.getState().hydrate();
    await store.getState().loadMore();
    expect(api.calls).toEqual(["list - 30", "list cur1 30"]);
    expect(store.getState().hasMore).toBe(false);
    await store.getState().loadMore();
    expect(api.calls).toHaveLength(2);

    store.setState({
      items: Array.from({ length: ACTIVITY_MAX_ITEMS }, (_, i) => item({ id: `x${i}` })),
      hasMore: true,
      nextCursor: "cur9",
    });
    await store.getState().loadMore();
    expect(api.calls).toHaveLength(2);
    expect(store.getState().hasMore).toBe(false);
  });

  it("posts seen for service items only, never lowering the count below zero", async () => {
    const api = fakeApi();
    const store = createActivityStore(api as unknown as ActivityApi);
    store.setState({ items: [item({ id: "a1" }), item({ id: "live:c1", seen: false })], unseenCount: 1 });
    store.getState().markSeen("live:c1");
    expect(store.getState().unseenCount).toBe(0);
    store.getState().markSeen("a1");
    await settle();
    expect(api.calls).toEqual(["seen a1"]);
    expect(store.getState().unseenCount).toBe(0);
    expect(store.getState().items.every((i) => i.seen)).toBe(true);
  });

  it("lets nothing of an answer begun before a sign-out reach the next session", async () => {
    const api = fakeApi();
    api.hold = true;
    const store = createActivityStore(api as unknown as ActivityApi);
    const first = store.getState().hydrate();
    store.getState().reset();
    api.release({ items: [item({ id: "old-user" })], nextCursor: "c" });
    await first;
    await settle();
    expect(store.getState()).toMatchObject({ items: [], hydrated: false, loading: false, unseenCount: 0 });
  });

  it("keeps the time of a live step that the history lists later", async () => {
    const api = fakeApi();
    const store = createActivityStore(api as unknown as ActivityApi);
    const live = toolStepToActivity(
      { tool: "get_realtime_quote", displayName: "Live quote", status: "running", toolCallId: "c7" },
      Date.parse("2026-03-02T10:00:00Z"),
    );
    store.getState().pushLive(live);
    store.getState().pushLive({ ...live, status: "done" });
    api.pages.push({
      items: [
        item({
          id: "srv-7",
          toolCallId: "c7",
          verb: "Read the quote",
          occurredAt: "2026-03-02T10:00:09.000Z",
        }),
      ],
      nextCursor: null,
    });
    await store.getState().hydrate();
    expect(store.getState().items).toEqual([
      expect.objectContaining({
        id: "srv-7",
        verb: "Read the quote",
        occurredAt: "2026-03-02T10:00:00.000Z",
        seen: true,
      }),
    ]);
  });
});
