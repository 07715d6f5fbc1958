// Crash-report breadcrumbs and cloud-analytics events are handed in here. Neither client is in the
// page yet, so both keep the latest calls in a short list (which tests read); the clients replace
// the recording when they arrive.
import type { Metadata } from "./scrub";

export interface Breadcrumb {
  category: string;
  message: string;
  level: "debug" | "info" | "warning" | "error";
  data?: Metadata;
}

export interface CloudEvent {
  name: string;
  params: Metadata;
}

const KEPT = 100;

export interface Recorder<T> {
  record(entry: T): void;
  /** The kept calls, oldest first. */
  recorded(): readonly T[];
  clear(): void;
}

function recorder<T>(): Recorder<T> {
  const entries: T[] = [];
  return {
    record(entry) {
      entries.push(entry);
      if (entries.length > KEPT) entries.splice(0, entries.length - KEPT);
    },
    recorded: () => entries.slice(),
    clear: () => {
      entries.length = 0;
    },
  };
}

export const crashBreadcrumbs: Recorder<Breadcrumb> = recorder<Breadcrumb>();
export const cloudAnalytics: Recorder<CloudEvent> = recorder<CloudEvent>();
