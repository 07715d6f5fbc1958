// Work that can wait for the boot screen to be on screen: evaluating a large chunk before the
// page's first rendering would hold that rendering back.

/** The longest wait for a frame: a page that stops getting frames (hidden meanwhile) goes on. */
export const FIRST_PAINT_WAIT_MS = 1000;

export interface FramePacer {
  /** Whether the page can be seen (a hidden page gets no frames, so nothing waits for one). */
  visible: () => boolean;
  /** Whether the page has had its first contentful paint. */
  painted: () => boolean;
  requestFrame: (callback: () => void) => void;
  /** Runs `callback` as a task of its own, after `delayMs`. */
  queueTask: (callback: () => void, delayMs?: number) => void;
}

const pagePacer: FramePacer = {
  visible: () => document.visibilityState !== "hidden",
  painted: () =>
    typeof performance.getEntriesByType === "function" &&
    performance.getEntriesByType("paint").some((entry) => entry.name === "first-contentful-paint"),
  requestFrame: (callback) => requestAnimationFrame(() => callback()),
  queueTask: (callback, delayMs = 0) => setTimeout(callback, delayMs),
};

/**
 * Settles in the first task after the next frame has been rendered; at once on a hidden page, and
 * after FIRST_PAINT_WAIT_MS at the latest.
 */
export function nextPaint(pacer: FramePacer = pagePacer): Promise<void> {
  return new Promise((settle) => {
    if (!pacer.visible()) return settle();
    // The frame callback runs before that frame renders; a task queued from it runs after.
    pacer.requestFrame(() => pacer.queueTask(settle));
    pacer.queueTask(settle, FIRST_PAINT_WAIT_MS);
  });
}

let firstPaint: Promise<void> | null = null;

/**
 * Settles once the page has had its first contentful paint: at once when it has had it already (the
 * document's own boot screen may paint before any script runs, and the next frame can then be long
 * in coming while the renderer sets itself up), or else as `nextPaint`. The first call's wait is
 * shared by every later one.
 */
export function afterFirstPaint(pacer: FramePacer = pagePacer): Promise<void> {
  firstPaint ??= pacer.painted() ? Promise.resolve() : nextPaint(pacer);
  return firstPaint;
}
