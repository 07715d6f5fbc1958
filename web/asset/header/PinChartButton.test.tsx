import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useDashboardPinsStore } from "../../dashboard/pins";
import { PinChartButton } from "./PinChartButton";

afterEach(() => useDashboardPinsStore.getState().clearAll());

describe("PinChartButton", () => {
  it("pins the asset's chart under its own id and unpins it", () => {
    const toasts: string[] = [];
    const onToast = (event: Event) => toasts.push((event as CustomEvent<{ message: string }>).detail.message);
    window.addEventListener("zuvo:toast", onToast);
    render(<PinChartButton asset={{ symbol: "AAPL", name: "Apple", type: "STOCK" }} />);
    fireEvent.click(screen.getByRole("button", { name: "Pin chart to dashboard" }));
    expect(useDashboardPinsStore.getState().pins).toMatchObject([
      {
        id: "asset-chart:AAPL",
        title: "AAPL chart",
        kind: "chart",
        payload: { symbol: "AAPL", type: "STOCK" },
      },
    ]);
    fireEvent.click(screen.getByRole("button", { name: "Unpin chart from dashboard" }));
    expect(useDashboardPinsStore.getState().pins).toEqual([]);
    expect(toasts).toEqual(["Pinned to dashboard: AAPL", "Unpinned from dashboard: AAPL"]);
    window.removeEventListener("zuvo:toast", onToast);
  });
});
