// The smooth reveal of a streaming answer: the shown prefix grows per animation frame by a budget
// that rises with the backlog, so a burst of text catches up fast and a trickle still flows.
import { useEffect, useRef, useState } from "react";

/** A frame never counts for more than this, so a tab that was hidden does not dump its backlog. */
export const MAX_FRAME_MS = 100;
/** Below this backlog a frame adds at most `SMALL_BACKLOG_STEP` characters. */
export const SMALL_BACKLOG = 80;
export const SMALL_BACKLOG_STEP = 3;

export interface RevealState {
  shown: number;
  /** Fractions of a character carried to the next frame. */
  carry: number;
}

/** Characters per second for this backlog. */
export function revealRate(backlog: number): number {
  return Math.max(55 + 35 * Math.sqrt(backlog), backlog / 1.5);
}

/** The state after one frame of `frameMs` towards a text of `target` characters. */
export function revealStep(state: RevealState, target: number, frameMs: number): RevealState {
  if (state.shown >= target) return { shown: target, carry: 0 };
  const backlog = target - state.shown;
  const budget = (revealRate(backlog) * Math.min(Math.max(frameMs, 0), MAX_FRAME_MS)) / 1000 + state.carry;
  let add = Math.floor(budget);
  const carry = budget - add;
  if (backlog < SMALL_BACKLOG) add = Math.min(add, SMALL_BACKLOG_STEP);
  return { shown: Math.min(target, state.shown + add), carry };
}

/**
 * The part of `text` to show. While `streaming` it grows frame by frame; a text that got shorter
 * starts again from its beginning; once streaming ends the whole text shows at once.
 */
export function useRevealedText(text: string, streaming: boolean): string {
  const state = useRef<RevealState & { length: number }>({ shown: 0, carry: 0, length: 0 });
  const [shown, setShown] = useState(0);
  // The frame callbacks see the length only: the browser keeps a callback reachable for a while
  // after it ran, and one holding the text would keep every version of a growing answer alive
  // into the old generation, for major collections to free.
  const target = text.length;

  useEffect(() => {
    if (!streaming) return;
    const s = state.current;
    if (target < s.length) {
      s.shown = 0;
      s.carry = 0;
      setShown(0);
    }
    s.length = target;
    if (s.shown >= target) return;
    let frame = 0;
    let last = performance.now();
    const tick = (now: number) => {
      const next = revealStep(s, target, now - last);
      last = now;
      s.shown = next.shown;
      s.carry = next.carry;
      setShown(next.shown);
      if (next.shown < target) frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [target, streaming]);

  return streaming ? text.slice(0, Math.min(shown, target)) : text;
}
