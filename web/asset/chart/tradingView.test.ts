// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { AssetType } from "../types";
import { embedHostsFrom } from "./embedHosts";
import { toChartSeries, VOLUME_DOWN, VOLUME_UP } from "./series";
import { isWidgetSkipped, tradingViewPageUrl, tradingViewSymbol } from "./tradingView";

const SITE = "https://www.charts.test";

describe("chart symbols", () => {
  it.each<[string, AssetType, string | null, string, boolean, string]>([
    ["BTC-USD", "CRYPTO", null, "BINANCE:BTCUSD", true, "BTCUSD"],
    ["ETH/USDT", "CRYPTO", null, "BINANCE:ETHUSDT", true, "ETHUSDT"],
    ["X:SOL", "CRYPTO", null, "BINANCE:SOLUSD", true, "SOLUSD"],
    ["SAP.DE", "STOCK", null, "SAP.DE", true, "SAP.DE"],
    ["VOD.L", "STOCK", null, "LSE:VOD", false, "LSE-VOD"],
    ["0700.HK", "STOCK", null, "HKEX:700", true, "HKEX-700"],
    ["0000.HK", "STOCK", null, "HKEX:0", true, "HKEX-0"],
    ["AAPL", "STOCK", "XNAS", "NASDAQ:AAPL", false, "NASDAQ-AAPL"],
    ["AAPL.US", "STOCK", null, "AAPL", false, "AAPL"],
    ["IBM", "STOCK", "LSX", "LSX:IBM", false, "LSX-IBM"],
    ["SIE.XETRA", "STOCK", null, "XETR:SIE", false, "XETR-SIE"],
    ["MC.PA", "STOCK", null, "EURONEXT:MC", true, "EURONEXT-MC"],
    ["ACME.WS", "STOCK", null, "ACME.WS", true, "ACME.WS"],
    ["ACMEWS", "STOCK", null, "ACMEWS", true, "ACMEWS"],
    ["WS", "STOCK", null, "WS", false, "WS"],
    ["EURUSD=X", "FOREX", null, "FX_IDC:EURUSD", false, "FX_IDC-EURUSD"],
    ["C:GBP/USD", "FOREX", null, "FX_IDC:GBPUSD", false, "FX_IDC-GBPUSD"],
    ["GC=F", "COMMODITY", null, "TVC:GOLD", false, "TVC-GOLD"],
    ["CL=F", "COMMODITY", null, "NYMEX:CL1!", false, "NYMEX-CL1"],
    ["BZ=F", "COMMODITY", null, "TVC:BZ", false, "TVC-BZ"],
  ])("%s (%s, %s) is %s, skipped %s, page %s", (symbol, type, exchange, tv, skipped, page) => {
    expect(tradingViewSymbol(symbol, type, exchange)).toBe(tv);
    expect(isWidgetSkipped(symbol, type)).toBe(skipped);
    expect(tradingViewPageUrl(tv, type, SITE)).toBe(`${SITE}/symbols/${encodeURIComponent(page)}/`);
  });
});

describe("widget origins", () => {
  const hosts = embedHostsFrom("s3.charts.test", "https://*.charts.test https://*.charts-widget.test");
  it.each([
    ["https://charts.test", true],
    ["https://s.charts-widget.test", true],
    ["https://deep.a.charts.test", true],
    ["https://charts.test.evil.example", false],
    ["https://evilcharts.test", false],
    ["http://www.charts.test", false],
    ["null", false],
  ])("%s counts: %s", (origin, expected) => {
    expect(hosts.isWidgetOrigin(origin)).toBe(expected);
  });
  it("builds the script address and the site origin from the settings", () => {
    expect(hosts.scriptUrl).toBe("https://s3.charts.test/external-embedding/embed-widget-advanced-chart.js");
    expect(hosts.siteOrigin).toBe("https://www.charts.test");
  });
});

describe("own chart series", () => {
  it("colours volume by direction, leaves out bars without volume and keeps VWAP where given", () => {
    const series = toChartSeries([
      { time: 1, open: 1, high: 2, low: 1, close: 2, volume: 5, vwap: 1.5 },
      { time: 2, open: 2, high: 2, low: 1, close: 1, volume: 3 },
      { time: 3, open: 1, high: 1, low: 1, close: 1 },
    ]);
    expect(series.candles).toHaveLength(3);
    expect(series.volumes).toEqual([
      { time: 1, value: 5, color: VOLUME_UP },
      { time: 2, value: 3, color: VOLUME_DOWN },
    ]);
    expect(series.vwap).toEqual([{ time: 1, value: 1.5 }]);
  });
});
