// Desktop benchmarks under Xvfb, each as a ratio against a bare WebKitGTK window measured in the
// same run (bench/desktop/empty_window.cpp, built as zuvo-bench-empty-window):
// - start-up: from asking WebKitWebDriver for a session (which starts the program) to the page's
//   first contentful paint;
// - invoke round trip: one "plugin:app|version" call against one empty script-message round trip.
// Runs alternate between the two programs so both see the same load; the figures are medians,
// with the range of the runs beside them. One more run of ours with ZUVO_STARTUP_TRACE set prints
// where its start-up time went.
// Run: node --import tsx bench/desktop/run.ts   (ZUVO_EXE / ZUVO_BENCH_BASELINE to override paths)
import { join } from "node:path";
import { Desktop, executable, repoRoot, waitFor } from "../../e2e/desktop/harness";
import { reportMeasure } from "../report";

const baseline =
  process.env.ZUVO_BENCH_BASELINE ?? join(repoRoot, "build/bench/desktop/zuvo-bench-empty-window");
const runs = Number(process.env.ZUVO_BENCH_RUNS ?? 5);
const calls = 500;

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? (sorted[mid] ?? 0) : ((sorted[mid - 1] ?? 0) + (sorted[mid] ?? 0)) / 2;
};
const range = (values: number[], digits: number) =>
  `runs ${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)}`;

interface Run {
  startup: number;
  perCall: number;
  output: string;
  page: string;
}

async function measure(binary: string, roundTrip: string): Promise<Run> {
  const desktop = new Desktop();
  try {
    const session = await desktop.start(binary);
    const paintedAt = await waitFor("the first contentful paint", async () => {
      const at = await session.execute<number | null>(
        `const paint = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
         return paint ? performance.timeOrigin + paint.startTime : null;`,
      );
      return at ?? undefined;
    });
    // The page's own stages, relative to its navigation start.
    const page = await session.execute<string>(
      `const n = performance.getEntriesByType("navigation")[0];
       const paint = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
       const scripts = performance.getEntriesByType("resource").filter((e) => e.initiatorType === "script" || e.name.endsWith(".js"));
       const f = (v) => (v === undefined ? "?" : v.toFixed(0));
       return n ? "document " + f(n.responseEnd) + " ms, interactive " + f(n.domInteractive) + " ms, loaded " +
         f(n.loadEventEnd) + " ms, first paint " + f(paint && paint.startTime) + " ms, " + scripts.length + " scripts before then"
         : "no navigation timing";`,
    );
    const total = await session.executeAsync<number>(
      `const [count, done] = arguments;
       const once = ${roundTrip};
       (async () => {
         await once();
         const start = performance.now();
         for (let i = 0; i < count; i++) await once();
         done(performance.now() - start);
       })();`,
      [calls],
    );
    return {
      startup: paintedAt - desktop.sessionRequestedAt,
      perCall: total / calls,
      output: desktop.output,
      page,
    };
  } finally {
    await desktop.stop();
  }
}

const bareRoundTrip = `() => window.webkit.messageHandlers.zuvo.postMessage({})`;
const ourRoundTrip = `() => window.__ZUVO_INTERNALS__.invoke("plugin:app|version", {})`;
const ours = { startup: [] as number[], perCall: [] as number[] };
const bare = { startup: [] as number[], perCall: [] as number[] };
for (let i = 0; i < runs; i++) {
  const a = await measure(baseline, bareRoundTrip);
  const b = await measure(executable, ourRoundTrip);
  bare.startup.push(a.startup);
  bare.perCall.push(a.perCall);
  ours.startup.push(b.startup);
  ours.perCall.push(b.perCall);
}

console.log(`desktop benchmarks, median of ${runs} runs each under Xvfb, the two programs taking turns`);
reportMeasure({
  name: "start-up to first contentful paint",
  ours: median(ours.startup),
  baseline: median(bare.startup),
  unit: "ms",
  baselineName: "the empty WebKitGTK window",
  goal: "≤ 1.2×",
  note: `ours ${range(ours.startup, 0)}, baseline ${range(bare.startup, 0)}`,
  digits: 0,
});
reportMeasure({
  name: "invoke round trip (plugin:app|version)",
  ours: median(ours.perCall),
  baseline: median(bare.perCall),
  unit: "ms",
  baselineName: "an empty script-message round trip",
  goal: "≤ 1.5×",
  note: `ours ${range(ours.perCall, 3)}, baseline ${range(bare.perCall, 3)}`,
  digits: 3,
});

// Where our start-up went: the program's own marks, then the page's stages.
process.env.ZUVO_STARTUP_TRACE = "1";
const traced = await measure(executable, ourRoundTrip);
delete process.env.ZUVO_STARTUP_TRACE;
console.log(`\nwhere start-up went (one traced run, ${traced.startup.toFixed(0)} ms to first paint):`);
for (const line of traced.output.split("\n")) if (line.startsWith("[startup]")) console.log(`  ${line}`);
console.log(`  page: ${traced.page}`);
