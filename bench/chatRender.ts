// Chat rendering in Chromium: an answer streamed at 500 tokens a second for 60 s (CHAT_BENCH_SECONDS
// shortens it) after a long conversation, against rendering the same final text once. Prints the
// longest and median frame and the long tasks (> 50 ms) while streaming, and the ratio of the
// longest streaming frame to the one-off render.   npx tsx bench/chatRender.ts
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import type { Page } from "playwright-core";
import { build } from "vite";
import { launchBrowser, REPO_ROOT } from "../e2e/web/harness";

const RATE = Number(process.env.CHAT_BENCH_RATE ?? 500);
const SECONDS = Number(process.env.CHAT_BENCH_SECONDS ?? 60);
const EARLIER_PAIRS = Number(process.env.CHAT_BENCH_PAIRS ?? 40);
const ORIGIN = "http://chat-bench.invalid";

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
    tab.evaluate(
      ([rate, seconds, pairs]) => window.chatRenderBench.renderFinalOnce(rate, seconds, pairs),
      args,
    ),
  );
  const streamed = await inFreshBrowser((tab) =>
    tab.evaluate(([rate, seconds, pairs]) => window.chatRenderBench.stream(rate, seconds, pairs), args),
  );

  const f = (ms: number) => `${ms.toFixed(1)} ms`;
  console.log(
    `chat render, ${RATE} tokens/s for ${SECONDS} s after ${EARLIER_PAIRS * 2} earlier messages ` +
      `(${streamed.tokens} tokens, ${streamed.chars} characters, ${streamed.frames} frames)`,
  );
  console.log(
    `  streaming: longest frame ${f(streamed.longestFrameMs)}, median frame ${f(streamed.medianFrameMs)}`,
  );
  console.log(
    `  streaming: long tasks (> 50 ms) ${streamed.longTasks}, longest ${f(streamed.longestTaskMs)}`,
  );
  console.log(`  baseline:  the final text rendered once ${f(once)}`);
  console.log(
    `  ratio:     longest streaming frame / one-off render = ${(streamed.longestFrameMs / once).toFixed(2)}`,
  );
  console.log(
    `  goal:      no long task while streaming (${streamed.longTasks === 0 ? "met" : "missed"}), ` +
      `median frame ≤ 16.7 ms (${streamed.medianFrameMs <= 16.7 ? "met" : "missed"})`,
  );
} finally {
  rmSync(work, { recursive: true, force: true });
}
