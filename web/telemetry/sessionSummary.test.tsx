import { act, fireEvent, render } from "@testing-library/react";
import { useEffect } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Metadata } from "./scrub";
import { createSessionSummaryHook, type SessionSummary } from "./sessionSummary";

let emitted: [string, string, Metadata][];
let useSessionSummary: ReturnType<typeof createSessionSummaryHook>;

beforeEach(() => {
  vi.useFakeTimers();
  emitted = [];
  useSessionSummary = createSessionSummaryHook(
    (surface, action, meta) => emitted.push([surface, action, meta]),
    Date.now,
  );
});

afterEach(() => vi.useRealTimers());

function Panel({ widgets, onReady }: { widgets: number; onReady: (s: SessionSummary) => void }) {
  const summary = useSessionSummary("dashboard", () => ({ widgetCount: widgets }));
  useEffect(() => onReady(summary), [summary, onReady]);
  return null;
}

describe("useSessionSummary", () => {
  it("emits once, on the first blur, with the latest properties, the dwell bucket and the counters", () => {
    let summary: SessionSummary | null = null;
    const onReady = (s: SessionSummary) => {
      summary = s;
    };
    const view = render(<Panel widgets={3} onReady={onReady} />);
    act(() => {
      summary!.bump("widget_moved");
      summary!.bump("widget_moved", 2);
      summary!.bump("tab_switched");
    });
    vi.advanceTimersByTime(7_000);
    view.rerender(<Panel widgets={5} onReady={onReady} />);
    fireEvent.blur(window);
    fireEvent.blur(window);
    view.unmount();
    expect(emitted).toEqual([
      [
        "dashboard",
        "session_summary",
        { widgetCount: 5, dwellMsBucket: "5-15s", widget_moved: 3, tab_switched: 1 },
      ],
    ]);
  });

  it("emits on unmount when the window never lost focus, and never twice", () => {
    let summary: SessionSummary | null = null;
    const view = render(
      <Panel
        widgets={1}
        onReady={(s) => {
          summary = s;
        }}
      />,
    );
    view.unmount();
    summary!.flush();
    fireEvent.blur(window);
    expect(emitted).toEqual([["dashboard", "session_summary", { widgetCount: 1, dwellMsBucket: "<1s" }]]);
  });
});
