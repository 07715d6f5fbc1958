// Crash-report breadcrumbs are handed in here: the latest are kept in a short list (which tests
// read), and once crash reporting has started each one is passed on to it as well.
import type { Metadata } from "./scrub";

export interface Breadcrumb {
  category: string;
  message: string;
  level: "debug" | "info" | "warning" | "error";
  data?: Metadata;
}

const KEPT = 100;

export interface Recorder<T> {
  record(entry: T): void;
  /** The kept calls, oldest first. */
  recorded(): readonly T[];
  clear(): void;
  /** Passes every later entry on to `sink` as well (null stops it). */
  forwardTo(sink: ((entry: T) => void) | null): void;
}

function recorder<T>(): Recorder<T> {
  const entries: T[] = [];
  let forward: ((entry: T) => void) | null = null;
  return {
    record(entry) {
      entries.push(entry);
      if (entries.length > KEPT) entries.splice(0, entries.length - KEPT);
      try {
        forward?.(entry);
      } catch {
        // A breadcrumb never becomes the failure.
      }
    },
    forwardTo: (sink) => {
      forward = sink;
    },
    recorded: () => entries.slice(),
    clear: () => {
      entries.length = 0;
    },
  };
}

export const crashBreadcrumbs: Recorder<Breadcrumb> = recorder<Breadcrumb>();
