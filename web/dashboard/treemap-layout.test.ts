import { describe, expect, it } from "vitest";
import { changeColor, type LayoutRect, squarify, tileTextColor } from "./treemap-layout";

const items = (...values: number[]) => values.map((value, i) => ({ id: `i${i}`, value }));
const box = (r: LayoutRect) =>
  [r.id, r.x, r.y, r.w, r.h].map((v) => (typeof v === "number" ? +v.toFixed(3) : v));

describe("squarify", () => {
  it.each([
    ["no items", [], 100, 100],
    ["zero width", [1, 2], 0, 100],
    ["negative height", [1, 2], 100, -5],
    ["width not a number", [1, 2], Number.NaN, 100],
  ])("lays out nothing for %s", (_, values, w, h) => {
    expect(squarify(items(...values), w, h)).toEqual([]);
  });

  it.each([
    [
      "three items in a square",
      [1, 2, 1],
      2,
      2,
      [
        ["i1", 0, 0, 1, 2],
        ["i0", 1, 0, 1, 1],
        ["i2", 1, 1, 1, 1],
      ],
    ],
    [
      "the textbook seven in 6 × 4",
      [6, 6, 4, 3, 2, 2, 1],
      6,
      4,
      [
        ["i0", 0, 0, 3, 2],
        ["i1", 0, 2, 3, 2],
        ["i2", 3, 0, 1.714, 2.333],
        ["i3", 4.714, 0, 1.286, 2.333],
        ["i4", 3, 2.333, 1.2, 1.667],
        ["i5", 4.2, 2.333, 1.2, 1.667],
        ["i6", 5.4, 2.333, 0.6, 1.667],
      ],
    ],
    [
      "bad values weighing nothing beside real ones",
      [Number.NaN, 4, -3, Number.POSITIVE_INFINITY],
      40,
      10,
      [["i1", 0, 0, 40, 10]],
    ],
  ])("lays out %s exactly", (_, values, w, h, expected) => {
    expect(squarify(items(...values), w, h).map(box)).toEqual(expected);
  });

  it("keeps each rectangle's raw value", () => {
    expect(squarify(items(3, 1), 4, 1).map((r) => r.value)).toEqual([3, 1]);
  });

  it("lays all-zero items out as an even grid in row order", () => {
    expect(squarify(items(0, 0, -1, Number.NaN, 0), 300, 200).map(box)).toEqual([
      ["i0", 0, 0, 100, 100],
      ["i1", 100, 0, 100, 100],
      ["i2", 200, 0, 100, 100],
      ["i3", 0, 100, 100, 100],
      ["i4", 100, 100, 100, 100],
    ]);
  });

  it("fills a square with five equal items, none thinner than half a pixel", () => {
    const rects = squarify(items(1, 1, 1, 1, 1), 100, 100);
    expect(rects).toHaveLength(5);
    for (const r of rects) expect(Math.min(r.w, r.h)).toBeGreaterThan(0.5);
    expect(rects.reduce((sum, r) => sum + r.w * r.h, 0)).toBeCloseTo(10_000, 6);
  });

  it("drops rectangles of half a pixel or less", () => {
    const rects = squarify(items(1000, 1), 100, 1);
    expect(rects.map((r) => r.id)).toEqual(["i0"]);
  });

  it("stays inside its bounds with no overlap and areas in proportion, for random inputs", () => {
    let seed = 7;
    const random = () => {
      seed = (seed * 1_103_515_245 + 12_345) % 2_147_483_648;
      return seed / 2_147_483_648;
    };
    const eps = 1e-6;
    for (let round = 0; round < 200; round += 1) {
      const n = 1 + Math.floor(random() * 40);
      const values = Array.from({ length: n }, () => (random() < 0.1 ? 0 : random() ** 3 * 1e6));
      const w = 50 + random() * 950;
      const h = 50 + random() * 950;
      const rects = squarify(items(...values), w, h);
      const total = values.reduce((a, b) => a + b, 0);
      for (const r of rects) {
        expect(r.x).toBeGreaterThanOrEqual(-eps);
        expect(r.y).toBeGreaterThanOrEqual(-eps);
        expect(r.x + r.w).toBeLessThanOrEqual(w + eps);
        expect(r.y + r.h).toBeLessThanOrEqual(h + eps);
        if (total > 0) expect((r.w * r.h) / (w * h)).toBeCloseTo(r.value / total, 6);
      }
      const overlaps = rects.flatMap((p, a) =>
        rects.slice(a + 1).flatMap((q) => {
          const dx = Math.min(p.x + p.w, q.x + q.w) - Math.max(p.x, q.x);
          const dy = Math.min(p.y + p.h, q.y + q.h) - Math.max(p.y, q.y);
          return Math.max(dx, 0) * Math.max(dy, 0) > 1e-6 ? [[p.id, q.id]] : [];
        }),
      );
      expect(overlaps).toEqual([]);
      const visibleIds = new Set(rects.map((r) => r.id));
      values.forEach((value, i) => {
        if (total > 0 && (value / total) * w * h > 1e3) expect(visibleIds.has(`i${i}`)).toBe(true);
      });
    }
  });
});

describe("changeColor", () => {
  it.each([
    [0, "rgb(55, 65, 81)"],
    [0.04, "rgb(55, 65, 81)"],
    [-0.05, "rgb(55, 65, 81)"],
    [0.06, "rgb(132, 237, 170)"],
    [1.5, "rgb(78, 201, 123)"],
    [3, "rgb(22, 163, 74)"],
    [10, "rgb(22, 163, 74)"],
    [-1.5, "rgb(236, 102, 102)"],
    [-3, "rgb(220, 38, 38)"],
    [-50, "rgb(220, 38, 38)"],
    [Number.NaN, "rgb(55, 65, 81)"],
  ])("colours a change of %s as %s", (percent, color) => {
    expect(changeColor(percent)).toBe(color);
  });

  it("scales to another cap", () => {
    expect(changeColor(5, 10)).toBe(changeColor(1.5));
  });
});

describe("tileTextColor", () => {
  it.each([
    ["rgb(134, 239, 172)", "#0f172a"],
    ["rgb(22, 163, 74)", "#ffffff"],
    ["rgb(55, 65, 81)", "#ffffff"],
    ["rgb(252, 165, 165)", "#0f172a"],
    ["rgb(220, 38, 38)", "#ffffff"],
  ])("puts %s text as %s", (color, text) => {
    expect(tileTextColor(color)).toBe(text);
  });
});
