// @vitest-environment node
import { describe, expect, it } from "vitest";
import { hasSettled } from "../../test/deferred";
import { FIRST_PAINT_WAIT_MS, type FramePacer, nextPaint } from "./firstPaint";

function pacer(visible = true) {
  const frames: (() => void)[] = [];
  const tasks: (() => void)[] = [];
  const delayed: { callback: () => void; delayMs: number }[] = [];
  const fake: FramePacer = {
    visible: () => visible,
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
