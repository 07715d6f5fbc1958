// A pin's table rows, columns and cells, the chart's asset, and the hidden-rows line as drawn.
import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { PinnedWidgetView } from "./PinnedWidgetView";
import { pinCellText, pinChartAsset, pinTableColumns, pinTableRows } from "./view";

describe("table pins", () => {
  it.each([
    ["a list of rows", [{ a: 1 }, 5, { b: 2 }], [{ a: 1 }, { b: 2 }]],
    [
      "the first non-empty row list",
      { rows: [], data: "x", results: [{ r: 1 }], movers: [{ m: 1 }] },
      [{ r: 1 }],
    ],
    ["no list", { rows: [] }, []],
    ["a plain value", 42, []],
  ])("rows of %s", (_, payload, rows) => {
    expect(pinTableRows(payload)).toEqual(rows);
  });

  it.each([
    [
      ["Volume", "symbol", "foo"],
      ["symbol", "Volume", "foo"],
    ],
    [
      ["z", "y", "CHANGE_PCT", "Ticker", "name", "x", "w"],
      ["Ticker", "name", "CHANGE_PCT", "z", "y", "x"],
    ],
    [
      ["sector", "amount", "date", "price"],
      ["price", "date", "sector", "amount"],
    ],
  ])("keys %j give the columns %j", (keys, columns) => {
    expect(pinTableColumns([Object.fromEntries(keys.map((k) => [k, 1]))])).toEqual(columns);
  });

  it.each([
    [null, "—"],
    ["", "—"],
    [2_500_000_000, "2.50B"],
    [-3_200_000, "-3.20M"],
    [1_500, "1.50k"],
    [42, "42"],
    [12.345, "12.35"],
    ["AAPL", "AAPL"],
    [false, "false"],
    [{ a: 1 }, '{"a":1}'],
    [{ long: "x".repeat(60) }, `${'{"long":"'}${"x".repeat(48)}…`],
  ])("the cell %j reads %j", (value, text) => {
    expect(pinCellText(value)).toBe(text);
  });

  it.each([
    [250, "50 more rows hidden"],
    [201, "1 more row hidden"],
  ])("%i rows show 200 and the line %j", (count, line) => {
    const payload = Array.from({ length: count }, (_, i) => ({ symbol: `S${i}` }));
    render(<PinnedWidgetView pin={{ id: "p", title: "T", kind: "table", payload, createdAt: 0 }} />);
    expect(screen.getByTestId("pinned-table").querySelectorAll("tbody tr")).toHaveLength(200);
    expect(screen.getByTestId("pinned-hidden-rows")).toHaveTextContent(line);
  });
});

describe("chart pins", () => {
  it.each([
    [
      { symbol: "BTC-USD", assetType: "crypto" },
      { symbol: "BTC-USD", type: "CRYPTO" },
    ],
    [
      { symbols: ["EURUSD"], type: "forex" },
      { symbol: "EURUSD", type: "FOREX" },
    ],
    [
      { symbol: "AAPL", assetType: "etf" },
      { symbol: "AAPL", type: "STOCK" },
    ],
    [{ bars: [] }, null],
    [null, null],
  ])("%j loads bars for %j", (payload, asset) => {
    expect(pinChartAsset(payload)).toEqual(asset);
  });

  it("draws a chart pin without a symbol or bars as its notice", () => {
    const { rerender } = render(
      <PinnedWidgetView pin={{ id: "p", title: "T", kind: "chart", payload: { bars: [] }, createdAt: 0 }} />,
    );
    expect(screen.getByText("No bars to render")).toBeInTheDocument();
    rerender(<PinnedWidgetView pin={{ id: "q", title: "T", kind: "chart", payload: null, createdAt: 0 }} />);
    expect(screen.getByText("Chart data missing")).toBeInTheDocument();
  });
});
