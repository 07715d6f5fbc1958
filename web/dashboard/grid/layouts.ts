// The dashboard's arrangement as plain data: breakpoints, the default arrangement per breakpoint,
// merging widgets a saved arrangement does not know, the no-upward-compaction collision rule, the
// phone column and the rules that decide which reported changes are saved.

export type Breakpoint = "lg" | "md" | "sm" | "xs";
export type SavedBreakpoint = Exclude<Breakpoint, "xs">;

export const SAVED_BREAKPOINTS: readonly SavedBreakpoint[] = ["lg", "md", "sm"];

export const GRID_COLUMNS: Readonly<Record<Breakpoint, number>> = { lg: 12, md: 10, sm: 6, xs: 1 };
export const GRID_BREAKPOINTS = { lg: 840, md: 780, sm: 0 } as const;
export const NARROW_GRID_BREAKPOINTS = { lg: 840, md: 780, sm: 600, xs: 0 } as const;
export const ROW_HEIGHT = 28;
export const GRID_MARGIN = { mobile: [6, 6], desktop: [4, 4] } as const;
export const GRID_PADDING = { mobile: [8, 6], desktop: [6, 4] } as const;

/** Height given to an appended item that has none. */
const FALLBACK_HEIGHT = 6;

export interface WidgetLayoutItem {
  i: string;
  x: number;
  y: number;
  w: number;
  h: number;
  minW?: number;
  minH?: number;
}

/**
 * The saved arrangement. `hidden` lists the widgets the user removed, so that merging does not bring
 * them back at the next load; `xs` exists only in memory.
 */
export interface DashboardLayouts {
  lg: WidgetLayoutItem[];
  md: WidgetLayoutItem[];
  sm: WidgetLayoutItem[];
  hidden?: string[];
}

export interface DefaultCell {
  x: number;
  y: number;
  w: number;
  h: number;
  minW: number;
  minH: number;
}

/** What the layout functions need of a widget definition. */
export interface LayoutWidget {
  id: string;
  defaultLayout: DefaultCell;
}

export function pickBreakpoint(width: number, narrowTouch: boolean): Breakpoint {
  if (width >= GRID_BREAKPOINTS.lg) return "lg";
  if (width >= GRID_BREAKPOINTS.md) return "md";
  if (!narrowTouch || width >= NARROW_GRID_BREAKPOINTS.sm) return "sm";
  return "xs";
}

const tallest = (cell: { h: number; minH?: number }) => Math.max(cell.h, cell.minH ?? 0);

/** The default arrangement of the registry's widgets, from each one's default cell. */
export function buildDefaultLayouts(widgets: readonly LayoutWidget[]): DashboardLayouts {
  return layoutsFromCells(widgets.map(({ id, defaultLayout }) => ({ i: id, ...defaultLayout })));
}

/**
 * The three saved breakpoints from cells laid out for the 12-column grid: lg as given; md pairs
 * narrower cells into two half columns (a full-width cell first closes an open half row) and
 * starts each half row afresh; sm stacks every cell in one column. Heights are at least minH.
 */
export function layoutsFromCells(cells: readonly WidgetLayoutItem[]): DashboardLayouts {
  const lg = cells.map(plainItem);
  const limits = (cell: WidgetLayoutItem) => ({
    ...(cell.minW !== undefined ? { minW: cell.minW } : {}),
    ...(cell.minH !== undefined ? { minH: cell.minH } : {}),
  });

  const md: WidgetLayoutItem[] = [];
  let y = 0;
  let slot = 0;
  let rowHeight = 0;
  const closeHalfRow = () => {
    y += rowHeight;
    slot = 0;
    rowHeight = 0;
  };
  for (const cell of cells) {
    const h = tallest(cell);
    if (cell.w >= GRID_COLUMNS.md) {
      if (slot === 1) closeHalfRow();
      md.push({ i: cell.i, x: 0, y, w: GRID_COLUMNS.md, h, ...limits(cell) });
      y += h;
      continue;
    }
    md.push({ i: cell.i, x: slot * 5, y, w: 5, h, ...limits(cell) });
    rowHeight = Math.max(rowHeight, h);
    if (slot === 1) closeHalfRow();
    else slot = 1;
  }

  const sm: WidgetLayoutItem[] = [];
  let smY = 0;
  for (const cell of cells) {
    const h = tallest(cell);
    sm.push({
      i: cell.i,
      x: 0,
      y: smY,
      w: GRID_COLUMNS.sm,
      h,
      ...(cell.minH !== undefined ? { minH: cell.minH } : {}),
    });
    smY += h;
  }
  return { lg, md, sm };
}

const bottomOf = (items: readonly WidgetLayoutItem[]) =>
  items.reduce((most, it) => Math.max(most, it.y + it.h), 0);

/**
 * Appends, per breakpoint, the listed widgets the saved arrangement lacks, below everything, each
 * stacked by its own height. Removed (hidden) widgets are not brought back.
 */
export function mergeMissingWidgets(
  saved: DashboardLayouts,
  widgets: readonly LayoutWidget[],
): DashboardLayouts {
  const hidden = new Set(saved.hidden ?? []);
  const defaults = buildDefaultLayouts(widgets);
  const out: DashboardLayouts = { ...saved };
  for (const bp of SAVED_BREAKPOINTS) {
    const items = saved[bp];
    const present = new Set(items.map((item) => item.i));
    const bottom = bottomOf(items);
    const appended = defaults[bp]
      .filter((item) => !present.has(item.i) && !hidden.has(item.i))
      .map((item, k) => ({ ...item, y: bottom + k * (item.h || FALLBACK_HEIGHT) }));
    out[bp] = appended.length === 0 ? items : [...items, ...appended];
  }
  return out;
}

const overlaps = (a: WidgetLayoutItem, b: WidgetLayoutItem) =>
  a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

/**
 * The grid's collision rule: in order of y, then x, an item that overlaps one already placed moves
 * down below it, until it overlaps none. Nothing moves up, so gaps stay where the user left them.
 * The result keeps the input's order.
 */
export function resolveCollisions<T extends WidgetLayoutItem>(items: readonly T[]): T[] {
  const order = items
    .map((item, index) => ({ item, index }))
    .sort((a, b) => a.item.y - b.item.y || a.item.x - b.item.x);
  const placed: T[] = [];
  const result: T[] = new Array(items.length);
  for (const { item, index } of order) {
    let moved = item;
    for (;;) {
      const hit = placed.find((other) => overlaps(moved, other));
      if (!hit) break;
      moved = { ...moved, y: hit.y + hit.h };
    }
    placed.push(moved);
    result[index] = moved;
  }
  return result;
}

/** The one-column phone arrangement, from lg (else md, else sm); shown only, never saved. */
export function stackForPhone(layouts: DashboardLayouts): WidgetLayoutItem[] {
  const source = sourceList(layouts);
  let y = 0;
  return [...source]
    .sort((a, b) => a.y - b.y || a.x - b.x)
    .map((item) => {
      const h = tallest(item);
      const cell: WidgetLayoutItem = { ...item, x: 0, y, w: 1, h };
      y += h;
      return cell;
    });
}

function sourceList(layouts: DashboardLayouts): WidgetLayoutItem[] {
  if (layouts.lg.length > 0) return layouts.lg;
  if (layouts.md.length > 0) return layouts.md;
  return layouts.sm;
}

/** The ids of the shown arrangement (lg, else md, else sm) in list order. */
export function visibleIds(layouts: DashboardLayouts): string[] {
  return sourceList(layouts).map((item) => item.i);
}

const ITEM_FIELDS = ["i", "x", "y", "w", "h", "minW", "minH"] as const;

export function sameItems(a: readonly WidgetLayoutItem[], b: readonly WidgetLayoutItem[]): boolean {
  return (
    a.length === b.length && a.every((item, index) => ITEM_FIELDS.every((f) => item[f] === b[index]?.[f]))
  );
}

/** Only the fields the arrangement keeps (the grid adds its own, such as `moved` and `static`). */
function plainItem(item: WidgetLayoutItem): WidgetLayoutItem {
  const out: WidgetLayoutItem = { i: item.i, x: item.x, y: item.y, w: item.w, h: item.h };
  if (item.minW !== undefined) out.minW = item.minW;
  if (item.minH !== undefined) out.minH = item.minH;
  return out;
}

/**
 * The arrangement after the grid reported `reported` at `breakpoint`, or null when the report is
 * not saved: on the phone column, when an item reaches past the columns (dropped, not clipped), or
 * when nothing changed.
 */
export function acceptLayoutChange(
  current: DashboardLayouts,
  breakpoint: Breakpoint,
  reported: readonly WidgetLayoutItem[],
): DashboardLayouts | null {
  if (breakpoint === "xs") return null;
  const columns = GRID_COLUMNS[breakpoint];
  if (reported.some((item) => item.x + item.w > columns)) return null;
  const next = reported.map(plainItem);
  if (sameItems(next, current[breakpoint])) return null;
  return { ...current, [breakpoint]: next };
}

/** The arrangement without `id` in any breakpoint, remembered as removed. */
export function withoutWidget(layouts: DashboardLayouts, id: string): DashboardLayouts {
  const hidden = new Set(layouts.hidden ?? []);
  hidden.add(id);
  return {
    lg: layouts.lg.filter((item) => item.i !== id),
    md: layouts.md.filter((item) => item.i !== id),
    sm: layouts.sm.filter((item) => item.i !== id),
    hidden: [...hidden],
  };
}

/** The arrangement with `widget` appended where it is missing and no longer remembered as removed; null when nothing changes. */
export function withWidget(layouts: DashboardLayouts, widget: LayoutWidget): DashboardLayouts | null {
  const missing = SAVED_BREAKPOINTS.some((bp) => !layouts[bp].some((item) => item.i === widget.id));
  if (!missing) return null;
  const hidden = (layouts.hidden ?? []).filter((id) => id !== widget.id);
  const { hidden: _, ...rest } = layouts;
  const merged = mergeMissingWidgets(rest, [widget]);
  return hidden.length > 0 ? { ...merged, hidden } : merged;
}

function isItem(value: unknown): value is WidgetLayoutItem {
  if (typeof value !== "object" || value === null) return false;
  const v = value as Record<string, unknown>;
  const n = (key: string) => typeof v[key] === "number" && Number.isFinite(v[key]);
  const optional = (key: string) => v[key] === undefined || n(key);
  return (
    typeof v.i === "string" && n("x") && n("y") && n("w") && n("h") && optional("minW") && optional("minH")
  );
}

/** A stored or received arrangement when it has the three lists of well-formed items, else null. */
export function parseLayouts(value: unknown): DashboardLayouts | null {
  if (typeof value !== "object" || value === null) return null;
  const v = value as Record<string, unknown>;
  const lists = SAVED_BREAKPOINTS.map((bp) => v[bp]);
  if (!lists.every((list) => Array.isArray(list) && list.every(isItem))) return null;
  const out: DashboardLayouts = {
    lg: (v.lg as WidgetLayoutItem[]).map(plainItem),
    md: (v.md as WidgetLayoutItem[]).map(plainItem),
    sm: (v.sm as WidgetLayoutItem[]).map(plainItem),
  };
  if (Array.isArray(v.hidden) && v.hidden.every((id) => typeof id === "string")) out.hidden = [...v.hidden];
  return out;
}
