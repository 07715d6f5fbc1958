// A tool step's "Open as widget": what can be pinned, pinning once, the refusal of a second pin of
// the same step, and unpinning.
import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { chartPins, useDashboardPinsStore } from "../../dashboard/pins";
import { useChartPinsStore } from "../charts/pins";
import type { ToolStep } from "../types";
import { StepPinButton } from "./StepPinButton";
import { stepPinOf } from "./stepPin";

const step = (output_preview: string): ToolStep => ({
  tool: "get_stock_movers",
  displayName: "Stock movers",
  status: "completed",
  toolCallId: "call-1",
  output_preview,
});

const toasts: string[] = [];
const onToast = (event: Event) => toasts.push((event as CustomEvent<{ message: string }>).detail.message);

beforeEach(() => {
  useChartPinsStore.getState().provide(chartPins);
  window.addEventListener("zuvo:toast", onToast);
});
afterEach(() => {
  useDashboardPinsStore.getState().clearAll();
  useChartPinsStore.getState().provide(null);
  window.removeEventListener("zuvo:toast", onToast);
  toasts.length = 0;
});

describe("stepPinOf", () => {
  it.each([
    ['[{"a":1}]', "table"],
    ['{"movers":[{"s":"A"}]}', "table"],
    ['{"rows":[1,2]}', null],
    ['{"candles":[{"t":1}]}', "chart"],
    ['{"series":[]}', null],
    ['{"price":1}', null],
    ["[]", null],
    ["not json", null],
  ])("%s → %s", (preview, kind) => {
    expect(stepPinOf(preview)?.kind ?? null).toBe(kind);
  });
});

describe("StepPinButton", () => {
  it("pins a table once, then unpins it", () => {
    render(<StepPinButton step={step('{"movers":[{"symbol":"NVDA"}]}')} />);
    fireEvent.click(screen.getByRole("button", { name: "Open as widget" }));
    expect(useDashboardPinsStore.getState().pins).toMatchObject([
      { title: "Stock movers", kind: "table", sourceMessageId: "call-1", sourceToolName: "get_stock_movers" },
    ]);
    expect(toasts).toEqual(["Pinned to dashboard: Stock movers"]);
    fireEvent.click(screen.getByRole("button", { name: "Unpin widget" }));
    expect(useDashboardPinsStore.getState().pins).toEqual([]);
    expect(toasts.at(-1)).toBe("Unpinned from dashboard: Stock movers");
  });

  it("says so when the pins refuse the output", () => {
    const addPin = vi.spyOn(useDashboardPinsStore.getState(), "addPin").mockReturnValue(false);
    render(<StepPinButton step={step('[{"a":1}]')} />);
    fireEvent.click(screen.getByRole("button", { name: "Open as widget" }));
    expect(addPin).toHaveBeenCalledTimes(1);
    expect(toasts).toEqual(["Already pinned: Stock movers"]);
    addPin.mockRestore();
  });

  it("is disabled for an output that cannot be pinned", () => {
    render(<StepPinButton step={step('{"price":1}')} />);
    const button = screen.getByRole("button", { name: "Open as widget" });
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute("title", "Generic outputs cannot be pinned yet");
  });
});
