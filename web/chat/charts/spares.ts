// A few charts taken off the page, kept to be drawn again where the next one is wanted. Making a
// chart (its panes, canvases and their backing stores) and removing it cost more than drawing new
// data into one already made, and a scrolled list removes charts and makes new ones all the time.
// Spares used up are made again ahead, while the page is idle long enough: made in the middle of a
// scroll, a chart took a long task of its own.

/** When the page is idle, with the time left in that idle period. */
export interface IdleTime {
  request(callback: (timeRemaining: number) => void): void;
}

export interface MakeAhead<T> {
  /** A new spare, or null while there is nothing to make one like (no chart drawn yet). */
  make(): T | null;
  idle: IdleTime;
  /** An idle period shorter than this makes nothing: making one costs about that much. */
  minIdleMs: number;
}

/** Keeps up to `max` spares; a spare given beyond that is discarded at once. */
export class Spares<T> {
  private readonly kept: T[] = [];
  private waiting = false;

  constructor(
    private readonly max: number,
    private readonly discard: (spare: T) => void,
    private readonly ahead?: MakeAhead<T>,
  ) {}

  /** The spare kept last, or none; the one taken is made again ahead. */
  take(): T | undefined {
    const spare = this.kept.pop();
    this.fillAhead();
    return spare;
  }

  give(spare: T): void {
    if (this.kept.length < this.max) this.kept.push(spare);
    else this.discard(spare);
  }

  get size(): number {
    return this.kept.length;
  }

  /** One spare an idle period until there are `max`. */
  private fillAhead(): void {
    const ahead = this.ahead;
    if (!ahead || this.waiting || this.kept.length >= this.max) return;
    this.waiting = true;
    ahead.idle.request((timeRemaining) => {
      this.waiting = false;
      if (this.kept.length >= this.max) return;
      if (timeRemaining >= ahead.minIdleMs) {
        const made = ahead.make();
        if (!made) return;
        this.kept.push(made);
      }
      this.fillAhead();
    });
  }
}
