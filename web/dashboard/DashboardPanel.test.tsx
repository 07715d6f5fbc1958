// The dashboard panel's states (spinner, error with retry, grid with the status text), its
// definitions keeping their identity across price merges, and the settings menu.
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { analytics } from "../telemetry";
import { useWorkspaceStore } from "../workspace/workspaces/pageStore";
import { DashboardPanel } from "./DashboardPanel";
import { useDashboardStore } from "./index";
import { useDashboardPinsStore } from "./pins";
import { WIDGET_REGISTRY } from "./registry";
import type { MarketOverview } from "./types";

const OVERVIEW: MarketOverview = { indices: {}, timestamp: "t0" };
const initial = useDashboardStore.getState();
const fetchDashboard = vi.fn(async () => {});

beforeEach(() => {
  // The grid mounts every real widget: their reads must neither reach out nor settle (and log)
  // after the file has ended.
  vi.stubGlobal(
    "fetch",
    vi.fn(() => new Promise<Response>(() => {})),
  );
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(
    () =>
      ({
        width: 1000,
        height: 800,
        top: 0,
        left: 0,
        right: 1000,
        bottom: 800,
        x: 0,
        y: 0,
        toJSON: () => ({}),
      }) as DOMRect,
  );
  useDashboardStore.setState({ ...initial, fetchDashboard, fetchPrices: vi.fn(async () => {}) }, true);
  fetchDashboard.mockClear();
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  useDashboardStore.setState(initial, true);
});

// Each test mounts the whole grid of 36 frames: slow on a busy two-core machine, never waiting.
const MOUNTS_GRID = { timeout: 20_000 };

describe("DashboardPanel", MOUNTS_GRID, () => {
  it("shows a spinner while there is neither data nor error, also while a retry runs", () => {
    render(<DashboardPanel />);
    expect(screen.getByTestId("dashboard-loading")).toBeInTheDocument();
    act(() => useDashboardStore.setState({ loading: true, error: null }));
    expect(screen.getByTestId("dashboard-loading")).toBeInTheDocument();
  });

  it("shows the error panel without data, whose retry loads again", () => {
    render(<DashboardPanel />);
    act(() => useDashboardStore.setState({ error: "down", loading: false }));
    const before = fetchDashboard.mock.calls.length;
    fireEvent.click(within(screen.getByTestId("dashboard-error")).getByRole("button", { name: "Retry" }));
    expect(fetchDashboard.mock.calls.length).toBe(before + 1);
  });

  it("shows every widget with data, and Refreshing... during every full load", () => {
    useDashboardStore.setState({ data: OVERVIEW, lastUpdated: Date.UTC(2026, 0, 5, 14, 30, 5) });
    const { container } = render(<DashboardPanel />);
    expect(container.querySelectorAll("[data-widget-id]")).toHaveLength(WIDGET_REGISTRY.length);
    const pending = WIDGET_REGISTRY.filter(
      (entry) => entry.Body === undefined && entry.TabbedBody === undefined,
    );
    expect(container.querySelectorAll("[data-widget-pending]")).toHaveLength(pending.length);
    expect(screen.getByTestId("dashboard-status")).toHaveTextContent(/^Updated \d\d:\d\d:\d\d/);
    act(() => useDashboardStore.setState({ loading: true }));
    expect(screen.getByTestId("dashboard-status")).toHaveTextContent("Refreshing...");
  });

  it("keeps every widget's body mounted across a prices merge", () => {
    useDashboardStore.setState({ data: OVERVIEW });
    const { container } = render(<DashboardPanel />);
    const bodies = [...container.querySelectorAll("[data-widget-pending]")];
    act(() => useDashboardStore.setState({ data: { ...OVERVIEW, timestamp: "t1" }, lastUpdated: 2 }));
    const after = [...container.querySelectorAll("[data-widget-pending]")];
    expect(after).toHaveLength(bodies.length);
    expect(after.every((node, index) => node === bodies[index])).toBe(true);
  });

  it("flashes a focused widget and ignores unknown names", () => {
    vi.useFakeTimers();
    try {
      useDashboardStore.setState({ data: OVERVIEW });
      const { container } = render(<DashboardPanel />);
      const tv = container.querySelector('[data-widget-id="tv-widgets"]') as HTMLElement;
      act(() =>
        window.dispatchEvent(new CustomEvent("zuvo:focus-widget", { detail: { widget: "sector-heatmap" } })),
      );
      expect(tv).toHaveClass("zuvo-cmdk-flash");
      act(() => window.dispatchEvent(new CustomEvent("zuvo:focus-widget", { detail: { widget: "nope" } })));
      expect(container.querySelectorAll(".zuvo-cmdk-flash")).toHaveLength(1);
      act(() => vi.advanceTimersByTime(1_500));
      expect(tv).not.toHaveClass("zuvo-cmdk-flash");
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("pins on the dashboard", MOUNTS_GRID, () => {
  const pinIds = (container: HTMLElement) =>
    [...container.querySelectorAll<HTMLElement>('[data-widget-id^="pin:"]')].map((el) => el.dataset.widgetId);

  beforeEach(() => {
    useDashboardPinsStore.setState({ pins: [] });
    for (const id of ["a", "b"])
      useDashboardPinsStore.getState().addPin({ id, title: `Pin ${id}`, kind: "json", payload: { id } });
  });
  afterEach(() => {
    useDashboardPinsStore.getState().clearAll();
    useWorkspaceStore.getState().switchTo(null);
  });

  it("shows every pin without a workspace list, only the listed ones with it", () => {
    useDashboardStore.setState({ data: OVERVIEW });
    const { container } = render(<DashboardPanel />);
    expect(pinIds(container)).toEqual(["pin:a", "pin:b"]);
    act(() => {
      const id = useWorkspaceStore
        .getState()
        .createWorkspace("Desk", { snapshot: { pinnedWidgetIds: ["b"] } });
      useWorkspaceStore.getState().switchTo(id);
    });
    expect(pinIds(container)).toEqual(["pin:b"]);
  });

  it("removing a pin's cell removes the pin; hiding it in the menu keeps it", () => {
    useDashboardStore.setState({ data: OVERVIEW });
    const { container } = render(<DashboardPanel />);
    fireEvent.click(screen.getByRole("button", { name: "Dashboard settings" }));
    fireEvent.click(screen.getByRole("menuitemcheckbox", { name: /^Pin b/ }));
    expect(pinIds(container)).toEqual(["pin:a"]);
    expect(useDashboardPinsStore.getState().pins.map((pin) => pin.id)).toEqual(["a", "b"]);
    fireEvent.click(screen.getByRole("button", { name: "Remove Pin a" }));
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Remove" }));
    expect(useDashboardPinsStore.getState().pins.map((pin) => pin.id)).toEqual(["b"]);
    expect(pinIds(container)).toEqual([]);
  });
});

describe("DashboardSettingsMenu", MOUNTS_GRID, () => {
  const openMenu = () => fireEvent.click(screen.getByRole("button", { name: "Dashboard settings" }));

  it("lists every widget with the visible count, hides and shows one at a time", () => {
    useDashboardStore.setState({ data: OVERVIEW });
    const { container } = render(<DashboardPanel />);
    openMenu();
    const count = screen.getByTestId("dashboard-widget-count");
    expect(count).toHaveTextContent(`${WIDGET_REGISTRY.length}/${WIDGET_REGISTRY.length}`);
    const movers = screen.getByRole("menuitemcheckbox", { name: /^Movers/ });
    fireEvent.click(movers);
    expect(movers).toHaveAttribute("aria-checked", "false");
    expect(count).toHaveTextContent(`${WIDGET_REGISTRY.length - 1}/${WIDGET_REGISTRY.length}`);
    expect(container.querySelector('[data-widget-id="movers"]')).toBeNull();
    fireEvent.click(movers);
    expect(container.querySelector('[data-widget-id="movers"]')).not.toBeNull();
  });

  it("reports each hidden and shown widget, and one summary of the visit when it ends", () => {
    const emit = vi.spyOn(analytics, "emit").mockImplementation(() => {});
    // A still clock: the visit's dwell bucket must not depend on how busy the machine is.
    vi.spyOn(Date, "now").mockReturnValue(Date.UTC(2026, 4, 25));
    useDashboardStore.setState({ data: OVERVIEW });
    const view = render(<DashboardPanel />);
    openMenu();
    const movers = screen.getByRole("menuitemcheckbox", { name: /^Movers/ });
    fireEvent.click(movers);
    fireEvent.click(movers);
    fireEvent.click(movers);
    expect(emit.mock.calls).toEqual([
      ["dashboard", "widget_interacted", { widgetType: "movers", action: "removed" }],
      ["dashboard", "widget_interacted", { widgetType: "movers", action: "added" }],
      ["dashboard", "widget_interacted", { widgetType: "movers", action: "removed" }],
    ]);
    view.unmount();
    expect(emit.mock.calls.at(-1)).toEqual([
      "dashboard",
      "session_summary",
      {
        widgetCount: WIDGET_REGISTRY.length - 1,
        activeTab: "heatmap",
        dwellMsBucket: "<1s",
        widget_removed: 2,
        widget_added: 1,
      },
    ]);
    expect(emit).toHaveBeenCalledTimes(4);
  });

  it("sorts the rows by title and marks the new ones", () => {
    vi.spyOn(Date, "now").mockReturnValue(Date.UTC(2026, 4, 25));
    useDashboardStore.setState({ data: OVERVIEW });
    render(<DashboardPanel />);
    openMenu();
    const rows = screen.getAllByRole("menuitemcheckbox").map((row) => row.textContent ?? "");
    const titles = rows.map((text) => text.replace(/NEW$/, ""));
    expect(titles).toEqual([...titles].sort((a, b) => a.localeCompare(b, "en")));
    expect(rows.filter((text) => text.endsWith("NEW"))).toHaveLength(5);
  });

  it("locks the layout: no remove buttons, and the toggle says how to unlock", () => {
    useDashboardStore.setState({ data: OVERVIEW });
    render(<DashboardPanel />);
    openMenu();
    fireEvent.click(screen.getByRole("menuitem", { name: "Layout unlocked — click to lock" }));
    expect(screen.getByRole("menuitem", { name: "Layout locked — click to unlock" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /^Remove / })).toBeNull();
  });

  it("resets to the default layout and closes", () => {
    useDashboardStore.setState({ data: OVERVIEW });
    const { container } = render(<DashboardPanel />);
    openMenu();
    fireEvent.click(screen.getByRole("menuitemcheckbox", { name: /^Crypto$/ }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Reset to default layout" }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(container.querySelector('[data-widget-id="crypto"]')).not.toBeNull();
  });
});
