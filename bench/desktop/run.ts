// Desktop benchmarks under Xvfb, each as a ratio against a bare WebKitGTK window measured in the
// same run (bench/desktop/empty_window.cpp, built as zuvo-bench-empty-window):
// - start-up: from asking WebKitWebDriver for a session (which starts the program) to the page's
//   first contentful paint;
// - invoke round trip: one "plugin:app|version" call against one empty script-message round trip.
// Run: node --import tsx bench/desktop/run.ts   (ZUVO_EXE / ZUVO_BENCH_BASELINE to override paths)
import { join } from "node:path";
import { Desktop, executable, repoRoot, waitFor } from "../../e2e/desktop/harness";

const baseline =
  process.env.ZUVO_BENCH_BASELINE ?? join(repoRoot, "build/bench/desktop/zuvo-bench-empty-window");
const runs = Number(process.env.ZUVO_BENCH_RUNS ?? 5);
const calls = 500;

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? (sorted[mid] ?? 0) : ((sorted[mid - 1] ?? 0) + (sorted[mid] ?? 0)) / 2;
};

async function measure(binary: string, roundTrip: string): Promise<{ startup: number; perCall: number }> {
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
    return { startup: paintedAt - desktop.sessionRequestedAt, perCall: total / calls };
  } finally {
    await desktop.stop();
  }
}

const ours = { startup: [] as number[], perCall: [] as number[] };
const bare = { startup: [] as number[], perCall: [] as number[] };
for (let i = 0; i < runs; i++) {
  const a = await measure(baseline, `() => window.webkit.messageHandlers.zuvo.postMessage({})`);
  const b = await measure(executable, `() => window.__ZUVO_INTERNALS__.invoke("plugin:app|version", {})`);
  bare.startup.push(a.startup);
  bare.perCall.push(a.perCall);
  ours.startup.push(b.startup);
  ours.perCall.push(b.perCall);
}

const line = (name: string, a: number, b: number, unit: string) =>
  console.log(
    `${name}: ${a.toFixed(3)} ${unit} vs baseline ${b.toFixed(3)} ${unit} — ratio ${(a / b).toFixed(2)}`,
  );
console.log(`desktop benchmarks, median of ${runs} runs under Xvfb`);
line("start-up to first paint", median(ours.startup), median(bare.startup), "ms");
line("invoke round trip", median(ours.perCall), median(bare.perCall), "ms");
