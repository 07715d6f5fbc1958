// One usage summary per visit of a panel: counters bumped while it is shown, sent once on the
// first window blur or when the panel goes away.
import { useEffect, useMemo, useRef } from "react";
import { bucketMs, type Metadata } from "./scrub";

export interface SessionSummary {
  bump(counter: string, n?: number): void;
  /** Sends the summary now, unless it was sent already. */
  flush(): void;
}

export type SessionSummaryHook = (surface: string, getProps: () => Metadata) => SessionSummary;

type Emit = (surface: string, action: string, meta: Metadata) => void;

interface Visit {
  start: number;
  counters: Record<string, number>;
  sent: boolean;
}

export function createSessionSummaryHook(emit: Emit, now: () => number): SessionSummaryHook {
  return function useSessionSummary(surface, getProps) {
    const visit = useRef<Visit | null>(null);
    if (visit.current === null) visit.current = { start: now(), counters: {}, sent: false };
    // The latest surface and properties, read when the summary goes out.
    const latest = useRef({ surface, getProps });
    latest.current = { surface, getProps };

    const summary = useMemo<SessionSummary>(
      () => ({
        bump: (counter, n = 1) => {
          const counters = (visit.current as Visit).counters;
          counters[counter] = (counters[counter] ?? 0) + n;
        },
        flush: () => {
          const v = visit.current as Visit;
          if (v.sent) return;
          v.sent = true;
          let props: Metadata = {};
          try {
            props = latest.current.getProps();
          } catch {
            // A summary without the panel's properties is still worth sending.
          }
          emit(latest.current.surface, "session_summary", {
            ...props,
            dwellMsBucket: bucketMs(now() - v.start),
            ...v.counters,
          });
        },
      }),
      [emit, now],
    );

    useEffect(() => {
      window.addEventListener("blur", summary.flush);
      return () => {
        window.removeEventListener("blur", summary.flush);
        summary.flush();
      };
    }, [summary]);

    return summary;
  };
}
