// Overnight movers when the service's watchlist cannot be read: the local list stays behind the notice.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useAssetStore } from "../../watchlists";
import { OvernightMovers } from "./OvernightMovers";

const fetchDefaultWatchlist = vi.hoisted(() => vi.fn());
vi.mock("../../watchlists", async (original) => ({
  ...(await original<typeof import("../../watchlists")>()),
  fetchDefaultWatchlist,
  subscribeDefaultWatchlist: () => () => {},
}));

beforeEach(() => {
  fetchDefaultWatchlist.mockReset();
  useAssetStore.setState({
    watchlist: [
      { symbol: "AAPL", name: "Apple", type: "STOCK", price: 190, changePercent: 2.5 },
      { symbol: "TSLA", name: "Tesla", type: "STOCK", price: 240, changePercent: -3.1 },
    ],
  });
});

describe("OvernightMovers", () => {
  it("a failed read shows its notice with the local list, and Retry asks afresh", async () => {
    fetchDefaultWatchlist.mockRejectedValue(new Error("503"));
    render(<OvernightMovers />);
    await act(async () => {});
    expect(screen.getByRole("alert").textContent).toContain("Could not load");
    expect(screen.getByTestId("overnight-AAPL")).toBeTruthy();
    expect(screen.getByTestId("overnight-TSLA")).toBeTruthy();

    fetchDefaultWatchlist.mockResolvedValue({ items: [] });
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await act(async () => {});
    expect(fetchDefaultWatchlist).toHaveBeenLastCalledWith(true);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByTestId("overnight-AAPL")).toBeTruthy();
  });

  it("with nothing to show, the failure notice stands alone", async () => {
    useAssetStore.setState({ watchlist: [] });
    fetchDefaultWatchlist.mockRejectedValue(new Error("503"));
    render(<OvernightMovers />);
    await act(async () => {});
    expect(screen.getByRole("alert")).toBeTruthy();
    expect(screen.queryByText("Add symbol")).toBeNull();
  });
});
