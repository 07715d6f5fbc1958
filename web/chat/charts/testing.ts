// Test doubles for the inline charts: a chart factory that records what it draws, an
// IntersectionObserver the test moves hosts in and out of view with, and idle periods.
import type { IdleTime } from "./spares";
import type { ChartFactory, PercentDrawing, PriceDrawing } from "./surface";

export interface RecordedSurface {
  container: HTMLElement;
  drawings: (PriceDrawing | PercentDrawing)[];
  removed: boolean;
}

export function recordingChartFactory(): {
  factory: ChartFactory;
  surfaces: RecordedSurface[];
  alive(): number;
} {
  const surfaces: RecordedSurface[] = [];
  const factory: ChartFactory = (container) => {
    const surface: RecordedSurface = { container, drawings: [], removed: false };
    surfaces.push(surface);
    return {
      drawPrice: (d) => surface.drawings.push(d),
      drawPercent: (d) => surface.drawings.push(d),
      remove: () => {
        surface.removed = true;
      },
    };
  };
  return { factory, surfaces, alive: () => surfaces.filter((s) => !s.removed).length };
}

type Callback = (entries: Pick<IntersectionObserverEntry, "isIntersecting" | "target">[]) => void;

/** Installs a driven IntersectionObserver on the global object; `restore` puts the old one back. */
export function drivenIntersections() {
  const watched = new Map<Element, Callback>();
  const options: IntersectionObserverInit[] = [];
  class Driven {
    constructor(
      private readonly callback: Callback,
      init: IntersectionObserverInit = {},
    ) {
      options.push(init);
    }
    observe(el: Element) {
      watched.set(el, this.callback);
    }
    unobserve(el: Element) {
      watched.delete(el);
    }
    disconnect() {
      for (const [el, cb] of watched) if (cb === this.callback) watched.delete(el);
    }
    takeRecords() {
      return [];
    }
  }
  const previous = globalThis.IntersectionObserver;
  globalThis.IntersectionObserver = Driven as unknown as typeof IntersectionObserver;
  return {
    options,
    /** Moves one observed element in or out of view. */
    set(el: Element, visible: boolean) {
      watched.get(el)?.([{ isIntersecting: visible, target: el }]);
    },
    /** Moves several observed elements in one batch, in the order given, as the browser reports a scroll. */
    setAll(changes: readonly (readonly [Element, boolean])[]) {
      const batches = new Map<Callback, Parameters<Callback>[0]>();
      for (const [el, visible] of changes) {
        const cb = watched.get(el);
        if (cb) batches.set(cb, [...(batches.get(cb) ?? []), { isIntersecting: visible, target: el }]);
      }
      for (const [cb, entries] of batches) cb(entries);
    },
    watched: () => [...watched.keys()],
    restore() {
      globalThis.IntersectionObserver = previous;
    },
  };
}

/** Idle periods the test hands out one at a time. */
export function idlePeriods(): IdleTime & { waiting: number; pass(ms: number): void } {
  let queued: ((timeRemaining: number) => void)[] = [];
  return {
    request(callback) {
      queued.push(callback);
    },
    get waiting() {
      return queued.length;
    },
    pass(ms) {
      const due = queued;
      queued = [];
      for (const callback of due) callback(ms);
    },
  };
}
