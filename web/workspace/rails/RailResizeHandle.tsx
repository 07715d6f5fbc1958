// The strip between a column and the dock: dragging it changes the column's width by the pointer's
// horizontal travel, clamped and stored at once; releasing asks the columns to repaint.
import { useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { isDualScreenWide } from "../../foundation/device";
import { IS_MOBILE } from "../../foundation/platform";
import { type LayoutStore, useLayoutStore } from "../layout/useLayoutStore";
import { columnLimits, draggedWidth, type RailColumn } from "./limits";
import { useRailDragStore } from "./railDragStore";

export const REPAINT_PANELS_EVENT = "zuvo:repaint-panels";

export type RailHandleSide = "left" | "right" | "activity";

const COLUMN: Record<RailHandleSide, RailColumn> = { left: "explorer", right: "chat", activity: "activity" };

const WIDTH: Record<RailColumn, (state: LayoutStore) => number> = {
  explorer: (state) => state.sidebarWidth,
  chat: (state) => state.chatWidth,
  activity: (state) => state.activityRailWidth,
};

function storeWidth(column: RailColumn, px: number): void {
  const layout = useLayoutStore.getState();
  if (column === "explorer") layout.setSidebarWidth(px);
  else if (column === "chat") layout.setChatWidth(px);
  else layout.setActivityRailWidth(px);
}

interface Drag {
  startX: number;
  startWidth: number;
  last: number;
}

function pointerX(event: MouseEvent | TouchEvent): number | null {
  if ("touches" in event) return event.touches[0]?.clientX ?? null;
  return event.clientX;
}

export function RailResizeHandle({ side }: { side: RailHandleSide }) {
  const column = COLUMN[side];
  const [dragging, setDragging] = useState(false);
  const drag = useRef<Drag | null>(null);

  const start = (x: number) => {
    const startWidth = WIDTH[column](useLayoutStore.getState());
    drag.current = { startX: x, startWidth, last: startWidth };
    setDragging(true);
  };

  useEffect(() => {
    if (!dragging) return;
    const limits = columnLimits(column, {
      small: IS_MOBILE,
      mobile: IS_MOBILE,
      wideDualScreen: isDualScreenWide(),
    });
    const onMove = (event: MouseEvent | TouchEvent) => {
      const current = drag.current;
      const x = pointerX(event);
      if (!current || x === null) return;
      if (event.cancelable) event.preventDefault();
      const width = draggedWidth(column, current.startWidth, x - current.startX, limits);
      if (width === current.last) return;
      current.last = width;
      storeWidth(column, width);
    };
    const onEnd = () => {
      drag.current = null;
      setDragging(false);
      useRailDragStore.setState({ column: null });
      window.dispatchEvent(new Event(REPAINT_PANELS_EVENT));
    };
    useRailDragStore.setState({ column });
    window.addEventListener("mousemove", onMove);
    window.addEventListener("touchmove", onMove, { passive: false });
    window.addEventListener("mouseup", onEnd);
    window.addEventListener("touchend", onEnd);
    window.addEventListener("touchcancel", onEnd);
    // A release outside the window (a switch to another window mid-drag) never arrives here.
    window.addEventListener("blur", onEnd);
    return () => {
      window.removeEventListener("mousemove", onMove);
      window.removeEventListener("touchmove", onMove);
      window.removeEventListener("mouseup", onEnd);
      window.removeEventListener("touchend", onEnd);
      window.removeEventListener("touchcancel", onEnd);
      window.removeEventListener("blur", onEnd);
      // A handle folded away mid-drag must not leave the dock held.
      if (useRailDragStore.getState().column === column) useRailDragStore.setState({ column: null });
    };
  }, [dragging, column]);

  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: a pointer-only resize strip; the rails fold by keyboard shortcuts.
    <div
      data-testid={`rail-handle-${side}`}
      data-dragging={dragging || undefined}
      className="group relative h-full shrink-0 cursor-col-resize touch-none select-none"
      style={{ width: IS_MOBILE ? 16 : 7 }}
      onMouseDown={(event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        start(event.clientX);
      }}
      onTouchStart={(event) => {
        const x = event.touches[0]?.clientX;
        if (x !== undefined) start(x);
      }}
    >
      <div
        className={`absolute inset-y-0 left-1/2 w-px -translate-x-1/2 transition-colors group-hover:bg-amber-400/70 ${
          dragging ? "bg-amber-400" : "bg-stone-800"
        }`}
      />
      {dragging
        ? createPortal(
            <div data-testid="rail-drag-layer" className="fixed inset-0 z-[100] cursor-col-resize" />,
            document.body,
          )
        : null}
    </div>
  );
}
