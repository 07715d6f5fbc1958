// On touch devices a page that the system froze for long can come back with a broken picture: it
// is reloaded when it is shown again after a long time without a frame, or from the back-forward
// cache.
import { IS_MOBILE } from "../platform";

export const FREEZE_RELOAD_AFTER_MS = 10_000;

export interface FreezeWatchdogEnv {
  isMobile: boolean;
  now(): number;
  requestFrame(callback: () => void): number;
  cancelFrame(id: number): void;
  reload(): void;
  document: Pick<Document, "addEventListener" | "removeEventListener" | "visibilityState">;
  window: Pick<Window, "addEventListener" | "removeEventListener">;
}

const pageEnv = (): FreezeWatchdogEnv => ({
  isMobile: IS_MOBILE,
  now: () => performance.now(),
  requestFrame: (callback) => requestAnimationFrame(callback),
  cancelFrame: (id) => cancelAnimationFrame(id),
  reload: () => window.location.reload(),
  document,
  window,
});

/** Starts the watchdog (a no-op off touch devices); returns its disposer. */
export function startFreezeWatchdog(env: FreezeWatchdogEnv = pageEnv()): () => void {
  if (!env.isMobile) return () => {};
  let lastFrame = env.now();
  let frame = 0;
  let recheck: number | null = null;
  const record = () => {
    lastFrame = env.now();
    frame = env.requestFrame(record);
  };
  frame = env.requestFrame(record);

  const onVisible = () => {
    if (env.document.visibilityState !== "visible" || recheck !== null) return;
    // The frame loop moves `lastFrame` on as soon as frames run again, so the second look
    // measures from the last frame before the freeze, not from the new one.
    const beforeFreeze = lastFrame;
    if (env.now() - beforeFreeze <= FREEZE_RELOAD_AFTER_MS) return;
    recheck = env.requestFrame(() => {
      recheck = null;
      if (env.now() - beforeFreeze > FREEZE_RELOAD_AFTER_MS) env.reload();
    });
  };
  const onPageShow = (event: Event) => {
    if ((event as PageTransitionEvent).persisted) env.reload();
  };
  env.document.addEventListener("visibilitychange", onVisible);
  env.window.addEventListener("pageshow", onPageShow);
  return () => {
    env.cancelFrame(frame);
    if (recheck !== null) env.cancelFrame(recheck);
    env.document.removeEventListener("visibilitychange", onVisible);
    env.window.removeEventListener("pageshow", onPageShow);
  };
}
