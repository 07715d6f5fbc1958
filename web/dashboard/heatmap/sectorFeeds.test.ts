import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Heatmap } from "./api";
import { createSectorFeeds } from "./sectorFeeds";

const map = (market: string, asOf = "t1"): Heatmap => ({
  tiles: [],
  unavailable: false,
  reason: null,
  asOf,
  market,
  marketCapProxy: null,
  tileMarketCapSource: null,
  mcapCoveragePct: null,
});

function setup() {
  const pending: { market: string; resolve: (m: Heatmap) => void; reject: (e: unknown) => void }[] = [];
  let hidden = false;
  const fetch = vi.fn(
    (market: string) =>
      new Promise<Heatmap>((resolve, reject) => {
        pending.push({ market, resolve, reject });
      }),
  );
  const feeds = createSectorFeeds({
    fetch,
    isHidden: () => hidden,
    setInterval: (callback, ms) => setInterval(callback, ms),
    clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
  });
  return {
    feeds,
    fetch,
    pending,
    hide: (on: boolean) => {
      hidden = on;
    },
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("createSectorFeeds", () => {
  it("shares one entry and one request per tick between two users of a market", async () => {
    const { feeds, fetch, pending } = setup();
    const first = vi.fn();
    const second = vi.fn();
    const leaveFirst = feeds.subscribe("sp500", first);
    const leaveSecond = feeds.subscribe("sp500", second);
    expect(fetch).toHaveBeenCalledTimes(1);
    pending[0]?.resolve(map("sp500"));
    await vi.advanceTimersByTimeAsync(0);
    expect(feeds.state("sp500")).toEqual({ data: map("sp500"), error: null, loading: false });
    expect(first).toHaveBeenCalled();
    expect(second).toHaveBeenCalled();

    // A tick while the last request is still out joins it.
    await vi.advanceTimersByTimeAsync(30_000);
    expect(fetch).toHaveBeenCalledTimes(2);
    feeds.retry("sp500");
    await vi.advanceTimersByTimeAsync(30_000);
    expect(fetch).toHaveBeenCalledTimes(2);

    leaveFirst();
    pending[1]?.resolve(map("sp500", "t2"));
    await vi.advanceTimersByTimeAsync(30_000);
    expect(fetch).toHaveBeenCalledTimes(3);
    leaveSecond();
    await vi.advanceTimersByTimeAsync(120_000);
    expect(fetch).toHaveBeenCalledTimes(3);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("keeps the data on an error, skips ticks while hidden and retries at once", async () => {
    const { feeds, fetch, pending, hide } = setup();
    feeds.subscribe("ibex35", () => {});
    pending[0]?.resolve(map("ibex35"));
    await vi.advanceTimersByTimeAsync(0);
    hide(true);
    await vi.advanceTimersByTimeAsync(90_000);
    expect(fetch).toHaveBeenCalledTimes(1);
    hide(false);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(feeds.state("ibex35").loading).toBe(true);
    const failure = new Error("down");
    pending[1]?.reject(failure);
    await vi.advanceTimersByTimeAsync(0);
    expect(feeds.state("ibex35")).toEqual({ data: map("ibex35"), error: failure, loading: false });
    feeds.retry("ibex35");
    expect(fetch).toHaveBeenCalledTimes(3);
    expect(fetch).toHaveBeenLastCalledWith("ibex35");
  });

  it("starts afresh for a market whose last user left while its request was out", async () => {
    const { feeds, fetch, pending } = setup();
    const listener = vi.fn();
    feeds.subscribe("sp500", listener)();
    pending[0]?.resolve(map("sp500"));
    await vi.advanceTimersByTimeAsync(0);
    expect(listener).not.toHaveBeenCalled();
    feeds.subscribe("sp500", listener);
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(feeds.state("sp500").data).toBeNull();
  });
});
