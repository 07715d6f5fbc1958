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
export const FLASH_UP_CLASS = "text-green-400";
export const FLASH_DOWN_CLASS = "text-red-400";

/**
 * A ref for an element that shows `value`: after the value rose or fell the element carries the
 * green or red class for 450 ms; `ignoreFromZero` skips a change from 0. The class is set on the
 * element directly, so a flash costs no render of its own.
 */
export function useFlashRef<T extends HTMLElement>(
  value: number | null | undefined,
  ignoreFromZero = false,
): RefObject<T | null> {
  const ref = useRef<T>(null);
  const previous = useRef(value);
  useEffect(() => {
    const old = previous.current;
    previous.current = value;
    const element = ref.current;
    if (!element || old == null || value == null || old === value || (ignoreFromZero && old === 0)) return;
    const flash = value > old ? FLASH_UP_CLASS : FLASH_DOWN_CLASS;
    element.classList.remove(FLASH_UP_CLASS, FLASH_DOWN_CLASS);
    element.classList.add(flash);
    const timer = setTimeout(() => element.classList.remove(flash), FLASH_MS);
    return () => {
      clearTimeout(timer);
      element.classList.remove(flash);
    };
  }, [value, ignoreFromZero]);
  return ref;
}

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
