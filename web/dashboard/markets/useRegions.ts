// The regions answer and a clock for the session widgets: loaded once at mount, the clock ticking
// every second so the states and countdowns stay current.
import { useEffect, useState } from "react";
import { loadMarketRegions } from "./index";
import type { RegionsAnswer } from "./regions";

export const CLOCK_MS = 1_000;

export type RegionsLoad =
  | { state: "loading" }
  | { state: "failed" }
  | { state: "ready"; answer: RegionsAnswer };

export function useRegions(load: () => Promise<RegionsAnswer | null> = loadMarketRegions): RegionsLoad {
  const [result, setResult] = useState<RegionsLoad>({ state: "loading" });
  useEffect(() => {
    let live = true;
    void load().then((answer) => {
      if (live) setResult(answer ? { state: "ready", answer } : { state: "failed" });
    });
    return () => {
      live = false;
    };
  }, [load]);
  return result;
}

export function useClock(): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), CLOCK_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}
