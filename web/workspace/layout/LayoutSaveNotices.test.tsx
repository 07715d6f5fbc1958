import { act, render, screen } from "@testing-library/react";
import { ToastHost } from "../toasts/ToastHost";
import { LayoutSaveNotices } from "./LayoutSaveNotices";
import { resetLayoutStoreForTests, useLayoutStore } from "./useLayoutStore";

beforeEach(() => {
  vi.useFakeTimers();
  resetLayoutStoreForTests();
});

afterEach(() => {
  vi.useRealTimers();
});

function mount() {
  render(
    <>
      <ToastHost />
      <LayoutSaveNotices />
    </>,
  );
}

describe("LayoutSaveNotices", () => {
  it("announces a layout kept at mount as a warning for 10 s", () => {
    useLayoutStore.setState({ layoutSaveIssue: "kept" });
    mount();
    const toast = screen.getByRole("status");
    expect(toast).toHaveAttribute("data-toast-kind", "warn");
    expect(toast).toHaveTextContent("could not be read or restored, so it was kept unchanged");
    act(() => vi.advanceTimersByTime(9_750));
    expect(screen.queryByRole("status")).not.toBeNull();
    act(() => vi.advanceTimersByTime(500));
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("announces a failed save once per change, not again while it stays the same", () => {
    mount();
    expect(screen.queryByRole("status")).toBeNull();
    act(() => useLayoutStore.setState({ layoutSaveIssue: "failed" }));
    expect(screen.getByRole("status")).toHaveTextContent("could not be fully saved");
    act(() => vi.advanceTimersByTime(10_250));
    act(() => useLayoutStore.setState({ layoutSaveIssue: null }));
    act(() => useLayoutStore.setState({ layoutSaveIssue: "failed" }));
    expect(screen.queryByRole("status")).toBeNull();
  });
});
