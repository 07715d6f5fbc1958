// Small view hooks of the panel: a clock that ticks, a short flash on a changed value, and the
// table's narrow layout from its measured width.
import { type RefObject, useEffect, useLayoutEffect, useRef, useState } from "react";
import { isNarrowAfter } from "../figures";

/** The time, read again every `intervalMs`. */
export function useTick(intervalMs: number, now: () => number): number {
  const [time, setTime] = useState(now);
  useEffect(() => {
    const timer = setInterval(() => setTime(now()), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs, now]);
  return time;
}

export const FLASH_MS = 450;
export type Flash = "up" | "down" | null;

/** "up" or "down" for 450 ms after the value rose or fell; `ignoreFromZero` skips a change from 0. */
export function useFlash(value: number | null | undefined, ignoreFromZero = false): Flash {
  const previous = useRef(value);
  const [flash, setFlash] = useState<Flash>(null);
  useEffect(() => {
    const old = previous.current;
    previous.current = value;
    if (old == null || value == null || old === value || (ignoreFromZero && old === 0)) return;
    setFlash(value > old ? "up" : "down");
    const timer = setTimeout(() => setFlash(null), FLASH_MS);
    return () => clearTimeout(timer);
  }, [value, ignoreFromZero]);
  return flash;
}

export const flashClass = (flash: Flash): string =>
  flash === "up" ? "text-green-400" : flash === "down" ? "text-red-400" : "";

/** Whether the measured element is narrow, with the hysteresis of the table's two thresholds. */
export function useNarrow(ref: RefObject<HTMLElement | null>): boolean {
  const [narrow, setNarrow] = useState(false);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver((entries) => {
      for (const entry of entries) setNarrow((was) => isNarrowAfter(was, entry.contentRect.width));
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return narrow;
}
