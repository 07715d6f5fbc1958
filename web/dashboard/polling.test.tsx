// The page's refresh timers against request counts: mounts, unmounts and a hidden page, on fake
// timers with the real interval functions.
import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createDashboardPoller, FULL_INTERVAL_MS, PRICES_INTERVAL_MS, pollingHook } from "./polling";

let hidden = false;

function setup() {
  const fetchPrices = vi.fn();
  const fetchDashboard = vi.fn();
  const poller = createDashboardPoller({
    fetchPrices,
    fetchDashboard,
    isHidden: () => hidden,
    setInterval: (callback, ms) => setInterval(callback, ms),
    clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
  });
  const useDashboardPolling = pollingHook(poller);
  const mount = () => renderHook(() => useDashboardPolling());
  const counts = () => ({ prices: fetchPrices.mock.calls.length, full: fetchDashboard.mock.calls.length });
  return { poller, mount, counts };
}

beforeEach(() => {
  vi.useFakeTimers();
  hidden = false;
});
afterEach(() => vi.useRealTimers());

describe("dashboard polling", () => {
  it("loads at once on the first mount only, then prices every 15 s and all every 180 s", () => {
    const { mount, counts } = setup();
    const first = mount();
    expect(counts()).toEqual({ prices: 0, full: 1 });
    vi.advanceTimersByTime(PRICES_INTERVAL_MS - 1);
    expect(counts()).toEqual({ prices: 0, full: 1 });
    vi.advanceTimersByTime(1);
    expect(counts()).toEqual({ prices: 1, full: 1 });
    vi.advanceTimersByTime(FULL_INTERVAL_MS - PRICES_INTERVAL_MS);
    expect(counts()).toEqual({ prices: 12, full: 2 });
    first.unmount();
    mount();
    // Opened again later: no load at once, the timers bring it.
    expect(counts()).toEqual({ prices: 12, full: 2 });
    vi.advanceTimersByTime(FULL_INTERVAL_MS);
    expect(counts()).toEqual({ prices: 24, full: 3 });
  });

  it("keeps one pair of timers for two dashboards and stops them with the last unmount", () => {
    const { mount, counts, poller } = setup();
    const a = mount();
    const b = mount();
    expect(poller.holders()).toBe(2);
    vi.advanceTimersByTime(PRICES_INTERVAL_MS);
    expect(counts()).toEqual({ prices: 1, full: 1 });
    a.unmount();
    vi.advanceTimersByTime(PRICES_INTERVAL_MS);
    expect(counts().prices).toBe(2);
    b.unmount();
    expect(poller.holders()).toBe(0);
    vi.advanceTimersByTime(FULL_INTERVAL_MS * 2);
    expect(counts()).toEqual({ prices: 2, full: 1 });
  });

  it("does nothing on ticks while hidden and does not catch up when shown", () => {
    const { mount, counts } = setup();
    mount();
    hidden = true;
    vi.advanceTimersByTime(FULL_INTERVAL_MS);
    expect(counts()).toEqual({ prices: 0, full: 1 });
    hidden = false;
    document.dispatchEvent(new Event("visibilitychange"));
    vi.advanceTimersByTime(PRICES_INTERVAL_MS - 1);
    expect(counts()).toEqual({ prices: 0, full: 1 });
    vi.advanceTimersByTime(1);
    expect(counts()).toEqual({ prices: 1, full: 1 });
  });

  it("lets go of a hold only once, however often its release is called", () => {
    const { poller, counts } = setup();
    const releaseA = poller.acquire();
    poller.acquire();
    releaseA();
    releaseA();
    expect(poller.holders()).toBe(1);
    vi.advanceTimersByTime(PRICES_INTERVAL_MS);
    expect(counts().prices).toBe(1);
  });
});
