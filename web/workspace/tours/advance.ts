// Steps that move on when the user does what the card asks: open the palette, or drop an asset on
// the chat. The watcher owns its timers and subscriptions; disposing it stops both.
import type { TourStep } from "./definitions";
import type { AdvanceMethod } from "./store";

/** The palette has time to draw before the card moves on. */
export const SHORTCUT_ADVANCE_MS = 450;
/** The dropped chip is seen before the card moves on. */
export const DRAG_ADVANCE_MS = 500;

export interface AdvanceSources {
  /** Called with the palette's open state on every change. */
  subscribePalette(listener: (open: boolean) => void): () => void;
  /** The number of context chips of the active chat tab. */
  chipCount(): number;
  subscribeChips(listener: (count: number) => void): () => void;
  advance(method: AdvanceMethod): void;
}

export function watchAdvance(step: TourStep, sources: AdvanceSources): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let fired = false;
  const unsubscribe: (() => void)[] = [];
  const once = (ms: number, method: AdvanceMethod) => {
    if (fired) return;
    fired = true;
    timer = setTimeout(() => {
      timer = null;
      sources.advance(method);
    }, ms);
  };

  if (step.advance === "shortcut") {
    unsubscribe.push(sources.subscribePalette((open) => open && once(SHORTCUT_ADVANCE_MS, "shortcut")));
  } else if (step.advance === "drag") {
    const baseline = sources.chipCount();
    unsubscribe.push(sources.subscribeChips((count) => count > baseline && once(DRAG_ADVANCE_MS, "drag")));
  } else if (step.advance === "auto" && step.autoMs !== undefined) {
    once(step.autoMs, "auto");
  }

  return () => {
    for (const stop of unsubscribe) stop();
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
}
