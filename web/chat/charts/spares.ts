// A few charts taken off the page, kept to be drawn again where the next one is wanted. Making a
// chart (its panes, canvases and their backing stores) and removing it cost more than drawing new
// data into one already made, and a scrolled list removes charts and makes new ones all the time.

/** Keeps up to `max` spares; a spare given beyond that is discarded at once. */
export class Spares<T> {
  private readonly kept: T[] = [];

  constructor(
    private readonly max: number,
    private readonly discard: (spare: T) => void,
  ) {}

  /** The spare kept last, or none. */
  take(): T | undefined {
    return this.kept.pop();
  }

  give(spare: T): void {
    if (this.kept.length < this.max) this.kept.push(spare);
    else this.discard(spare);
  }

  get size(): number {
    return this.kept.length;
  }
}
