// The grid host in the DOM: drawn only with a width, locked and unlocked frames, a confirmed
// removal that lasts, the handle's operations, and saves that never reload a workspace.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { createRef } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../../foundation/events";
import { LAYOUT_STORAGE_KEY } from "./storage";
import type { WidgetDefinition, WidgetGridHandle } from "./types";
import { WidgetGrid } from "./WidgetGrid";
import type { DashboardWorkspace } from "./workspace";

let width = 1000;

beforeEach(() => {
  width = 1000;
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(
    () =>
      ({
        width,
        height: 600,
        top: 0,
        left: 0,
        right: width,
        bottom: 600,
        x: 0,
        y: 0,
        toJSON: () => ({}),
      }) as DOMRect,
  );
});
afterEach(() => vi.restoreAllMocks());

const def = (id: string, x: number, extra: Partial<WidgetDefinition> = {}): WidgetDefinition => ({
  id,
  title: `Widget ${id}`,
  component: <p>body {id}</p>,
  defaultLayout: { x, y: 0, w: 4, h: 4, minW: 2, minH: 2 },
  ...extra,
});
const WIDGETS = [def("a", 0), def("b", 4), def("c", 8)];

const cellIds = (container: HTMLElement) =>
  [...container.querySelectorAll("[data-widget-id]")].map((cell) => cell.getAttribute("data-widget-id"));
const stored = () => JSON.parse(localStorage.getItem(LAYOUT_STORAGE_KEY) ?? "null");

describe("WidgetGrid", () => {
  it("draws nothing before a positive width is known", () => {
    width = 0;
    const { container } = render(<WidgetGrid widgets={WIDGETS} />);
    expect(cellIds(container)).toEqual([]);
  });

  it.each([
    [1000, "lg"],
    [790, "md"],
    [700, "sm"],
  ])("at %d px uses %s", (w, breakpoint) => {
    width = w;
    const { container } = render(<WidgetGrid widgets={WIDGETS} />);
    expect(container.querySelector("[data-grid-breakpoint]")).toHaveAttribute(
      "data-grid-breakpoint",
      breakpoint,
    );
    expect(cellIds(container)).toEqual(["a", "b", "c"]);
  });

  it("keeps the last positive width while the container reports 0", () => {
    const observers: ((width: number) => void)[] = [];
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(private readonly callback: ResizeObserverCallback) {
          observers.push((w) =>
            this.callback(
              [{ contentRect: { width: w } } as ResizeObserverEntry],
              this as unknown as ResizeObserver,
            ),
          );
        }
        observe() {}
        disconnect() {}
      },
    );
    try {
      const { container } = render(<WidgetGrid widgets={WIDGETS} />);
      const report = (w: number) =>
        act(() => {
          for (const notify of observers) notify(w);
        });
      report(700);
      expect(container.querySelector("[data-grid-breakpoint]")).toHaveAttribute("data-grid-breakpoint", "sm");
      report(0);
      expect(container.querySelector("[data-grid-breakpoint]")).toHaveAttribute("data-grid-breakpoint", "sm");
      expect(cellIds(container)).toEqual(["a", "b", "c"]);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("wears NEW until the badge is clicked or the body is pressed, for every widget shipped on or before", () => {
    const now = () => Date.UTC(2026, 4, 25);
    const widgets = [def("old", 0, { shippedIn: "2026-05-14" }), def("new", 4, { shippedIn: "2026-05-21" })];
    const { unmount } = render(<WidgetGrid widgets={widgets} now={now} />);
    expect(screen.getAllByTitle("Mark as seen")).toHaveLength(2);
    fireEvent.click(screen.getAllByTitle("Mark as seen")[1] as HTMLElement);
    expect(screen.queryAllByTitle("Mark as seen")).toHaveLength(0);
    unmount();
    localStorage.clear();
    render(<WidgetGrid widgets={widgets} now={now} />);
    fireEvent.pointerDown(screen.getByText("body old"));
    expect(screen.getAllByTitle("Mark as seen")).toHaveLength(1);
  });

  it("shows remove buttons and drag icons unlocked, neither locked", () => {
    const { rerender } = render(<WidgetGrid widgets={WIDGETS} />);
    expect(screen.getAllByRole("button", { name: /^Remove Widget/ })).toHaveLength(3);
    expect(screen.getAllByTitle("Drag to move")).toHaveLength(3);
    rerender(<WidgetGrid widgets={WIDGETS} locked />);
    expect(screen.queryByRole("button", { name: /^Remove Widget/ })).toBeNull();
    expect(screen.queryByTitle("Drag to move")).toBeNull();
  });

  it("removes a widget only after confirmation, and it stays removed after a remount", () => {
    const onWidgetRemoved = vi.fn();
    const { container, unmount } = render(<WidgetGrid widgets={WIDGETS} onWidgetRemoved={onWidgetRemoved} />);
    fireEvent.click(screen.getByRole("button", { name: "Remove Widget b" }));
    expect(screen.getByText('Remove "Widget b" from the dashboard?')).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(cellIds(container)).toEqual(["a", "b", "c"]);
    fireEvent.click(screen.getByRole("button", { name: "Remove Widget b" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove" }));
    expect(cellIds(container)).toEqual(["a", "c"]);
    expect(onWidgetRemoved).toHaveBeenCalledWith("b");
    expect(stored().hidden).toEqual(["b"]);
    unmount();
    const again = render(<WidgetGrid widgets={WIDGETS} />);
    expect(cellIds(again.container)).toEqual(["a", "c"]);
  });

  it("gives a widget that joins while it is up a cell below the others", () => {
    const { container, rerender } = render(<WidgetGrid widgets={WIDGETS} />);
    fireEvent.click(screen.getByRole("button", { name: "Remove Widget b" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove" }));
    rerender(<WidgetGrid widgets={[...WIDGETS, def("pin:1", 0)]} />);
    expect(cellIds(container)).toEqual(["a", "c", "pin:1"]);
    const saved = stored().lg.find((item: { i: string }) => item.i === "pin:1");
    const lowest = Math.max(
      ...stored()
        .lg.filter((i: { i: string }) => i.i !== "pin:1")
        .map((i: { y: number; h: number }) => i.y + i.h),
    );
    expect(saved.y).toBe(lowest);
  });

  it("calls a widget's own removal instead of hiding it", () => {
    const onRemove = vi.fn();
    const { container } = render(<WidgetGrid widgets={[...WIDGETS, def("pin:1", 0, { onRemove })]} />);
    fireEvent.click(screen.getByRole("button", { name: "Remove Widget pin:1" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove" }));
    expect(onRemove).toHaveBeenCalledTimes(1);
    expect(cellIds(container)).toContain("pin:1");
  });

  it("hides, shows, lists and resets through its handle", () => {
    const grid = createRef<WidgetGridHandle>();
    const { container } = render(<WidgetGrid ref={grid} widgets={WIDGETS} />);
    act(() => grid.current?.hideWidget("a"));
    expect(grid.current?.getVisibleIds()).toEqual(["b", "c"]);
    act(() => grid.current?.showWidget("a"));
    expect(cellIds(container)).toEqual(["a", "b", "c"]);
    expect(stored().hidden).toBeUndefined();
    act(() => grid.current?.hideWidget("c"));
    act(() => grid.current?.resetLayout());
    expect(grid.current?.getVisibleIds()).toEqual(["a", "b", "c"]);
    act(() => grid.current?.showWidget("unknown"));
    expect(grid.current?.getVisibleIds()).toEqual(["a", "b", "c"]);
  });

  it("shows an applied template as it is when no workspace is active", () => {
    const { container } = render(<WidgetGrid widgets={WIDGETS} />);
    act(() =>
      emitAppEvent("zuvo:apply-template-layout", {
        layouts: { lg: [{ i: "c", x: 0, y: 0, w: 6, h: 4 }], md: [], sm: [] },
      }),
    );
    expect(cellIds(container)).toEqual(["c"]);
  });

  it("reloads for another writer's snapshot but not for its own saves", () => {
    let snapshot: unknown;
    const listeners = new Set<() => void>();
    const notify = () => {
      for (const listener of listeners) listener();
    };
    const workspace: DashboardWorkspace = {
      activeId: () => "ws",
      dashboardLayout: () => snapshot,
      updateSnapshot: ({ dashboardLayout }) => {
        snapshot = dashboardLayout;
        notify();
      },
      subscribe: (listener) => {
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
    };
    const grid = createRef<WidgetGridHandle>();
    const { container } = render(<WidgetGrid ref={grid} widgets={WIDGETS} workspace={workspace} />);
    act(() => grid.current?.hideWidget("b"));
    expect(cellIds(container)).toEqual(["a", "c"]);
    expect(stored().hidden).toEqual(["b"]);
    act(() => {
      snapshot = { lg: [{ i: "b", x: 0, y: 0, w: 4, h: 4 }], md: [], sm: [], hidden: ["a", "c"] };
      notify();
    });
    expect(cellIds(container)).toEqual(["b"]);
  });
});
