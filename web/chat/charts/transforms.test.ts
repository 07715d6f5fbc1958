import { describe, expect, it } from "vitest";
import {
  chartsOf,
  chartTime,
  columnMarks,
  comparisonOf,
  correlationColor,
  correlationOf,
  drawableBars,
  drawablePoints,
  formatMetric,
  pinKindOf,
  priceChartOf,
  type RawBar,
  rangeCut,
  readableKey,
  sharesPriceScale,
  sortRows,
  tableOf,
} from "./transforms";

const DAY = 86_400;
const T0 = 1_700_000_000;
const daily = (n: number, at = (i: number): unknown => T0 + i * DAY): RawBar[] =>
  Array.from({ length: n }, (_, i) => ({
    time: at(i),
    open: 10 + i,
    high: 12 + i,
    low: 9 + i,
    close: 11 + i,
  }));

describe("chartTime", () => {
  it.each([
    [T0, T0],
    [T0 * 1000, T0],
    [String(T0), T0],
    [String(T0 * 1000), T0],
    ["2024-01-02T00:00:00Z", Date.UTC(2024, 0, 2) / 1000],
    ["2024-01-02", Date.UTC(2024, 0, 2) / 1000],
    ["not a date", null],
    ["", null],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
    [null, null],
    [{}, null],
  ])("%j -> %j", (value, expected) => {
    expect(chartTime(value)).toBe(expected);
  });
});

describe("rangeCut", () => {
  const year = daily(250);
  const indicator = [{ name: "SMA 20", data: year.map((b) => ({ time: b.time, value: 1 })) }];

  it.each([
    ["1W", 8],
    ["1M", 31],
    ["3M", 91],
    ["ALL", 250],
  ] as const)("%s over daily bars in seconds keeps %i bars (window plus its first day)", (range, count) => {
    const cut = rangeCut(year, indicator, range);
    expect(cut.bars).toHaveLength(count);
    expect(cut.bars.at(-1)).toBe(year.at(-1));
    expect(cut.indicatorSeries[0]!.data).toHaveLength(count);
    expect(cut.indicatorSeries[0]!.data[0]!.time).toBe(cut.bars[0]!.time);
  });

  it("reads millisecond times like seconds", () => {
    const ms = daily(250, (i) => (T0 + i * DAY) * 1000);
    expect(rangeCut(ms, [], "1M").bars).toHaveLength(31);
  });

  it("reads date texts", () => {
    const dates = daily(120, (i) => new Date((T0 + i * DAY) * 1000).toISOString().slice(0, 10));
    expect(rangeCut(dates, [], "1M").bars).toHaveLength(31);
  });

  it.each([
    ["unparsable times keep the last 30 bars", daily(100, () => "soon"), 30],
    ["missing times keep the last 30 bars", daily(100, () => undefined), 30],
    ["one dated bar in the window keeps the last 30 bars", daily(100, (i) => (i === 99 ? T0 : "x")), 30],
    ["weekly bars keep the month's five", daily(100, (i) => T0 + i * 7 * DAY), 5],
  ])("1M with %s", (_name, bars, expected) => {
    const cut = rangeCut(bars, [{ name: "x", data: bars.map((b) => ({ time: b.time, value: 1 })) }], "1M");
    expect(cut.bars).toEqual(bars.slice(-expected));
    expect(cut.indicatorSeries[0]!.data).toHaveLength(expected);
  });
});

describe("drawing data", () => {
  it("drops bars without a finite time or price, sorts and keeps the last of one time", () => {
    const bars: RawBar[] = [
      { time: T0 + DAY, open: 2, high: 3, low: 1, close: 2.5, volume: 100 },
      { time: T0, open: 1, high: 2, low: 0.5, close: 0.8 },
      { time: T0 + DAY, open: 5, high: 6, low: 4, close: 4.5, volume: 7 },
      { time: "junk", open: 1, high: 1, low: 1, close: 1 },
      { time: T0 + 2 * DAY, open: Number.NaN, high: 1, low: 1, close: 1 },
      { time: T0 + 3 * DAY, open: "1", high: 1, low: 1, close: 1 },
    ];
    const { candles, volumes } = drawableBars(bars);
    expect(candles).toEqual([
      { time: T0, open: 1, high: 2, low: 0.5, close: 0.8 },
      { time: T0 + DAY, open: 5, high: 6, low: 4, close: 4.5 },
    ]);
    expect(volumes).toEqual([{ time: T0 + DAY, value: 7, up: false }]);
  });

  it("drops line points without a finite time or value", () => {
    expect(
      drawablePoints([
        { time: T0 + DAY, value: 2 },
        { time: T0, value: null },
        { time: T0 * 1000, value: 1 },
        { time: undefined, value: 3 },
        { time: T0 + DAY, value: 4 },
      ]),
    ).toEqual([
      { time: T0, value: 1 },
      { time: T0 + DAY, value: 4 },
    ]);
  });

  it.each([
    ["SMA 20", true],
    ["EMA(50)", true],
    ["BBands Upper", true],
    ["VWAP", true],
    ["Parabolic SAR", true],
    ["MA 50", true],
    ["ma-200", true],
    ["MACD", false],
    ["MACD Signal", false],
    ["RSI 14", false],
    ["Max drawdown", false],
    ["Stochastic", false],
  ])("%s on the price scale: %s", (name, shared) => {
    expect(sharesPriceScale(name)).toBe(shared);
  });
});

describe("chartsOf and priceChartOf", () => {
  it("draws the first three of a list, else the payload itself", () => {
    const five = { charts: [1, 2, 3, 4, 5].map((n) => ({ n })) };
    expect(chartsOf(five).map((c) => [c.index, c.chart.n])).toEqual([
      [0, 1],
      [1, 2],
      [2, 3],
    ]);
    const one = { bars: [] };
    expect(chartsOf(one)).toEqual([{ chart: one, index: 0 }]);
    expect(chartsOf({ charts: [], bars: [] })[0]!.chart).toEqual({ charts: [], bars: [] });
  });

  it("builds bands, MACD and named lines from indicators", () => {
    const model = priceChartOf({
      data: [{ date: "2024-01-02", open: 1, high: 1, low: 1, close: 1 }],
      symbols: ["BTC-USD"],
      assetType: "crypto",
      name: "  Bitcoin ",
      indicators: [
        { type: "bbands", data: [{ date: "2024-01-02", value: 1 }], upperBand: [], lowerBand: [] },
        { type: "macd", label: "MACD 12/26", data: [], signal: [], histogram: [] },
        { type: "rsi", label: "RSI 14", data: [{ time: 1, value: 50 }] },
        { type: "sma", name: "SMA 20", label: "ignored", data: [] },
      ],
    })!;
    expect(model.bars[0]!.time).toBe("2024-01-02");
    expect(model.symbol).toBe("BTC-USD");
    expect(model.kind).toBe("CRYPTO");
    expect(model.name).toBe("Bitcoin");
    expect(model.indicatorSeries.map((s) => [s.name, s.color])).toEqual([
      ["BBands", "#2196F3"],
      ["BBands Upper", "rgba(33,150,243,0.4)"],
      ["BBands Lower", "rgba(33,150,243,0.4)"],
      ["MACD 12/26", "#FF9800"],
      ["MACD Signal", "#E91E63"],
      ["MACD Hist", "#4CAF50"],
      ["RSI 14", undefined],
      ["SMA 20", undefined],
    ]);
    expect(model.indicatorSeries[0]!.data).toEqual([{ time: "2024-01-02", value: 1 }]);
  });

  it("takes indicatorSeries as given, defaults to a stock and needs bars", () => {
    const model = priceChartOf({
      bars: daily(2),
      symbol: "NVDA",
      assetType: "ETF",
      indicatorSeries: [{ name: "SMA 20", data: [], color: "#fff" }],
      indicators: [{ type: "bbands" }],
    })!;
    expect(model.indicatorSeries).toEqual([{ name: "SMA 20", data: [], color: "#fff" }]);
    expect(model.kind).toBe("STOCK");
    expect(priceChartOf({ symbol: "NVDA" })).toBeNull();
  });
});

describe("correlation matrix", () => {
  it.each([
    [-1, "rgb(225, 29, 72)", "light"],
    [-0.5, "rgb(235, 137, 158)", "dark"],
    [0, "rgb(245, 245, 244)", "dark"],
    [0.55, "rgb(113, 193, 168)", "dark"],
    [1, "rgb(5, 150, 105)", "light"],
    [1.7, "rgb(5, 150, 105)", "light"],
    [-3, "rgb(225, 29, 72)", "light"],
  ])("colour at %d", (c, background, text) => {
    expect(correlationColor(c)).toEqual({ background, text });
  });

  it("needs two symbols or more and a square matrix of exactly that size", () => {
    const m = [
      [1, 0.5, 0.2],
      [0.5, 1, -0.1],
      [0.2, -0.1, 1],
    ];
    expect(correlationOf({ symbols: ["A", "B", "C"], matrix: m })?.symbols).toEqual(["A", "B", "C"]);
    expect(correlationOf({ symbols: ["A", "B", "C"], matrix: m.map((r) => r.slice(0, 2)) })).toBeNull();
    expect(correlationOf({ symbols: ["A", "B"], matrix: m })).toBeNull();
    expect(correlationOf({ symbols: ["A"], matrix: [[1]] })).toBeNull();
    expect(correlationOf({ symbols: ["A", "B"], matrix: [[1, "x"], null] })).toBeNull();
  });
});

describe("asset comparison table", () => {
  const table = tableOf({
    columns: ["volatility", "return1y", "avgVolume"],
    columnLabels: { return1y: "1Y" },
    rows: [
      { symbol: "A", metrics: { volatility: 20, return1y: 5, avgVolume: 2_500_000 } },
      { symbol: "B", metrics: { volatility: 35, return1y: -3 } },
      { symbol: "C", metrics: { volatility: 12 } },
      { symbol: "D", metrics: {} },
    ],
  })!;

  it("labels columns by their label or the key made readable", () => {
    expect(table.labels).toEqual({ volatility: "Volatility", return1y: "1Y", avgVolume: "Avg Volume" });
    expect(readableKey("max_drawdown")).toBe("Max Drawdown");
    expect(readableKey("peRatio")).toBe("Pe Ratio");
    expect(tableOf({ columns: [], rows: [{ symbol: "A" }] })).toBeNull();
    expect(tableOf({ columns: ["x"], rows: [] })).toBeNull();
  });

  it("sorts with missing values last in both directions", () => {
    expect(sortRows(table.rows, "return1y", "desc").map((r) => r.symbol)).toEqual(["A", "B", "C", "D"]);
    expect(sortRows(table.rows, "return1y", "asc").map((r) => r.symbol)).toEqual(["B", "A", "C", "D"]);
    expect(sortRows(table.rows, "volatility", "desc").map((r) => r.symbol)).toEqual(["B", "A", "C", "D"]);
  });

  it("marks the best and the worst, reversed for risk columns", () => {
    expect(columnMarks("volatility", [20, 35, 12, null])).toEqual({
      max: { sign: "▼", tone: "bad" },
      min: { sign: "▲", tone: "good" },
    });
    expect(columnMarks("return1y", [5, -3, null])).toEqual({
      max: { sign: "▲", tone: "good" },
      min: { sign: "▼", tone: "bad" },
    });
    expect(columnMarks("beta", [1, 1])).toBeNull();
    expect(columnMarks("beta", [null])).toBeNull();
  });

  it.each([
    ["return1y", 5, "+5.00%"],
    ["dailyReturn", -1.234, "-1.23%"],
    ["changePercent", 0, "0.00%"],
    ["MaxDrawdown", -20, "-20.00%"],
    ["avgVolume", 2_500_000_000, "2.50B"],
    ["volume", 2_500_000, "2.50M"],
    ["volume", 2_500, "2.5K"],
    ["volume", 999.6, "1000"],
    ["pe", 21.456, "21.46"],
    ["pe", null, "—"],
  ])("%s %s -> %s", (key, value, text) => {
    expect(formatMetric(key, value)).toBe(text);
  });
});

describe("comparisonOf", () => {
  const palette = { violet: "v", cyan: "c", orange: "o", green: "g", red: "r", gold: "y" };

  it("groups, orders, sorts and turns values into changes from the first", () => {
    const series = comparisonOf(
      {
        symbols: ["B", "A", "Z"],
        seriesMetadata: [{ symbol: "A", color: "#123", changePct: 9.5 }],
        data: [
          { symbol: "A", time: (T0 + DAY) * 1000, close: 110 },
          { symbol: "A", time: T0 * 1000, close: 100 },
          { symbol: "B", date: "2024-01-02", value: 50 },
          { symbol: "B", date: "2024-01-03", value: 40 },
          { symbol: "B", date: "2024-01-03", value: 75 },
          { symbol: "C", time: T0, close: 0 },
          { symbol: "C", time: T0 + DAY, close: 5 },
          { symbol: "D", time: T0, close: 5 },
          { symbol: "D", time: "bad", close: 6 },
          { symbol: "E", time: T0, close: 8 },
          { symbol: "E", time: T0 + DAY, close: 4 },
        ],
      },
      palette,
    );
    expect(series.map((s) => [s.symbol, s.color, s.changePct])).toEqual([
      ["B", "v", 50],
      ["A", "#123", 9.5],
      ["E", "o", -50],
    ]);
    expect(series[1]!.points.map((p) => p.time)).toEqual([T0, T0 + DAY]);
    expect(series[1]!.points[0]!.value).toBe(0);
    expect(series[1]!.points[1]!.value).toBeCloseTo(10, 9);
  });
});

describe("pinKindOf", () => {
  it.each([
    [{ bars: [{ open: 1, high: 2, low: 0, close: 1 }] }, "chart"],
    [{ data: [{ open: 1, high: 2, low: 0, close: 1 }] }, "chart"],
    [{ bars: [{ open: 1, high: 2, low: 0 }] }, "json"],
    [[{ a: 1 }], "table"],
    [{ rows: [{ symbol: "A" }] }, "table"],
    [{ data: [{ x: 1 }] }, "table"],
    [[], "json"],
    [{ type: "correlation_matrix" }, "json"],
  ])("%j is a %s", (payload, kind) => {
    expect(pinKindOf(payload)).toBe(kind);
  });
});
