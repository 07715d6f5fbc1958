// The widget's own value rule and day figures on plain answers.
import { describe, expect, it } from "vitest";
import { widgetFigures, widgetValue, widgetWeight } from "./figures";

describe("widget value", () => {
  it.each([
    [
      "unpriced counts 0 whatever it carries",
      { unpriced: true, marketValue: 500, quantity: 2, avgCost: 9 },
      0,
    ],
    ["market value first", { marketValue: 120, currentValue: 99, quantity: 2, avgCost: 9 }, 120],
    ["then current value", { marketValue: null, currentValue: 99, quantity: 2, avgCost: 9 }, 99],
    ["then quantity × average cost", { quantity: 2, avgCost: 9, currentPrice: 50 }, 18],
    ["then quantity × average price", { quantity: 2, avgPrice: 7 }, 14],
    ["nothing to go on: 0", { quantity: 2 }, 0],
  ])("%s", (_name, raw, value) => {
    expect(widgetValue(raw)).toBe(value);
  });
});

describe("widget figures", () => {
  it("sums whole-holding day changes, never multiplied by the quantity", () => {
    const f = widgetFigures({
      holdings: [
        { symbol: "A", marketValue: 1100, quantity: 10, dayChange: 100 },
        { symbol: "B", marketValue: 550, quantity: 5, changeAbs: -50 },
      ],
    });
    expect(f.total).toBe(1650);
    expect(f.dayChange).toBe(50);
    expect(f.dayPercent).toBeCloseTo((50 / 1600) * 100, 10);
  });

  it.each([
    ["a change equal to the whole total", [{ symbol: "A", marketValue: 100, dayChange: 100 }], 0],
    ["no change", [{ symbol: "A", marketValue: 100, dayChange: 0 }], 0],
    ["a total of 0", [{ symbol: "A", unpriced: true, dayChange: 5 }], 0],
    ["a negative total", [{ symbol: "A", marketValue: -10, dayChange: 5 }], 0],
  ])("day percent is 0 for %s", (_name, holdings, percent) => {
    expect(widgetFigures({ holdings }).dayPercent).toBe(percent);
  });

  it("counts the unpriced, sorts by value and reads what is not a list as no holdings", () => {
    const f = widgetFigures({
      holdings: [
        { symbol: "LOW", marketValue: 10 },
        { symbol: "NOPE", unpriced: true, marketValue: 999 },
        { symbol: "HIGH", marketValue: 90 },
        "junk",
        { name: "no symbol" },
      ],
    });
    expect(f.holdings.map((h) => h.symbol)).toEqual(["HIGH", "LOW", "NOPE"]);
    expect(f.unpriced).toBe(1);
    expect(f.total).toBe(100);
    expect(widgetWeight(f.holdings[0]!, f.total)).toBe(90);
    expect(widgetWeight(f.holdings[2]!, f.total)).toBeNull();
    expect(widgetWeight(f.holdings[0]!, 0)).toBeNull();
    expect(widgetFigures({ holdings: "x" }).holdings).toEqual([]);
    expect(widgetFigures(null).total).toBe(0);
  });
});
