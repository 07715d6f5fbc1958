import { useCallback, useRef, useState } from "react";

/**
 * The width of the element given to `ref`, in whole pixels: measured as soon as it mounts, then
 * on every resize. 0 until it has been measured; the last positive width is kept while it reports
 * 0 (hidden or detached for a moment).
 */
export function useContainerWidth<T extends HTMLElement = HTMLDivElement>() {
  const [width, setWidth] = useState(0);
  const observer = useRef<ResizeObserver | null>(null);
  const ref = useCallback((element: T | null) => {
    observer.current?.disconnect();
    observer.current = null;
    if (!element) return;
    const measure = (next: number) => {
      if (next > 0) setWidth(Math.round(next));
    };
    measure(element.getBoundingClientRect().width);
    if (typeof ResizeObserver === "undefined") return;
    observer.current = new ResizeObserver((entries) => {
      for (const entry of entries) measure(entry.contentRect.width);
    });
    observer.current.observe(element);
  }, []);
  return { width, ref };
}
