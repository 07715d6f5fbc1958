// The pending observation samples of one mounted asset view. Each observed read gets a token; its
// answer becomes the dataset's sample only while the token is still current, and a change of the
// account, its role or the workspace (a new generation) drops every pending sample.
import {
  type FeedSituation,
  isSampleOffered,
  isTokenCurrent,
  type ObservationSample,
  type ObservationToken,
  offeredSamples,
  sameScope,
} from "./feed";
import { type ObservedDataset, observationKeysFor } from "./observations";
import type { ResearchScope } from "./scope";

export const SCOPE_CHANGED_MESSAGE = "Asset panel scope changed";

export interface ObservationFeedDeps {
  /** The research scope as it is now (no user id for a guest). */
  currentScope(): ResearchScope;
  /** Captures the API session; the returned function tells whether it still holds. */
  captureSession(): () => boolean;
  mounted(): boolean;
}

export interface ObservationFeed {
  /** A token for a new observed read of `dataset`. */
  begin(dataset: ObservedDataset): ObservationToken;
  isCurrent(token: ObservationToken): boolean;
  /** The scope check handed to the fetch: throws an abort error once the token is no longer current. */
  scopeCheck(token: ObservationToken): () => void;
  settle(dataset: ObservedDataset, token: ObservationToken, answer: unknown): void;
  fail(dataset: ObservedDataset, token: ObservationToken): void;
  /** The account, its role or the workspace changed, or the view went away. */
  newGeneration(): void;
  dropAll(): void;
  pending(): ObservationSample[];
  offered(situation: Omit<FeedSituation, "latestRead">): ObservationSample[];
  isLive(
    sample: ObservationSample,
    scope: ResearchScope,
    situation: Omit<FeedSituation, "latestRead">,
  ): boolean;
  consume(sample: ObservationSample): void;
  /** `listener` runs after each settle, failure or drop, whatever it changed; the result unsubscribes. */
  subscribe(listener: () => void): () => void;
}

export function createObservationFeed(deps: ObservationFeedDeps): ObservationFeed {
  let generation = 0;
  let sequence = 0;
  const reads: Record<ObservedDataset, number> = { filings: 0, earnings: 0 };
  const samples = new Map<ObservedDataset, ObservationSample>();
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };

  const isCurrent = (token: ObservationToken) =>
    isTokenCurrent(token, { mounted: deps.mounted(), generation, scope: deps.currentScope() });

  const withReads = (situation: Omit<FeedSituation, "latestRead">): FeedSituation => ({
    ...situation,
    latestRead: { ...reads },
  });

  return {
    begin(dataset) {
      reads[dataset] += 1;
      return {
        generation,
        read: reads[dataset],
        scope: deps.currentScope(),
        sessionHolds: deps.captureSession(),
      };
    },
    isCurrent,
    scopeCheck: (token) => () => {
      if (!isCurrent(token)) throw new DOMException(SCOPE_CHANGED_MESSAGE, "AbortError");
    },
    settle(dataset, token, answer) {
      const keys = observationKeysFor(dataset, answer);
      const live =
        token.read === reads[dataset] &&
        token.scope.userId !== null &&
        isCurrent(token) &&
        token.sessionHolds();
      if (live && keys !== null) {
        sequence += 1;
        samples.set(dataset, { sequence, dataset, token, keys, answer, consumed: false });
      } else {
        samples.delete(dataset);
      }
      notify();
    },
    fail(dataset, token) {
      if (samples.get(dataset)?.token.read === token.read) samples.delete(dataset);
      notify();
    },
    newGeneration() {
      generation += 1;
      samples.clear();
      notify();
    },
    dropAll() {
      samples.clear();
      notify();
    },
    pending: () => [...samples.values()],
    offered: (situation) => offeredSamples([...samples.values()], withReads(situation)),
    isLive: (sample, scope, situation) =>
      samples.get(sample.dataset) === sample &&
      sameScope(sample.token.scope, scope) &&
      isCurrent(sample.token) &&
      isSampleOffered(sample, withReads(situation)),
    consume(sample) {
      if (samples.get(sample.dataset) === sample) sample.consumed = true;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
