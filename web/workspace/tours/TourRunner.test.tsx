import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { onAppEvent } from "../../foundation/events";
import { useCommandPaletteStore } from "../command/paletteStore";
import { useLayoutStore } from "../layout/useLayoutStore";
import { useTourStore } from "./index";
import { tourDoneKey } from "./store";
import {
  PRIMARY_FOCUS_DELAY_MS,
  SCROLL_TO_TOURS_DELAY_MS,
  TourRunner,
  WELCOME_TOUR_DELAY_MS,
} from "./TourRunner";

const openSettingsTab = vi.fn();

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  useTourStore.getState().resetAll();
  useCommandPaletteStore.getState().closePalette();
  openSettingsTab.mockReset();
  useLayoutStore.setState({ openSettingsTab });
});

afterEach(() => {
  vi.useRealTimers();
  useTourStore.getState().resetAll();
});

const card = () => screen.queryByTestId("tour-card");

describe("TourRunner", () => {
  it("starts the welcome tour 1.2 s after it mounts, marked done before it shows", () => {
    render(<TourRunner />);
    act(() => vi.advanceTimersByTime(WELCOME_TOUR_DELAY_MS - 1));
    expect(card()).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(card()).toHaveTextContent("Welcome to Zuvo");
    expect(localStorage.getItem(tourDoneKey("welcome"))).toBe("done");
    // No anchor: a centred card over a full veil, its primary button focused a moment later.
    expect(card()).toHaveAttribute("data-centred", "true");
    expect(screen.getByTestId("tour-veil")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(PRIMARY_FOCUS_DELAY_MS));
    expect(screen.getByTestId("tour-primary")).toHaveFocus();
  });

  it("does not start a welcome tour that is done", () => {
    useTourStore.getState().markDone("welcome");
    render(<TourRunner />);
    act(() => vi.advanceTimersByTime(10 * WELCOME_TOUR_DELAY_MS));
    expect(card()).toBeNull();
  });

  it("an Escape that closes the palette leaves the tour running; the next one skips it", () => {
    useTourStore.getState().markDone("welcome");
    render(<TourRunner />);
    act(() => useTourStore.getState().start("watchlist"));
    act(() => useCommandPaletteStore.getState().openPalette());
    fireEvent.keyDown(window, { key: "Escape" });
    expect(useTourStore.getState().status).toBe("running");
    act(() => useCommandPaletteStore.getState().closePalette());
    fireEvent.keyDown(window, { key: "Escape" });
    expect(useTourStore.getState().status).toBe("idle");
    expect(useTourStore.getState().completed.watchlist).toBe(true);
    expect(card()).toBeNull();
  });

  it("points at a present anchor and follows it when it moves", () => {
    useTourStore.getState().markDone("welcome");
    const anchor = document.createElement("div");
    anchor.setAttribute("data-onboarding", "chat-tabs");
    let box = { top: 100, left: 100, width: 200, height: 40 };
    anchor.getBoundingClientRect = () => ({
      ...box,
      x: box.left,
      y: box.top,
      right: 0,
      bottom: 0,
      toJSON: () => ({}),
    });
    document.body.append(anchor);
    render(<TourRunner />);
    act(() => useTourStore.getState().start("chat-advanced"));
    expect(card()).toHaveAttribute("data-centred", "false");
    const spot = screen.getByTestId("tour-spotlight");
    expect(spot.style.top).toBe("94px");
    box = { ...box, top: 300 };
    act(() => vi.advanceTimersByTime(50));
    expect(spot.style.top).toBe("294px");
    // Not a drag or shortcut step: the cut-out takes no clicks through.
    expect(screen.getByTestId("tour-hole-blocker")).toBeInTheDocument();
    anchor.remove();
  });

  it("the finale opens settings, then asks it to scroll to the tours 250 ms later", () => {
    useTourStore.getState().markDone("welcome");
    const scrolled = vi.fn();
    const stop = onAppEvent("zuvo:scroll-to-tours", scrolled);
    render(<TourRunner />);
    act(() => useTourStore.getState().start("welcome"));
    for (let i = 0; i < 4; i++) act(() => useTourStore.getState().next());
    expect(card()).toHaveTextContent("You're set");
    fireEvent.click(screen.getByTestId("tour-primary"));
    expect(openSettingsTab).toHaveBeenCalledTimes(1);
    expect(card()).toBeNull();
    act(() => vi.advanceTimersByTime(SCROLL_TO_TOURS_DELAY_MS - 1));
    expect(scrolled).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(scrolled).toHaveBeenCalledTimes(1);
    expect(useTourStore.getState().completed.welcome).toBe(true);
    stop();
  });
});
