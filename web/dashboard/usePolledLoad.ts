// A panel's own refresh: a load at mount and then every `intervalMs`, hidden page or not. The last
// answer stays when a refresh fails (the panel marks its footer).
import { useEffect, useState } from "react";
import { type Loaded, useLoaded } from "./calendars/useLoaded";

export function usePolledLoad<T>(load: () => Promise<T>, intervalMs: number): Loaded<T> {
  const loaded = useLoaded(load);
  const { reload } = loaded;
  useEffect(() => {
    const timer = setInterval(reload, intervalMs);
    return () => clearInterval(timer);
  }, [reload, intervalMs]);
  return loaded;
}

/** A value that changes every `ms` so that relative times shown from it stay current. */
export function useTick(ms: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), ms);
    return () => clearInterval(timer);
  }, [ms]);
  return now;
}
