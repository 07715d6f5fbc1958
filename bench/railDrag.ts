// Frames in Chromium against the stand-in while the explorer's handle is dragged for 2 s with six
// panels open, against the same pointer path with the button up (the pointer only hovers). Both
// runs record every frame's interval and the long tasks (50 ms or more) seen meanwhile.
//   node --import tsx bench/railDrag.ts
import type { Page } from "playwright-core";
import { demoPassword, newPage, runInPalette, signInWithEmail, startWebE2E } from "../e2e/web/harness";
import { reportMeasure } from "./report";

const PATH_MS = Number(process.env.RAIL_DRAG_BENCH_MS ?? 2_000);
/** How far right of the handle the pointer swings; the explorer stops at its widest on the way. */
const SWING_PX = 260;
const STEP_MS = 8;
const PALETTE_QUERIES = ["port", "set", "aapl", "msft", "nvda"];

interface Frames {
  medianMs: number;
  longestMs: number;
  frames: number;
  longTasks: number;
}

/**
 * Moves the pointer right of `x` and back along a half sine over the path's time, one small move
 * every few milliseconds, and returns the frame intervals and long tasks recorded in the page.
 */
async function followPath(page: Page, x: number, y: number, pressed: boolean): Promise<Frames> {
  await page.mouse.move(x, y);
  if (pressed) await page.mouse.down();
  // A script text, not a function: the test runner's transform would name inner functions with a
  // helper the page does not have.
  await page.evaluate(`(() => {
    const record = { intervals: [], longTasks: 0, running: true };
    const observer = new PerformanceObserver((list) => { record.longTasks += list.getEntries().length; });
    observer.observe({ type: "longtask" });
    record.stop = () => { record.running = false; observer.disconnect(); };
    let last = null;
    const tick = (now) => {
      if (last !== null) record.intervals.push(now - last);
      last = now;
      if (record.running) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    window.__railDragBench = record;
  })()`);
  const start = performance.now();
  for (;;) {
    const elapsed = performance.now() - start;
    if (elapsed >= PATH_MS) break;
    await page.mouse.move(x + SWING_PX * Math.sin((Math.PI * elapsed) / PATH_MS), y);
    const wait = STEP_MS - ((performance.now() - start) % STEP_MS);
    await new Promise((done) => setTimeout(done, wait));
  }
  await page.mouse.move(x, y);
  const counted = await page.evaluate<{ intervals: number[]; longTasks: number }>(`new Promise((done) => {
    const record = window.__railDragBench;
    // One more frame so a long task still running at the path's end is reported.
    requestAnimationFrame(() => setTimeout(() => {
      record.stop();
      done({ intervals: record.intervals, longTasks: record.longTasks });
    }, 0));
  })`);
  if (pressed) await page.mouse.up();
  const sorted = [...counted.intervals].sort((a, b) => a - b);
  return {
    medianMs: sorted[Math.floor(sorted.length / 2)] ?? Number.NaN,
    longestMs: sorted.at(-1) ?? Number.NaN,
    frames: sorted.length,
    longTasks: counted.longTasks,
  };
}

const env = await startWebE2E();
try {
  const tracked = await newPage(env.browser);
  const { page } = tracked;
  await page.goto("/");
  await signInWithEmail(page, "demo@zuvo.local", demoPassword(env.dataDir));
  await page.getByTestId("explorer-rail").waitFor();
  for (const query of PALETTE_QUERIES) await runInPalette(page, query);
  const panels = page.locator("[data-panel-tab]");
  await page.waitForFunction(() => document.querySelectorAll("[data-panel-tab]").length >= 6);
  const open = await panels.count();

  const box = await page.getByTestId("rail-handle-left").boundingBox();
  if (!box) throw new Error("the explorer's resize handle is not on screen");
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  // Let the panels' first loads settle before either run.
  await page.waitForTimeout(1_000);
  const hover = await followPath(page, x, y, false);
  const drag = await followPath(page, x, y, true);
  await tracked.context.close();

  const note = (frames: Frames) =>
    `${frames.frames} frames, ${frames.longTasks} long tasks, longest frame ${frames.longestMs.toFixed(1)} ms ` +
    `(${(frames.longestMs / frames.medianMs).toFixed(1)}× the median)`;
  reportMeasure({
    name: `explorer handle drag with ${open} panels open, median frame`,
    ours: drag.medianMs,
    baseline: hover.medianMs,
    unit: "ms",
    baselineName: "the same pointer path without a drag",
    goal: "≤ 1.5×",
    note: `drag: ${note(drag)}; without: ${note(hover)}`,
  });
  reportMeasure({
    name: `explorer handle drag with ${open} panels open, longest frame`,
    ours: drag.longestMs,
    baseline: hover.longestMs,
    unit: "ms",
    baselineName: "the same pointer path without a drag",
    goal: "no long task",
    note: `${drag.longTasks} long tasks during the drag, ${hover.longTasks} without`,
  });
} finally {
  await env.close();
}
