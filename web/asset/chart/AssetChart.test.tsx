import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PriceBar } from "../types";
import { AssetChart } from "./AssetChart";
import { embedHostsFrom } from "./embedHosts";

vi.mock("./OwnChart", () => ({ OwnChart: () => <div data-testid="own-chart" /> }));
const openUrl = vi.fn(async (_url: string) => {});
vi.mock("../../shell/opener", () => ({ openUrl: (url: string) => openUrl(url) }));

const hosts = embedHostsFrom("s3.charts.test", "https://*.charts.test");
const BARS: PriceBar[] = [
  { time: 1, open: 1, high: 2, low: 1, close: 2 },
  { time: 2, open: 2, high: 3, low: 2, close: 3 },
];

const view = () => screen.getByTestId("asset-chart").getAttribute("data-chart-view");
const script = () => document.querySelector("script[src]") as HTMLScriptElement;

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("asset chart", () => {
  it("embeds the widget with its symbol and shows it once a frame appears", () => {
    render(<AssetChart symbol="AAPL" type="STOCK" exchange="XNAS" bars={BARS} hosts={hosts} />);
    expect(script().src).toBe(hosts.scriptUrl);
    expect(JSON.parse(script().text)).toMatchObject({ symbol: "NASDAQ:AAPL", interval: "D", locale: "en" });
    fireEvent.load(script());
    act(() => {
      screen.getByTestId("chart-widget").append(document.createElement("iframe"));
      vi.advanceTimersByTime(500);
    });
    expect(view()).toBe("widget");
    act(() => vi.advanceTimersByTime(20_000));
    expect(view()).toBe("widget");
    fireEvent.click(screen.getByRole("button", { name: "Open in TradingView" }));
    expect(openUrl).toHaveBeenCalledWith("https://www.charts.test/symbols/NASDAQ-AAPL/");
  });

  it("a widget that stays silent is replaced by the own chart 12 s after its script loaded", () => {
    render(<AssetChart symbol="VOD.L" type="STOCK" bars={BARS} hosts={hosts} />);
    fireEvent.load(script());
    act(() => vi.advanceTimersByTime(11_999));
    expect(view()).toBe("widget");
    act(() => vi.advanceTimersByTime(1));
    expect(view()).toBe("own");
    expect(screen.getByText("Zuvo chart (live chart unavailable)")).toBeInTheDocument();
  });

  it("a message from the widget's own domain makes it ready; a look-alike origin does not", () => {
    render(<AssetChart symbol="VOD.L" type="STOCK" bars={BARS} hosts={hosts} />);
    fireEvent.load(script());
    act(() => {
      window.dispatchEvent(new MessageEvent("message", { origin: "https://charts.test.evil.example" }));
    });
    act(() => {
      window.dispatchEvent(new MessageEvent("message", { origin: "https://widget.charts.test" }));
    });
    act(() => vi.advanceTimersByTime(13_000));
    expect(view()).toBe("widget");
  });

  it.each([
    [BARS, "own"],
    [BARS.slice(0, 1), "unavailable"],
  ])("a script that cannot load falls back at once (%# bars)", (bars, expected) => {
    render(<AssetChart symbol="AAPL" type="STOCK" bars={bars} hosts={hosts} />);
    fireEvent.error(script());
    expect(view()).toBe(expected);
  });

  it("a skipped symbol with fewer than two bars waits 20 s for bars, then is unavailable", () => {
    render(<AssetChart symbol="BTC-USD" type="CRYPTO" bars={BARS.slice(0, 1)} hosts={hosts} />);
    expect(script()).toBeNull();
    expect(view()).toBe("placeholder");
    act(() => vi.advanceTimersByTime(19_999));
    expect(view()).toBe("placeholder");
    act(() => vi.advanceTimersByTime(1));
    expect(view()).toBe("unavailable");
    expect(screen.getByText("Chart unavailable for this market")).toBeInTheDocument();
  });

  it("a skipped symbol with bars draws the own chart labelled as ours", () => {
    render(<AssetChart symbol="BTC-USD" type="CRYPTO" bars={BARS} hosts={hosts} />);
    expect(view()).toBe("own");
    expect(screen.getByText("Zuvo chart")).toBeInTheDocument();
  });
});
