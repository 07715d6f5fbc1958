// One shared poller per feed: one request per tick however many subscribe, none while hidden.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createFeedPoller } from "./poller";

function setup(periodMs = 60_000) {
  let hidden = false;
  let n = 0;
  const fetch = vi.fn(async () => {
    n += 1;
    return { n };
  });
  const poller = createFeedPoller({
    fetch,
    periodMs,
    failureText: "Failed to load market tide",
    isHidden: () => hidden,
    setInterval: (callback, ms) => setInterval(callback, ms),
    clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
  });
  return {
    poller,
    fetch,
    hide: (value: boolean) => {
      hidden = value;
    },
  };
}

describe("feed poller", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("makes one request per tick for two subscribers, and gives both the answer", async () => {
    const { poller, fetch } = setup();
    const a = vi.fn();
    const b = vi.fn();
    poller.subscribe(a);
    poller.subscribe(b);
    await vi.advanceTimersByTimeAsync(0);
    expect(fetch).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(a).toHaveBeenLastCalledWith({ n: 2 });
    expect(b).toHaveBeenLastCalledWith({ n: 2 });
  });

  it("stops with the last subscriber, keeps the result and hands it to the next at once", async () => {
    const { poller, fetch } = setup(300_000);
    const off = poller.subscribe(vi.fn());
    await vi.advanceTimersByTimeAsync(0);
    off();
    off();
    await vi.advanceTimersByTimeAsync(900_000);
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(poller.getLast()).toEqual({ n: 1 });
    const again = vi.fn();
    poller.subscribe(again);
    expect(again).toHaveBeenCalledWith({ n: 1 });
    await vi.advanceTimersByTimeAsync(0);
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(again).toHaveBeenLastCalledWith({ n: 2 });
  });

  it("skips ticks while the page is hidden", async () => {
    const { poller, fetch, hide } = setup();
    poller.subscribe(vi.fn());
    await vi.advanceTimersByTimeAsync(0);
    hide(true);
    await vi.advanceTimersByTimeAsync(180_000);
    expect(fetch).toHaveBeenCalledTimes(1);
    hide(false);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it("keeps one request in flight and names a non-error failure", async () => {
    let release!: (value: unknown) => void;
    const fetch = vi
      .fn<() => Promise<unknown>>()
      .mockImplementationOnce(
        () =>
          new Promise((resolve) => {
            release = resolve;
          }),
      )
      .mockRejectedValueOnce("nope");
    const poller = createFeedPoller({
      fetch,
      periodMs: 60_000,
      failureText: "Failed to load OI movers",
      isHidden: () => false,
      setInterval: () => 0,
      clearInterval: () => undefined,
    });
    const onError = vi.fn();
    poller.subscribe(vi.fn(), onError);
    void poller.refresh();
    void poller.refresh();
    expect(fetch).toHaveBeenCalledTimes(1);
    release({});
    await vi.advanceTimersByTimeAsync(0);
    await poller.refresh();
    expect(onError).toHaveBeenCalledWith(new Error("Failed to load OI movers"));
  });
});
