// Keeps an asset tab fresh while it is in front: a silent reload when the tab, the page or the
// window comes back after more than a minute, and a timer at the asset's market pace while the tab
// is active and the page visible. It owns its timer and listeners; `dispose` removes them.

export const STALE_AFTER_MS = 60_000;
/** A tick this close to the last load waits for the next one. */
const TICK_SLACK_MS = 1_000;

export interface AssetRefresherDeps {
  isTabActive(): boolean;
  isDocumentVisible(): boolean;
  /** Each returns its remover. */
  onTabActivity(callback: () => void): () => void;
  onDocumentVisibility(callback: () => void): () => void;
  onWindowFocus(callback: () => void): () => void;
  reload(): void;
  isLoading(): boolean;
  lastLoadAt(): number;
  /** The timer's interval, chosen when the timer starts. */
  interval(): Promise<number>;
  now?: () => number;
  setInterval?: (callback: () => void, ms: number) => unknown;
  clearInterval?: (handle: unknown) => void;
}

export interface AssetRefresher {
  dispose(): void;
}

export function createAssetRefresher(deps: AssetRefresherDeps): AssetRefresher {
  const now = deps.now ?? Date.now;
  const every = deps.setInterval ?? ((callback, ms) => setInterval(callback, ms));
  const stop = deps.clearInterval ?? ((handle) => clearInterval(handle as ReturnType<typeof setInterval>));
  let timer: unknown = null;
  // A timer start that resolves after a newer start or the disposal sets nothing.
  let generation = 0;
  let disposed = false;

  const inFront = () => deps.isTabActive() && deps.isDocumentVisible();

  const reloadIfStale = () => {
    if (now() - deps.lastLoadAt() > STALE_AFTER_MS) deps.reload();
  };

  function restartTimer(): void {
    generation += 1;
    if (timer !== null) stop(timer);
    timer = null;
    if (disposed || !inFront()) return;
    const mine = generation;
    void deps.interval().then((ms) => {
      if (mine !== generation || disposed) return;
      timer = every(() => {
        if (deps.isLoading() || now() - deps.lastLoadAt() < ms - TICK_SLACK_MS) return;
        deps.reload();
      }, ms);
    });
  }

  const removers = [
    deps.onTabActivity(() => {
      if (deps.isTabActive()) reloadIfStale();
      restartTimer();
    }),
    deps.onDocumentVisibility(() => {
      if (deps.isDocumentVisible()) reloadIfStale();
      restartTimer();
    }),
    deps.onWindowFocus(() => {
      if (deps.isTabActive()) reloadIfStale();
    }),
  ];
  restartTimer();

  return {
    dispose() {
      disposed = true;
      generation += 1;
      if (timer !== null) stop(timer);
      timer = null;
      for (const remove of removers) remove();
    },
  };
}
