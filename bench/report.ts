// One line per measure of the benchmark table, in one format for every benchmark:
//   "<measure>: <ours> vs <baseline> (<what the baseline is>) — <ratio>× (goal <goal>)"
// Lines are printed and, when ZUVO_BENCH_REPORT names a file, appended to it, so `make bench`
// can print the whole table again at its end.
import { appendFileSync } from "node:fs";

export interface Measure {
  /** The measure's name as the table has it, e.g. "event-stream parsing". */
  name: string;
  /** Our figure and the baseline's, measured side by side in the same run, in `unit`. */
  ours: number;
  baseline: number;
  unit: string;
  /** What the baseline is, e.g. "decoding the same bytes only". */
  baselineName: string;
  /** The goal as text, e.g. "≤ 3×". */
  goal: string;
  /** Anything else worth a glance (throughput, counts). */
  note?: string;
  /** Digits after the point for the two figures; 2 unless given. */
  digits?: number;
}

export function measureLine(m: Measure): string {
  const digits = m.digits ?? 2;
  const ratio = m.ours / m.baseline;
  const note = m.note ? `; ${m.note}` : "";
  return (
    `${m.name}: ${m.ours.toFixed(digits)} ${m.unit} vs ${m.baseline.toFixed(digits)} ${m.unit} ` +
    `(${m.baselineName}) — ${ratio.toFixed(2)}× (goal ${m.goal}${note})`
  );
}

export function reportMeasure(m: Measure): void {
  const line = measureLine(m);
  console.log(line);
  const file = process.env.ZUVO_BENCH_REPORT;
  if (file) appendFileSync(file, `${line}\n`);
}

/** Running totals of timed work by name, and the mean per run of each. */
export function createTimings() {
  const totals = new Map<string, { ms: number; runs: number }>();
  return {
    async timed(name: string, work: () => Promise<unknown> | unknown): Promise<void> {
      const start = performance.now();
      await work();
      const entry = totals.get(name) ?? { ms: 0, runs: 0 };
      entry.ms += performance.now() - start;
      entry.runs += 1;
      totals.set(name, entry);
    },
    perRun(name: string): number {
      const entry = totals.get(name);
      return entry && entry.runs > 0 ? entry.ms / entry.runs : Number.NaN;
    },
  };
}
