// Where the tour card sits: beside its anchor on the asked side, kept inside the window.
import type { TourPlacement } from "./definitions";

export const CARD_WIDTH = 320;
export const CARD_GAP = 14;
export const EDGE_MARGIN = 12;
export const BOTTOM_MARGIN = 24;

export interface Rect {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface CardPlacementInput {
  rect: Rect | null;
  placement: TourPlacement;
  viewport: { width: number; height: number };
  cardHeight: number;
}

/** The card's top-left corner in window pixels. */
export function cardPosition({ rect, placement, viewport, cardHeight }: CardPlacementInput): {
  top: number;
  left: number;
} {
  if (!rect || placement === "center") {
    return {
      left: Math.max(0, (viewport.width - CARD_WIDTH) / 2),
      top: Math.max(0, (viewport.height - cardHeight) / 2),
    };
  }
  const centreX = rect.left + rect.width / 2 - CARD_WIDTH / 2;
  const centreY = rect.top + rect.height / 2 - cardHeight / 2;
  const beside: Record<Exclude<TourPlacement, "center">, { top: number; left: number }> = {
    top: { top: rect.top - CARD_GAP - cardHeight, left: centreX },
    bottom: { top: rect.top + rect.height + CARD_GAP, left: centreX },
    right: { top: centreY, left: rect.left + rect.width + CARD_GAP },
    left: { top: centreY, left: rect.left - CARD_GAP - CARD_WIDTH },
  };
  const wanted = beside[placement];
  const maxLeft = viewport.width - CARD_WIDTH - EDGE_MARGIN;
  const maxTop = viewport.height - cardHeight - BOTTOM_MARGIN;
  return {
    left: Math.max(EDGE_MARGIN, Math.min(wanted.left, maxLeft)),
    top: Math.max(EDGE_MARGIN, Math.min(wanted.top, maxTop)),
  };
}

/** Whether two rectangles (or their absence) differ. */
export function rectChanged(a: Rect | null, b: Rect | null): boolean {
  if (a === null || b === null) return a !== b;
  return a.top !== b.top || a.left !== b.left || a.width !== b.width || a.height !== b.height;
}
