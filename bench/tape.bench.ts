// The ticker tape's 15 s prices tick over 60 items, updated in place in the existing track, against
// rebuilding the whole track from the same items (what a tape without the in-place path would do).
import { afterAll, bench, describe } from "vitest";
import { createTapeTrack } from "../web/dashboard/tape/track";
import type { TickerItem } from "../web/dashboard/tickerItems";
import { reportMeasure } from "./report";

const COUNT = 60;

const items = (step: number): TickerItem[] =>
  Array.from({ length: COUNT }, (_, i) => ({
    symbol: `S${i}`,
    realSymbol: `S${i}`,
    name: `Stock ${i}`,
    type: "STOCK",
    priceKind: "currency",
    price: 100 + i + (step % 7) / 10,
    change: ((step + i) % 9) - 4,
    up: (step + i) % 9 >= 4,
  }));

// Timers that never fire: the flashes' ends are not part of the tick.
const deps = {
  setTimeout: () => 0,
  clearTimeout: () => {},
  requestAnimationFrame: () => 0,
  cancelAnimationFrame: () => {},
  onOpen: () => {},
};

const inPlaceEl = document.createElement("div");
document.body.append(inPlaceEl);
const inPlace = createTapeTrack(inPlaceEl, deps);
inPlace.update(items(0));

const rebuiltEl = document.createElement("div");
document.body.append(rebuiltEl);

const totals = { inPlace: { ms: 0, runs: 0 }, rebuild: { ms: 0, runs: 0 } };
let step = 0;

function timed(entry: { ms: number; runs: number }, work: () => void) {
  const start = performance.now();
  work();
  entry.ms += performance.now() - start;
  entry.runs += 1;
}

const OPTIONS = { warmupIterations: 50, time: 1_500 };

describe("ticker tape prices tick", () => {
  bench(
    "60 items updated in place",
    () =>
      timed(totals.inPlace, () => {
        step += 1;
        inPlace.update(items(step));
      }),
    OPTIONS,
  );
  bench(
    "60 items, track rebuilt",
    () =>
      timed(totals.rebuild, () => {
        step += 1;
        const track = createTapeTrack(rebuiltEl, deps);
        track.update(items(step));
        track.dispose();
      }),
    OPTIONS,
  );
});

afterAll(() => {
  reportMeasure({
    name: "ticker tape prices tick",
    ours: (totals.inPlace.ms / totals.inPlace.runs) * 1000,
    baseline: (totals.rebuild.ms / totals.rebuild.runs) * 1000,
    unit: "µs",
    baselineName: "rebuilding the track from the same items",
    goal: "≤ 0.25×",
    digits: 0,
  });
  inPlace.dispose();
});
