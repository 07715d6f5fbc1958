// The quote widgets as drawn from the overview: the VIX gauge and its term, the no-data rule,
// the yield tile, the stale commodity dot and the crypto tile names.
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useDashboardStore } from "../index";
import type { MarketOverview } from "../types";
import { CommoditiesForexWidget, CryptoTiles } from "./CryptoCommodities";
import { IndicesWidget } from "./IndicesWidget";

const initial = useDashboardStore.getState();
const show = (data: Record<string, unknown>) => useDashboardStore.setState({ data: data as MarketOverview });

afterEach(() => {
  cleanup();
  useDashboardStore.setState(initial, true);
});

describe("IndicesWidget", () => {
  it("reads VIX 18.2 against VIX3M 19.5 as Greed in contango", () => {
    show({
      globalMarketIndices: [
        { symbol: "^VIX", price: 18.2, changePercent: -1 },
        { symbol: "^VIX3M", price: 19.5 },
        { symbol: "^TNX", price: 4.31, change: 0.05 },
      ],
    });
    render(<IndicesWidget />);
    expect(screen.getByTestId("vix-sentiment")).toHaveTextContent("Greed");
    expect(screen.getByTestId("vix-term")).toHaveTextContent("VIX/VIX3M: 0.93 Contango");
    expect(screen.getByTestId("vix-marker").style.left).toBe(`${(18.2 / 80) * 100}%`);
    const tnx = screen.getByTestId("index-tile-TNX");
    expect(tnx).toHaveTextContent("10Y Treasury");
    expect(tnx).toHaveTextContent("4.31%");
    expect(tnx).toHaveTextContent("+5 bps");
  });

  it.each([
    [{}, true],
    [{ globalMarketIndices: [{ symbol: "^VIX3M", price: 19 }], globalIndices: { SPY: {} } }, true],
    [{ globalIndices: { EWJ: { dailyBar: { c: 70 } } } }, false],
    [{ indices: { SPY: { dailyBar: { c: 500 } } } }, false],
  ])("shows the no-data notice for %j: %s", (data, empty) => {
    show(data);
    render(<IndicesWidget />);
    expect(screen.queryByText("No data available") !== null).toBe(empty);
  });

  it("puts a price below its 52-week low at the bar's start", () => {
    show({
      indices: { SPY: { latestTrade: { p: 70 }, prevDailyBar: { c: 71 }, week52High: 120, week52Low: 80 } },
    });
    render(<IndicesWidget />);
    expect(screen.getByTestId("range-marker").style.left).toBe("2%");
  });
});

describe("CommoditiesForexWidget and CryptoTiles", () => {
  it("marks a commodity four days old as stale and prints JPY quotes with 2 decimals", () => {
    const fourDaysAgo = new Date(Date.now() - 4 * 86_400_000).toISOString();
    const today = new Date().toISOString();
    show({
      commodities: [
        { symbol: "GC", name: "Gold", price: 2684, changePercent: 0.3, date: fourDaysAgo },
        { symbol: "CL", name: "Oil", price: 76, date: today },
      ],
      forex: { USDJPY: { quote_currency: "JPY", mid: 151.234, previousClose: 150, bid: 151.2, ask: 151.3 } },
    });
    render(<CommoditiesForexWidget />);
    expect(screen.getByTestId("commodity-GC").querySelector('[data-testid="stale-dot"]')).not.toBeNull();
    expect(screen.getByTestId("commodity-CL").querySelector('[data-testid="stale-dot"]')).toBeNull();
    expect(screen.getByTestId("commodity-CL")).toHaveTextContent("—");
    const pair = screen.getByTestId("forex-USDJPY");
    expect(pair).toHaveTextContent("USD/JPY");
    expect(pair).toHaveTextContent("151.23");
    expect(pair).toHaveTextContent("151.20/151.30");
  });

  it("says so when there are neither commodities nor forex", () => {
    show({});
    render(<CommoditiesForexWidget />);
    expect(screen.getByText("Commodities & forex unavailable")).toBeInTheDocument();
  });

  it("names a crypto tile without /USDT", () => {
    show({ crypto: { "BTC/USDT": { price: 97000, todaysChangePerc: 1 }, "ETH/USD": { price: 0 } } });
    render(<CryptoTiles />);
    expect(screen.getByTestId("crypto-tile-BTC")).toHaveTextContent("$97,000.00");
    expect(screen.getByTestId("crypto-tile-ETH/USD")).toHaveTextContent("--");
  });
});
