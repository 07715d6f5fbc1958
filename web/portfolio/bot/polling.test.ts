// @vitest-environment node
// The poll loop's cadence on fake timers, with a document whose visibility the test switches.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type PollDocument, startBotPortfolioPolling } from "./polling";

function fakeDocument() {
  const listeners = new Set<() => void>();
  const page = {
    visibilityState: "visible" as DocumentVisibilityState,
    addEventListener: (_name: string, listener: () => void) => void listeners.add(listener),
    removeEventListener: (_name: string, listener: () => void) => void listeners.delete(listener),
  };
  const show = (state: DocumentVisibilityState) => {
    page.visibilityState = state;
    for (const listener of listeners) listener();
  };
  return { page: page as unknown as PollDocument, show, listeners };
}

function loaders() {
  const calls: string[] = [];
  const loader = (name: string) => vi.fn(async (id: string) => void calls.push(`${name}:${id}`));
  return {
    calls,
    loaders: {
      loadPositions: loader("positions"),
      loadRecentTrades: loader("trades"),
      loadMetrics: loader("metrics"),
      loadSummary: vi.fn(async (id: string) => {
        calls.push(`summary:${id}`);
        throw new Error("swallowed");
      }),
    },
  };
}

const count = (calls: string[], name: string) => calls.filter((c) => c.startsWith(`${name}:`)).length;

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("bot portfolio polling", () => {
  it("loads positions every 30 s, trades every minute, metrics and summary every five minutes", async () => {
    const doc = fakeDocument();
    const { calls, loaders: l } = loaders();
    const stop = startBotPortfolioPolling("p1", l, doc.page);
    await vi.advanceTimersByTimeAsync(29_999);
    expect(calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(300_001 - 29_999);
    expect([
      count(calls, "positions"),
      count(calls, "trades"),
      count(calls, "metrics"),
      count(calls, "summary"),
    ]).toEqual([10, 5, 1, 1]);
    expect(calls.every((c) => c.endsWith(":p1"))).toBe(true);
    stop();
  });

  it("sends nothing while hidden for eight minutes, then all four at once when shown", async () => {
    const doc = fakeDocument();
    const { calls, loaders: l } = loaders();
    const stop = startBotPortfolioPolling("p1", l, doc.page);
    doc.show("hidden");
    await vi.advanceTimersByTimeAsync(8 * 60_000);
    expect(calls).toEqual([]);
    doc.show("visible");
    expect(calls.sort()).toEqual(["metrics:p1", "positions:p1", "summary:p1", "trades:p1"]);
    // The timers kept running: the next positions tick is on the 30 s grid.
    await vi.advanceTimersByTimeAsync(30_000);
    expect(count(calls, "positions")).toBe(2);
    stop();
  });

  it("stops every timer and the visibility listener", async () => {
    const doc = fakeDocument();
    const { calls, loaders: l } = loaders();
    const stop = startBotPortfolioPolling("p1", l, doc.page);
    stop();
    expect(doc.listeners.size).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
    doc.show("visible");
    await vi.advanceTimersByTimeAsync(600_000);
    expect(calls).toEqual([]);
  });
});
