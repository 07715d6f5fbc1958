// Where the chip's menu may open: inside every ancestor that clips it, below the chip.

export interface ClipBox {
  left: number;
  right: number;
  bottom: number;
}

export interface MenuPlacement {
  width: number;
  left: number;
  top: number;
  maxHeight: number;
}

export const MENU_MAX_WIDTH = 256;
export const MENU_MAX_HEIGHT = 360;
/** Below this height the menu does not open. */
export const MENU_MIN_HEIGHT = 112;
const EDGE = 8;
const GAP = 4;

// An engine that computes no overflow value (an empty text) is taken as not clipping.
const unclipped = (overflow: string) => overflow === "visible" || overflow === "";

/** The viewport narrowed by the inner box of every ancestor whose overflow is not visible both ways. */
export function clippingBox(from: Element, viewport: { width: number; height: number }): ClipBox {
  const box: ClipBox = { left: 0, right: viewport.width, bottom: viewport.height };
  const view = from.ownerDocument.defaultView;
  for (let el = from.parentElement; el !== null && view !== null; el = el.parentElement) {
    const style = view.getComputedStyle(el);
    if (unclipped(style.overflowX) && unclipped(style.overflowY)) continue;
    const rect = el.getBoundingClientRect();
    const left = rect.left + el.clientLeft;
    const top = rect.top + el.clientTop;
    box.left = Math.max(box.left, left);
    box.right = Math.min(box.right, left + el.clientWidth);
    box.bottom = Math.min(box.bottom, top + el.clientHeight);
  }
  return box;
}

/** The menu's box under the chip, or null when there is too little height for it. */
export function placeMenu(box: ClipBox, chip: { left: number; bottom: number }): MenuPlacement | null {
  const width = Math.max(0, Math.min(MENU_MAX_WIDTH, box.right - box.left - 2 * EDGE));
  const left = Math.max(box.left + EDGE, Math.min(chip.left, box.right - EDGE - width));
  const top = chip.bottom + GAP;
  const maxHeight = Math.min(MENU_MAX_HEIGHT, box.bottom - EDGE - top);
  return maxHeight < MENU_MIN_HEIGHT ? null : { width, left, top, maxHeight };
}
