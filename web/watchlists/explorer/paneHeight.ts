// The stored height of the explorer's watchlist pane, kept between 80 px and 60 % of the window.
export const WATCHLIST_HEIGHT_KEY = "zuvo:watchlist-height";
export const DEFAULT_PANE_HEIGHT = 200;
export const MIN_PANE_HEIGHT = 80;
export const MAX_PANE_SHARE = 0.6;

export function clampPaneHeight(px: number, windowHeight: number): number {
  return Math.round(Math.max(MIN_PANE_HEIGHT, Math.min(px, windowHeight * MAX_PANE_SHARE)));
}

export function readPaneHeight(): number {
  try {
    const n = Number(window.localStorage.getItem(WATCHLIST_HEIGHT_KEY));
    return Number.isFinite(n) && n > 0 ? clampPaneHeight(n, window.innerHeight) : DEFAULT_PANE_HEIGHT;
  } catch {
    return DEFAULT_PANE_HEIGHT;
  }
}

export function writePaneHeight(px: number): void {
  try {
    window.localStorage.setItem(WATCHLIST_HEIGHT_KEY, String(px));
  } catch {
    // The height is kept for this run only.
  }
}
