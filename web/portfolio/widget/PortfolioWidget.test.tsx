// The dashboard's portfolio widget in the DOM: its load states, rows and "more" line, unpriced
// holdings, the connected line and the brokerage start.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { BrokerageApi } from "../brokerage/api";
import { createBrokerageStore } from "../brokerage/store";
import { EMPTY_HOLDINGS } from "../brokerage/types";
import { type PortfolioWidgetDeps, PortfolioWidgetView } from "./PortfolioWidget";

afterEach(cleanup);

const row = (symbol: string, fields: Record<string, unknown> = {}) => ({
  id: symbol,
  symbol,
  name: `${symbol} Inc.`,
  assetType: "STOCK",
  marketValue: 100,
  dayChange: 1,
  dayChangePercent: 1,
  ...fields,
});

function setup(
  options: { signedIn?: boolean; portfolio?: unknown; fail?: boolean; api?: Partial<BrokerageApi> } = {},
) {
  const api: BrokerageApi = {
    getFeatureEnabled: vi.fn(async () => false),
    getStatus: vi.fn(async () => ({ connected: false })),
    register: vi.fn(),
    getConnectUrl: vi.fn(),
    listAccounts: vi.fn(async () => ({ accounts: [] })),
    getBrokerages: vi.fn(async () => ({ brokerages: [] })),
    getHoldings: vi.fn(async () => EMPTY_HOLDINGS),
    sync: vi.fn(),
    disconnect: vi.fn(),
    ...options.api,
  } as BrokerageApi;
  const { useBrokerageStore } = createBrokerageStore({
    api,
    isWebBuild: false,
    navigate: vi.fn(),
    openExternal: vi.fn(),
    emit: vi.fn(),
    text: (key) => key,
    window: null,
  });
  const deps: PortfolioWidgetDeps = {
    signedIn: options.signedIn ?? true,
    fetchDefaultPortfolio: vi.fn(async () => {
      if (options.fail) throw new Error("down");
      return options.portfolio ?? { id: "p1", holdings: [] };
    }),
    openAsset: vi.fn(),
    openPortfolioTab: vi.fn(),
    useBrokerage: useBrokerageStore,
    brokerage: () => useBrokerageStore.getState(),
  };
  render(<PortfolioWidgetView deps={deps} />);
  return { deps, api };
}

const rowsShown = () => screen.queryAllByTestId(/^widget-row-/).map((el) => el.dataset.testid?.slice(11));

describe("portfolio widget", () => {
  it("signed out: the sign-in text and no request", () => {
    const { deps, api } = setup({ signedIn: false });
    expect(screen.getByText("Sign in to view portfolio")).toBeInTheDocument();
    expect(deps.fetchDefaultPortfolio).not.toHaveBeenCalled();
    expect(api.getFeatureEnabled).not.toHaveBeenCalled();
  });

  it("loading, then a failure in red", async () => {
    const { deps } = setup({ fail: true });
    expect(screen.getByText("Loading portfolio...")).toBeInTheDocument();
    expect(await screen.findByText("Could not load portfolio")).toHaveClass("text-red-400");
    expect(deps.fetchDefaultPortfolio).toHaveBeenCalledTimes(1);
  });

  it("seven holdings show the five largest and +2 more", async () => {
    const values = [50, 700, 300, 10, 600, 400, 200];
    setup({ portfolio: { holdings: values.map((v, i) => row(`S${i}`, { marketValue: v })) } });
    expect(await screen.findByTestId("widget-more")).toHaveTextContent("+2 more");
    expect(rowsShown()).toEqual(["S1", "S4", "S5", "S2", "S6"]);
  });

  it("nine holdings with two unpriced: 0 in the total, —, no price, counted; +4 more", async () => {
    const holdings = [
      ...Array.from({ length: 7 }, (_, i) => row(`P${i}`, { marketValue: 100 * (i + 1) })),
      row("U1", { unpriced: true, marketValue: 99_999 }),
      row("U2", { unpriced: true }),
    ];
    setup({ portfolio: { holdings } });
    expect(await screen.findByTestId("widget-more")).toHaveTextContent("+4 more");
    expect(screen.getByTestId("widget-total")).toHaveTextContent("$2,800.00");
    expect(screen.getByTestId("widget-unpriced")).toHaveTextContent("excludes 2 unpriced holdings");
    expect(screen.getByTestId("widget-unpriced")).toHaveAttribute(
      "title",
      "No price available for these listings",
    );
  });

  it("an unpriced holding in view shows — as weight and no price as change", async () => {
    setup({ portfolio: { holdings: [row("A", { marketValue: 300 }), row("U", { unpriced: true })] } });
    const unpriced = await screen.findByTestId("widget-row-U");
    expect(unpriced).toHaveTextContent("—");
    expect(unpriced).toHaveTextContent("no price");
    expect(screen.getByTestId("widget-row-A")).toHaveTextContent("100.0%");
    expect(screen.getByTestId("widget-unpriced")).toHaveTextContent("excludes 1 unpriced holding");
  });

  it("a day change equal to the whole total reads 0 %; a row opens its asset", async () => {
    const { deps } = setup({
      portfolio: { holdings: [row("A", { marketValue: 100, dayChange: 100, assetType: "" })] },
    });
    expect(await screen.findByTestId("widget-day")).toHaveTextContent("+$100.00 (+0.00%)");
    fireEvent.click(screen.getByTestId("widget-row-A"));
    expect(deps.openAsset).toHaveBeenCalledWith({ symbol: "A", name: "A Inc.", type: "STOCK" });
  });

  it("no holdings yet; without a link there is no connected line", async () => {
    const { api } = setup();
    expect(await screen.findByText("No holdings yet")).toBeInTheDocument();
    await act(async () => {});
    expect(api.getFeatureEnabled).toHaveBeenCalledTimes(1);
    expect(screen.queryByTestId("widget-connected")).toBeNull();
    expect(api.getStatus).not.toHaveBeenCalled();
  });

  it("with the feature on and a link: status and holdings load, and the connected line opens the tab", async () => {
    const accounts = [
      { id: "a", brokerName: "Robinhood", totalValue: 1500 },
      { id: "b", brokerName: "Schwab", totalValue: 500 },
    ];
    const { deps, api } = setup({
      api: {
        getFeatureEnabled: vi.fn(async () => true),
        getStatus: vi.fn(async () => ({ connected: true })),
        listAccounts: vi.fn(async () => ({ accounts })),
      },
    });
    const line = await screen.findByTestId("widget-connected");
    expect(line).toHaveTextContent("Connected$2,000.00· 2 brokers");
    expect(api.getHoldings).toHaveBeenCalledTimes(1);
    fireEvent.click(line);
    fireEvent.click(screen.getByText(/View Full Portfolio/));
    expect(deps.openPortfolioTab).toHaveBeenCalledTimes(2);
  });
});
