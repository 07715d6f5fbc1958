import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../foundation/events";
import { useTourStore } from "../workspace/tours";
import { TOUR_START_DELAY_MS, TOURS_HIGHLIGHT_MS, ToursSection } from "./ToursSection";

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  useTourStore.getState().resetAll();
});
afterEach(() => {
  vi.useRealTimers();
  useTourStore.getState().resetAll();
});

describe("ToursSection", () => {
  it("replays a completed tour: reset at once, started a moment later", () => {
    useTourStore.getState().markDone("watchlist");
    render(<ToursSection />);
    const row = screen.getByTestId("tour-row-watchlist");
    expect(row).toHaveTextContent("Completed");
    expect(screen.getByTestId("tour-row-welcome")).toHaveTextContent("Not started");
    fireEvent.click(within(row).getByRole("button", { name: "Replay" }));
    expect(useTourStore.getState().completed.watchlist).toBe(false);
    act(() => vi.advanceTimersByTime(TOUR_START_DELAY_MS - 1));
    expect(useTourStore.getState().status).toBe("idle");
    act(() => vi.advanceTimersByTime(1));
    expect(useTourStore.getState()).toMatchObject({ status: "running", currentTourId: "watchlist" });
  });

  it("is highlighted for a while when asked to scroll into view", () => {
    const { container } = render(<ToursSection />);
    const box = container.firstElementChild as HTMLElement;
    act(() => emitAppEvent("zuvo:scroll-to-tours"));
    expect(box).toHaveAttribute("data-highlighted", "true");
    act(() => vi.advanceTimersByTime(TOURS_HIGHLIGHT_MS));
    expect(box).toHaveAttribute("data-highlighted", "false");
  });
});
