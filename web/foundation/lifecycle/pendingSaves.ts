// Saves that wait on a timer register their flush here, so that leaving the page writes them at
// once: on "pagehide", when the page turns hidden, and before the desktop window closes (the shell
// dispatches "zuvo:before-close" and waits for it, at most 1 s). A flush runs synchronously.

/** Dispatched by the native shell on the window before it closes it. */
export const BEFORE_CLOSE_EVENT = "zuvo:before-close";

export interface PendingSaves {
  /** Adds a flush; returns its remover. */
  register(flush: () => void): () => void;
  /** Runs every flush; one that throws does not stop the others. */
  flushAll(): void;
}

export function createPendingSaves(): PendingSaves {
  const flushes = new Set<() => void>();
  return {
    register(flush) {
      flushes.add(flush);
      return () => {
        flushes.delete(flush);
      };
    },
    flushAll() {
      for (const flush of [...flushes]) {
        try {
          flush();
        } catch (error) {
          console.error("[lifecycle] a pending save could not be written", error);
        }
      }
    },
  };
}

/** The page's pending saves. */
export const pendingSaves: PendingSaves = createPendingSaves();

/** Flushes `saves` whenever the page is being left; returns the remover of the listeners. */
export function flushWhenLeaving(saves: PendingSaves, target: Window = window): () => void {
  const flush = () => saves.flushAll();
  const onVisibility = () => {
    if (target.document.visibilityState === "hidden") flush();
  };
  target.addEventListener("pagehide", flush);
  target.addEventListener(BEFORE_CLOSE_EVENT, flush);
  target.document.addEventListener("visibilitychange", onVisibility);
  return () => {
    target.removeEventListener("pagehide", flush);
    target.removeEventListener(BEFORE_CLOSE_EVENT, flush);
    target.document.removeEventListener("visibilitychange", onVisibility);
  };
}
