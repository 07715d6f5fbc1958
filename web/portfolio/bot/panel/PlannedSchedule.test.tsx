// The schedule's clock: re-read every 30 s while the page is visible, stopped while hidden, and
// read again at once on return.
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useVisibleNow } from "./PlannedSchedule";

let visibility: DocumentVisibilityState = "visible";
const show = (state: DocumentVisibilityState) => {
  visibility = state;
  document.dispatchEvent(new Event("visibilitychange"));
};

beforeEach(() => {
  vi.useFakeTimers();
  visibility = "visible";
  vi.spyOn(document, "visibilityState", "get").mockImplementation(() => visibility);
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("the schedule's clock", () => {
  it("ticks every 30 s only while visible", () => {
    let clock = 1_000;
    const read = vi.fn(() => clock);
    const { result } = renderHook(() => useVisibleNow(read));
    clock = 2_000;
    act(() => vi.advanceTimersByTime(29_999));
    expect(result.current).toBe(1_000);
    act(() => vi.advanceTimersByTime(1));
    expect(result.current).toBe(2_000);

    act(() => show("hidden"));
    const reads = read.mock.calls.length;
    clock = 3_000;
    act(() => vi.advanceTimersByTime(8 * 60_000));
    expect(read.mock.calls.length).toBe(reads);
    expect(result.current).toBe(2_000);

    act(() => show("visible"));
    expect(result.current).toBe(3_000);
    clock = 4_000;
    act(() => vi.advanceTimersByTime(30_000));
    expect(result.current).toBe(4_000);
  });
});
