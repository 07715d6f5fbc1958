// The overview widgets as a user sees them.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { translate } from "../../foundation/i18n";
import { dashboardApi, useDashboardStore } from "../index";
import type { MarketOverview } from "../types";
import {
  MarketBreadthWidget,
  PoliticianTradesWidget,
  TreasuryYieldsWidget,
  WatchlistWidget,
} from "./OverviewWidgets";

const overview = (data: Partial<MarketOverview>) =>
  act(() => useDashboardStore.setState({ data: data as MarketOverview }));

afterEach(() => {
  useDashboardStore.setState({ data: null });
  vi.restoreAllMocks();
});

describe("overview widgets", () => {
  it("prints 80 % and 20 % in the breadth bar without an unchanged segment", () => {
    overview({ marketBreadth: { total: 1500, advancers: 1200, unchanged: 0, decliners: 300 } });
    render(<MarketBreadthWidget />);
    expect(screen.getByTestId("breadth-bar").textContent).toBe("80%20%");
    expect(screen.queryByTestId("breadth-unchanged")).toBeNull();
    expect(screen.getByText("4.00")).toBeTruthy();
  });

  it("omits a treasury column whose rate is 0 and marks an inverted spread", () => {
    overview({
      treasuryYields: {
        yields: [
          { maturity: "3M", rate: 0, change: 0 },
          { maturity: "2Y", rate: 4.25, change: 0.034 },
          { maturity: "10Y", rate: 4.1, change: -0.02 },
        ],
        spread2Y10Y: -0.15,
        isInverted: true,
      },
    });
    render(<TreasuryYieldsWidget />);
    expect(screen.getAllByTestId("treasury-column").map((c) => c.firstElementChild?.textContent)).toEqual([
      "2Y",
      "10Y",
    ]);
    expect(screen.getByText("+3 bps")).toBeTruthy();
    expect(screen.getByText("-15 bps")).toBeTruthy();
    expect(screen.getByText("INVERTED")).toBeTruthy();
  });

  it("takes an empty trades list of the overview as present and asks nothing", () => {
    const fetch = vi.spyOn(dashboardApi, "fetchPoliticianTrades");
    overview({ politicianTrades: [] });
    render(<PoliticianTradesWidget />);
    expect(screen.getByText(translate("dashboard.politician.none"))).toBeTruthy();
    expect(fetch).not.toHaveBeenCalled();
  });

  it("pages trades by 10 and resets the page when the filter changes", async () => {
    const trades = Array.from({ length: 23 }, (_, i) => ({
      politician: i % 2 ? "Ann Odd" : "Ben Even",
      party: "Independent",
      chamber: "House",
      type: "Purchase",
      ticker: `T${i}`,
      transactionDate: `2026-11-${String(i + 1).padStart(2, "0")}`,
    }));
    overview({ politicianTrades: trades });
    render(<PoliticianTradesWidget />);
    expect(screen.getAllByTestId("politician-trade")).toHaveLength(10);
    fireEvent.click(screen.getByText("Load more (13 remaining)"));
    expect(screen.getAllByTestId("politician-trade")).toHaveLength(20);
    fireEvent.change(screen.getByPlaceholderText(translate("dashboard.politician.filter")), {
      target: { value: "ben" },
    });
    expect(screen.getAllByTestId("politician-trade")).toHaveLength(10);
    expect(screen.getByText("Load more (2 remaining)")).toBeTruthy();
  });

  it("shows the lock to a signed-out user", () => {
    render(<WatchlistWidget />);
    expect(screen.getByTestId("watchlist-locked").textContent).toBe(
      translate("dashboard.watchlistWidget.signIn"),
    );
  });
});
