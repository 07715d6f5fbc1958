import { describe, expect, it } from "vitest";
import { dedupeBars, normalizeCommoditySymbol } from "./fetchers";

describe("asset bars", () => {
  it("keeps the later of two rows with one time, drops unreadable rows and sorts oldest first", () => {
    expect(
      dedupeBars([
        { time: 20, open: 1, high: 2, low: 0.5, close: 1.5 },
        { time: 10, open: 1, high: 2, low: 0.5, close: "x" },
        { date: "1970-01-01T00:00:10.900Z", open: 3, high: 4, low: 2, close: 3.5, volume: 9 },
        { time: 20, open: 5, high: 6, low: 4, close: 5.5 },
      ]),
    ).toEqual([
      { time: 10, open: 3, high: 4, low: 2, close: 3.5, volume: 9 },
      { time: 20, open: 5, high: 6, low: 4, close: 5.5 },
    ]);
  });

  it.each([
    ["gc", "GC=F"],
    [" BZ=F ", "BZ=F"],
    ["GOLDX", "GOLDX"],
  ])("commodity symbol %j becomes %j", (input, expected) => {
    expect(normalizeCommoditySymbol(input)).toBe(expected);
  });
});
