// The sentiment timeline: loaded at mount, on a new watchlist and every five minutes while the page
// is visible; gone when it fails; bars up for bullish days, down for bearish, a sliver for none.
import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { NewsApi } from "./filters";
import { SentimentTimeline, TIMELINE_REFRESH_MS, timelineBars } from "./SentimentTimeline";

const points = [
  { date: "2026-12-14", count: 4, avgSentiment: 0.5 },
  { date: "2026-12-15", count: 0, avgSentiment: 0 },
  { date: "2026-12-16", count: 2, avgSentiment: -2 },
  { date: "2026-12-17", count: 1, avgSentiment: 0.05 },
];

let hidden = false;
beforeEach(() => {
  vi.useFakeTimers();
  hidden = false;
  Object.defineProperty(document, "visibilityState", {
    configurable: true,
    get: () => (hidden ? "hidden" : "visible"),
  });
});
afterEach(() => {
  vi.useRealTimers();
  Reflect.deleteProperty(document, "visibilityState");
});

describe("timelineBars", () => {
  it("places each day's bar by its band and size", () => {
    const bars = timelineBars(points).map(({ y, height, color }) => ({ y, height, color }));
    expect(bars).toEqual([
      { y: 9, height: 7, color: "#22c55e" },
      { y: 15.5, height: 1, color: "rgba(148, 163, 184, 0.18)" },
      { y: 16, height: 14, color: "#ef4444" },
      { y: 15, height: 2, color: "rgba(148, 163, 184, 0.55)" },
    ]);
    expect(timelineBars(points)[0]?.width).toBe(20);
  });
});

describe("SentimentTimeline", () => {
  it("reloads for a new watchlist and every five minutes, skipping hidden ticks", async () => {
    const fetchSentimentTimeline = vi.fn(async () => points);
    const api = { fetchNewsFeed: vi.fn(), fetchSentimentTimeline } as unknown as NewsApi;
    const { rerender } = render(<SentimentTimeline api={api} symbolsText="" />);
    expect(screen.getByText("Loading…")).toBeInTheDocument();
    await act(async () => undefined);
    expect(screen.getByRole("img")).toHaveAccessibleName("4-day sentiment timeline, 7 total items");
    expect(fetchSentimentTimeline).toHaveBeenLastCalledWith([], 7);

    rerender(<SentimentTimeline api={api} symbolsText="AAPL,MSFT" />);
    expect(fetchSentimentTimeline).toHaveBeenLastCalledWith(["AAPL", "MSFT"], 7);
    hidden = true;
    await act(() => vi.advanceTimersByTimeAsync(TIMELINE_REFRESH_MS));
    expect(fetchSentimentTimeline).toHaveBeenCalledTimes(2);
    hidden = false;
    await act(() => vi.advanceTimersByTimeAsync(TIMELINE_REFRESH_MS));
    expect(fetchSentimentTimeline).toHaveBeenCalledTimes(3);
  });

  it("shows nothing when the load fails", async () => {
    const api = {
      fetchNewsFeed: vi.fn(),
      fetchSentimentTimeline: vi.fn().mockRejectedValue(new Error("503")),
    };
    render(<SentimentTimeline api={api as unknown as NewsApi} symbolsText="" />);
    await act(async () => undefined);
    expect(screen.queryByTestId("news-timeline")).toBeNull();
  });
});
