import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { UpdateBanner } from "./UpdateBanner";
import { useUpdaterStore } from "./useUpdaterStore";

const initial = useUpdaterStore.getState();
afterEach(() => act(() => useUpdaterStore.setState(initial, true)));

describe("UpdateBanner", () => {
  it.each(["idle", "checking", "ready"] as const)("shows nothing while %s", (status) => {
    act(() => useUpdaterStore.setState({ status }));
    const { container } = render(<UpdateBanner />);
    expect(container.innerHTML).toBe("");
  });

  it("offers the update and starts it, or is dismissed", () => {
    const downloadAndInstall = vi.fn(async () => undefined);
    act(() =>
      useUpdaterStore.setState({ status: "available", availableVersion: "1.1.24", downloadAndInstall }),
    );
    render(<UpdateBanner />);
    expect(screen.getByText("New update available")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Update now" }));
    expect(downloadAndInstall).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(useUpdaterStore.getState().status).toBe("idle");
    expect(screen.queryByTestId("update-banner")).toBeNull();
  });

  it("shows the download's share as text and as the bar's width", () => {
    act(() => useUpdaterStore.setState({ status: "downloading", downloadProgress: 42 }));
    render(<UpdateBanner />);
    expect(screen.getByText("Installing update... 42%")).toBeTruthy();
    expect((screen.getByTestId("update-progress") as HTMLElement).style.width).toBe("42%");
  });
});
