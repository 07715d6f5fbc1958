// How many inline charts are drawn on the page at once, and when a chart that comes near view is
// drawn. Drawing one more than allowed drops the one drawn longest ago, so the chart library's
// canvases stay few however long a conversation is. A list flung past its charts draws none of them
// until it slows down, then one a frame: making a chart costs more than a frame, and a chart that
// only flies by would be made and removed again before anyone sees it.
import { createContext } from "react";
import { MAX_MOUNTED_CHARTS } from "./transforms";

/** A list that moves further than this from one frame to the next is flung, not read. */
export const FLING_PX_PER_FRAME = 120;

/** Charts start drawing this far before they scroll into view, and stop this far after. */
const CHART_VIEW_MARGIN_PX = 400;

/**
 * One scrolling list that holds chart hosts: one visibility watch for all of them, how fast the list
 * moves, and the hosts that wait for it to slow down. Its frame callbacks run only while it is flung
 * or has hosts waiting.
 */
class ListPace {
  private readonly visibility = new Map<Element, (visible: boolean) => void>();
  private observer: IntersectionObserver | null = null;
  private readonly waiting = new Map<string, () => void>();
  private readonly target: EventTarget;
  private lastTop: number;
  private flung = false;
  private scrolled = false;
  private frame = 0;

  constructor(private readonly list: HTMLElement | null) {
    this.target = list ?? window;
    this.lastTop = this.top();
    this.target.addEventListener("scroll", this.onScroll, { passive: true });
  }

  get holders(): number {
    return this.visibility.size;
  }

  /** Tells `onChange` whenever `el` comes near view or leaves it. */
  observe(el: Element, onChange: (visible: boolean) => void): void {
    this.observer ??= new IntersectionObserver(
      (entries) => {
        // The last entry of an element is its present state.
        const latest = new Map<Element, boolean>();
        for (const entry of entries) latest.set(entry.target, entry.isIntersecting);
        // Those leaving free their places before those arriving take one, so that a scroll's
        // arrival never drops a chart still in view.
        for (const [target, visible] of latest) if (!visible) this.visibility.get(target)?.(false);
        for (const [target, visible] of latest) if (visible) this.visibility.get(target)?.(true);
      },
      { root: this.list, rootMargin: `${CHART_VIEW_MARGIN_PX}px 0px` },
    );
    this.visibility.set(el, onChange);
    this.observer.observe(el);
  }

  unobserve(el: Element): void {
    this.visibility.delete(el);
    this.observer?.unobserve(el);
  }

  /** Draws now when the list is not flung, else once it has slowed down. */
  request(id: string, draw: () => void): void {
    if (!this.flung) {
      draw();
      return;
    }
    this.waiting.set(id, draw);
    this.tickSoon();
  }

  cancel(id: string): void {
    this.waiting.delete(id);
  }

  dispose(): void {
    this.target.removeEventListener("scroll", this.onScroll);
    cancelAnimationFrame(this.frame);
    this.frame = 0;
    this.waiting.clear();
    this.observer?.disconnect();
    this.observer = null;
  }

  private top(): number {
    return (this.list ?? document.scrollingElement)?.scrollTop ?? 0;
  }

  private readonly onScroll = () => {
    const top = this.top();
    this.flung = Math.abs(top - this.lastTop) > FLING_PX_PER_FRAME;
    this.lastTop = top;
    this.scrolled = true;
    if (this.flung) this.tickSoon();
  };

  private tickSoon(): void {
    if (this.frame === 0) this.frame = requestAnimationFrame(this.tick);
  }

  private readonly tick = () => {
    this.frame = 0;
    // A frame without a scroll: the list has stopped.
    if (!this.scrolled) this.flung = false;
    this.scrolled = false;
    if (this.flung) {
      this.tickSoon();
      return;
    }
    const next = this.waiting.entries().next();
    if (next.done) return;
    const [id, draw] = next.value;
    this.waiting.delete(id);
    draw();
    if (this.waiting.size > 0) this.tickSoon();
  };
}

export class ChartMountBudget {
  // Insertion order is drawing order: the first entry is the longest drawn.
  private readonly drawn = new Map<string, () => void>();
  private readonly paces = new Map<HTMLElement | null, ListPace>();

  constructor(private readonly max: number = MAX_MOUNTED_CHARTS) {}

  /**
   * Tells `onChange` whenever `el` comes within the view margin of `list` (null: the page) or
   * leaves it, and watches how fast that list moves, until the returned function is called.
   */
  observe(el: Element, list: HTMLElement | null, onChange: (visible: boolean) => void): () => void {
    let pace = this.paces.get(list);
    if (!pace) {
      pace = new ListPace(list);
      this.paces.set(list, pace);
    }
    pace.observe(el, onChange);
    const held = pace;
    let done = false;
    return () => {
      if (done) return;
      done = true;
      held.unobserve(el);
      if (held.holders > 0) return;
      held.dispose();
      if (this.paces.get(list) === held) this.paces.delete(list);
    };
  }

  /**
   * Draws a host that came near view in `list`: at once, or once a flung list has slowed down.
   * `draw` is called when it is drawn, `drop` if a later host needs its place.
   */
  request(id: string, list: HTMLElement | null, draw: () => void, drop: () => void): void {
    const drawNow = () => {
      this.acquire(id, drop);
      draw();
    };
    const pace = this.paces.get(list);
    if (pace) pace.request(id, drawNow);
    else drawNow();
  }

  /** Marks a host as drawn; `drop` is called if a later host needs its place. */
  acquire(id: string, drop: () => void): void {
    if (this.drawn.has(id)) return;
    while (this.drawn.size >= this.max) {
      const [oldest, dropOldest] = this.drawn.entries().next().value as [string, () => void];
      this.drawn.delete(oldest);
      dropOldest();
    }
    this.drawn.set(id, drop);
  }

  /** The host left view or went away: no longer drawn, nor waiting to be. */
  release(id: string): void {
    this.drawn.delete(id);
    for (const pace of this.paces.values()) pace.cancel(id);
  }

  get size(): number {
    return this.drawn.size;
  }
}

/** The page's budget; a test or another view may provide its own. */
export const ChartBudgetContext = createContext(new ChartMountBudget());
