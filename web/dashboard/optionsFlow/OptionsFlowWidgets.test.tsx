// The widgets' states in their order of precedence, and a failure that never hides a shown result.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { translate } from "../../foundation/i18n";
import { buildDashboardWidgets } from "../registry";
import type { MarketOverview } from "../types";
import type { DarkPoolResult } from "./feeds";
import { DarkPoolPrintsWidget, OiChangeWidget } from "./OptionsFlowWidgets";
import { createFeedPoller } from "./poller";

function scriptedPoller<T>() {
  let last: { resolve: (value: T) => void; reject: (error: unknown) => void } | null = null;
  const fetch = vi.fn(
    () =>
      new Promise<T>((resolve, reject) => {
        last = { resolve, reject };
      }),
  );
  const poller = createFeedPoller<T>({
    fetch,
    periodMs: 60_000,
    failureText: "Failed",
    isHidden: () => false,
    setInterval: () => 0,
    clearInterval: () => undefined,
  });
  return {
    poller,
    fetch,
    answer: async (value: T) => act(async () => last?.resolve(value)),
    fail: async () => act(async () => last?.reject(new Error("offline"))),
  };
}

const prints = (tickers: string[]): DarkPoolResult => ({
  available: true,
  reason: null,
  rows: tickers.map((ticker, i) => ({
    ticker,
    size: 100,
    price: 2,
    value: (i + 1) * 1000,
    venue: "D",
    executedAt: "",
  })),
});

describe("options-flow widgets", () => {
  it("shows the skeleton, the error panel before any result, then the rows sorted by value", async () => {
    const feed = scriptedPoller<DarkPoolResult>();
    render(<DarkPoolPrintsWidget poller={feed.poller} />);
    expect(screen.getByTestId("flow-skeleton")).toBeTruthy();
    await feed.fail();
    expect(screen.getByRole("alert")).toBeTruthy();
    fireEvent.click(screen.getByRole("button"));
    expect(feed.fetch).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole("alert")).toBeNull();
    await feed.answer(prints(["LOW", "HIGH"]));
    expect(screen.getAllByTestId("flow-row").map((row) => row.firstElementChild?.textContent)).toEqual([
      "HIGH",
      "LOW",
    ]);
    expect(screen.getAllByTitle("FINRA ADF (D)")).toHaveLength(2);
  });

  it("keeps a shown result when a later request fails", async () => {
    const feed = scriptedPoller<DarkPoolResult>();
    render(<DarkPoolPrintsWidget poller={feed.poller} />);
    await feed.answer(prints(["AAPL"]));
    await act(async () => void feed.poller.refresh());
    await feed.fail();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getAllByTestId("flow-row")).toHaveLength(1);
  });

  it("replaces rows by the notice of an unavailable answer, and shows the empty text for no rows", async () => {
    const feed = scriptedPoller<DarkPoolResult>();
    render(<DarkPoolPrintsWidget poller={feed.poller} />);
    await feed.answer(prints(["AAPL"]));
    await act(async () => void feed.poller.refresh());
    await feed.answer({ available: false, reason: "budget_exhausted", rows: [] });
    expect(screen.getByTestId("flow-degraded").textContent).toBe(translate("dashboard.uw.degraded.paused"));
    await act(async () => void feed.poller.refresh());
    await feed.answer(prints([]));
    expect(screen.getByText(translate("dashboard.uw.darkPool.empty"))).toBeTruthy();
  });

  it("orders OI movers by the size of the change and writes the multiple", async () => {
    const oi = createFeedPoller({
      fetch: async () => ({
        available: true,
        reason: null,
        rows: [
          {
            ticker: "A",
            side: "call" as const,
            oiChange: 500,
            oiGrowthMultiple: 1500,
            currentOi: 1,
            strike: 10,
            expiry: "",
          },
          {
            ticker: "B",
            side: "put" as const,
            oiChange: -2_500_000,
            oiGrowthMultiple: 12.4,
            currentOi: 1,
            strike: 2.5,
            expiry: "2025-01-17",
          },
          {
            ticker: "C",
            side: "unknown" as const,
            oiChange: null,
            oiGrowthMultiple: 2.25,
            currentOi: 1,
            strike: null,
            expiry: "",
          },
        ],
      }),
      periodMs: 300_000,
      failureText: "Failed to load OI movers",
      isHidden: () => false,
      setInterval: () => 0,
      clearInterval: () => undefined,
    });
    render(<OiChangeWidget poller={oi} />);
    const rows = await screen.findAllByTestId("flow-row");
    expect(rows.map((row) => [...row.children].map((cell) => cell.textContent))).toEqual([
      ["B", "PUT", "$2.50", "−2.50M", "12×"],
      ["A", "CALL", "$10", "+500", "999×+"],
      ["C", "—", "—", "—", "2.3×"],
    ]);
    expect(screen.getByTitle("B · exp 2025-01-17")).toBeTruthy();
  });
});

describe("options-flow switch", () => {
  const ids = (config?: { optionsFlowEnabled?: boolean }) =>
    buildDashboardWidgets({} as MarketOverview, [], translate, () => undefined, config).map((w) => w.id);
  const FLOW = ["unusual-options", "market-tide", "dark-pool-prints", "oi-change"];

  it.each([
    [undefined, true],
    [{ optionsFlowEnabled: true }, true],
    [{}, true],
    [{ optionsFlowEnabled: false }, false],
  ])("config %j keeps the four widgets: %s", (config, kept) => {
    const list = ids(config);
    expect(FLOW.every((id) => list.includes(id))).toBe(kept);
    expect(list).toContain("movers");
  });
});
