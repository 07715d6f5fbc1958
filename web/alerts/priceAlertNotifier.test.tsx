import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../session/api";
import { deferred } from "../test/deferred";
import { PRICE_ALERT_CHECK_MS, type PriceAlertLoopDeps, usePriceAlertLoop } from "./priceAlertNotifier";
import type { PriceAlert } from "./types";

const nvda: PriceAlert = {
  id: "pa1",
  symbol: "NVDA",
  assetType: "stock",
  condition: "CHANGE_PCT_ABOVE",
  threshold: 3,
};

/** Every check waits for the test's answer. */
function fakeService() {
  const checks: ReturnType<typeof deferred<PriceAlert[]>>[] = [];
  const send = vi.fn(async (_title: string, _body: string) => true);
  const deps: PriceAlertLoopDeps = {
    fetchTriggered: () => {
      const answer = deferred<PriceAlert[]>();
      checks.push(answer);
      return answer.promise;
    },
    send,
  };
  return { deps, checks, send };
}

const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("usePriceAlertLoop", () => {
  it("checks 30 s after the start and 30 s after each check finished, however slow", async () => {
    const { deps, checks } = fakeService();
    renderHook(() => usePriceAlertLoop("t1", deps));
    await advance(PRICE_ALERT_CHECK_MS - 1);
    expect(checks).toHaveLength(0);
    await advance(1);
    expect(checks).toHaveLength(1);
    // A slow answer: nothing more while it is out.
    await advance(50_000);
    expect(checks).toHaveLength(1);
    await act(async () => checks[0]!.resolve([]));
    await advance(PRICE_ALERT_CHECK_MS - 1);
    expect(checks).toHaveLength(1);
    await advance(1);
    expect(checks).toHaveLength(2);
  });

  it("a new token mid-check leaves one loop and drops the old loop's answer", async () => {
    const { deps, checks, send } = fakeService();
    const { rerender } = renderHook(({ token }) => usePriceAlertLoop(token, deps), {
      initialProps: { token: "t1" as string | null },
    });
    await advance(PRICE_ALERT_CHECK_MS);
    rerender({ token: "t2" });
    await act(async () => checks[0]!.resolve([nvda]));
    expect(send).not.toHaveBeenCalled();
    // Only the new loop's first check, a fresh 30 s after the change.
    await advance(PRICE_ALERT_CHECK_MS * 3);
    expect(checks).toHaveLength(2);
    await act(async () => checks[1]!.resolve([nvda]));
    expect(send).toHaveBeenCalledTimes(1);
    // Signing out cancels the waiting timer.
    rerender({ token: null });
    await advance(PRICE_ALERT_CHECK_MS * 3);
    expect(checks).toHaveLength(2);
  });

  it("a 401 ends the loop until the token changes; other failures go on", async () => {
    const { deps, checks } = fakeService();
    const { rerender } = renderHook(({ token }) => usePriceAlertLoop(token, deps), {
      initialProps: { token: "t1" },
    });
    await advance(PRICE_ALERT_CHECK_MS);
    await act(async () => checks[0]!.reject(new ApiError(500, "/price-alerts", "GET")));
    await advance(PRICE_ALERT_CHECK_MS);
    expect(checks).toHaveLength(2);
    await act(async () => checks[1]!.reject(new ApiError(401, "/price-alerts", "GET")));
    await advance(PRICE_ALERT_CHECK_MS * 4);
    expect(checks).toHaveLength(2);
    rerender({ token: "t2" });
    await advance(PRICE_ALERT_CHECK_MS);
    expect(checks).toHaveLength(3);
  });

  it("notifies an alert returned by every check once, across tokens, without awaiting the send", async () => {
    const { deps, checks, send } = fakeService();
    send.mockReturnValue(new Promise(() => {}));
    const { rerender } = renderHook(({ token }) => usePriceAlertLoop(token, deps), {
      initialProps: { token: "t1" },
    });
    for (let n = 0; n < 3; n++) {
      await advance(PRICE_ALERT_CHECK_MS);
      await act(async () => checks[n]!.resolve([nvda]));
    }
    rerender({ token: "t2" });
    await advance(PRICE_ALERT_CHECK_MS);
    await act(async () =>
      checks[3]!.resolve([nvda, { ...nvda, id: "pa2", condition: "BELOW", threshold: 99.999 }]),
    );
    expect(checks).toHaveLength(4);
    expect(send.mock.calls).toEqual([
      ["NVDA up — alert triggered", "NVDA up more than 3% on the day"],
      ["NVDA down — alert triggered", "NVDA dropped below $99.999"],
    ]);
    // The next check is scheduled though no send has finished.
    await advance(PRICE_ALERT_CHECK_MS);
    expect(checks).toHaveLength(5);
  });
});
