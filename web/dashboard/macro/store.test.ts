// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { normalizeMacroDashboard } from "./normalize";
import { createMacroPoller, createMacroStore, MACRO_INTERVAL_MS } from "./store";

const answer = { asOf: "2026-12-16T10:00:00Z" };

function setup(fail = false) {
  const fetchMacroDashboard = vi.fn(async () => {
    if (fail) throw new Error("Macro: missing asOf");
    return normalizeMacroDashboard(answer);
  });
  const store = createMacroStore({ fetchMacroDashboard, now: Date.now });
  let hidden = false;
  const listeners = new Set<() => void>();
  const poller = createMacroPoller({
    store,
    now: Date.now,
    isHidden: () => hidden,
    onVisibilityChange(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    setInterval: (callback, ms) => setInterval(callback, ms),
    clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
  });
  const setHidden = (value: boolean) => {
    hidden = value;
    for (const listener of listeners) listener();
  };
  return { store, poller, fetchMacroDashboard, setHidden, listeners };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("macro poller", () => {
  it("the first holder fetches, 60 s ticks refresh, the last one stops everything", async () => {
    const { poller, fetchMacroDashboard, listeners } = setup();
    const first = poller.acquire();
    const second = poller.acquire();
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(MACRO_INTERVAL_MS);
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(2);
    first();
    first();
    await vi.advanceTimersByTimeAsync(MACRO_INTERVAL_MS);
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(3);
    second();
    expect(listeners.size).toBe(0);
    await vi.advanceTimersByTimeAsync(5 * MACRO_INTERVAL_MS);
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(3);
  });

  it("a holder that comes back within 60 s does not fetch again", async () => {
    const { poller, fetchMacroDashboard } = setup();
    poller.acquire()();
    await vi.advanceTimersByTimeAsync(MACRO_INTERVAL_MS - 1);
    const release = poller.acquire();
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(1);
    release();
    await vi.advanceTimersByTimeAsync(1);
    poller.acquire();
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(2);
  });

  it("skips hidden ticks and refreshes on showing only data older than 60 s", async () => {
    const { poller, fetchMacroDashboard, setHidden } = setup();
    poller.acquire();
    await vi.advanceTimersByTimeAsync(10_000);
    setHidden(true);
    setHidden(false);
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(1);
    setHidden(true);
    await vi.advanceTimersByTimeAsync(3 * MACRO_INTERVAL_MS);
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(1);
    setHidden(false);
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(2);
  });

  it("does not fetch at the start while the page is hidden", () => {
    const { poller, fetchMacroDashboard, setHidden } = setup();
    setHidden(true);
    poller.acquire();
    expect(fetchMacroDashboard).not.toHaveBeenCalled();
    setHidden(false);
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(1);
  });
});

describe("macro store", () => {
  it("a failure keeps the data and records the message", async () => {
    const { store } = setup();
    await store.getState().refresh();
    const data = store.getState().data;
    const failing = createMacroStore({
      fetchMacroDashboard: vi.fn().mockResolvedValueOnce(data).mockRejectedValueOnce(new Error("")),
      now: () => 5,
    });
    await failing.getState().refresh();
    await failing.getState().refresh();
    expect(failing.getState()).toMatchObject({ data, error: "Failed to load", loading: false, fetchedAt: 5 });
  });
});

describe("macro normaliser", () => {
  it.each([
    [null, "Macro: payload is not an object"],
    [[], "Macro: payload is not an object"],
    [{ fx: [] }, "Macro: missing asOf"],
  ])("%j fails with %s", (raw, message) => {
    expect(() => normalizeMacroDashboard(raw)).toThrow(message);
  });

  it("fills defaults and drops what is not a record", () => {
    const macro = normalizeMacroDashboard({
      asOf: "t",
      yieldCurve: { tenors: [{ label: "2Y", yield: 4.1 }, 3], spread2s10s: "x", inverted: "true" },
      fx: [{ symbol: "EURUSD", spark5d: [1, "2", 3] }, null],
      vol: { vix: { price: 14 }, move: { price: 90, changePct: -1 } },
      crypto: [{ label: "Bitcoin", changePct24h: 2 }],
      regional: [
        { region: "AR", value: "5" },
        { region: "JP", unit: "%" },
      ],
    });
    expect(macro).toEqual({
      asOf: "t",
      yieldCurve: {
        tenors: [{ label: "2Y", seriesId: "", yield: 4.1, change: null }],
        spread2s10s: null,
        inverted: false,
      },
      fx: [{ symbol: "EURUSD", label: "", price: 0, changePct: 0, spark5d: [1, 3] }],
      commodities: [],
      vol: { vix: null, move: { price: 90, changePct: -1 } },
      crypto: [{ symbol: "", label: "Bitcoin", price: 0, changePct24h: 2, spark5d: [] }],
      regional: [
        { region: "AR", label: "", value: null, unit: "", changePct: null },
        { region: "EU", label: "", value: null, unit: "%", changePct: null },
      ],
    });
  });
});
