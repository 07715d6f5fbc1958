// @vitest-environment node
// The arrangement functions on small tables: breakpoints, the defaults per breakpoint, merging,
// the collision rule, the phone column and which reported changes are saved.
import { describe, expect, it } from "vitest";
import { WIDGET_REGISTRY } from "../registry";
import {
  acceptLayoutChange,
  buildDefaultLayouts,
  type DashboardLayouts,
  type LayoutWidget,
  mergeMissingWidgets,
  parseLayouts,
  pickBreakpoint,
  resolveCollisions,
  stackForPhone,
  visibleIds,
  type WidgetLayoutItem,
  withoutWidget,
  withWidget,
} from "./layouts";

const widget = (
  id: string,
  x: number,
  y: number,
  w: number,
  h: number,
  minW = 1,
  minH = 1,
): LayoutWidget => ({
  id,
  defaultLayout: { x, y, w, h, minW, minH },
});
const item = (i: string, x: number, y: number, w: number, h: number): WidgetLayoutItem => ({ i, x, y, w, h });
const cells = (items: readonly WidgetLayoutItem[]) => items.map(({ i, x, y, w, h }) => [i, x, y, w, h]);

describe("pickBreakpoint", () => {
  it.each([
    [900, false, "lg"],
    [840, false, "lg"],
    [839, false, "md"],
    [800, false, "md"],
    [790, false, "md"],
    [780, true, "md"],
    [779, false, "sm"],
    [600, false, "sm"],
    [600, true, "sm"],
    [599, true, "xs"],
    [599, false, "sm"],
    [0, false, "sm"],
  ] as const)("%d px, narrow touch %s: %s", (width, narrow, expected) => {
    expect(pickBreakpoint(width, narrow)).toBe(expected);
  });
});

describe("buildDefaultLayouts", () => {
  const widgets = [
    widget("a", 0, 0, 4, 3, 2, 5),
    widget("b", 4, 0, 4, 4),
    widget("c", 8, 0, 4, 2),
    widget("wide", 0, 9, 12, 6, 6, 6),
    widget("d", 0, 20, 3, 2),
  ];
  const layouts = buildDefaultLayouts(widgets);

  it("keeps lg as given", () => {
    expect(layouts.lg[3]).toEqual({ i: "wide", x: 0, y: 9, w: 12, h: 6, minW: 6, minH: 6 });
  });

  it("pairs md into two half columns, closes a half row before a full-width widget, heights at least minH", () => {
    expect(cells(layouts.md)).toEqual([
      ["a", 0, 0, 5, 5],
      ["b", 5, 0, 5, 4],
      ["c", 0, 5, 5, 2],
      ["wide", 0, 7, 10, 6],
      ["d", 0, 13, 5, 2],
    ]);
    expect(layouts.md[0]).toMatchObject({ minW: 2, minH: 5 });
  });

  it("stacks sm in one full column without minW", () => {
    expect(cells(layouts.sm)).toEqual([
      ["a", 0, 0, 6, 5],
      ["b", 0, 5, 6, 4],
      ["c", 0, 9, 6, 2],
      ["wide", 0, 11, 6, 6],
      ["d", 0, 17, 6, 2],
    ]);
    expect(layouts.sm[0]).not.toHaveProperty("minW");
  });

  it("gives the registry's md grid ten columns and no overlap after the collision rule", () => {
    const defaults = buildDefaultLayouts(WIDGET_REGISTRY.map((entry) => widget(entry.id, ...entry.cell)));
    expect(Math.max(...defaults.md.map((cell) => cell.x + cell.w))).toBe(10);
    const lg = resolveCollisions(defaults.lg);
    for (const [index, a] of lg.entries())
      for (const b of lg.slice(index + 1))
        expect(
          a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h,
          `${a.i}/${b.i}`,
        ).toBe(false);
  });
});

describe("mergeMissingWidgets", () => {
  const saved: DashboardLayouts = {
    lg: [item("a", 0, 0, 12, 4), item("gone", 0, 4, 6, 3)],
    md: [item("a", 0, 0, 10, 4)],
    sm: [],
  };
  const widgets = [
    widget("a", 0, 0, 12, 4),
    widget("n1", 0, 0, 4, 5),
    widget("n2", 4, 0, 4, 0),
    widget("n3", 0, 0, 4, 2),
  ];

  it("appends the unknown widgets below everything, each stacked by its own height", () => {
    const merged = mergeMissingWidgets(saved, widgets);
    expect(cells(merged.lg)).toEqual([
      ["a", 0, 0, 12, 4],
      ["gone", 0, 4, 6, 3],
      ["n1", 0, 7, 4, 5],
      ["n2", 4, 7 + 6, 4, 0],
      ["n3", 0, 7 + 2 * 2, 4, 2],
    ]);
    expect(cells(merged.md).slice(1)).toEqual([
      ["n1", 0, 4, 5, 5],
      ["n2", 5, 4 + 1, 5, 1],
      ["n3", 0, 4 + 2 * 2, 5, 2],
    ]);
    expect(merged.sm.map((cell) => cell.y)).toEqual([0, 5, 2, 6]);
  });

  it("does not bring back a removed widget, nor for a template-free load", () => {
    const merged = mergeMissingWidgets({ ...saved, hidden: ["n1"] }, widgets);
    expect(visibleIds(merged)).toEqual(["a", "gone", "n2", "n3"]);
    expect(merged.hidden).toEqual(["n1"]);
  });
});

describe("hiding and showing", () => {
  const widgets = [widget("a", 0, 0, 6, 4), widget("b", 6, 0, 6, 4)];
  const base = buildDefaultLayouts(widgets);

  it("remembers a removal until the widget is shown again, then appends it at x 0", () => {
    const hidden = withoutWidget(base, "b");
    expect(visibleIds(hidden)).toEqual(["a"]);
    expect(hidden.hidden).toEqual(["b"]);
    expect(visibleIds(mergeMissingWidgets(hidden, widgets))).toEqual(["a"]);
    const shown = withWidget(hidden, widgets[1] as LayoutWidget);
    expect(shown?.hidden).toBeUndefined();
    expect(shown?.lg.at(-1)).toMatchObject({ i: "b", x: 6, y: 4 });
    expect(shown?.md.at(-1)).toMatchObject({ i: "b", x: 0, y: 4 });
  });

  it("does nothing to show a widget that is in every list", () => {
    expect(withWidget(base, widgets[0] as LayoutWidget)).toBeNull();
  });

  it("resets to defaults without a removal list", () => {
    expect(buildDefaultLayouts(widgets)).not.toHaveProperty("hidden");
  });
});

describe("resolveCollisions", () => {
  it.each([
    ["leaves a gap above an item", [item("a", 0, 5, 4, 2)], [["a", 0, 5, 4, 2]]],
    [
      "moves the later of two overlapping items below the first",
      [item("a", 0, 0, 12, 10), item("b", 0, 8, 12, 4)],
      [
        ["a", 0, 0, 12, 10],
        ["b", 0, 10, 12, 4],
      ],
    ],
    [
      "moves again while it still overlaps",
      [item("a", 0, 0, 6, 2), item("b", 6, 0, 6, 3), item("c", 4, 1, 4, 1)],
      [
        ["a", 0, 0, 6, 2],
        ["b", 6, 0, 6, 3],
        ["c", 4, 3, 4, 1],
      ],
    ],
    [
      "takes items by row, then column, and keeps the input order",
      [item("late", 0, 2, 6, 2), item("early", 0, 1, 6, 2)],
      [
        ["late", 0, 3, 6, 2],
        ["early", 0, 1, 6, 2],
      ],
    ],
    [
      "does not count touching edges as overlap",
      [item("a", 0, 0, 6, 2), item("b", 6, 0, 6, 2), item("c", 0, 2, 6, 2)],
      [
        ["a", 0, 0, 6, 2],
        ["b", 6, 0, 6, 2],
        ["c", 0, 2, 6, 2],
      ],
    ],
  ])("%s", (_name, input, expected) => {
    expect(cells(resolveCollisions(input))).toEqual(expected);
  });
});

describe("stackForPhone", () => {
  it("orders by row then column and stacks one column, heights at least minH", () => {
    const layouts: DashboardLayouts = {
      lg: [item("b", 6, 0, 6, 2), { ...item("a", 0, 0, 6, 2), minH: 4 }, item("c", 0, 3, 12, 3)],
      md: [],
      sm: [],
    };
    expect(cells(stackForPhone(layouts))).toEqual([
      ["a", 0, 0, 1, 4],
      ["b", 0, 4, 1, 2],
      ["c", 0, 6, 1, 3],
    ]);
  });
});

describe("acceptLayoutChange", () => {
  const current: DashboardLayouts = {
    lg: [item("a", 0, 0, 6, 4)],
    md: [item("a", 0, 0, 5, 4)],
    sm: [item("a", 0, 0, 6, 4)],
  };

  it.each([
    ["a change on the phone column", "xs", [item("a", 0, 1, 1, 4)]],
    ["an item past the columns", "md", [item("a", 6, 0, 5, 4)]],
    ["the same list item by item", "lg", [{ ...item("a", 0, 0, 6, 4), moved: false, static: false }]],
  ] as const)("ignores %s", (_name, breakpoint, reported) => {
    expect(acceptLayoutChange(current, breakpoint, reported)).toBeNull();
  });

  it("replaces only that breakpoint's list, without the grid's own fields", () => {
    const next = acceptLayoutChange(current, "md", [
      { ...item("a", 5, 2, 5, 4), moved: true } as WidgetLayoutItem,
    ]);
    expect(next).toEqual({ ...current, md: [item("a", 5, 2, 5, 4)] });
  });

  it("counts a changed minimum as a change", () => {
    expect(acceptLayoutChange(current, "lg", [{ ...item("a", 0, 0, 6, 4), minH: 2 }])).not.toBeNull();
  });
});

describe("parseLayouts", () => {
  it.each([
    ["not an object", "x", false],
    ["a missing list", { lg: [], md: [] }, false],
    ["an item without a number", { lg: [{ i: "a", x: "0", y: 0, w: 1, h: 1 }], md: [], sm: [] }, false],
    ["three good lists", { lg: [item("a", 0, 0, 1, 1)], md: [], sm: [], hidden: ["b"] }, true],
  ])("%s: %s", (_name, value, ok) => {
    expect(parseLayouts(value) !== null).toBe(ok);
  });
});
