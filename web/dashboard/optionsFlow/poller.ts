// One shared poller per options-flow feed: the first subscriber starts it, the last one stops it,
// ticks do nothing while the page is hidden, and the last answer is handed to each new subscriber.

export interface FeedPollerDeps<T> {
  fetch: () => Promise<T>;
  periodMs: number;
  /** The error text of a failure that is not an Error. */
  failureText: string;
  isHidden: () => boolean;
  setInterval: (callback: () => void, ms: number) => unknown;
  clearInterval: (handle: unknown) => void;
}

export interface FeedPoller<T> {
  subscribe(onResult: (result: T) => void, onError?: (error: Error) => void): () => void;
  refresh(): Promise<void>;
  getLast(): T | null;
}

export function createFeedPoller<T>(deps: FeedPollerDeps<T>): FeedPoller<T> {
  let count = 0;
  let timer: unknown = null;
  let last: T | null = null;
  let pending: Promise<void> | null = null;
  const resultListeners = new Set<(result: T) => void>();
  const errorListeners = new Set<(error: Error) => void>();

  function fetchNow(): Promise<void> {
    if (pending) return pending;
    const request = deps.fetch().then(
      (result) => {
        last = result;
        for (const listener of [...resultListeners]) listener(result);
      },
      (failure: unknown) => {
        const error = failure instanceof Error ? failure : new Error(deps.failureText);
        for (const listener of [...errorListeners]) listener(error);
      },
    );
    const own = request.finally(() => {
      if (pending === own) pending = null;
    });
    pending = own;
    return own;
  }

  const stop = () => {
    if (timer !== null) deps.clearInterval(timer);
    timer = null;
  };

  return {
    subscribe(onResult, onError) {
      resultListeners.add(onResult);
      if (onError) errorListeners.add(onError);
      count += 1;
      if (last !== null) onResult(last);
      if (count === 1) {
        void fetchNow();
        timer = deps.setInterval(() => {
          if (!deps.isHidden()) void fetchNow();
        }, deps.periodMs);
      }
      let subscribed = true;
      return () => {
        if (!subscribed) return;
        subscribed = false;
        resultListeners.delete(onResult);
        if (onError) errorListeners.delete(onError);
        count -= 1;
        if (count <= 0) {
          count = 0;
          stop();
        }
      };
    },
    refresh: fetchNow,
    getLast: () => last,
  };
}
