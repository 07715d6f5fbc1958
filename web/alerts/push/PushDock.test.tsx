import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { onAppEvent } from "../../foundation/events";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { CARD_LIFETIME_MS, createNotificationCardsStore, useNotificationCardsStore } from "./cardsStore";
import { CARD_SWEEP_MS, PushDock } from "./PushDock";

const card = (title: string, data: Record<string, unknown> = {}) => ({ title, body: "", data });

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-12-16T09:00:00Z") });
});
afterEach(() => {
  act(() => useNotificationCardsStore.getState().clear());
  vi.useRealTimers();
});

describe("the cards store", () => {
  it("keeps the last four cards, trimmed, with the app's name for an empty title", () => {
    const store = createNotificationCardsStore(() => 1_000);
    for (const title of ["one", "two", "three", "four", "  "])
      store.getState().enqueue({ ...card(title), body: " b " });
    const items = store.getState().items;
    expect(items.map((item) => item.title)).toEqual(["two", "three", "four", "Zuvo Terminal"]);
    expect(items[3]).toMatchObject({ body: "b", receivedAt: 1_000, expiresAt: 1_000 + CARD_LIFETIME_MS });
    expect(new Set(items.map((item) => item.id)).size).toBe(4);
  });
});

describe("PushDock", () => {
  it("shows cards newest on top and sweeps them only while there are any", () => {
    render(<PushDock />);
    expect(screen.queryByTestId("push-dock")).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
    act(() => useNotificationCardsStore.getState().enqueue({ title: "First", body: "Hello", data: {} }));
    act(() => vi.advanceTimersByTime(6_000));
    act(() => useNotificationCardsStore.getState().enqueue(card("Second")));
    expect(screen.getAllByTestId("push-card").map((node) => node.querySelector("p")?.textContent)).toEqual([
      "First",
      "Second",
    ]);
    // The stack is a reversed column: the newest, last in the list, shows on top.
    expect(screen.getByTestId("push-dock")).toHaveClass("flex-col-reverse");
    const [first] = screen.getAllByTestId("push-card-life");
    expect(first?.style.width).toBe("50%");
    act(() => vi.advanceTimersByTime(6_000));
    expect(screen.getAllByTestId("push-card")).toHaveLength(1);
    act(() => vi.advanceTimersByTime(6_000 + CARD_SWEEP_MS));
    expect(screen.queryByTestId("push-dock")).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each<[string, Record<string, unknown>, boolean, string]>([
    ["a brief type", { type: "morning_brief" }, true, "Brief"],
    ["a named brief kind", { type: "news", briefType: "Premarket" }, true, "Brief"],
    ["another brief kind", { briefType: "intraday" }, false, "Brief"],
    ["a plain push", { type: "news" }, false, "Push"],
  ])("a click on %s dismisses it, opening the dashboard only for a brief", (_case, data, opens, tag) => {
    const openDashboardTab = vi.fn();
    const pristine = useLayoutStore.getState();
    useLayoutStore.setState({ openDashboardTab });
    const focused: unknown[] = [];
    const stop = onAppEvent("zuvo:focus-widget", (detail) => focused.push(detail));
    render(<PushDock />);
    act(() => useNotificationCardsStore.getState().enqueue(card("Card", data)));
    expect(screen.getByText(tag)).toBeInTheDocument();
    const hint = screen.queryByText("Click to open dashboard");
    expect(hint !== null).toBe(data.type !== "news" || "briefType" in data);
    fireEvent.click(screen.getByTestId("push-card"));
    act(() => vi.advanceTimersByTime(20));
    expect(openDashboardTab).toHaveBeenCalledTimes(opens ? 1 : 0);
    expect(focused).toEqual(opens ? [{ widget: "morning-brief-inline" }] : []);
    expect(screen.queryByTestId("push-card")).toBeNull();
    stop();
    useLayoutStore.setState(pristine, true);
  });

  it("the dismiss button only dismisses", () => {
    const openDashboardTab = vi.fn();
    const pristine = useLayoutStore.getState();
    useLayoutStore.setState({ openDashboardTab });
    render(<PushDock />);
    act(() => useNotificationCardsStore.getState().enqueue(card("Brief", { type: "brief" })));
    fireEvent.click(screen.getByRole("button", { name: "Dismiss notification" }));
    expect(screen.queryByTestId("push-card")).toBeNull();
    expect(openDashboardTab).not.toHaveBeenCalled();
    useLayoutStore.setState(pristine, true);
  });
});
