import { beforeEach, describe, expect, it, vi } from "vitest";

// A chart library that records its charts; a series' setData throws while `failData` is set.
const lib = vi.hoisted(() => ({ charts: [] as { removed: boolean }[], failData: false }));
vi.mock("lightweight-charts", () => {
  const series = () => ({
    setData: () => {
      if (lib.failData) throw new Error("bad data");
    },
    applyOptions: () => {},
    createPriceLine: () => ({}),
    removePriceLine: () => {},
  });
  return {
    CandlestickSeries: {},
    HistogramSeries: {},
    LineSeries: {},
    LineStyle: { Dashed: 2 },
    createChart: () => {
      const chart = {
        removed: false,
        addSeries: series,
        removeSeries: () => {},
        priceScale: () => ({ applyOptions: () => {} }),
        timeScale: () => ({ fitContent: () => {} }),
        resize: () => {},
        applyOptions: () => {},
        clearCrosshairPosition: () => {},
        remove: () => {
          chart.removed = true;
        },
      };
      lib.charts.push(chart);
      return chart;
    },
  };
});

// Each case with modules of its own: the spares are kept by the module.
const loadFactory = async () => {
  vi.resetModules();
  return (await import("./surface")).lightweightChartFactory;
};

const drawing = { candles: [{ time: 1, open: 1, high: 2, low: 0.5, close: 1.5 }], volumes: [], lines: [] };

describe("the chart library's surface", () => {
  beforeEach(() => {
    lib.charts.length = 0;
    lib.failData = false;
  });

  it.each([
    { draw: "succeeds", fails: false, made: 1, removed: false },
    { draw: "throws", fails: true, made: 2, removed: true },
  ])("a removed chart whose draw $draw is reused: made $made", async ({ fails, made, removed }) => {
    const lightweightChartFactory = await loadFactory();
    lib.failData = fails;
    const first = lightweightChartFactory(document.createElement("div"));
    if (fails) expect(() => first.drawPrice(drawing)).toThrow("bad data");
    else first.drawPrice(drawing);
    first.remove();
    lib.failData = false;
    const second = lightweightChartFactory(document.createElement("div"));
    second.drawPrice(drawing);
    expect(lib.charts).toHaveLength(made);
    expect(lib.charts[0]?.removed).toBe(removed);
    second.remove();
  });
});
