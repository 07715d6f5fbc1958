import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { configureApiAuth } from "./authHooks";
import {
  blockDurationMs,
  clearAllAuthStrikes,
  clearAuthStrikes,
  isPathBlocked,
  recordAuthStrike,
} from "./breaker";
import { resetApiStateForTests } from "./testing";

const onAuthFailed = vi.fn();

beforeEach(() => {
  vi.useFakeTimers();
  resetApiStateForTests();
  onAuthFailed.mockReset();
  configureApiAuth({
    getAccessToken: () => "a",
    getRefreshToken: () => "r",
    onTokenRefreshed: async () => {},
    onAuthFailed,
  });
});
afterEach(() => {
  vi.useRealTimers();
});

function strikeThrice(path: string) {
  for (let i = 0; i < 3; i += 1) recordAuthStrike(path);
}

describe("circuit breaker", () => {
  it.each([
    [1, 30_000],
    [2, 60_000],
    [3, 120_000],
    [4, 240_000],
    [5, 480_000],
    [6, 900_000],
    [10, 900_000],
  ])("block %i lasts %i ms", (block, ms) => {
    expect(blockDurationMs(block)).toBe(ms);
  });

  it("blocks after three strikes, doubles each block and signs out at the fourth", () => {
    const logouts: Event[] = [];
    const listener = (event: Event) => logouts.push(event);
    window.addEventListener("zuvo:auth-logout", listener);
    const schedule: [number, boolean][] = [];
    for (const expected of [30_000, 60_000, 120_000, 240_000]) {
      recordAuthStrike("/p");
      recordAuthStrike("/p");
      expect(isPathBlocked("/p")).toBe(false);
      recordAuthStrike("/p");
      expect(isPathBlocked("/p")).toBe(true);
      vi.advanceTimersByTime(expected - 1);
      expect(isPathBlocked("/p")).toBe(true);
      vi.advanceTimersByTime(1);
      // Running out clears the strikes but keeps the block count.
      expect(isPathBlocked("/p")).toBe(false);
      schedule.push([expected, onAuthFailed.mock.calls.length > 0]);
    }
    expect(schedule).toEqual([
      [30_000, false],
      [60_000, false],
      [120_000, false],
      [240_000, true],
    ]);
    expect(onAuthFailed).toHaveBeenCalledTimes(1);
    expect(logouts).toHaveLength(1);
    window.removeEventListener("zuvo:auth-logout", listener);
  });

  it("keys paths exactly, query included", () => {
    strikeThrice("/a?x=1");
    expect(isPathBlocked("/a?x=1")).toBe(true);
    expect(isPathBlocked("/a")).toBe(false);
    expect(isPathBlocked("/a?x=2")).toBe(false);
  });

  it.each([
    ["a success on the path", () => clearAuthStrikes("/p")],
    ["a reset of all tables", () => clearAllAuthStrikes()],
  ])("%s forgets strikes, block and block count", (_label, clear) => {
    strikeThrice("/p");
    vi.advanceTimersByTime(30_000);
    recordAuthStrike("/p");
    recordAuthStrike("/p");
    clear();
    recordAuthStrike("/p");
    expect(isPathBlocked("/p")).toBe(false);
    recordAuthStrike("/p");
    recordAuthStrike("/p");
    expect(isPathBlocked("/p")).toBe(true);
    vi.advanceTimersByTime(30_000);
    expect(isPathBlocked("/p")).toBe(false);
  });
});
