// The tree-map layout and the colour scale of the heat maps: pure functions, shared by every
// widget that draws tiles sized by a value and coloured by a change.

export interface LayoutItem {
  id: string;
  value: number;
}

export interface LayoutRect {
  id: string;
  x: number;
  y: number;
  w: number;
  h: number;
  /** The item's value as it was given. */
  value: number;
}

/** Rectangles this thin or thinner cannot be seen and are left out. */
const MIN_SIDE_PX = 0.5;

const weight = (value: number): number => (Number.isFinite(value) && value > 0 ? value : 0);

function evenGrid(items: readonly LayoutItem[], width: number, height: number): LayoutRect[] {
  const columns = Math.ceil(Math.sqrt(items.length));
  const rows = Math.ceil(items.length / columns);
  const w = width / columns;
  const h = height / rows;
  return items.map((item, i) => ({
    id: item.id,
    x: (i % columns) * w,
    y: Math.floor(i / columns) * h,
    w,
    h,
    value: item.value,
  }));
}

/** How far from square the worst item of a strip is; an empty strip is infinitely bad. */
function worstRatio(sum: number, largest: number, smallest: number, side: number): number {
  if (sum <= 0) return Number.POSITIVE_INFINITY;
  const sum2 = sum * sum;
  const side2 = side * side;
  return Math.max((side2 * largest) / sum2, sum2 / (side2 * smallest));
}

/**
 * Squarified tree map: the items, largest first, fill `width` × `height` in strips chosen so that
 * tiles stay as close to square as they can. Values that are not positive finite numbers weigh
 * nothing; when nothing weighs anything the items share an even grid.
 */
export function squarify(items: readonly LayoutItem[], width: number, height: number): LayoutRect[] {
  if (items.length === 0 || !(width > 0) || !(height > 0)) return [];
  const total = items.reduce((sum, item) => sum + weight(item.value), 0);
  if (!(total > 0)) return visible(evenGrid(items, width, height));

  const scale = (width * height) / total;
  const order = items
    .map((item) => ({ item, area: weight(item.value) * scale }))
    .sort((a, b) => b.area - a.area);

  const out: LayoutRect[] = [];
  const free = { x: 0, y: 0, w: width, h: height };
  let strip: typeof order = [];
  let stripSum = 0;

  const layDown = () => {
    if (free.w >= free.h) {
      const columnW = free.h > 0 ? stripSum / free.h : 0;
      let y = free.y;
      for (const { item, area } of strip) {
        const h = columnW > 0 ? area / columnW : 0;
        out.push({ id: item.id, x: free.x, y, w: columnW, h, value: item.value });
        y += h;
      }
      free.x += columnW;
      free.w -= columnW;
    } else {
      const rowH = free.w > 0 ? stripSum / free.w : 0;
      let x = free.x;
      for (const { item, area } of strip) {
        const w = rowH > 0 ? area / rowH : 0;
        out.push({ id: item.id, x, y: free.y, w, h: rowH, value: item.value });
        x += w;
      }
      free.y += rowH;
      free.h -= rowH;
    }
    strip = [];
    stripSum = 0;
  };

  for (const next of order) {
    // Sorted largest first: a strip's first item is its largest, its newest the smallest. An
    // item that would make the strip less square goes into a fresh strip instead.
    for (;;) {
      const first = strip[0];
      const last = strip[strip.length - 1];
      if (!first || !last) break;
      const side = Math.min(free.w, free.h);
      const withNext = worstRatio(stripSum + next.area, first.area, next.area, side);
      if (withNext <= worstRatio(stripSum, first.area, last.area, side)) break;
      layDown();
    }
    strip.push(next);
    stripSum += next.area;
  }
  layDown();
  return visible(out);
}

const visible = (rects: LayoutRect[]): LayoutRect[] =>
  rects.filter((rect) => rect.w > MIN_SIDE_PX && rect.h > MIN_SIDE_PX);

type Rgb = readonly [number, number, number];

const UP_FROM: Rgb = [0x86, 0xef, 0xac];
const UP_TO: Rgb = [0x16, 0xa3, 0x4a];
const DOWN_FROM: Rgb = [0xfc, 0xa5, 0xa5];
const DOWN_TO: Rgb = [0xdc, 0x26, 0x26];
const NEUTRAL: Rgb = [0x37, 0x41, 0x51];
/** Changes this close to zero read as unchanged. */
const NEUTRAL_BAND = 0.05;

const mix = (from: number, to: number, t: number): number => Math.round(from + (to - from) * t);
const blend = (from: Rgb, to: Rgb, t: number): Rgb => [
  mix(from[0], to[0], t),
  mix(from[1], to[1], t),
  mix(from[2], to[2], t),
];

const css = ([r, g, b]: Rgb): string => `rgb(${r}, ${g}, ${b})`;

function changeRgb(percent: number, cap: number): Rgb {
  const clamped = Math.max(-cap, Math.min(cap, percent));
  const t = Math.abs(clamped) / cap;
  if (clamped > NEUTRAL_BAND) return blend(UP_FROM, UP_TO, t);
  if (clamped < -NEUTRAL_BAND) return blend(DOWN_FROM, DOWN_TO, t);
  return NEUTRAL;
}

/** The tile colour of a change in percent: light to deep green up, light to deep red down. */
export function changeColor(percent: number, cap = 3): string {
  return css(changeRgb(percent, cap));
}

/** Dark text on light tiles, white on dark ones, for a colour made by `changeColor`. */
export function tileTextColor(color: string): string {
  const match = /^rgb\((\d+), (\d+), (\d+)\)$/.exec(color);
  if (!match) return "#ffffff";
  const [r, g, b] = [Number(match[1]), Number(match[2]), Number(match[3])];
  return 0.299 * r + 0.587 * g + 0.114 * b > 160 ? "#0f172a" : "#ffffff";
}
