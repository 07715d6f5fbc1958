// The heat maps' tree-map layout of 500 tiles against sorting the same 500 values (the least any
// size-ordered layout has to do).
import { afterAll, bench, describe } from "vitest";
import { squarify } from "../web/dashboard/treemap-layout";
import { createTimings, reportMeasure } from "./report";

const COUNT = 500;

const layoutItems = Array.from({ length: COUNT }, (_, i) => ({
  id: `T${i}`,
  value: ((i * 7_919) % 1_000) ** 2 + 1,
}));

const { timed, perRun } = createTimings();

const OPTIONS = { warmupIterations: 50, time: 1_000 };

describe("tree-map layout", () => {
  bench("squarify 500 values", () => timed("layout", () => squarify(layoutItems, 1200, 700)), OPTIONS);
  bench(
    "sort 500 values",
    () => timed("sort", () => layoutItems.map((item) => item.value).sort((a, b) => b - a)),
    OPTIONS,
  );
});

afterAll(() => {
  reportMeasure({
    name: "tree-map layout of 500 tiles",
    ours: perRun("layout") * 1000,
    baseline: perRun("sort") * 1000,
    unit: "µs",
    baselineName: "sorting the same 500 values",
    goal: "≤ 10×",
  });
});
