import { useEffect } from "react";
import { browserReportsOnline, ONLINE_SETTLE_MS, useConnectivityStore } from "./store";

/**
 * Feeds the store from the window's online and offline events: a loss applies at once, a return
 * after `ONLINE_SETTLE_MS` without a further event. Returns the disposer of listeners and timer.
 */
export function startConnectivityListener(target: Window = window): () => void {
  const { setOnline } = useConnectivityStore.getState();
  let settle: ReturnType<typeof setTimeout> | undefined;
  const onChange = () => {
    clearTimeout(settle);
    settle = undefined;
    if (browserReportsOnline()) {
      settle = setTimeout(() => {
        settle = undefined;
        setOnline(true);
      }, ONLINE_SETTLE_MS);
    } else {
      setOnline(false);
    }
  };
  setOnline(browserReportsOnline());
  target.addEventListener("online", onChange);
  target.addEventListener("offline", onChange);
  return () => {
    target.removeEventListener("online", onChange);
    target.removeEventListener("offline", onChange);
    clearTimeout(settle);
  };
}

/** Mounted once by the application root. */
export function useConnectivityListener(): void {
  useEffect(() => startConnectivityListener(), []);
}
