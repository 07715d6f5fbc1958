// A chart's drawing area that is drawn only near the visible part of its scrolling list, within
// the page's budget of drawn charts and in its turn, and not while the list is flung past it. Out
// of view, waiting, or dropped for a newer one, it is a placeholder. The box is the chart's own
// size either way and contains what happens inside it, so a chart coming or going never lays out
// the list around it; the card's controls stay as they are.
import { type ReactNode, useContext, useEffect, useId, useRef, useState } from "react";
import { scrollingAncestor } from "../../foundation/ui/scrollingAncestor";
import { ChartBudgetContext } from "./budget";
import { CHART_BOX_STYLE } from "./sizes";
import "./charts.css";

type HostState = "waiting" | "drawn" | "dropped";

export function LazyChartHost({ children }: { children: () => ReactNode }) {
  const box = useRef<HTMLDivElement>(null);
  const id = useId();
  const budget = useContext(ChartBudgetContext);
  const [state, setState] = useState<HostState>("waiting");

  useEffect(() => {
    const el = box.current;
    if (!el || typeof IntersectionObserver === "undefined") return;
    const root = scrollingAncestor(el);
    const stop = budget.observe(el, root, (visible) => {
      if (visible) {
        budget.request(
          id,
          root,
          () => setState("drawn"),
          () => setState("dropped"),
        );
      } else {
        budget.leave(id, () => setState("waiting"));
      }
    });
    return () => {
      stop();
      budget.release(id);
    };
  }, [budget, id]);

  return (
    <div
      ref={box}
      className="zuvo-chart-host"
      style={CHART_BOX_STYLE}
      data-testid="chart-host"
      data-drawn={state === "drawn" ? "true" : "false"}
    >
      {state === "drawn" ? (
        children()
      ) : (
        <div
          aria-hidden="true"
          className={`h-full rounded bg-stone-900/60 ${state === "dropped" ? "animate-pulse" : ""}`}
        />
      )}
    </div>
  );
}
