// A column over a web view can keep a stale picture after a resize or when the page is shown again:
// it is moved to its own layer for one frame, which makes the engine paint it afresh.
import { type RefObject, useEffect } from "react";
import { REPAINT_PANELS_EVENT } from "./RailResizeHandle";

export function useColumnRepaint(ref: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const frames: number[] = [];
    const repaint = () => {
      frames.push(
        requestAnimationFrame(() => {
          const element = ref.current;
          if (!element) return;
          element.style.transform = "translateZ(0)";
          void element.offsetHeight;
          frames.push(
            requestAnimationFrame(() => {
              element.style.transform = "";
            }),
          );
        }),
      );
    };
    const onVisible = () => {
      if (document.visibilityState === "visible") repaint();
    };
    window.addEventListener(REPAINT_PANELS_EVENT, repaint);
    document.addEventListener("visibilitychange", onVisible);
    return () => {
      window.removeEventListener(REPAINT_PANELS_EVENT, repaint);
      document.removeEventListener("visibilitychange", onVisible);
      for (const frame of frames) cancelAnimationFrame(frame);
    };
  }, [ref]);
}
