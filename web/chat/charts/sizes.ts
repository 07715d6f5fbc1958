// One size watch for every drawn chart. A chart is made at its container's size in whole pixels
// and resized only when that size changes. The chart library's own watch repaints the whole chart
// at once whenever the container's width is not a whole number of pixels, which it seldom is in a
// list, so every chart was painted twice as it appeared; and each chart had a watch of its own.

import { CHART_HEIGHT_PX } from "./transforms";

/** A chart's box is its own size: what the chart puts in it never lays out or repaints the list. */
export const CHART_BOX_STYLE = { height: CHART_HEIGHT_PX, contain: "strict" } as const;

/** A chart's drawing area: until its chart is shown in it, it looks like a chart waiting to be drawn. */
export const CHART_BOX_CLASS = "relative w-full rounded empty:bg-stone-900/60";

export interface WholeSize {
  width: number;
  height: number;
}

interface Follower {
  size: WholeSize;
  resize: (size: WholeSize) => void;
}

const followers = new Map<Element, Follower>();
let observer: ResizeObserver | null = null;

/** The size a chart is drawn at in `el`: its box in whole pixels. */
export function wholeSize(el: Element): WholeSize {
  const { width, height } = el.getBoundingClientRect();
  return { width: Math.floor(width), height: Math.floor(height) };
}

/**
 * Calls `resize` whenever the whole-pixel size of `el` changes from `size`, until the returned
 * function is called. A container that is not laid out (no width or no height) is no change.
 */
export function followSize(el: Element, size: WholeSize, resize: (size: WholeSize) => void): () => void {
  if (typeof ResizeObserver === "undefined") return () => {};
  observer ??= new ResizeObserver((entries) => {
    for (const entry of entries) {
      const follower = followers.get(entry.target);
      const width = Math.floor(entry.contentRect.width);
      const height = Math.floor(entry.contentRect.height);
      if (!follower || width === 0 || height === 0) continue;
      if (width === follower.size.width && height === follower.size.height) continue;
      follower.size = { width, height };
      follower.resize(follower.size);
    }
  });
  followers.set(el, { size, resize });
  observer.observe(el);
  return () => {
    if (!followers.delete(el)) return;
    observer?.unobserve(el);
    if (followers.size > 0) return;
    observer?.disconnect();
    observer = null;
  };
}
