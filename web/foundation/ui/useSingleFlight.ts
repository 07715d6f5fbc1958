import { useCallback, useEffect, useRef } from "react";

/**
 * `callback` guarded against repeated calls: while one call runs, further calls return at once
 * (resolving to undefined) without calling it.
 */
export function useSingleFlight<Args extends unknown[], Result>(
  callback: (...args: Args) => Promise<Result>,
): (...args: Args) => Promise<Result | undefined> {
  const latest = useRef(callback);
  const running = useRef(false);
  useEffect(() => {
    latest.current = callback;
  });
  return useCallback(async (...args: Args) => {
    if (running.current) return undefined;
    running.current = true;
    try {
      return await latest.current(...args);
    } finally {
      running.current = false;
    }
  }, []);
}
