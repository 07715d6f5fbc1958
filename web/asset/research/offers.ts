// What the research section sees of a stock view's observation feed: the samples it may record
// now, asked again whenever the view says that what it shows, or where, may have changed.
import type { FeedSituation, ObservationSample } from "./feed";
import type { ObservationFeed } from "./feedStore";
import type { ResearchScope } from "./scope";

export interface ObservationOffers {
  offered(): ObservationSample[];
  isLive(sample: ObservationSample, scope: ResearchScope): boolean;
  consume(sample: ObservationSample): void;
  /** `listener` runs after each change the view announces; the result unsubscribes. */
  subscribe(listener: () => void): () => void;
}

export interface ObservationOffersSource extends ObservationOffers {
  /** Something shown may have changed: listeners run once on the next frame. */
  changed(): void;
  dispose(): void;
}

export function createObservationOffers(
  feed: ObservationFeed,
  situation: () => Omit<FeedSituation, "latestRead">,
  schedule: (run: () => void) => () => void = (run) => {
    const frame = requestAnimationFrame(run);
    return () => cancelAnimationFrame(frame);
  },
): ObservationOffersSource {
  const listeners = new Set<() => void>();
  let pending: (() => void) | null = null;
  return {
    offered: () => feed.offered(situation()),
    isLive: (sample, scope) => feed.isLive(sample, scope, situation()),
    consume: (sample) => feed.consume(sample),
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    changed() {
      // A settled read is kept just after its answer is shown, and its section is drawn later still.
      if (pending) return;
      pending = schedule(() => {
        pending = null;
        for (const listener of [...listeners]) listener();
      });
    },
    dispose() {
      pending?.();
      pending = null;
      listeners.clear();
    },
  };
}
