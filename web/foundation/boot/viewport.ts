// Page-wide viewport handling: the page never stays zoomed, and the visible height is published as
// a CSS variable for layouts that must fit above an on-screen keyboard.

export const VIEWPORT_CONTENT = "width=device-width, initial-scale=1, maximum-scale=1, viewport-fit=cover";
const VIEWPORT_RESET = "width=device-width, initial-scale=1, maximum-scale=1";

function lockViewport(): void {
  const meta = document.querySelector<HTMLMetaElement>('meta[name="viewport"]');
  if (!meta) return;
  if ((window.visualViewport?.scale ?? 1) > 1.01) {
    // Changing the content and setting it back makes the browser drop a pinch or focus zoom.
    meta.setAttribute("content", VIEWPORT_RESET);
  }
  meta.setAttribute("content", VIEWPORT_CONTENT);
}

/** Applies the viewport lock now and again on every visual-viewport resize and document focus-in. */
export function installViewportLock(): void {
  lockViewport();
  window.visualViewport?.addEventListener("resize", lockViewport);
  document.addEventListener("focusin", lockViewport);
}

function trackVisualViewport(): void {
  const viewport = window.visualViewport;
  if (!viewport) return;
  document.documentElement.style.setProperty("--zuvo-vvh", `${viewport.height}px`);
  if (window.scrollY !== 0) window.scrollTo(0, 0);
}

/** Publishes "--zuvo-vvh" and keeps the window scrolled to the top on visual-viewport changes. */
export function installVisualViewportTracking(): void {
  window.visualViewport?.addEventListener("resize", trackVisualViewport);
  window.visualViewport?.addEventListener("scroll", trackVisualViewport);
}

export function installRejectionLogger(): void {
  window.addEventListener("unhandledrejection", (event) => {
    console.error("[unhandledrejection]", event.reason);
  });
}
