import { act, fireEvent, render, screen } from "@testing-library/react";
import type { DockviewApi } from "dockview-react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { resetLayoutStoreForTests, useLayoutStore } from "../layout/useLayoutStore";
import { menuPosition, OVERFLOW_TOGGLE_WINDOW_MS, TabOverflowMenu } from "./TabOverflowMenu";

type Box = { left: number; top: number; width: number; height: number };
const boxes = new Map<Element, Box>();
const groups: HTMLElement[] = [];

function rect({ left, top, width, height }: Box): DOMRect {
  return {
    left,
    top,
    width,
    height,
    right: left + width,
    bottom: top + height,
    x: left,
    y: top,
    toJSON: () => ({}),
  };
}

/** One dock group: a 300 px tab strip holding tabs at the given offsets (null: no tab element). */
function buildGroup(tabs: { id: string; title: string; left: number | null; text?: string }[]) {
  const group = document.createElement("div");
  const strip = document.createElement("div");
  strip.className = "dv-tabs-container";
  group.append(strip);
  boxes.set(strip, { left: 0, top: 0, width: 300, height: 30 });
  for (const tab of tabs) {
    if (tab.left === null) continue;
    const el = document.createElement("div");
    el.className = "dv-tab";
    const inner = document.createElement("div");
    inner.setAttribute("data-panel-tab", tab.id);
    inner.textContent = tab.text ?? tab.title;
    el.append(inner);
    strip.append(el);
    boxes.set(el, { left: tab.left, top: 0, width: 80, height: 30 });
  }
  const chevron = document.createElement("div");
  chevron.className = "dv-tabs-overflow-dropdown-root";
  group.append(chevron);
  boxes.set(chevron, { left: 310, top: 5, width: 20, height: 20 });
  document.body.append(group);
  groups.push(group);
  const activated: string[] = [];
  const panels = tabs.map((tab) => ({
    id: tab.id,
    title: tab.title,
    view: { contentComponent: "asset" },
    api: { setActive: () => activated.push(tab.id) },
  }));
  const api = { groups: [{ element: group, panels }], activePanel: panels[3] };
  act(() => useLayoutStore.setState({ dockviewApi: api as unknown as DockviewApi }));
  return { chevron, activated };
}

const point = (type: string, x: number, y: number) =>
  new MouseEvent(type, { clientX: x, clientY: y, button: 0, bubbles: true, cancelable: true });

function pressAndRelease(target: Element) {
  target.dispatchEvent(point("pointerdown", 315, 10));
  target.dispatchEvent(point("pointerup", 315, 10));
  target.dispatchEvent(point("click", 315, 10));
}

const TABS = [
  { id: "asset:AAPL", title: "AAPL", left: 0 },
  { id: "asset:MSFT", title: "MSFT", left: 250 }, // cut off by the strip's right edge
  { id: "asset:NVDA", title: "NVDA", left: null }, // no tab element
  { id: "asset:TSLA", title: "TSLA", left: 90, text: " " }, // empty
  { id: "asset:AMZN", title: "AMZN", left: 170 },
];

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date", "setTimeout", "requestAnimationFrame"] });
  resetLayoutStoreForTests();
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    return rect(boxes.get(this) ?? { left: 0, top: 0, width: 0, height: 0 });
  });
  document.documentElement.setAttribute("data-zuvo-duo", "1");
  document.documentElement.setAttribute("data-zuvo-overlay", "wide");
});

afterEach(() => {
  vi.useRealTimers();
  boxes.clear();
  document.documentElement.removeAttribute("data-zuvo-duo");
  document.documentElement.removeAttribute("data-zuvo-overlay");
  for (const group of groups.splice(0)) group.remove();
});

const rows = () =>
  screen.queryAllByRole("button").map((b) => [b.textContent, b.getAttribute("aria-current")]);

describe("tab overflow menu", () => {
  it("swallows the chevron's press and opens on release with the hidden tabs only", () => {
    const { chevron } = buildGroup(TABS);
    const dockSaw: string[] = [];
    for (const type of ["pointerdown", "pointerup", "click"])
      chevron.addEventListener(type, () => dockSaw.push(type));
    render(<TabOverflowMenu />);
    act(() => pressAndRelease(chevron));
    expect(dockSaw).toEqual([]);
    expect(screen.getByRole("dialog", { name: "More tabs" })).toBeInTheDocument();
    expect(rows()).toEqual([
      ["MSFT", null],
      ["NVDA", null],
      ["TSLA", "true"],
    ]);
  });

  it("keeps the list on a second request within the toggle window, closes it after", () => {
    const { chevron } = buildGroup(TABS);
    render(<TabOverflowMenu />);
    act(() => pressAndRelease(chevron));
    act(() => {
      vi.advanceTimersByTime(OVERFLOW_TOGGLE_WINDOW_MS - 100);
      chevron.dispatchEvent(point("click", 315, 10));
    });
    expect(screen.getByRole("dialog", { name: "More tabs" })).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(200);
      chevron.dispatchEvent(point("click", 315, 10));
    });
    expect(screen.queryByRole("dialog", { name: "More tabs" })).toBeNull();
  });

  it("activates a chosen row and closes; Escape closes too", () => {
    const { chevron, activated } = buildGroup(TABS);
    render(<TabOverflowMenu />);
    act(() => pressAndRelease(chevron));
    fireEvent.click(screen.getByRole("button", { name: "NVDA" }));
    expect(activated).toEqual(["asset:NVDA"]);
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => vi.advanceTimersByTime(OVERFLOW_TOGGLE_WINDOW_MS));
    act(() => chevron.dispatchEvent(point("click", 315, 10)));
    act(() => fireEvent.keyDown(window, { key: "Escape" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("ignores a backdrop release right after opening and closes on a later one", () => {
    const { chevron } = buildGroup(TABS);
    render(<TabOverflowMenu />);
    act(() => pressAndRelease(chevron));
    const backdrop = screen.getByTestId("tab-overflow-backdrop");
    act(() => backdrop.dispatchEvent(point("pointerup", 900, 500)));
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(OVERFLOW_TOGGLE_WINDOW_MS));
    act(() => backdrop.dispatchEvent(point("pointerup", 900, 500)));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("leaves the dock's chevron alone outside the dual-screen wide layout", () => {
    document.documentElement.setAttribute("data-zuvo-overlay", "phone");
    const { chevron } = buildGroup(TABS);
    const dockSaw: string[] = [];
    chevron.addEventListener("click", () => dockSaw.push("click"));
    render(<TabOverflowMenu />);
    act(() => pressAndRelease(chevron));
    expect(dockSaw).toEqual(["click"]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it.each([
    // chevron right, alerts button left, window width -> left edge
    [{ left: 600, right: 620 }, null, 1000, 460],
    [{ left: 600, right: 620 }, 610, 1000, 446],
    [{ left: 990, right: 1010 }, null, 1000, 832],
    [{ left: 40, right: 60 }, null, 1000, 8],
  ])("places the list for a chevron at %j", (chevron, alertsLeft, windowWidth, left) => {
    const box = rect({ left: chevron.left, top: 10, width: chevron.right - chevron.left, height: 20 });
    const alerts = alertsLeft === null ? null : rect({ left: alertsLeft, top: 10, width: 20, height: 20 });
    expect(menuPosition(box, alerts, windowWidth)).toEqual({ top: 34, left });
  });
});
