// Scrolling a long conversation of chart answers in Chromium, against the same conversation
// without its charts: the longest frame and the time in long tasks while the list is scrolled from
// top to bottom and back in steps, one step a frame. Two paces: 240 px a frame, a fling, past which
// charts wait until the list slows down; and a pace just under the fling threshold, the fastest at
// which charts are drawn as they come, so that making and removing them is measured too. Prints one
// line per measure.
//
// The list without charts is shorter. It is scrolled down and back again until it has made as many
// steps as the list with charts: the longest of more frames is longer by chance alone, and one late
// frame is twice the others.
//   node --import tsx bench/chatCharts.ts
//
// The measured scroll starts once the opened conversation has settled: its answers' Markdown is
// parsed (a long conversation parses it over several tasks after it shows) and its scroll to the
// latest answer has come to rest. Scrolling while that still ran measured the opening, not the
// scroll, and the scroll to the latest answer fought the steps.
import type { Page } from "playwright-core";
import { signUp, startChatRailE2E } from "../e2e/web/chatRail";
import { FLING_PX_PER_FRAME } from "../web/chat/charts/budget";
import { reportMeasure } from "./report";

const ANSWERS = Number(process.env.CHAT_CHARTS_BENCH_ANSWERS ?? 40);
const ROUNDS = Number(process.env.CHAT_CHARTS_BENCH_ROUNDS ?? 3);
const FLING_STEP_PX = 240;
const DRAWING_STEP_PX = Math.floor(FLING_PX_PER_FRAME * 0.8);
const FRAME_MS = 16.7;

interface ScrollResult {
  longestFrameMs: number;
  longTaskMs: number;
  longTasks: number;
  steps: number;
  /** Frames that took over one and a half frames: a frame missed. */
  late: number;
}

async function openConversation(page: Page, title: RegExp): Promise<void> {
  const rail = page.getByTestId("chat-panel");
  await rail.getByRole("button", { name: "Conversation history" }).click();
  const history = rail.getByTestId("chat-history");
  await history.getByRole("button", { name: title }).click();
  await history.waitFor({ state: "detached" });
  await page.waitForFunction(
    (n) => document.querySelectorAll('[data-testid="message-list"] [data-testid="answer"]').length >= n,
    ANSWERS,
  );
  await page.waitForFunction(
    () => document.querySelectorAll('[data-testid="message-list"] .zuvo-md-pending').length === 0,
    undefined,
    { timeout: 120_000 },
  );
}

/** Resolves once the message list has kept its scroll position and height for ten frames. */
const AT_REST = `new Promise((resolve) => {
  const list = document.querySelector('[data-testid="message-list"]');
  let still = 0;
  let last = "";
  const check = () => {
    const now = list.scrollTop + "/" + list.scrollHeight;
    still = now === last ? still + 1 : 0;
    last = now;
    if (still >= 10) resolve();
    else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
})`;

/**
 * Scrolls the message list to the bottom and back, one step a frame, measuring as it goes; again
 * until it has made `steps` steps, when there are that many. Kept as page source: the test
 * runner's transform would add helpers to a function that the page lacks.
 */
const SCROLL_THROUGH = `async (step, steps) => {
  const list = document.querySelector('[data-testid="message-list"]');
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  let longTaskMs = 0;
  let longTasks = 0;
  const observer = new PerformanceObserver((entries) => {
    for (const entry of entries.getEntries()) {
      longTaskMs += entry.duration;
      longTasks += 1;
    }
  });
  observer.observe({ type: "longtask" });
  list.scrollTop = 0;
  let last = await frame();
  let longestFrameMs = 0;
  let made = 0;
  let late = 0;
  const to = async (top) => {
    list.scrollTop = top;
    const now = await frame();
    longestFrameMs = Math.max(longestFrameMs, now - last);
    if (now - last > ${FRAME_MS * 1.5}) late += 1;
    last = now;
    made += 1;
  };
  do {
    for (let top = 0; top < list.scrollHeight && (made < steps || !steps); top += step) await to(top);
    for (let top = list.scrollHeight; top > 0 && (made < steps || !steps); top -= step) await to(top);
  } while (made < steps);
  await frame();
  observer.disconnect();
  return { longestFrameMs, longTaskMs, longTasks, steps: made, late };
}`;

/** One pass down and back, or as many as make `steps` steps. */
const scrollThrough = (page: Page, step: number, steps = 0): Promise<ScrollResult> =>
  page.evaluate(`(${SCROLL_THROUGH})(${step}, ${steps})`) as Promise<ScrollResult>;

const env = await startChatRailE2E("chat-charts-bench");
try {
  const { page } = env.tracked;
  const email = await signUp(page, "charts-bench");
  const seed = env.standin.router.controlAction("POST chat/seed-chart-conversation");
  if (!seed) throw new Error("the stand-in has no chart conversation control");
  await seed({ email, count: ANSWERS });
  await seed({ email, count: ANSWERS, plain: true });

  const paces = [
    { step: FLING_STEP_PX, name: "chat charts conversation scroll" },
    { step: DRAWING_STEP_PX, name: "chat charts conversation scroll at a drawing pace" },
  ];
  const none = () => ({ frame: 0, tasks: 0, count: 0, late: 0, steps: 0 });
  const worst = paces.map(() => ({ charts: none(), plain: none() }));
  for (let round = 0; round < ROUNDS; round++) {
    // The list with charts first: the other makes as many steps as it made.
    const steps = paces.map(() => 0);
    for (const kind of ["charts", "plain"] as const) {
      await openConversation(page, kind === "charts" ? /Charts of \d+ tickers/ : /Outlooks of \d+ tickers/);
      for (const [i, pace] of paces.entries()) {
        // Charts that waited for the last pass to stop are drawn before the next one starts.
        await page.evaluate(AT_REST);
        const result = await scrollThrough(page, pace.step, steps[i]);
        steps[i] = result.steps;
        const w = worst[i]![kind];
        w.frame = Math.max(w.frame, result.longestFrameMs);
        w.tasks = Math.max(w.tasks, result.longTaskMs);
        w.count = Math.max(w.count, result.longTasks);
        w.late += result.late;
        w.steps += result.steps;
      }
    }
  }
  for (const [i, pace] of paces.entries()) {
    const { charts, plain } = worst[i]!;
    const context = `${ANSWERS} answers, ${pace.step} px a frame, worst of ${ROUNDS} rounds`;
    reportMeasure({
      name: `${pace.name}, longest frame`,
      ours: charts.frame,
      baseline: plain.frame,
      unit: "ms",
      baselineName: "the same answers without charts",
      goal: "≤ 1.5×",
      note: `${context}; frames missed ${charts.late} vs ${plain.late} of ${charts.steps} each`,
      digits: 1,
    });
    reportMeasure({
      name: `${pace.name}, time in long tasks`,
      // Less than one frame's worth of long tasks counts as one frame on both sides, so the ratio stays finite.
      ours: Math.max(charts.tasks, FRAME_MS),
      baseline: Math.max(plain.tasks, FRAME_MS),
      unit: "ms",
      baselineName: "the same answers without charts",
      goal: "≤ 1.5×",
      note: `${context}; long tasks ${charts.count} vs ${plain.count}`,
      digits: 1,
    });
  }
} finally {
  await env.close();
}
