// @vitest-environment node
import { beforeEach, describe, expect, it, vi } from "vitest";
import { configureApiAuth } from "./authHooks";
import { isPathBlocked, recordAuthStrike } from "./breaker";
import { lookupLastGood, sharedRequest, shareRequest, storeLastGood } from "./requestState";
import {
  beginSessionHandover,
  captureSessionGuard,
  onApiSessionReset,
  resetApiSession,
  SESSION_CHANGED_ERROR,
  sessionGeneration,
} from "./session";
import { resetApiStateForTests } from "./testing";

let token: string | null = "token-1";

beforeEach(() => {
  resetApiStateForTests();
  token = "token-1";
  configureApiAuth({
    getAccessToken: () => token,
    getRefreshToken: () => null,
    onTokenRefreshed: async () => {},
    onAuthFailed: () => {},
  });
});

describe("session generation and guards", () => {
  it("a guard passes within its session and fails for ever after a reset", () => {
    const guard = captureSessionGuard();
    expect(guard).not.toThrow();
    const next = resetApiSession();
    expect(sessionGeneration()).toBe(1);
    expect(guard).toThrow(SESSION_CHANGED_ERROR);
    expect(next).not.toThrow();
    resetApiSession();
    expect(guard).toThrow(SESSION_CHANGED_ERROR);
    expect(next).toThrow(SESSION_CHANGED_ERROR);
  });

  it("the session-changed error is an abort-type error with its fixed message", () => {
    expect(SESSION_CHANGED_ERROR.name).toBe("AbortError");
    expect(SESSION_CHANGED_ERROR.message).toBe("Authentication session changed");
  });

  it("runs the caller's callback after the session check, and lets it throw", () => {
    const scope = vi.fn(() => {
      throw new Error("tab closed");
    });
    const guard = captureSessionGuard(scope);
    expect(guard).toThrow("tab closed");
    resetApiSession();
    scope.mockClear();
    expect(guard).toThrow(SESSION_CHANGED_ERROR);
    expect(scope).not.toHaveBeenCalled();
  });

  it("a hand-over cancels everything captured while it is pending, except its own work", () => {
    const before = captureSessionGuard();
    const handover = beginSessionHandover();
    const during = captureSessionGuard();
    expect(before).toThrow(SESSION_CHANGED_ERROR);
    expect(during).toThrow(SESSION_CHANGED_ERROR);
    expect(handover.assertSession).not.toThrow();
    handover.settle();
    // Captured during the hand-over stays cancelled; new work after it runs.
    expect(during).toThrow(SESSION_CHANGED_ERROR);
    expect(captureSessionGuard()).not.toThrow();
    expect(handover.assertSession).not.toThrow();
  });

  it("settling an older hand-over leaves a newer one pending", () => {
    const first = beginSessionHandover();
    const second = beginSessionHandover();
    first.settle();
    expect(captureSessionGuard()).toThrow(SESSION_CHANGED_ERROR);
    expect(first.assertSession).toThrow(SESSION_CHANGED_ERROR);
    second.settle();
    expect(captureSessionGuard()).not.toThrow();
  });

  it("a plain reset clears a pending hand-over mark", () => {
    beginSessionHandover();
    resetApiSession();
    expect(captureSessionGuard()).not.toThrow();
  });

  it("tells reset listeners the token of the session that ends, until they are removed", () => {
    const seen: (string | null)[] = [];
    const remove = onApiSessionReset((previous) => seen.push(previous));
    onApiSessionReset(() => {
      throw new Error("listener fault");
    });
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    resetApiSession();
    token = null;
    beginSessionHandover();
    remove();
    resetApiSession();
    expect(seen).toEqual(["token-1", null]);
    // A failing listener does not stop the reset.
    expect(sessionGeneration()).toBe(3);
    expect(errors).toHaveBeenCalled();
  });

  it("a reset empties the breaker, the last-good cache and the in-flight table", async () => {
    for (let i = 0; i < 3; i += 1) recordAuthStrike("/p");
    storeLastGood("GET:/a:", { account: 1 });
    const pending = shareRequest("GET:/b:", () => new Promise<void>(() => {}));
    expect(isPathBlocked("/p")).toBe(true);
    expect(sharedRequest("GET:/b:")).toBe(pending);
    resetApiSession();
    expect(isPathBlocked("/p")).toBe(false);
    expect(lookupLastGood("GET:/a:")).toBeUndefined();
    expect(sharedRequest("GET:/b:")).toBeUndefined();
  });
});
