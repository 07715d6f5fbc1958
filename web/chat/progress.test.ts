// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PROGRESS_STALL_MS, PROGRESS_STUCK_MS, streamStall } from "./progress";
import { createChatStore } from "./store";
import { testDeps } from "./testing";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("stall of a running answer", () => {
  it("says nothing before 45 s, stalled from 45 s, stuck from 90 s, and an event resets it", async () => {
    const t = testDeps();
    const { useChatStore, dispose } = createChatStore(t.deps);
    const s = () => useChatStore.getState();
    s().sendMessage("Q");
    for (let i = 0; i < 5; i++) await Promise.resolve();
    const stall = () => streamStall(s().activeTab(), Date.now());
    vi.advanceTimersByTime(PROGRESS_STALL_MS - 1);
    expect(stall()).toBeNull();
    vi.advanceTimersByTime(1);
    expect(stall()).toBe("stalled");
    t.streams[0]!.event("processing", "{}");
    await Promise.resolve();
    expect(stall()).toBeNull();
    vi.advanceTimersByTime(PROGRESS_STUCK_MS);
    expect(stall()).toBe("stuck");
    t.streams[0]!.event("text", "finally");
    await Promise.resolve();
    expect(stall()).toBeNull();
    s().stopStreaming();
    vi.advanceTimersByTime(PROGRESS_STUCK_MS);
    expect(stall()).toBeNull();
    dispose();
  });
});
