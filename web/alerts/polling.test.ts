// The poll loop on the test page's own window and document, with fake timers: one timer at most,
// polls at once on focus and on becoming visible, none after a blur until the next focus.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ALERT_POLL_INTERVAL_MS, createPollLoop, type PollLoop } from "./polling";

let visibility: DocumentVisibilityState = "visible";
let loop: PollLoop | null = null;

function setup(page = true) {
  const poll = vi.fn(async () => []);
  const refresh = vi.fn(async () => {});
  loop = createPollLoop({ poll, refresh, page: () => (page ? { window, document } : undefined) });
  return { poll, refresh, loop };
}

function becomes(state: DocumentVisibilityState) {
  visibility = state;
  document.dispatchEvent(new Event("visibilitychange"));
}

beforeEach(() => {
  vi.useFakeTimers();
  visibility = "visible";
  vi.spyOn(document, "visibilityState", "get").mockImplementation(() => visibility);
});

afterEach(() => {
  loop?.dispose();
  loop = null;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("the alert poll loop", () => {
  it("refreshes at start and polls every 30 s while visible", () => {
    const { poll, refresh } = setup();
    loop!.start();
    expect(refresh).toHaveBeenCalledTimes(1);
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersByTime(ALERT_POLL_INTERVAL_MS * 3);
    expect(poll).toHaveBeenCalledTimes(3);
  });

  it("keeps one timer when focus and visibility arrive together, polling at once for each", () => {
    const { poll } = setup();
    loop!.start();
    window.dispatchEvent(new Event("focus"));
    becomes("visible");
    expect(poll).toHaveBeenCalledTimes(2);
    expect(vi.getTimerCount()).toBe(1);
  });

  it("stops on blur and on hiding, and starts again with a poll on focus", () => {
    const { poll } = setup();
    loop!.start();
    window.dispatchEvent(new Event("blur"));
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(ALERT_POLL_INTERVAL_MS * 4);
    expect(poll).not.toHaveBeenCalled();
    window.dispatchEvent(new Event("focus"));
    expect(poll).toHaveBeenCalledTimes(1);
    expect(vi.getTimerCount()).toBe(1);
    becomes("hidden");
    expect(vi.getTimerCount()).toBe(0);
    becomes("visible");
    expect(poll).toHaveBeenCalledTimes(2);
    expect(vi.getTimerCount()).toBe(1);
  });

  it("starts no timer while hidden at start", () => {
    visibility = "hidden";
    setup();
    loop!.start();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("adds its listeners once however often it starts", () => {
    const { poll, refresh } = setup();
    loop!.start();
    loop!.start();
    expect(refresh).toHaveBeenCalledTimes(2);
    expect(vi.getTimerCount()).toBe(1);
    window.dispatchEvent(new Event("focus"));
    expect(poll).toHaveBeenCalledTimes(1);
  });

  it("after a stop, neither focus nor visibility restarts the timer until the next start", () => {
    setup();
    loop!.start();
    loop!.stop();
    expect(vi.getTimerCount()).toBe(0);
    window.dispatchEvent(new Event("focus"));
    becomes("visible");
    expect(vi.getTimerCount()).toBe(0);
    loop!.start();
    expect(vi.getTimerCount()).toBe(1);
  });

  it("does nothing without a page", () => {
    const { refresh } = setup(false);
    loop!.start();
    expect(refresh).not.toHaveBeenCalled();
    expect(vi.getTimerCount()).toBe(0);
  });
});
