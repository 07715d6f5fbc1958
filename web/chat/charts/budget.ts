// How many inline charts are drawn on the page at once, and when a chart that comes near view is
// drawn or one that left is removed. Drawing one more than allowed drops the one drawn longest
// ago, so the chart library's canvases stay few however long a conversation is.
//
// Drawing a chart's card and removing one each cost about as much as a frame of the list itself, so
// the page does one of them a frame: charts that come near view together are drawn one after
// another with a free frame after each (the card renders then; its chart is made and painted off
// the page in an idle period, surface.ts), and charts that left view are removed one a frame,
// before any waiting one is drawn. A list flung past its charts draws none of them until it slows
// down: a chart that only flies by would be made and removed again before anyone sees it.
import { createContext } from "react";
import { MAX_MOUNTED_CHARTS } from "./transforms";

/** A list that moves further than this from one frame to the next is flung, not read. */
export const FLING_PX_PER_FRAME = 120;

/** Charts start drawing this far before they scroll into view, and stop this far after. */
const CHART_VIEW_MARGIN_PX = 400;

/** A list without a scroll for this long has stopped, and its charts take the pointer again. */
export const SCROLL_REST_MS = 150;

/** Set on a scrolling list while it moves: its charts then let the pointer through (charts.css). */
export const SCROLLING_ATTRIBUTE = "data-charts-scrolling";

/** Frames left without chart work after a chart is drawn: its card renders in the next one. */
const FREE_FRAMES_AFTER_DRAW = 1;

/**
 * One scrolling list that holds chart hosts: one visibility watch for all of them, and how fast the
 * list moves.
 */
class ListPace {
  private readonly visibility = new Map<Element, (visible: boolean) => void>();
  private observer: IntersectionObserver | null = null;
  private readonly target: EventTarget;
  private lastTop: number;
  private scrolled = false;
  private rest: ReturnType<typeof setTimeout> | undefined;
  flung = false;

  constructor(
    private readonly list: HTMLElement | null,
    private readonly wake: () => void,
  ) {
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

  /** Called once a frame while the page has chart work or a flung list; true while this one is flung. */
  frame(): boolean {
    // A frame without a scroll: the list has stopped.
    if (!this.scrolled) this.flung = false;
    this.scrolled = false;
    return this.flung;
  }

  dispose(): void {
    this.target.removeEventListener("scroll", this.onScroll);
    this.stopScrolling();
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
    // A chart that passes under a still pointer would draw its crosshair on every frame of the
    // scroll (the browser moves the pointer over it) and drop frames doing so.
    if (this.rest === undefined) this.scroller().setAttribute(SCROLLING_ATTRIBUTE, "");
    else clearTimeout(this.rest);
    this.rest = setTimeout(this.stopScrolling, SCROLL_REST_MS);
    if (this.flung) this.wake();
  };

  private readonly stopScrolling = () => {
    if (this.rest === undefined) return;
    clearTimeout(this.rest);
    this.rest = undefined;
    this.scroller().removeAttribute(SCROLLING_ATTRIBUTE);
  };

  private scroller(): HTMLElement {
    return this.list ?? document.documentElement;
  }
}

/** A host's change that waits for its frame: drawing it, or removing its chart. */
interface Step {
  kind: "draw" | "remove";
  list: HTMLElement | null;
  run: () => void;
}

export class ChartMountBudget {
  // Insertion order is drawing order: the first entry is the longest drawn.
  private readonly drawn = new Map<string, () => void>();
  // Insertion order is the order the steps were asked for.
  private readonly steps = new Map<string, Step>();
  private readonly paces = new Map<HTMLElement | null, ListPace>();
  private frame = 0;
  private freeFrames = 0;

  constructor(private readonly max: number = MAX_MOUNTED_CHARTS) {}

  /**
   * Tells `onChange` whenever `el` comes within the view margin of `list` (null: the page) or
   * leaves it, and watches how fast that list moves, until the returned function is called.
   */
  observe(el: Element, list: HTMLElement | null, onChange: (visible: boolean) => void): () => void {
    let pace = this.paces.get(list);
    if (!pace) {
      pace = new ListPace(list, this.tickSoon);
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
      this.stopWhenIdle();
    };
  }

  /**
   * Draws a host that came near view in `list`, in its turn and once a flung list has slowed down.
   * `draw` is called when it is drawn, `drop` if a later host needs its place. A drawn host whose
   * removal still waits keeps its chart.
   */
  request(id: string, list: HTMLElement | null, draw: () => void, drop: () => void): void {
    this.steps.delete(id);
    if (this.drawn.has(id)) return;
    this.steps.set(id, {
      kind: "draw",
      list,
      run: () => {
        this.acquire(id, drop);
        draw();
      },
    });
    this.tickSoon();
  }

  /**
   * The host left view: a chart it has is removed in its turn (`remove` is called then), one it
   * waits for is not drawn, and one it was dropped from is forgotten at once.
   */
  leave(id: string, remove: () => void): void {
    this.steps.delete(id);
    if (!this.drawn.has(id)) {
      remove();
      return;
    }
    this.steps.set(id, {
      kind: "remove",
      list: null,
      run: () => {
        this.drawn.delete(id);
        remove();
      },
    });
    this.tickSoon();
  }

  /** Marks a host as drawn; `drop` is called if a later host needs its place. */
  acquire(id: string, drop: () => void): void {
    if (this.drawn.has(id)) return;
    while (this.drawn.size >= this.max) {
      const [oldest, dropOldest] = this.drawn.entries().next().value as [string, () => void];
      this.drawn.delete(oldest);
      this.steps.delete(oldest);
      dropOldest();
    }
    this.drawn.set(id, drop);
  }

  /** The host went away: no longer drawn, nor waiting for a step. */
  release(id: string): void {
    this.drawn.delete(id);
    this.steps.delete(id);
    this.stopWhenIdle();
  }

  get size(): number {
    return this.drawn.size;
  }

  private readonly tickSoon = () => {
    if (this.frame === 0) this.frame = requestAnimationFrame(this.tick);
  };

  private readonly tick = () => {
    this.frame = 0;
    let flung = false;
    for (const pace of this.paces.values()) if (pace.frame()) flung = true;
    if (this.freeFrames > 0) {
      this.freeFrames -= 1;
    } else {
      const next = this.nextStep();
      if (next) {
        const [id, step] = next;
        this.steps.delete(id);
        step.run();
        if (step.kind === "draw") this.freeFrames = FREE_FRAMES_AFTER_DRAW;
      }
    }
    if (flung || this.steps.size > 0 || this.freeFrames > 0) this.tickSoon();
  };

  /** Removals first, as they free places; then the first draw whose list is not flung. */
  private nextStep(): [string, Step] | null {
    let draw: [string, Step] | null = null;
    for (const entry of this.steps) {
      const step = entry[1];
      if (step.kind === "remove") return entry;
      if (!draw && !this.paces.get(step.list)?.flung) draw = entry;
    }
    return draw;
  }

  private stopWhenIdle(): void {
    if (this.paces.size > 0 || this.steps.size > 0) return;
    cancelAnimationFrame(this.frame);
    this.frame = 0;
    this.freeFrames = 0;
  }
}

/** The page's budget; a test or another view may provide its own. */
export const ChartBudgetContext = createContext(new ChartMountBudget());
