// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { type FreezeWatchdogEnv, startFreezeWatchdog } from "./freezeWatchdog";

function fakePage(isMobile = true) {
  let clock = 0;
  let frames: Array<{ id: number; run: () => void }> = [];
  let nextId = 1;
  const listeners = new Map<string, (event: Event) => void>();
  const doc = {
    visibilityState: "visible",
    addEventListener: (type: string, fn: (event: Event) => void) => listeners.set(type, fn),
    removeEventListener: (type: string) => listeners.delete(type),
  };
  const env: FreezeWatchdogEnv = {
    isMobile,
    now: () => clock,
    requestFrame: (run) => {
      frames.push({ id: nextId, run });
      return nextId++;
    },
    cancelFrame: (id) => {
      frames = frames.filter((frame) => frame.id !== id);
    },
    reload: vi.fn(),
    document: doc as unknown as FreezeWatchdogEnv["document"],
    window: doc as unknown as FreezeWatchdogEnv["window"],
  };
  const runFrames = () => {
    const due = frames;
    frames = [];
    for (const frame of due) frame.run();
  };
  return {
    env,
    listeners,
    runFrames,
    advance: (ms: number) => {
      clock += ms;
    },
    pendingFrames: () => frames.length,
  };
}

describe("the frame watchdog", () => {
  it("reloads when shown after more than 10 s without a frame, measured from the last frame before", () => {
    const page = fakePage();
    const stop = startFreezeWatchdog(page.env);
    page.runFrames();
    page.advance(10_001);
    page.listeners.get("visibilitychange")?.(new Event("visibilitychange"));
    expect(page.env.reload).not.toHaveBeenCalled();
    // The frame loop's own frame runs in the same frame as the second look.
    page.runFrames();
    expect(page.env.reload).toHaveBeenCalledTimes(1);
    stop();
    expect(page.pendingFrames()).toBe(0);
    expect(page.listeners.size).toBe(0);
  });

  it("leaves a page alone that had a frame within 10 s", () => {
    const page = fakePage();
    startFreezeWatchdog(page.env);
    page.advance(10_000);
    page.runFrames();
    page.advance(5_000);
    page.listeners.get("visibilitychange")?.(new Event("visibilitychange"));
    page.runFrames();
    expect(page.env.reload).not.toHaveBeenCalled();
  });

  it("reloads a page restored from the back-forward cache, and does nothing off touch devices", () => {
    const page = fakePage();
    startFreezeWatchdog(page.env);
    page.listeners.get("pageshow")?.(Object.assign(new Event("pageshow"), { persisted: false }));
    expect(page.env.reload).not.toHaveBeenCalled();
    page.listeners.get("pageshow")?.(Object.assign(new Event("pageshow"), { persisted: true }));
    expect(page.env.reload).toHaveBeenCalledTimes(1);

    const desktop = fakePage(false);
    startFreezeWatchdog(desktop.env);
    expect(desktop.pendingFrames()).toBe(0);
    expect(desktop.listeners.size).toBe(0);
  });
});
