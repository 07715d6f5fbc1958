// Desktop benchmarks under Xvfb, each as a ratio against a bare WebKitGTK window measured in the
// same run (bench/desktop/empty_window.cpp, built as zuvo-bench-empty-window):
// - start-up: from asking WebKitWebDriver for a session (which starts the program) to the page's
//   first contentful paint;
// - invoke round trip: one "plugin:app|version" call against one empty script-message round trip,
//   with both pages idle: each program gets the desktop's reduced-motion setting from the GTK
//   settings of its own configuration folder, so that nothing animates in either page once
//   settled. This is the bridge's own cost, and the figure with the goal. For it the two programs
//   run at the same time and take turns by batches of calls, so that both see the same load; the
//   same calls with the programs one after the other are printed beside it.
// - without a goal, the same calls right after the first paint (while our page still loads and
//   runs its start-up and the bare window has nothing to do) and once each page has settled
//   (loaded, its finite animations over, its main thread free of long work for a second) with
//   motion on: the settled page still animates its endless ticker bands, and under Xvfb every
//   frame of any animation, however small, is a full-window present that keeps our UI process's
//   main thread waiting on the X server, where every call is answered. So is what sending one call
//   costs the page.
// Otherwise runs alternate between the two programs so both see the same load; the figures are medians,
// with the range of the runs beside them. One more run of ours with ZUVO_STARTUP_TRACE and
// ZUVO_BRIDGE_TRACE set prints where its start-up time went and where the calls' time went, and
// one of the baseline with ZUVO_STARTUP_TRACE set its own start-up marks.
// Run: node --import tsx bench/desktop/run.ts   (ZUVO_EXE / ZUVO_BENCH_BASELINE to override paths)
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Desktop, executable, repoRoot, type Session, waitFor } from "../../e2e/desktop/harness";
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
  /** Per call, right after the first paint. */
  bootPerCall: number;
  /** Per call, once the page has settled (or a minute after its first paint, if it did not). */
  perCall: number;
  settled: boolean;
  /** Whether no animation ran in the page when the settled calls began. */
  still: boolean;
  /** Per call, the page's own time to send it: a burst of calls without waiting for replies. */
  sendMicros: number;
  output: string;
  page: string;
  /** The native side's trace lines (ZUVO_BRIDGE_TRACE) printed during the calls at boot and once settled. */
  bootBridge: string[];
  bridge: string[];
}

const perCallScript = (roundTrip: string) =>
  `const [count, done] = arguments;
   const once = ${roundTrip};
   (async () => {
     await once();
     const start = performance.now();
     for (let i = 0; i < count; i++) await once();
     done(performance.now() - start);
   })();`;

const sendScript = (roundTrip: string) =>
  `const [count, done] = arguments;
   const once = ${roundTrip};
   (async () => {
     const replies = [];
     const start = performance.now();
     for (let i = 0; i < count; i++) replies.push(once());
     const sent = performance.now() - start;
     await Promise.all(replies);
     done(sent);
   })();`;

/**
 * Loaded, no finite animation running, and a second of 50 ms timers none of which ran 15 ms late;
 * false when that did not come within a minute (the calls are then measured all the same).
 */
async function settle(session: Session): Promise<boolean> {
  return waitFor(
    "the page to settle",
    async () => {
      const quiet = await session.executeAsync<boolean>(
        `const [done] = arguments;
         const loaded = document.readyState === "complete" &&
           document.getAnimations().every((a) => a.playState !== "running" || a.effect?.getComputedTiming().iterations === Infinity);
         if (!loaded) return done(false);
         let worst = 0;
         let left = 20;
         const tick = (due) => setTimeout(() => {
           worst = Math.max(worst, performance.now() - due);
           if (--left === 0) return done(worst < 15);
           tick(performance.now() + 50);
         }, 50);
         tick(performance.now() + 50);`,
      );
      return quiet ? true : undefined;
    },
    60_000,
  ).catch(() => false);
}

const bridgeLines = (output: string) => output.split("\n").filter((line) => line.startsWith("[bridge]"));

/** Both programs' desktop setting for reduced motion (GTK's animations off), in the run's own folder. */
const reducedMotion = (folder: string) => {
  mkdirSync(join(folder, "config/gtk-3.0"), { recursive: true });
  writeFileSync(join(folder, "config/gtk-3.0/settings.ini"), "[Settings]\ngtk-enable-animations=false\n");
};

async function measure(binary: string, roundTrip: string, prepare?: (folder: string) => void): Promise<Run> {
  const desktop = new Desktop();
  try {
    const session = await desktop.start(binary, prepare);
    // 500 calls of a page busy with its start-up can take longer than the default 30 s.
    await session.call("POST", "/timeouts", { script: 180_000 });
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
       const marks = performance.getEntriesByType("mark").map((m) => m.name + " " + f(m.startTime) + " ms").join(", ");
       return n ? "document " + f(n.responseEnd) + " ms, interactive " + f(n.domInteractive) + " ms, loaded " +
         f(n.loadEventEnd) + " ms, first paint " + f(paint && paint.startTime) + " ms, " + scripts.length + " scripts before then" +
         (marks ? "; marks: " + marks : "")
         : "no navigation timing";`,
    );
    const navigationStartedAt = await session.execute<number>("return performance.timeOrigin;");
    const printedBefore = (lines: Set<string>) =>
      bridgeLines(desktop.output).filter((line) => !lines.has(line));
    const beforeBoot = new Set(bridgeLines(desktop.output));
    const bootTotal = await session.executeAsync<number>(perCallScript(roundTrip), [calls]);
    const bootBridge = printedBefore(beforeBoot);
    const settled = await settle(session);
    const still = await session.execute<boolean>(
      `return document.getAnimations().every((a) => a.playState !== "running");`,
    );
    const beforeSettled = new Set(bridgeLines(desktop.output));
    const total = await session.executeAsync<number>(perCallScript(roundTrip), [calls]);
    const bridge = printedBefore(beforeSettled);
    const sent = await session.executeAsync<number>(sendScript(roundTrip), [calls]);
    return {
      startup: paintedAt - desktop.sessionRequestedAt,
      bootPerCall: bootTotal / calls,
      perCall: total / calls,
      settled,
      still,
      sendMicros: (sent / calls) * 1000,
      output: desktop.output,
      page: `navigation started ${(navigationStartedAt - desktop.sessionRequestedAt).toFixed(0)} ms after the session was asked for; ${page}`,
      bootBridge,
      bridge,
    };
  } finally {
    await desktop.stop();
  }
}

const bareRoundTrip = `() => window.webkit.messageHandlers.zuvo.postMessage({})`;
const ourRoundTrip = `() => window.__ZUVO_INTERNALS__.invoke("plugin:app|version", {})`;
const figures = () => ({
  startup: [] as number[],
  boot: [] as number[],
  perCall: [] as number[],
  send: [] as number[],
  unsettled: 0,
  still: 0,
});
/** `count` runs of each program, taking turns so both see the same load. */
async function takeTurns(count: number, prepare?: (folder: string) => void) {
  const ours = figures();
  const bare = figures();
  for (let i = 0; i < count; i++) {
    for (const [into, run] of [
      [bare, await measure(baseline, bareRoundTrip, prepare)],
      [ours, await measure(executable, ourRoundTrip, prepare)],
    ] as const) {
      into.startup.push(run.startup);
      into.boot.push(run.bootPerCall);
      into.perCall.push(run.perCall);
      into.send.push(run.sendMicros);
      if (!run.settled) into.unsettled += 1;
      if (run.still) into.still += 1;
    }
  }
  return { ours, bare };
}
const { ours, bare } = await takeTurns(runs);

const unsettledNote = (set: { ours: { unsettled: number }; bare: { unsettled: number } }, count: number) =>
  set.ours.unsettled + set.bare.unsettled > 0
    ? ` (not settled within a minute: ours ${set.ours.unsettled}, baseline ${set.bare.unsettled} of ${count} runs)`
    : "";
const unsettled = unsettledNote({ ours, bare }, runs);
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
// Informative only, no goal: the calls right after the first paint (our page's start-up work and
// its animations' full-window presents, against an idle page), the same calls once the pages have
// settled, and the page's own time to send one (a burst of calls not waiting for their replies).
const informative = (name: string, a: number[], b: number[], unit: string, digits: number, note = "") =>
  console.log(
    `${name}: ${median(a).toFixed(digits)} ${unit} vs ${median(b).toFixed(digits)} ${unit} — ` +
      `${(median(a) / median(b)).toFixed(2)}× (no goal${note}; ours ${range(a, digits)}, baseline ${range(b, digits)})`,
  );
informative("invoke round trip right after the first paint", ours.boot, bare.boot, "ms", 3);
informative("invoke round trip once the page has settled", ours.perCall, bare.perCall, "ms", 3, unsettled);
informative(
  "sending one call, page side (invoke until posted, against postMessage alone)",
  ours.send,
  bare.send,
  "µs",
  1,
);

// Both pages idle: nothing animates in either once settled, so the calls pay for the bridge alone.
// The two programs run at the same time and take turns by batches of calls: this machine's load
// drifts over the seconds that separate two program runs, by more than the difference measured.
const batch = 50;
const rounds = 20;
async function sideBySide() {
  const bareDesktop = new Desktop();
  const ourDesktop = new Desktop();
  try {
    const bare = {
      session: await bareDesktop.start(baseline, reducedMotion),
      roundTrip: bareRoundTrip,
      total: 0,
    };
    const ours = {
      session: await ourDesktop.start(executable, reducedMotion),
      roundTrip: ourRoundTrip,
      total: 0,
    };
    const sides = [bare, ours];
    let settled = true;
    let still = 0;
    for (const side of sides) {
      await side.session.call("POST", "/timeouts", { script: 180_000 });
      if (!(await settle(side.session))) settled = false;
      if (
        await side.session.execute<boolean>(
          `return document.getAnimations().every((a) => a.playState !== "running");`,
        )
      )
        still += 1;
    }
    for (let round = 0; round < rounds; round++) {
      // Each goes first in every other round.
      for (const side of round % 2 ? [...sides].reverse() : sides)
        side.total += await side.session.executeAsync<number>(perCallScript(side.roundTrip), [batch]);
    }
    return {
      bare: bare.total / (rounds * batch),
      ours: ours.total / (rounds * batch),
      settled,
      still: still === 2,
    };
  } finally {
    await Promise.all([bareDesktop.stop(), ourDesktop.stop()]);
  }
}
const idle = { ours: [] as number[], bare: [] as number[], unsettled: 0, still: 0 };
for (let i = 0; i < runs; i++) {
  const run = await sideBySide();
  idle.ours.push(run.ours);
  idle.bare.push(run.bare);
  if (!run.settled) idle.unsettled += 1;
  if (run.still) idle.still += 1;
}
reportMeasure({
  name: "invoke round trip, both pages idle (plugin:app|version)",
  ours: median(idle.ours),
  baseline: median(idle.bare),
  unit: "ms",
  baselineName: "an empty script-message round trip",
  goal: "≤ 1.5×",
  note:
    `both programs running at once with reduced motion from their own GTK settings, once settled, taking turns ` +
    `by ${batch} calls ${rounds} times a run` +
    (idle.unsettled ? ` (not settled within a minute in ${idle.unsettled} of ${runs} runs)` : "") +
    `; nothing animating in either in ${idle.still} of ${runs} runs; ` +
    `ours ${range(idle.ours, 3)}, baseline ${range(idle.bare, 3)}`,
  digits: 3,
});
// The same calls with each program on its own, one after the other, as this benchmark first measured them.
const apart = await takeTurns(runs, reducedMotion);
informative(
  "invoke round trip, both pages idle, the programs one after the other",
  apart.ours.perCall,
  apart.bare.perCall,
  "ms",
  3,
  unsettledNote(apart, runs),
);
informative(
  "start-up to first contentful paint, both programs with reduced motion",
  apart.ours.startup,
  apart.bare.startup,
  "ms",
  0,
);
informative(
  "invoke round trip right after the first paint, both pages with reduced motion",
  apart.ours.boot,
  apart.bare.boot,
  "ms",
  3,
);

// Xvfb has no GPU: there each frame of an animating page is a full-window present that keeps the
// main loop answering every call waiting on the X server. The same runs with WebKit's compositing
// mode off, both programs alike, show the calls without that stall.
process.env.WEBKIT_DISABLE_COMPOSITING_MODE = "1";
const flat = await takeTurns(Math.min(runs, 3));
delete process.env.WEBKIT_DISABLE_COMPOSITING_MODE;
const flatRuns = `, WebKit's compositing off in both, ${Math.min(runs, 3)} runs each`;
informative(
  "invoke round trip right after the first paint",
  flat.ours.boot,
  flat.bare.boot,
  "ms",
  3,
  flatRuns,
);
informative(
  "invoke round trip once the page has settled",
  flat.ours.perCall,
  flat.bare.perCall,
  "ms",
  3,
  flatRuns,
);

// Where our start-up went: the program's own marks, then the page's stages; and where the calls'
// time went: the native handler's share as the program measures it (WebKit's taking of the reply
// included), the page's share of sending one, and the rest: the messages between the two processes,
// the wait for each one's main loop, the reply's way back through the two script worlds.
process.env.ZUVO_STARTUP_TRACE = "1";
process.env.ZUVO_BRIDGE_TRACE = "1";
const traced = await measure(executable, ourRoundTrip);
delete process.env.ZUVO_STARTUP_TRACE;
delete process.env.ZUVO_BRIDGE_TRACE;
const printStartup = (whose: string, run: Run) => {
  console.log(
    `\nwhere ${whose} start-up went (one traced run, ${run.startup.toFixed(0)} ms to first paint):`,
  );
  for (const line of run.output.split("\n")) if (line.startsWith("[startup]")) console.log(`  ${line}`);
  console.log(`  page: ${run.page}`);
};
printStartup("our", traced);
console.log("\nwhere a call's time went (the same traced run):");
const split = (when: string, perCallMs: number, lines: string[]) => {
  const means = lines.flatMap((line) => {
    const m = /: ([\d.]+) µs in the handler on average, ([\d.]+) µs/.exec(line);
    return m ? [{ handler: Number(m[1]), reply: Number(m[2]) }] : [];
  });
  const perCall = perCallMs * 1000;
  if (means.length === 0)
    return console.log(`  ${when}: ${perCall.toFixed(0)} µs per call; no [bridge] lines printed`);
  const handler = means.reduce((sum, m) => sum + m.handler, 0) / means.length;
  const reply = means.reduce((sum, m) => sum + m.reply, 0) / means.length;
  console.log(
    `  ${when}: ${perCall.toFixed(0)} µs per call; native handler ${handler.toFixed(1)} µs (WebKit taking the reply ` +
      `${reply.toFixed(1)} µs of it, over all ${means.length * 100} messages of that time); page side of sending ` +
      `${traced.sendMicros.toFixed(1)} µs (settled); ` +
      `the rest ${(perCall - handler - traced.sendMicros).toFixed(0)} µs`,
  );
};
split("right after the first paint", traced.bootPerCall, traced.bootBridge);
split("settled", traced.perCall, traced.bridge);

// The baseline's own marks, to set beside ours.
process.env.ZUVO_STARTUP_TRACE = "1";
printStartup("the baseline's", await measure(baseline, bareRoundTrip));
delete process.env.ZUVO_STARTUP_TRACE;
