// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { hasSettled } from "../../test/deferred";
import { FIRST_PAINT_WAIT_MS, type FramePacer, nextPaint } from "./firstPaint";

function pacer(visible = true, painted = false) {
  const frames: (() => void)[] = [];
  const tasks: (() => void)[] = [];
  const delayed: { callback: () => void; delayMs: number }[] = [];
  const fake: FramePacer = {
    visible: () => visible,
    painted: () => painted,
    requestFrame: (callback) => frames.push(callback),
    queueTask: (callback, delayMs = 0) =>
      delayMs ? delayed.push({ callback, delayMs }) : tasks.push(callback),
  };
  const run = (queue: (() => void)[]) => {
    for (const callback of queue.splice(0)) callback();
  };
  return {
    fake,
    frames,
    tasks,
    delayed,
    runFrames: () => run(frames),
    runTasks: () => run(tasks),
  };
}

describe("nextPaint", () => {
  it("settles in the task after the next frame, not before the frame has rendered", async () => {
    const p = pacer();
    const painted = nextPaint(p.fake);
    p.runTasks();
    expect(await hasSettled(painted)).toBe(false);
    p.runFrames();
    // The frame callback runs before the frame renders: still waiting for the task behind it.
    expect(await hasSettled(painted)).toBe(false);
    expect(p.tasks).toHaveLength(1);
    p.runTasks();
    expect(await hasSettled(painted)).toBe(true);
  });

  it("goes on after its longest wait when no frame comes", async () => {
    const p = pacer();
    const painted = nextPaint(p.fake);
    expect(p.delayed.map((task) => task.delayMs)).toEqual([FIRST_PAINT_WAIT_MS]);
    expect(await hasSettled(painted)).toBe(false);
    p.delayed[0]?.callback();
    expect(await hasSettled(painted)).toBe(true);
  });

  it("does not wait on a hidden page, which gets no frames", async () => {
    const p = pacer(false);
    expect(await hasSettled(nextPaint(p.fake))).toBe(true);
    expect(p.frames).toHaveLength(0);
  });
});

describe("afterFirstPaint", () => {
  // Its wait is the module's own, shared by every call: each case starts from a fresh module.
  const fresh = async () => {
    vi.resetModules();
    return (await import("./firstPaint")).afterFirstPaint;
  };

  it("settles at once when the document painted before any script ran", async () => {
    const afterFirstPaint = await fresh();
    const p = pacer(true, true);
    expect(await hasSettled(afterFirstPaint(p.fake))).toBe(true);
    expect(p.frames).toHaveLength(0);
  });

  it("waits for the next frame before the first paint, and later calls share that wait", async () => {
    const afterFirstPaint = await fresh();
    const p = pacer();
    const first = afterFirstPaint(p.fake);
    expect(afterFirstPaint(pacer(true, true).fake)).toBe(first);
    expect(await hasSettled(first)).toBe(false);
    p.runFrames();
    p.runTasks();
    expect(await hasSettled(first)).toBe(true);
  });
});
