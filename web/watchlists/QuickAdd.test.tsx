import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { emitAppEvent } from "../foundation/events";
import { useAssetStore } from ".";
import { WatchlistQuickAdd } from "./QuickAdd";

const added: unknown[] = [];
const realAdd = useAssetStore.getState().addToWatchlist;

beforeEach(() => {
  added.length = 0;
  useAssetStore.setState({
    addToWatchlist: async (asset) => {
      added.push(asset);
    },
  });
});
afterEach(() => useAssetStore.setState({ addToWatchlist: realAdd }));

const open = (symbol?: string) =>
  act(() => emitAppEvent("zuvo:open-watchlist-quickadd", symbol ? { symbol } : {}));

describe("watchlist quick add", () => {
  it("opens with the given symbol as given, upper-cases the field on the first edit and adds the normalised index", async () => {
    const user = userEvent.setup();
    render(<WatchlistQuickAdd />);
    open("spx");
    const field = await screen.findByRole("textbox", { name: "Add to watchlist" });
    expect(field).toHaveValue("spx");
    await user.type(field, " ");
    expect(field).toHaveValue("SPX ");
    await user.click(screen.getByRole("button", { name: "Add" }));
    expect(added).toEqual([{ symbol: "^GSPC", name: "^GSPC", type: "STOCK" }]);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it.each([
    ["btc-usd", { symbol: "BTC-USD", name: "BTC-USD", type: "CRYPTO" }],
    ["eurusd=x", { symbol: "EURUSD", name: "EURUSD", type: "FOREX" }],
    ["gc=f", { symbol: "GC=F", name: "GC=F", type: "COMMODITY" }],
  ])("Enter adds %j as %j", async (typed, expected) => {
    const user = userEvent.setup();
    render(<WatchlistQuickAdd />);
    open();
    await user.type(await screen.findByRole("textbox", { name: "Add to watchlist" }), `${typed}{Enter}`);
    expect(added).toEqual([expected]);
  });

  it("keeps Add disabled while the field is blank and closes on Cancel without a change", async () => {
    const user = userEvent.setup();
    render(<WatchlistQuickAdd />);
    open();
    await user.type(await screen.findByRole("textbox", { name: "Add to watchlist" }), "   ");
    expect(screen.getByRole("button", { name: "Add" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(added).toEqual([]);
  });
});
