import { afterEach, describe, expect, it, vi } from "vitest";
import { BEFORE_CLOSE_EVENT, createPendingSaves, flushWhenLeaving } from "./pendingSaves";

let stop: (() => void) | null = null;

afterEach(() => {
  stop?.();
  stop = null;
  Object.defineProperty(document, "visibilityState", { configurable: true, value: "visible" });
});

const hide = (state: "hidden" | "visible") => {
  Object.defineProperty(document, "visibilityState", { configurable: true, value: state });
  document.dispatchEvent(new Event("visibilitychange"));
};

describe("pending saves", () => {
  it.each([
    ["pagehide", () => window.dispatchEvent(new Event("pagehide"))],
    ["the page turning hidden", () => hide("hidden")],
    ["the desktop window closing", () => window.dispatchEvent(new Event(BEFORE_CLOSE_EVENT))],
  ])("are written on %s", (_label, leave) => {
    const saves = createPendingSaves();
    const flush = vi.fn();
    saves.register(flush);
    stop = flushWhenLeaving(saves);
    leave();
    expect(flush).toHaveBeenCalledTimes(1);
  });

  it("are not written when the page turns visible, nor after their removal or the listeners'", () => {
    const saves = createPendingSaves();
    const removed = vi.fn();
    const kept = vi.fn();
    saves.register(removed)();
    saves.register(kept);
    stop = flushWhenLeaving(saves);
    hide("visible");
    expect(kept).not.toHaveBeenCalled();
    window.dispatchEvent(new Event("pagehide"));
    expect(removed).not.toHaveBeenCalled();
    stop();
    stop = null;
    window.dispatchEvent(new Event("pagehide"));
    expect(kept).toHaveBeenCalledTimes(1);
  });

  it("a flush that throws does not stop the others", () => {
    const saves = createPendingSaves();
    const after = vi.fn();
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    saves.register(() => {
      throw new Error("quota");
    });
    saves.register(after);
    saves.flushAll();
    expect(after).toHaveBeenCalledTimes(1);
    expect(error).toHaveBeenCalled();
    error.mockRestore();
  });
});
