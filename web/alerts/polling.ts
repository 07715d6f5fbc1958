// The alert poll loop: one 30 s timer that runs while the window is visible and has not lost focus
// since it was last shown or focused, and one poll at once whenever it comes back. The listeners
// are added once per page; stopping the timer leaves them for the next signed-in session.

export const ALERT_POLL_INTERVAL_MS = 30_000;

/** What the loop listens to: the page's window and document. */
export interface PollPage {
  readonly window: Pick<Window, "addEventListener" | "removeEventListener">;
  readonly document: Pick<Document, "addEventListener" | "removeEventListener" | "visibilityState">;
}

export interface PollLoopDeps {
  poll(): Promise<unknown>;
  refresh(): Promise<unknown>;
  page?: () => PollPage | undefined;
}

export interface PollLoop {
  /** Refreshes, starts the timer when visible and, the first time, adds the listeners. */
  start(): void;
  /** Stops the timer until the next `start`. */
  stop(): void;
  /** Stops the timer and removes the listeners. */
  dispose(): void;
  readonly timerRunning: boolean;
}

function currentPage(): PollPage | undefined {
  return typeof window === "undefined" || typeof document === "undefined" ? undefined : { window, document };
}

export function createPollLoop(deps: PollLoopDeps): PollLoop {
  const pageOf = deps.page ?? currentPage;
  let timer: ReturnType<typeof setInterval> | null = null;
  // Between a stop and the next start (signed out) neither focus nor visibility restarts the timer.
  let armed = false;
  let removeListeners: (() => void) | null = null;

  const pollNow = () => void deps.poll().catch(() => {});
  const startTimer = () => {
    if (armed && timer === null) timer = setInterval(pollNow, ALERT_POLL_INTERVAL_MS);
  };
  const stopTimer = () => {
    if (timer !== null) clearInterval(timer);
    timer = null;
  };

  function listen(page: PollPage): () => void {
    const onVisibility = () => {
      if (page.document.visibilityState === "visible") {
        pollNow();
        startTimer();
      } else stopTimer();
    };
    const onFocus = () => {
      pollNow();
      startTimer();
    };
    page.document.addEventListener("visibilitychange", onVisibility);
    page.window.addEventListener("focus", onFocus);
    page.window.addEventListener("blur", stopTimer);
    return () => {
      page.document.removeEventListener("visibilitychange", onVisibility);
      page.window.removeEventListener("focus", onFocus);
      page.window.removeEventListener("blur", stopTimer);
    };
  }

  return {
    start() {
      const page = pageOf();
      if (!page) return;
      armed = true;
      void deps.refresh().catch(() => {});
      if (page.document.visibilityState === "visible") startTimer();
      removeListeners ??= listen(page);
    },
    stop() {
      armed = false;
      stopTimer();
    },
    dispose() {
      armed = false;
      stopTimer();
      removeListeners?.();
      removeListeners = null;
    },
    get timerRunning() {
      return timer !== null;
    },
  };
}
