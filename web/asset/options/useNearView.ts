// Whether an element has come within a margin of the visible part of its scrolling area; true at
// once where the browser cannot tell. Once near it stays near.
import { useEffect, useRef, useState } from "react";
import { scrollingAncestor } from "../../foundation/ui/scrollingAncestor";

export function useNearView<T extends HTMLElement>(marginPx: number) {
  const ref = useRef<T>(null);
  const [near, setNear] = useState(() => typeof IntersectionObserver === "undefined");
  useEffect(() => {
    const el = ref.current;
    if (near || !el || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) {
          observer.disconnect();
          setNear(true);
        }
      },
      { root: scrollingAncestor(el), rootMargin: `${marginPx}px 0px` },
    );
    observer.observe(el);
    return () => observer.disconnect();
  }, [near, marginPx]);
  return { ref, near };
}
