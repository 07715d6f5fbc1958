// What the onboarding screens share: the system's reduced-motion wish and the live quotes.
import { useEffect, useMemo, useState } from "react";
import { useDashboardStore } from "../../dashboard";
import { extractTickerItems, type TickerItem } from "../../dashboard/tickerItems";

const REDUCED_MOTION = "(prefers-reduced-motion: reduce)";

export function prefersReducedMotion(): boolean {
  try {
    return window.matchMedia?.(REDUCED_MOTION).matches ?? false;
  } catch {
    return false;
  }
}

export function useReducedMotion(): boolean {
  const [reduced, setReduced] = useState(prefersReducedMotion);
  useEffect(() => {
    const query = window.matchMedia?.(REDUCED_MOTION);
    if (!query) return;
    const onChange = () => setReduced(query.matches);
    query.addEventListener?.("change", onChange);
    return () => query.removeEventListener?.("change", onChange);
  }, []);
  return reduced;
}

/** The dashboard's quotes as ticker items; asks for the overview once when none is loaded. */
export function useLiveTickerItems(): TickerItem[] {
  const data = useDashboardStore((state) => state.data);
  useEffect(() => {
    const store = useDashboardStore.getState();
    if (store.data === null && !store.loading) void store.fetchDashboard();
  }, []);
  return useMemo(() => extractTickerItems(data), [data]);
}
