// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { PriceBar } from "../../asset/fetchers";
import { displayOrder } from "../folders";
import { clickSelection, EMPTY_SELECTION, formatReturn, returnOverDays } from "./logic";

const DAY = 86_400;
const bar = (day: number, open: number, close: number): PriceBar => ({
  time: day * DAY,
  open,
  high: open,
  low: close,
  close,
});

describe("watchlist pane logic", () => {
  it("a Shift-click after a Ctrl-click selects the range in display order, without a folded folder's entries", () => {
    const folders = [
      { id: "f1", name: "f1", parentId: null, items: ["B", "C"], expanded: true },
      { id: "f2", name: "f2", parentId: null, items: ["HIDDEN"], expanded: false },
    ];
    const order = displayOrder(folders, ["A", "B", "C", "HIDDEN", "D", "E", "F"]);
    expect(order).toEqual(["B", "C", "A", "D", "E", "F"]);
    const first = clickSelection(EMPTY_SELECTION, order, "C", { shift: false, toggle: true });
    const range = clickSelection(first, order, "E", { shift: true, toggle: false });
    expect([...range.symbols]).toEqual(["C", "A", "D", "E"]);
    expect(range.anchor).toBe("E");
    expect([...clickSelection(EMPTY_SELECTION, order, "D", { shift: true, toggle: false }).symbols]).toEqual([
      "D",
    ]);
    expect([...clickSelection(range, order, "A", { shift: false, toggle: true }).symbols]).toEqual([
      "C",
      "D",
      "E",
    ]);
  });

  it.each([
    ["one bar gives none", [bar(0, 10, 11)], 5, null],
    [
      "from the first bar not older than N days before the last",
      [bar(0, 50, 50), bar(10, 10, 12), bar(15, 20, 15)],
      5,
      50,
    ],
    ["the first bar when the series is shorter", [bar(10, 10, 12), bar(12, 20, 15)], 180, 50],
    ["none when the start open is not positive", [bar(0, 0, 1), bar(1, 2, 3)], 5, null],
    ["unsorted bars are sorted first", [bar(15, 20, 15), bar(10, 10, 12)], 5, 50],
  ])("returns: %s", (_label, bars, days, expected) => {
    expect(returnOverDays(bars, days)).toBe(expected);
  });

  it("a year of bars asked for 180 days starts 180 days before the last bar", () => {
    const bars = Array.from({ length: 366 }, (_, i) => bar(i, 100 + i, 100 + i));
    expect(returnOverDays(bars, 180)).toBeCloseTo(((465 - 285) / 285) * 100);
  });

  it.each([
    [0, "+0.0%"],
    [-0.44, "-0.4%"],
    [12.345, "+12.3%"],
    [null, "--"],
  ])("formats %j as %j", (value, text) => {
    expect(formatReturn(value)).toBe(text);
  });
});
