// Main-thread time per frame in Chromium against the stand-in: while the introduction's welcome
// step animates (ticker bands, chart carousel) and while a tour follows its anchor, each against
// the idle workspace measured in the same run. Also counts long tasks (50 ms or more).
//   node --import tsx bench/onboardingFrames.ts
import type { Page } from "playwright-core";
import { demoPassword, newPage, signInWithEmail, startWebE2E } from "../e2e/web/harness";
import { reportMeasure } from "./report";

const WINDOW_MS = Number(process.env.ONBOARDING_BENCH_MS ?? 4_000);

interface FrameCost {
  msPerFrame: number;
  frames: number;
  longTasks: number;
}

/** Busy main-thread time over a window, divided by the frames drawn in it. */
async function measure(page: Page): Promise<FrameCost> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const busy = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration")?.value ?? 0;
  };
  const before = await busy();
  // A script text, not a function: the test runner's transform would name inner functions with a
  // helper the page does not have.
  const counted = await page.evaluate<{ frames: number; longTasks: number }>(`new Promise((done) => {
    let frames = 0;
    let longTasks = 0;
    const observer = new PerformanceObserver((list) => { longTasks += list.getEntries().length; });
    observer.observe({ type: "longtask" });
    const end = performance.now() + ${WINDOW_MS};
    const tick = (now) => {
      frames += 1;
      if (now < end) requestAnimationFrame(tick);
      else { observer.disconnect(); done({ frames, longTasks }); }
    };
    requestAnimationFrame(tick);
  })`);
  const seconds = (await busy()) - before;
  await cdp.detach();
  return { msPerFrame: (seconds * 1000) / Math.max(1, counted.frames), ...counted };
}

const env = await startWebE2E();
try {
  const fresh = await newPage(env.browser, { freshDevice: true });
  await fresh.page.goto("/");
  await fresh.page.getByTestId("onboarding-carousel").waitFor();
  const welcome = await measure(fresh.page);
  await fresh.context.close();

  const tracked = await newPage(env.browser);
  const { page } = tracked;
  await page.goto("/");
  await signInWithEmail(page, "demo@zuvo.local", demoPassword(env.dataDir));
  await page.locator("[data-onboarding='chat-tabs']").waitFor();
  const idle = await measure(page);

  // The chat tour's first card points at the chat tabs and follows them every frame.
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage))
      if (key.startsWith("zuvo:tour:")) localStorage.removeItem(key);
  });
  await page.getByTestId("explorer").getByRole("button", { name: "Settings" }).click();
  await page.getByTestId("tour-row-chat-advanced").getByRole("button").click();
  await page.getByTestId("tour-spotlight").waitFor();
  const touring = await measure(page);
  await tracked.context.close();

  const note = (cost: FrameCost) => `${cost.frames} frames, ${cost.longTasks} long tasks`;
  reportMeasure({
    name: "onboarding welcome step, main-thread time per frame",
    ours: welcome.msPerFrame,
    baseline: idle.msPerFrame,
    unit: "ms",
    baselineName: "the idle workspace",
    goal: "≤ 1.3×, no long task",
    note: note(welcome),
  });
  reportMeasure({
    name: "tour tracking its anchor, main-thread time per frame",
    ours: touring.msPerFrame,
    baseline: idle.msPerFrame,
    unit: "ms",
    baselineName: "the idle workspace",
    goal: "≤ 1.3×, no long task",
    note: note(touring),
  });
} finally {
  await env.close();
}
