// How many inline charts are drawn on the page at once. Drawing one more than allowed drops the
// one drawn longest ago, so the chart library's canvases stay few however long a conversation is.
import { createContext } from "react";
import { MAX_MOUNTED_CHARTS } from "./transforms";

export class ChartMountBudget {
  // Insertion order is drawing order: the first entry is the longest drawn.
  private readonly drawn = new Map<string, () => void>();

  constructor(private readonly max: number = MAX_MOUNTED_CHARTS) {}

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

  release(id: string): void {
    this.drawn.delete(id);
  }

  get size(): number {
    return this.drawn.size;
  }
}

/** The page's budget; a test or another view may provide its own. */
export const ChartBudgetContext = createContext(new ChartMountBudget());
