import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { resetLayoutStoreForTests, useLayoutStore } from "../layout/useLayoutStore";
import { type RailHandleSide, RailResizeHandle, REPAINT_PANELS_EVENT } from "./RailResizeHandle";
import { RailsFrame } from "./RailsFrame";
import { railPosture } from "./useRailPosture";

const DESKTOP = railPosture({
  webBuild: false,
  mobile: false,
  dualScreen: false,
  phoneOverlay: false,
  compact: false,
});

let repaints: number;
const countRepaint = () => {
  repaints += 1;
};

beforeEach(() => {
  resetLayoutStoreForTests();
  repaints = 0;
  window.addEventListener(REPAINT_PANELS_EVENT, countRepaint);
});
afterEach(() => window.removeEventListener(REPAINT_PANELS_EVENT, countRepaint));

const widthOf = {
  left: () => useLayoutStore.getState().sidebarWidth,
  right: () => useLayoutStore.getState().chatWidth,
  activity: () => useLayoutStore.getState().activityRailWidth,
};

describe("rail resize handle", () => {
  it.each([
    // side, start width, pointer path, width after each step
    ["left", 240, [150, 340, 500], [290, 480, 480]],
    ["right", 300, [90, 180, 500], [310, 280, 280]],
    ["activity", 260, [0, -300, 400], [360, 420, 200]],
  ] as const)("dragging the %s handle from %i px clamps and stores at once", (side, start, path, widths) => {
    act(() => {
      if (side === "left") useLayoutStore.getState().setSidebarWidth(start);
      else if (side === "right") useLayoutStore.getState().setChatWidth(start);
      else useLayoutStore.getState().setActivityRailWidth(start);
    });
    render(<RailResizeHandle side={side as RailHandleSide} />);
    fireEvent.mouseDown(screen.getByTestId(`rail-handle-${side}`), { button: 0, clientX: 100 });
    expect(screen.getByTestId("rail-drag-layer")).toBeInTheDocument();
    const seen = path.map((x) => {
      fireEvent.mouseMove(window, { clientX: x });
      return widthOf[side]();
    });
    expect(seen).toEqual(widths);
    expect(repaints).toBe(0);
    fireEvent.mouseUp(window, { clientX: path[path.length - 1] });
    fireEvent.mouseUp(window);
    expect(repaints).toBe(1);
    expect(screen.queryByTestId("rail-drag-layer")).toBeNull();
    fireEvent.mouseMove(window, { clientX: 0 });
    expect(widthOf[side]()).toBe(widths[widths.length - 1]);
  });

  it("ignores a press of another mouse button", () => {
    render(<RailResizeHandle side="left" />);
    fireEvent.mouseDown(screen.getByTestId("rail-handle-left"), { button: 2, clientX: 100 });
    fireEvent.mouseMove(window, { clientX: 300 });
    expect(widthOf.left()).toBe(240);
  });
});

describe("desktop columns", () => {
  const frame = () => (
    <RailsFrame
      posture={DESKTOP}
      explorer={<p>explorer</p>}
      chat={<p>chat</p>}
      activity={<p>feed</p>}
      dock={<p>dock</p>}
    />
  );

  it("draws a restored width of any size within the column limits", () => {
    act(() => {
      useLayoutStore.setState({
        sidebarWidth: 5000,
        chatWidth: 12,
        activityRailWidth: Number.NaN,
        activityRailCollapsed: false,
      });
    });
    render(frame());
    expect(screen.getByTestId("explorer-rail").style.width).toBe("480px");
    expect(screen.getByTestId("chat-rail").style.width).toBe("280px");
    expect(screen.getByTestId("activity-rail").style.width).toBe("200px");
  });

  it("shows one button per folded rail, and each brings its rail back", () => {
    act(() =>
      useLayoutStore.setState({ sidebarCollapsed: true, chatCollapsed: true, activityRailCollapsed: true }),
    );
    render(frame());
    for (const [name, testId, foldMark] of [
      ["Show Explorer (⌘B)", "explorer-rail", null],
      ["Show Chat (⌘J)", "chat-rail", "chat-shown"],
      ["Show AI Activity", "activity-rail", null],
    ] as const) {
      expect(screen.queryByTestId(testId)).toBeNull();
      expect(screen.getByRole("button", { name }).getAttribute("data-fold-mark")).toBe(foldMark);
      fireEvent.click(screen.getByRole("button", { name }));
      expect(screen.getByTestId(testId)).toBeInTheDocument();
      expect(screen.queryByRole("button", { name })).toBeNull();
    }
  });

  it("keeps the activity rail and its button away without a feed", () => {
    act(() => useLayoutStore.setState({ activityRailCollapsed: true }));
    render(<RailsFrame posture={DESKTOP} explorer={null} chat={null} activity={null} dock={null} />);
    expect(screen.queryByRole("button", { name: "Show AI Activity" })).toBeNull();
  });

  it("holds the dock's content at its width while a handle is dragged, and lets it go on release", () => {
    render(frame());
    const dock = screen.getByTestId("workspace-dock");
    vi.spyOn(dock, "clientWidth", "get").mockReturnValue(836);
    const content = () => screen.getByText("dock").parentElement?.style.width;
    expect(content()).toBe("");
    fireEvent.mouseDown(screen.getByTestId("rail-handle-left"), { button: 0, clientX: 100 });
    fireEvent.mouseMove(window, { clientX: 200 });
    expect([useLayoutStore.getState().sidebarWidth, content(), dock.dataset.held]).toEqual([
      340,
      "836px",
      "true",
    ]);
    fireEvent.mouseUp(window);
    expect([content(), dock.dataset.held, repaints]).toEqual(["", undefined, 1]);
  });

  it("lets the dock go when the dragged column is folded mid-drag", () => {
    render(frame());
    fireEvent.mouseDown(screen.getByTestId("rail-handle-right"), { button: 0, clientX: 100 });
    expect(screen.getByTestId("workspace-dock").dataset.held).toBe("true");
    act(() => useLayoutStore.getState().toggleChat());
    expect(screen.queryByTestId("rail-handle-right")).toBeNull();
    expect(screen.getByTestId("workspace-dock").dataset.held).toBeUndefined();
  });

  it("ends the drag when the window loses focus before the release", () => {
    render(frame());
    fireEvent.mouseDown(screen.getByTestId("rail-handle-left"), { button: 0, clientX: 100 });
    fireEvent.blur(window);
    expect([screen.getByTestId("workspace-dock").dataset.held, repaints]).toEqual([undefined, 1]);
    fireEvent.mouseMove(window, { clientX: 200 });
    expect(useLayoutStore.getState().sidebarWidth).toBe(240);
  });

  it("repaints the chat column on the repaint event", () => {
    vi.useFakeTimers();
    try {
      render(frame());
      const chat = screen.getByTestId("chat-rail");
      act(() => {
        window.dispatchEvent(new Event(REPAINT_PANELS_EVENT));
      });
      act(() => vi.advanceTimersToNextFrame());
      expect(chat.style.transform).toBe("translateZ(0)");
      act(() => vi.advanceTimersToNextFrame());
      expect(chat.style.transform).toBe("");
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("touch chrome", () => {
  const observers: { callback: () => void; disconnected: boolean }[] = [];
  beforeEach(() => {
    observers.length = 0;
    vi.stubGlobal(
      "ResizeObserver",
      class {
        private readonly entry: { callback: () => void; disconnected: boolean };
        constructor(callback: () => void) {
          this.entry = { callback, disconnected: false };
          observers.push(this.entry);
        }
        observe() {}
        disconnect() {
          this.entry.disconnected = true;
        }
      },
    );
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  const touchFrame = (phoneOverlay: boolean) => (
    <RailsFrame
      posture={railPosture({
        webBuild: false,
        mobile: false,
        dualScreen: true,
        phoneOverlay,
        compact: false,
      })}
      explorer={<p>explorer</p>}
      chat={<p>chat</p>}
      activity={null}
      dock={<p>dock</p>}
      touchEnd={<span>bell</span>}
    />
  );
  const reserve = () =>
    screen.getByTestId("workspace-dock").style.getPropertyValue("--zuvo-chrome-end-reserve");
  const live = () => observers.filter((o) => !o.disconnected).length;

  it("measures the end group once and then on its own size changes, not on every width change", () => {
    const { unmount } = render(touchFrame(false));
    expect(reserve()).toBe("4px");
    for (const width of [300, 340, 380]) act(() => useLayoutStore.getState().setChatWidth(width));
    expect([observers.length, live()]).toEqual([1, 1]);
    const group = screen.getByTestId("touch-chrome-end");
    vi.spyOn(screen.getByTestId("workspace-dock"), "getBoundingClientRect").mockReturnValue(
      new DOMRect(0, 0, 800, 40),
    );
    vi.spyOn(group, "getBoundingClientRect").mockReturnValue(new DOMRect(700, 0, 96, 28));
    act(() => observers[0]?.callback());
    expect(reserve()).toBe("104px");
    unmount();
    expect(live()).toBe(0);
  });

  it("drops the reserve while the phone chat covers the end group, and takes it again after", () => {
    act(() => useLayoutStore.setState({ sidebarCollapsed: true, chatCollapsed: false }));
    render(touchFrame(true));
    expect(screen.queryByTestId("touch-chrome-end")).toBeNull();
    expect(reserve()).toBe("");
    act(() => useLayoutStore.getState().toggleChat());
    expect(screen.getByTestId("touch-chrome-end")).toBeInTheDocument();
    expect([reserve(), live()]).toEqual(["4px", 1]);
    act(() => useLayoutStore.getState().toggleChat());
    expect([reserve(), live()]).toEqual(["", 0]);
  });
});
