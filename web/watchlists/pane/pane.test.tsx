import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { forwardPointerDrag } from "../../workspace/layout/touchDragForward";
import { useAssetStore } from "..";
import type { WatchlistAsset, WatchlistFolder, WatchlistGroup } from "../types";
import { ManagerDialog } from "./ManagerDialog";
import { PerformanceTable } from "./PerformanceTable";
import { WatchlistPane } from "./WatchlistPane";

const DAY = 86_400;
const fetchBars = vi.hoisted(() => vi.fn());
vi.mock("../../asset/fetchers", () => ({ fetchBars }));

const entry = (symbol: string): WatchlistAsset => ({
  symbol,
  name: symbol,
  type: "STOCK",
  price: 10,
  changePercent: 1,
});
const initial = useAssetStore.getState();

beforeEach(() => {
  fetchBars.mockReset();
  fetchBars.mockImplementation(async (symbol: string) =>
    symbol === "S1"
      ? Promise.reject(new Error("down"))
      : [
          { time: 0, open: 100, high: 1, low: 1, close: 1 },
          { time: 200 * DAY, open: 100, high: 1, low: 1, close: 110 },
        ],
  );
});
afterEach(() => useAssetStore.setState(initial, true));

describe("performance table", () => {
  it("asks for the first ten entries only and shows a failed fetch as empty returns", async () => {
    const entries = Array.from({ length: 12 }, (_, i) => entry(`S${i}`));
    render(<PerformanceTable entries={entries} />);
    expect(screen.getByText("Loading performance...")).toBeInTheDocument();
    const table = await screen.findByTestId("performance-table");
    expect(fetchBars).toHaveBeenCalledTimes(10);
    expect(fetchBars.mock.calls.map((c) => c[2])).toEqual(Array(10).fill("1Y"));
    expect(table.querySelectorAll("tbody tr")).toHaveLength(10);
    const cells = (row: number) =>
      [...table.querySelectorAll("tbody tr")[row]!.querySelectorAll("td")].map((td) => td.textContent);
    expect(cells(0)).toEqual(["S0", "10.00", "+1.0%", "+10.0%", "+10.0%", "+10.0%"]);
    expect(cells(1)).toEqual(["S1", "10.00", "+1.0%", "--", "--", "--"]);
  });

  it("asks again when the symbol set changes, not when a price does", async () => {
    const { rerender } = render(<PerformanceTable entries={[entry("A"), entry("B")]} />);
    await screen.findByTestId("performance-table");
    rerender(<PerformanceTable entries={[{ ...entry("A"), price: 11 }, entry("B")]} />);
    expect(fetchBars).toHaveBeenCalledTimes(2);
    rerender(<PerformanceTable entries={[entry("A"), entry("C")]} />);
    await waitFor(() => expect(fetchBars).toHaveBeenCalledTimes(4));
  });
});

describe("watchlist manager", () => {
  it("refuses to delete the only group without asking", async () => {
    const only: WatchlistGroup = { id: "w1", name: "Main", symbols: [], itemIdMap: {} };
    useAssetStore.setState({ watchlists: [only], activeWatchlistId: "w1" });
    const user = userEvent.setup();
    render(<ManagerDialog onClose={() => {}} />);
    await user.click(screen.getByRole("button", { name: "Delete" }));
    expect(screen.getByRole("alert")).toHaveTextContent("Cannot delete the last watchlist");
    expect(screen.queryByText("Delete?")).toBeNull();
    expect(useAssetStore.getState().watchlists).toEqual([only]);
  });
});

describe("watchlist pane", () => {
  const show = (symbols: WatchlistAsset[], folders: WatchlistFolder[]) => {
    const group: WatchlistGroup = { id: "w1", name: "Main", symbols, itemIdMap: {} };
    act(() =>
      useAssetStore.setState({
        watchlists: [group],
        activeWatchlistId: "w1",
        watchlist: symbols,
        watchlistId: "w1",
        folders,
      }),
    );
  };
  const figures = () =>
    screen.getAllByTestId("watchlist-entry").map((row) => [row.dataset.symbol, row.textContent]);
  const folder: WatchlistFolder = { id: "f1", name: "Tech", parentId: null, items: ["A"], expanded: true };

  it("shows each price refresh in the rows, in folders and loose, and rows that come and go", () => {
    show([entry("A"), entry("B")], [folder]);
    render(<WatchlistPane onResizeStart={() => {}} resizeHandlePosition="bottom" />);
    expect(figures()).toEqual([
      ["A", "A$10.00+1.00%"],
      ["B", "B$10.00+1.00%"],
    ]);
    show(
      [
        { ...entry("A"), price: 12.5, changePercent: -2 },
        { ...entry("B"), price: 9 },
      ],
      [folder],
    );
    expect(figures()).toEqual([
      ["A", "A$12.50-2.00%"],
      ["B", "B$9.00+1.00%"],
    ]);
    show([{ ...entry("B"), price: 9 }, entry("C")], [folder]);
    expect(figures()).toEqual([
      ["B", "B$9.00+1.00%"],
      ["C", "C$10.00+1.00%"],
    ]);
  });

  it("takes a touch drag of a dock tab on a folder", async () => {
    show([entry("A")], [folder]);
    render(<WatchlistPane onResizeStart={() => {}} resizeHandlePosition="bottom" />);
    const row = screen.getByTestId("watchlist-folder");
    document.elementFromPoint = () => row;
    forwardPointerDrag(9, JSON.stringify({ symbol: "NVDA", type: "STOCK", name: "Nvidia" }));
    for (const type of ["pointermove", "pointerup"]) {
      const event = new MouseEvent(type, { bubbles: true, clientX: 1, clientY: 1 });
      Object.defineProperty(event, "pointerId", { value: 9 });
      act(() => {
        document.body.dispatchEvent(event);
      });
    }
    await waitFor(() => expect(useAssetStore.getState().folders[0]?.items).toEqual(["A", "NVDA"]));
    expect(useAssetStore.getState().watchlist.map((e) => e.symbol)).toContain("NVDA");
  });
});
