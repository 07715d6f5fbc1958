// The chart-data helpers on plain values.
import { describe, expect, it, vi } from "vitest";
import { resizeChartToContainer } from "./resize";
import { type DatePoint, filterIndexedOutliers, normalizeDateSeries } from "./series";

type Row = { at: unknown; v: unknown };
const rows = (...pairs: [unknown, unknown][]): Row[] => pairs.map(([at, v]) => ({ at, v }));
const series = (...values: number[]): DatePoint[] =>
  values.map((value, i) => ({ time: `2026-01-${String(i + 1).padStart(2, "0")}`, value }));
const valuesOf = (points: DatePoint[]) => points.map((p) => p.value);

describe("normalizeDateSeries", () => {
  it.each([
    ["a bare date is its own key, trimmed", rows([" 2026-03-01 ", 1]), [["2026-03-01", 1]]],
    ["a time takes its UTC date", rows(["2026-03-01T23:30:00-05:00", 2]), [["2026-03-02", 2]]],
    ["epoch milliseconds", rows([Date.UTC(2026, 2, 5, 12), 3]), [["2026-03-05", 3]]],
    [
      "the last record of a date wins",
      rows(["2026-03-01", 1], ["2026-03-01T10:00:00Z", 9]),
      [["2026-03-01", 9]],
    ],
    [
      "sorted by date",
      rows(["2026-03-03", 3], ["2026-01-09", 1], ["2026-02-01", 2]),
      [
        ["2026-01-09", 1],
        ["2026-02-01", 2],
        ["2026-03-03", 3],
      ],
    ],
    [
      "unparsable times and non-finite values are skipped",
      rows(
        ["soon", 1],
        ["", 2],
        [null, 3],
        ["2026-03-01", Number.NaN],
        ["2026-03-02", "4"],
        ["2026-03-03", 5],
      ),
      [["2026-03-03", 5]],
    ],
  ])("%s", (_name, input, expected) => {
    const out = normalizeDateSeries(input, "at", "v").map((p) => [p.time, p.value]);
    expect(out).toEqual(expected);
  });

  it("reads nothing from a missing list", () => {
    expect(normalizeDateSeries(null as unknown as Row[], "at", "v")).toEqual([]);
  });

  it("folds a large series into one point per date", () => {
    const many = Array.from({ length: 100_000 }, (_, i) => ({ at: Date.UTC(2026, 0, 1) + i * 60_000, v: i }));
    const out = normalizeDateSeries(many, "at", "v");
    expect(out).toHaveLength(70);
    expect(out[0]).toEqual({ time: "2026-01-01", value: 1439 });
    expect(out.at(-1)).toEqual({ time: "2026-03-11", value: 99_999 });
  });
});

describe("filterIndexedOutliers", () => {
  it.each([
    ["fewer than three points stay as they are", [500, 1], [500, 1]],
    ["the band is kept when it holds max(3, half) of the points", [100, 500, 101, 102, 5], [100, 101, 102]],
    ["the band bounds are inclusive", [70, 140, 69, 141, 100, 100], [70, 140, 100, 100]],
    // Two of four in the band: too few (3 needed), so the spike rule applies.
    ["too few in the band: a single spike is dropped", [200, 201, 400, 202], [200, 201, 202]],
    ["a step (neighbours disagree) is no spike", [200, 200, 400, 400, 400], [200, 200, 400, 400, 400]],
    ["a point within 20 % of its neighbours stays", [200, 235, 200, 30], [200, 235, 200, 30]],
    ["the first and last points always stay", [900, 200, 200, 200, 900], [900, 200, 200, 200, 900]],
    ["neighbours whose mean is not above 0 keep the point", [0, 0, 50, 0], [0, 0, 50, 0]],
  ])("%s", (_name, input, expected) => {
    expect(valuesOf(filterIndexedOutliers(series(...input)))).toEqual(expected);
  });
});

describe("resizeChartToContainer", () => {
  it.each([
    [320.7, 180.2, 320, 180],
    [0, 0, 1, 1],
  ])("a %s × %s container sizes the chart %s × %s", (width, height, w, h) => {
    const chart = { resize: vi.fn() };
    const container = document.createElement("div");
    Object.defineProperty(container, "clientWidth", { value: width });
    Object.defineProperty(container, "clientHeight", { value: height });
    resizeChartToContainer(chart, container);
    expect(chart.resize).toHaveBeenCalledWith(w, h);
  });
});
