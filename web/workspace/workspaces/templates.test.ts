// @vitest-environment node
import { describe, expect, it } from "vitest";
import { DESK_TEMPLATES, findTemplate, templateToLayouts } from "./templates";

type Cell = [string, number, number, number, number];
const cells = (items: { i: string; x: number; y: number; w: number; h: number }[]): Cell[] =>
  items.map((item) => [item.i, item.x, item.y, item.w, item.h]);

// Worked by hand from each template's cells: md pairs half-width cells into rows of 5 + 5 columns,
// a full-width cell first closes an open half row, each half row takes its taller cell's height.
const MD: Record<string, Cell[]> = {
  macro: [
    ["macro-dashboard", 0, 0, 10, 6],
    ["global-markets", 0, 6, 10, 5],
    ["treasury-yields", 0, 11, 5, 5],
    ["commodities-forex", 5, 11, 5, 5],
    ["energy-panel", 0, 16, 5, 5],
    ["economic-events", 5, 16, 5, 6],
    ["fomc-countdown", 0, 22, 5, 6],
    ["news", 5, 22, 5, 6],
  ],
  crypto: [
    ["crypto", 0, 0, 5, 4],
    ["crypto-fear-greed", 5, 0, 5, 4],
    ["tv-widgets", 0, 4, 5, 10],
    ["onchain-panel", 5, 4, 5, 10],
    ["prediction-markets", 0, 14, 5, 6],
    ["news", 5, 14, 5, 10],
    ["global-markets", 0, 24, 10, 5],
  ],
  ibex: [
    ["indices", 0, 0, 10, 5],
    ["movers", 0, 5, 5, 7],
    ["sectors", 5, 5, 5, 7],
    ["watchlist", 0, 12, 5, 7],
    ["economic-events", 5, 12, 5, 7],
    ["news", 0, 19, 5, 7],
  ],
  // The second half row is 6 high, not the first row's 9: the row height starts afresh.
  earnings: [
    ["earnings", 0, 0, 5, 7],
    ["ai-summary", 5, 0, 5, 9],
    ["ipo-calendar", 0, 9, 5, 6],
    ["dividend-calendar", 5, 9, 5, 6],
    ["insider-activity", 0, 15, 5, 7],
    ["politician-trades", 5, 15, 5, 5],
    ["news", 0, 22, 5, 6],
  ],
  today: [
    ["overnight-movers", 0, 0, 5, 8],
    ["triggered-alerts-today", 5, 0, 5, 4],
    ["morning-brief-inline", 0, 8, 10, 6],
    ["news", 0, 14, 10, 6],
  ],
  flow: [
    ["unusual-options", 0, 0, 5, 7],
    ["market-tide", 5, 0, 5, 7],
    ["dark-pool-prints", 0, 7, 5, 7],
    ["oi-change", 5, 7, 5, 7],
    ["movers", 0, 14, 5, 7],
    ["indices", 5, 14, 5, 5],
  ],
};

// sm: one column, each y the sum of the heights above.
const SM_Y: Record<string, number[]> = {
  macro: [0, 6, 11, 16, 21, 26, 32, 38],
  crypto: [0, 4, 8, 18, 28, 34, 44],
  ibex: [0, 5, 12, 19, 26, 33],
  earnings: [0, 7, 16, 22, 28, 35, 40],
  today: [0, 8, 12, 18],
  flow: [0, 7, 14, 21, 28, 35],
};

describe("desk templates", () => {
  it("are the six desks in their order", () => {
    expect(DESK_TEMPLATES.map((t) => [t.id, t.name, t.icon, t.preferredWatchlistSeed?.length ?? 0])).toEqual([
      ["macro", "Macro Desk", "Globe", 7],
      ["crypto", "Crypto Trader", "Bitcoin", 5],
      ["ibex", "IBEX Desk", "Building2", 6],
      ["earnings", "Earnings Calendar Desk", "CalendarClock", 5],
      ["today", "Today", "Sun", 0],
      ["flow", "Flow Command Center", "Activity", 5],
    ]);
  });

  it.each(Object.keys(MD))("%s: md and sm as worked by hand, lg as given", (id) => {
    const template = findTemplate(id);
    if (!template) throw new Error(id);
    const layouts = templateToLayouts(template.layout);
    expect(layouts.lg).toEqual(template.layout);
    expect(cells(layouts.md)).toEqual(MD[id]);
    expect(layouts.md.every((item, k) => item.minW === template.layout[k]?.minW)).toBe(true);
    expect(layouts.sm.map((item) => [item.x, item.y, item.w])).toEqual(SM_Y[id]?.map((y) => [0, y, 6]));
    expect(layouts.sm.some((item) => "minW" in item)).toBe(false);
  });

  it("stacks the macro desk's sm column to a height of 44", () => {
    const sm = templateToLayouts(findTemplate("macro")?.layout ?? []).sm;
    const last = sm[sm.length - 1];
    expect((last?.y ?? 0) + (last?.h ?? 0)).toBe(44);
  });
});
