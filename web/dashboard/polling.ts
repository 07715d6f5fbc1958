// The dashboard's refresh timers: one pair for the whole page, however many dashboards are
// mounted. The first holder starts them, the last one to go stops them; a tick while the page is
// hidden does nothing, and nothing catches up when it shows again.
import { useEffect } from "react";

export const PRICES_INTERVAL_MS = 15_000;
export const FULL_INTERVAL_MS = 180_000;

export interface DashboardPollerDeps {
  fetchPrices: () => unknown;
  fetchDashboard: () => unknown;
  isHidden: () => boolean;
  setInterval: (callback: () => void, ms: number) => unknown;
  clearInterval: (handle: unknown) => void;
}

export interface DashboardPoller {
  /** One more holder; returns the function that lets go of exactly this hold. */
  acquire: () => () => void;
  /** How many holders there are now. */
  holders: () => number;
  /** Stops the timers whatever the count. */
  dispose: () => void;
}

export function createDashboardPoller(deps: DashboardPollerDeps): DashboardPoller {
  let count = 0;
  let timers: unknown[] | null = null;
  let startedOnce = false;

  const whenVisible = (work: () => unknown) => () => {
    if (!deps.isHidden()) void work();
  };

  const stop = () => {
    for (const handle of timers ?? []) deps.clearInterval(handle);
    timers = null;
  };

  const release = () => {
    count -= 1;
    if (count <= 0) {
      count = 0;
      stop();
    }
  };

  return {
    acquire() {
      count += 1;
      if (count === 1 && timers === null) {
        timers = [
          deps.setInterval(whenVisible(deps.fetchPrices), PRICES_INTERVAL_MS),
          deps.setInterval(whenVisible(deps.fetchDashboard), FULL_INTERVAL_MS),
        ];
        // Only the page's first start loads at once; a dashboard opened again waits for the timers.
        if (!startedOnce) {
          startedOnce = true;
          void deps.fetchDashboard();
        }
      }
      let held = true;
      return () => {
        if (!held) return;
        held = false;
        release();
      };
    },
    holders: () => count,
    dispose: () => {
      count = 0;
      stop();
    },
  };
}

/** A hook that holds `poller` while the calling component is mounted. */
export function pollingHook(poller: Pick<DashboardPoller, "acquire">): () => void {
  return function useDashboardPolling() {
    const { acquire } = poller;
    useEffect(() => acquire(), [acquire]);
  };
}
