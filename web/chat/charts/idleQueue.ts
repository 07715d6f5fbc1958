// Chart work that waits for the page to be idle: one piece an idle period, and only in a period
// long enough for it. Drawn in an animation frame, a chart's first paint came on top of the frame
// of the list that scrolled it into view, and together they overran the frame.
import type { IdleTime } from "./spares";

export class IdleQueue {
  // Insertion order is the order the work was asked for; the value is when it was asked for.
  private readonly jobs = new Map<() => void, number>();
  private waiting = false;

  /**
   * Work waits for an idle period of `minIdleMs`, and after `maxWaitMs` takes the next idle period
   * there is, however short. `idle` must call back within `maxWaitMs` even on a page never idle.
   */
  constructor(
    private readonly idle: IdleTime,
    private readonly minIdleMs: number,
    private readonly maxWaitMs: number,
    private readonly now: () => number = () => performance.now(),
  ) {}

  /** Runs `job` in its turn; the returned function takes it out of the queue if it has not run. */
  add(job: () => void): () => void {
    this.jobs.set(job, this.now());
    this.pump();
    return () => {
      this.jobs.delete(job);
    };
  }

  private pump(): void {
    if (this.waiting || this.jobs.size === 0) return;
    this.waiting = true;
    this.idle.request((timeRemaining) => {
      this.waiting = false;
      const [next] = this.jobs;
      if (!next) return;
      const [job, askedAt] = next;
      if (timeRemaining < this.minIdleMs && this.now() - askedAt < this.maxWaitMs) {
        this.pump();
        return;
      }
      this.jobs.delete(job);
      // A job that throws does not hold up the ones after it.
      try {
        job();
      } finally {
        this.pump();
      }
    });
  }
}

/**
 * The page's idle periods, or a call with no time left after `timeoutMs` on a page that is not
 * idle. Without idle callbacks (some web views) every task after the current one is one, as long
 * as any work needs.
 */
export function pageIdleTime(timeoutMs: number): IdleTime {
  if (typeof requestIdleCallback !== "function") {
    return { request: (callback) => setTimeout(() => callback(Number.POSITIVE_INFINITY), 0) };
  }
  return {
    request: (callback) =>
      requestIdleCallback((deadline) => callback(deadline.timeRemaining()), { timeout: timeoutMs }),
  };
}
