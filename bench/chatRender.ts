// Chat rendering in Chromium: an answer streamed at 500 tokens a second for 60 s (CHAT_BENCH_SECONDS
// shortens it) after a long conversation, and answers of 1 MB (one paragraph, many paragraphs, a
// 3,000-row table) streamed in 100 frames or restored at once, each against rendering the same
// final text once in one go; and the same stream (CHAT_RECORDING_BENCH_SECONDS, 20 s) with the
// product library's session recording on, against it off. Prints one line per measure: ours vs
// baseline — ratio, and the goal.
//   npx tsx bench/chatRender.ts
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import type { Page } from "playwright-core";
import { build } from "vite";
import { launchBrowser, REPO_ROOT } from "../e2e/web/harness";
import { RECORDING_CONFIG } from "../standin/productAnalytics";
import type { LargeAnswer, LargeResult, StreamResult } from "./chatRenderPage";
import { reportMeasure } from "./report";

const RATE = Number(process.env.CHAT_BENCH_RATE ?? 500);
const SECONDS = Number(process.env.CHAT_BENCH_SECONDS ?? 60);
const EARLIER_PAIRS = Number(process.env.CHAT_BENCH_PAIRS ?? 40);
const RECORDING_SECONDS = Number(process.env.CHAT_RECORDING_BENCH_SECONDS ?? 20);
const ORIGIN = "http://chat-bench.invalid";
const PRODUCT_HOST = "product.chat-bench.invalid";

const work = mkdtempSync(join(tmpdir(), "zuvo-chat-bench-"));
const out = join(work, "site");
try {
  await build({
    configFile: join(REPO_ROOT, "vite.config.ts"),
    mode: "production",
    logLevel: "warn",
    publicDir: false,
    // A library build leaves React's production switch to its user: this page is that user.
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      outDir: out,
      emptyOutDir: true,
      cssCodeSplit: false,
      lib: {
        entry: join(REPO_ROOT, "bench/chatRenderPage.tsx"),
        formats: ["es"],
        fileName: () => "bench.js",
      },
    },
  });
  const files = new Map(readdirSync(out).map((name) => [`/${name}`, readFileSync(join(out, name))]));
  const css = [...files.keys()].filter((name) => name.endsWith(".css"));
  const page = `<!doctype html><meta charset="utf-8"><title>chat render bench</title>${css
    .map((name) => `<link rel="stylesheet" href="${name}">`)
    .join(
      "",
    )}<body style="margin:0;background:#09090b;color:#fafaf9"><div id="root"></div><script type="module" src="/bench.js"></script>`;

  // The product library's host: its start-up configuration with recording on, and every post taken.
  let recordingPosts = 0;
  const productCors = {
    "access-control-allow-origin": ORIGIN,
    "access-control-allow-credentials": "true",
    "access-control-allow-headers": "content-type",
  };

  /** Runs `measure` in a page of a browser of its own, so that no garbage of another run is collected in it. */
  async function inFreshBrowser<T>(measure: (tab: Page) => Promise<T>): Promise<T> {
    const launched = await launchBrowser({ trustStandin: false });
    try {
      const context = await launched.browser.newContext({ viewport: { width: 1280, height: 900 } });
      const tab = await context.newPage();
      await tab.route(`${ORIGIN}/**`, (route) => {
        const path = new URL(route.request().url()).pathname;
        if (path === "/") return route.fulfill({ contentType: "text/html", body: page });
        const body = files.get(path);
        if (!body) return route.fulfill({ status: 404, body: "" });
        const type = extname(path) === ".css" ? "text/css" : "text/javascript";
        return route.fulfill({ contentType: type, body });
      });
      await tab.route(`https://${PRODUCT_HOST}/**`, (route) => {
        const request = route.request();
        const path = new URL(request.url()).pathname;
        if (request.method() === "OPTIONS") return route.fulfill({ status: 204, headers: productCors });
        if (path.startsWith("/s/")) recordingPosts += 1;
        const body = path.startsWith("/flags")
          ? { ...RECORDING_CONFIG, featureFlags: {}, errorsWhileComputingFlags: false }
          : /^\/array\/[^/]+\/config$/.test(path)
            ? RECORDING_CONFIG
            : { status: 1 };
        return route.fulfill({
          headers: productCors,
          contentType: "application/json",
          body: JSON.stringify(body),
        });
      });
      tab.on("pageerror", (error) => console.error(`[page] ${error.message}`));
      tab.on("console", (message) => {
        if (message.type() === "error" || message.text().startsWith("[chat-bench]")) {
          console.error(`[page] ${message.text()}`);
        }
      });
      await tab.goto(`${ORIGIN}/`);
      await tab.waitForFunction(() => window.chatRenderBench !== undefined);
      const result = await measure(tab);
      await context.close();
      return result;
    } finally {
      await launched.close();
    }
  }

  const args = [RATE, SECONDS, EARLIER_PAIRS] as const;
  const once = await inFreshBrowser((tab) =>
    tab.evaluate(([rate, seconds]) => window.chatRenderBench.renderFinalOnce(rate, seconds), args),
  );
  const streamed = await inFreshBrowser((tab) =>
    tab.evaluate(([rate, seconds, pairs]) => window.chatRenderBench.stream(rate, seconds, pairs), args),
  );

  const f = (ms: number) => `${ms.toFixed(1)} ms`;
  const met = (ok: boolean) => (ok ? "met" : "missed");
  const line = (measure: string, ours: number, baseline: number, goal: string) =>
    console.log(
      `${measure}: ${f(ours)} vs ${f(baseline)} one-off render — ${(ours / baseline).toFixed(2)}× (goal: ${goal})`,
    );
  console.log(
    `chat render: ${RATE} tokens/s for ${SECONDS} s after ${EARLIER_PAIRS * 2} earlier messages ` +
      `(${streamed.tokens} tokens, ${streamed.chars} characters, ${streamed.frames} frames; ` +
      `median frame ${f(streamed.medianFrameMs)}, ${streamed.longTasks} long tasks, longest ${f(streamed.longestTaskMs)})`,
  );
  line(
    `chat streaming at ${RATE} tokens/s, longest frame`,
    streamed.longestFrameMs,
    once,
    `every frame < 50 ms and median ≤ 16.7 ms, ${met(streamed.longestFrameMs < 50 && streamed.medianFrameMs <= 16.7)}`,
  );

  // The same stream with the product library recording the page, against it off.
  const recordingArgs = [RATE, RECORDING_SECONDS, EARLIER_PAIRS] as const;
  // A pointer move first, in both runs: the recorder holds its uploads until the user acts.
  const runStream = async (tab: Page): Promise<StreamResult> => {
    await tab.mouse.move(600, 400);
    await tab.mouse.move(640, 420);
    return tab.evaluate(
      ([rate, seconds, pairs]) => window.chatRenderBench.stream(rate, seconds, pairs),
      recordingArgs,
    );
  };
  const unrecorded = await inFreshBrowser(runStream);
  recordingPosts = 0;
  const recorded = await inFreshBrowser(async (tab) => {
    await tab.evaluate((host) => window.chatRenderBench.startRecording(host), PRODUCT_HOST);
    return runStream(tab);
  });
  if (recordingPosts === 0) throw new Error("the recording sent nothing while the answer streamed");
  const recordingMeasure = `chat streaming at ${RATE} tokens/s for ${RECORDING_SECONDS} s, session recording on`;
  const recordingGoal = `none set; with recording on, the stream's own: every frame < 50 ms and median ≤ 16.7 ms, ${met(recorded.longestFrameMs < 50 && recorded.medianFrameMs <= 16.7)}`;
  reportMeasure({
    name: `${recordingMeasure}, median frame`,
    ours: recorded.medianFrameMs,
    baseline: unrecorded.medianFrameMs,
    unit: "ms",
    baselineName: "recording off",
    goal: recordingGoal,
    note: `${recordingPosts} recording posts`,
  });
  reportMeasure({
    name: `${recordingMeasure}, longest frame`,
    ours: recorded.longestFrameMs,
    baseline: unrecorded.longestFrameMs,
    unit: "ms",
    baselineName: "recording off",
    goal: recordingGoal,
    note: `long tasks ${recorded.longTasks} vs ${unrecorded.longTasks}, longest ${f(recorded.longestTaskMs)} vs ${f(unrecorded.longestTaskMs)}`,
  });

  const LARGE: [LargeAnswer, string][] = [
    ["paragraph", "1 MB answer in one paragraph"],
    ["paragraphs", "1 MB answer in 100 frames"],
    ["table", "3,000-row table"],
  ];
  for (const [kind, label] of LARGE) {
    const baseline = await inFreshBrowser((tab) =>
      tab.evaluate((k) => window.chatRenderBench.renderLargeOnce(k), kind),
    );
    for (const mode of ["streamed", "restored"] as const) {
      const result: LargeResult = await inFreshBrowser((tab) =>
        tab.evaluate(([k, m]) => window.chatRenderBench.large(k, m), [kind, mode] as const),
      );
      line(
        `${label}, ${mode}, longest task`,
        result.longestTaskMs,
        baseline,
        `no task over 200 ms, ${met(result.longestTaskMs <= 200)}; all parsed after ${f(result.settledMs)}, longest frame ${f(result.longestFrameMs)}`,
      );
    }
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
