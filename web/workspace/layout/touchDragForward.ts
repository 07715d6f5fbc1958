// A touch drag of a dock tab runs on pointer events, so drop targets outside the dock that listen
// for the page's drag events never see it. This hands such a drag on to the watchlist's drop targets
// as drag events, with a stand-in for the drag data that carries the asset.
import { ASSET_DRAG_TYPE, clearDraggedAsset, setAssetDragActive } from "./assetDrag";

/** Drop targets that take forwarded drags sit inside a container marked with this attribute. */
export const WATCHLIST_DROP_SELECTOR = "[data-watchlist-drop]";

/** What a drop target reads of the drag data: the asset under its type, nothing else. */
export interface ForwardedDragData {
  readonly types: readonly string[];
  getData(type: string): string;
  dropEffect: string;
  effectAllowed: string;
}

function dragDataOf(payload: string): ForwardedDragData {
  return {
    types: [ASSET_DRAG_TYPE],
    getData: (type) => (type === ASSET_DRAG_TYPE ? payload : ""),
    dropEffect: "copy",
    effectAllowed: "copyMove",
  };
}

function dispatchDrag(target: Element, type: string, at: MouseEvent, data: ForwardedDragData): void {
  const event = new MouseEvent(type, {
    bubbles: true,
    cancelable: true,
    clientX: at.clientX,
    clientY: at.clientY,
  });
  Object.defineProperty(event, "dataTransfer", { value: data });
  target.dispatchEvent(event);
}

/** The element under the point when it is inside a watchlist drop container, else null. */
function dropTargetAt(x: number, y: number): Element | null {
  const element = document.elementFromPoint(x, y);
  return element?.closest(WATCHLIST_DROP_SELECTOR) ? element : null;
}

/**
 * Forwards the drag of pointer `pointerId` carrying `payload` (the asset as JSON) until that pointer
 * is released or cancelled: each move leaves the previous target and enters a new one as needed and
 * goes over the current one; the release drops on the target under it, or leaves the last one.
 * Either way the asset drag channel is cleared. Returns a stop that forwards nothing more.
 */
export function forwardPointerDrag(pointerId: number, payload: string): () => void {
  const data = dragDataOf(payload);
  let current: Element | null = null;

  const onMove = (event: PointerEvent) => {
    if (event.pointerId !== pointerId) return;
    const next = dropTargetAt(event.clientX, event.clientY);
    if (next !== current) {
      if (current) dispatchDrag(current, "dragleave", event, data);
      if (next) dispatchDrag(next, "dragenter", event, data);
      current = next;
    }
    if (current) dispatchDrag(current, "dragover", event, data);
  };
  const finish = (event: PointerEvent, released: boolean) => {
    if (event.pointerId !== pointerId) return;
    stop();
    const target = released ? dropTargetAt(event.clientX, event.clientY) : null;
    if (target) dispatchDrag(target, "drop", event, data);
    else if (current) dispatchDrag(current, "dragleave", event, data);
    clearDraggedAsset();
    setAssetDragActive(false);
  };
  const onUp = (event: PointerEvent) => finish(event, true);
  const onCancel = (event: PointerEvent) => finish(event, false);

  // Capture: the dock's own drag handling must not keep the moves from us.
  window.addEventListener("pointermove", onMove, true);
  window.addEventListener("pointerup", onUp, true);
  window.addEventListener("pointercancel", onCancel, true);
  function stop(): void {
    window.removeEventListener("pointermove", onMove, true);
    window.removeEventListener("pointerup", onUp, true);
    window.removeEventListener("pointercancel", onCancel, true);
  }
  return stop;
}
