// Scrolling a long conversation of chart answers in Chromium, against the same conversation
// without its charts: the longest frame and the time in long tasks while the list is scrolled from
// top to bottom and back in steps, one step a frame. Prints one line per measure.
//   node --import tsx bench/chatCharts.ts
import type { Page } from "playwright-core";
import { signUp, startChatRailE2E } from "../e2e/web/chatRail";
import { reportMeasure } from "./report";

const ANSWERS = Number(process.env.CHAT_CHARTS_BENCH_ANSWERS ?? 40);
const ROUNDS = Number(process.env.CHAT_CHARTS_BENCH_ROUNDS ?? 3);
const STEP_PX = 240;
const FRAME_MS = 16.7;

interface ScrollResult {
  longestFrameMs: number;
  longTaskMs: number;
  longTasks: number;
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
}

/**
 * Scrolls the message list to the bottom and back, one step a frame, measuring as it goes. Kept as
 * page source: the test runner's transform would add helpers to a function that the page lacks.
 */
const SCROLL_THROUGH = `async (step) => {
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
  const to = async (top) => {
    list.scrollTop = top;
    const now = await frame();
    longestFrameMs = Math.max(longestFrameMs, now - last);
    last = now;
  };
  for (let top = 0; top < list.scrollHeight; top += step) await to(top);
  for (let top = list.scrollHeight; top > 0; top -= step) await to(top);
  await frame();
  observer.disconnect();
  return { longestFrameMs, longTaskMs, longTasks };
}`;

const scrollThrough = (page: Page): Promise<ScrollResult> =>
  page.evaluate(`(${SCROLL_THROUGH})(${STEP_PX})`) as Promise<ScrollResult>;

const env = await startChatRailE2E("chat-charts-bench");
try {
  const { page } = env.tracked;
  const email = await signUp(page, "charts-bench");
  const seed = env.standin.router.controlAction("POST chat/seed-chart-conversation");
  if (!seed) throw new Error("the stand-in has no chart conversation control");
  await seed({ email, count: ANSWERS });
  await seed({ email, count: ANSWERS, plain: true });

  const worst = { charts: { frame: 0, tasks: 0, count: 0 }, plain: { frame: 0, tasks: 0, count: 0 } };
  for (let round = 0; round < ROUNDS; round++) {
    for (const kind of ["plain", "charts"] as const) {
      await openConversation(page, kind === "charts" ? /Charts of \d+ tickers/ : /Outlooks of \d+ tickers/);
      const result = await scrollThrough(page);
      const w = worst[kind];
      w.frame = Math.max(w.frame, result.longestFrameMs);
      w.tasks = Math.max(w.tasks, result.longTaskMs);
      w.count = Math.max(w.count, result.longTasks);
    }
  }
  const context = `${ANSWERS} answers, worst of ${ROUNDS} rounds`;
  reportMeasure({
    name: "chat charts conversation scroll, longest frame",
    ours: worst.charts.frame,
    baseline: worst.plain.frame,
    unit: "ms",
    baselineName: "the same answers without charts",
    goal: "≤ 1.5×",
    note: context,
    digits: 1,
  });
  reportMeasure({
    name: "chat charts conversation scroll, time in long tasks",
    // Less than one frame's worth of long tasks counts as one frame on both sides, so the ratio stays finite.
    ours: Math.max(worst.charts.tasks, FRAME_MS),
    baseline: Math.max(worst.plain.tasks, FRAME_MS),
    unit: "ms",
    baselineName: "the same answers without charts",
    goal: "≤ 1.5×",
    note: `${context}; long tasks ${worst.charts.count} vs ${worst.plain.count}`,
    digits: 1,
  });
} finally {
  await env.close();
}
