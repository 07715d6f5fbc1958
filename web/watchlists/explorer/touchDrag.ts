// Touch devices: the page's own drag events (explorer rows to the dock, the chat and watchlist
// folders) come from a polyfill that turns a held touch into a drag.
import { polyfill } from "mobile-drag-drop";
import { scrollBehaviourDragImageTranslateOverride } from "mobile-drag-drop/scroll-behaviour";
import { IS_MOBILE } from "../../foundation/platform";

/** A touch held this long starts a drag, so that a swipe still scrolls the column. */
export const TOUCH_HOLD_TO_DRAG_MS = 300;

// The polyfill patches the document for the page's whole life, so it is applied once.
let applied = false;

export function enableTouchDrag(): void {
  if (applied || !IS_MOBILE) return;
  applied = true;
  polyfill({
    holdToDrag: TOUCH_HOLD_TO_DRAG_MS,
    dragImageTranslateOverride: scrollBehaviourDragImageTranslateOverride,
  });
  // Safari only lets the polyfill cancel touch scrolling when a non-passive listener exists.
  window.addEventListener("touchmove", () => {}, { passive: false });
}
