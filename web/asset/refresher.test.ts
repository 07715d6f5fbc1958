// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createAssetRefresher } from "./refresher";

function harness(interval = 30_000) {
  const listeners = {
    tab: [] as (() => void)[],
    visibility: [] as (() => void)[],
    focus: [] as (() => void)[],
  };
  const on = (list: (() => void)[]) => (callback: () => void) => {
    list.push(callback);
    return () => list.splice(list.indexOf(callback), 1);
  };
  const state = { active: true, visible: true, loading: false, lastLoadAt: Date.now() };
  const reload = vi.fn(() => {
    state.lastLoadAt = Date.now();
  });
  const refresher = createAssetRefresher({
    isTabActive: () => state.active,
    isDocumentVisible: () => state.visible,
    onTabActivity: on(listeners.tab),
    onDocumentVisibility: on(listeners.visibility),
    onWindowFocus: on(listeners.focus),
    reload,
    isLoading: () => state.loading,
    lastLoadAt: () => state.lastLoadAt,
    interval: async () => interval,
  });
  const fire = (name: keyof typeof listeners) => {
    for (const listener of [...listeners[name]]) listener();
  };
  return { refresher, state, reload, fire, listeners };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(Date.parse("2025-03-05T15:00:00Z"));
});
afterEach(() => vi.useRealTimers());

describe("asset refresher", () => {
  it("reloads at the interval while in front, skipping ticks while a load runs", async () => {
    const { state, reload } = harness();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(reload).toHaveBeenCalledTimes(1);
    state.loading = true;
    await vi.advanceTimersByTimeAsync(30_000);
    expect(reload).toHaveBeenCalledTimes(1);
    state.loading = false;
    await vi.advanceTimersByTimeAsync(30_000);
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it("a tick soon after another load waits for the next one", async () => {
    const { state, reload } = harness();
    await vi.advanceTimersByTimeAsync(20_000);
    state.lastLoadAt = Date.now();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(reload).not.toHaveBeenCalled();
  });

  it("stops while the page is hidden and reloads on return only after a minute", async () => {
    const { state, reload, fire } = harness();
    state.visible = false;
    fire("visibility");
    await vi.advanceTimersByTimeAsync(120_000);
    expect(reload).not.toHaveBeenCalled();
    state.visible = true;
    fire("visibility");
    expect(reload).toHaveBeenCalledTimes(1);
    fire("focus");
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("a focus within a minute, or while another tab is active, does nothing", async () => {
    const { state, reload, fire } = harness();
    await vi.advanceTimersByTimeAsync(20_000);
    fire("focus");
    expect(reload).not.toHaveBeenCalled();
    state.active = false;
    fire("tab");
    await vi.advanceTimersByTimeAsync(61_000);
    fire("focus");
    expect(reload).not.toHaveBeenCalled();
    state.active = true;
    fire("tab");
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("dispose removes the timer and the listeners", async () => {
    const { refresher, reload, listeners } = harness();
    refresher.dispose();
    await vi.advanceTimersByTimeAsync(90_000);
    expect(reload).not.toHaveBeenCalled();
    expect(listeners.tab.length + listeners.visibility.length + listeners.focus.length).toBe(0);
  });
});
