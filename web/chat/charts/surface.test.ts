import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// A chart library that records its charts: where each was when it was painted at once, and what
// its series were given. A series' setData throws while `failData` is set.
interface FakeChart {
  removed: boolean;
  data: unknown[][];
  paintedIn: (Element | null)[];
}
const lib = vi.hoisted(() => ({ charts: [] as FakeChart[], failData: false }));
vi.mock("lightweight-charts", () => ({
  CandlestickSeries: {},
  HistogramSeries: {},
  LineSeries: {},
  LineStyle: { Dashed: 2 },
  createChart: (inner: HTMLElement) => {
    const box = (inner.getRootNode() as ShadowRoot).host;
    const record: FakeChart = { removed: false, data: [], paintedIn: [] };
    lib.charts.push(record);
    return {
      addSeries: () => ({
        setData: (data: unknown[]) => {
          if (lib.failData) throw new Error("bad data");
          record.data.push(data);
        },
        applyOptions: () => {},
        createPriceLine: () => ({}),
        removePriceLine: () => {},
      }),
      removeSeries: () => {},
      priceScale: () => ({ applyOptions: () => {} }),
      timeScale: () => ({ fitContent: () => {} }),
      resize: (_w: number, _h: number, force?: boolean) => {
        if (force) record.paintedIn.push(box.parentElement);
      },
      applyOptions: () => {},
      clearCrosshairPosition: () => {},
      remove: () => {
        record.removed = true;
      },
    };
  },
}));

// Each case with modules of its own: the spares and the lot they wait in are kept by the module.
const loadFactory = async () => {
  vi.resetModules();
  return (await import("./surface")).lightweightChartFactory;
};

const drawing = (close: number) => ({
  candles: [{ time: 1, open: 1, high: 2, low: 0.5, close }],
  volumes: [],
  lines: [],
});
const closes = (chart: FakeChart | undefined) =>
  chart?.data.map((series) => (series[0] as { close: number }).close);
const lot = () => document.querySelector('[data-testid="chart-parking"]');
/** Lets the idle periods pass: this page has no idle callbacks, so each is a task of its own. */
const idle = () => vi.runAllTimers();

describe("the chart library's surface", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    lib.charts.length = 0;
    lib.failData = false;
    document.body.replaceChildren();
  });
  afterEach(() => vi.useRealTimers());

  it("makes and paints its first drawing off the page, the last asked for, and shows it once painted", async () => {
    const factory = await loadFactory();
    const container = document.body.appendChild(document.createElement("div"));
    const surface = factory(container, () => {});
    surface.drawPrice(drawing(1));
    surface.drawPrice(drawing(2));
    expect(lib.charts).toHaveLength(0);
    expect(container.childElementCount).toBe(0);
    idle();
    const [chart] = lib.charts;
    expect(closes(chart)).toEqual([2]);
    expect(chart?.paintedIn).toEqual([lot()]);
    expect(container.childElementCount).toBe(1);
    // Shown: a new drawing is drawn at once, where it is, and painted by the library in its frame.
    surface.drawPrice(drawing(3));
    expect(closes(chart)).toEqual([2, 3]);
    expect(chart?.paintedIn).toHaveLength(1);
  });

  it("takes a removed chart off the document, and shows it for the next drawing", async () => {
    const factory = await loadFactory();
    const first = document.body.appendChild(document.createElement("div"));
    const second = document.body.appendChild(document.createElement("div"));
    const a = factory(first, () => {});
    a.drawPrice(drawing(1));
    idle();
    a.remove();
    expect(first.childElementCount).toBe(0);
    expect(lot()?.childElementCount).toBe(0);
    const b = factory(second, () => {});
    b.drawPrice(drawing(2));
    idle();
    expect(lib.charts).toHaveLength(1);
    expect(closes(lib.charts[0])).toEqual([1, 2]);
    expect(lib.charts[0]?.paintedIn).toEqual([lot(), lot()]);
    expect(second.childElementCount).toBe(1);
    expect(lot()?.childElementCount).toBe(0);
  });

  it("removes a chart given back beyond the spares in an idle period", async () => {
    const factory = await loadFactory();
    const containers = [1, 2, 3].map(() => document.body.appendChild(document.createElement("div")));
    const surfaces = containers.map((container, i) => {
      const surface = factory(container, () => {});
      surface.drawPrice(drawing(i + 1));
      return surface;
    });
    idle();
    for (const surface of surfaces) surface.remove();
    expect(containers.map((c) => c.childElementCount)).toEqual([0, 0, 0]);
    expect(lib.charts.filter((c) => c.removed)).toHaveLength(0);
    idle();
    expect(lib.charts.filter((c) => c.removed)).toHaveLength(1);
  });

  it("paints a spare made ahead in its own idle period, in the lot", async () => {
    let idleCallbacks: IdleRequestCallback[] = [];
    vi.stubGlobal("requestIdleCallback", (callback: IdleRequestCallback) => idleCallbacks.push(callback));
    const passIdle = (ms: number) => {
      const due = idleCallbacks;
      idleCallbacks = [];
      for (const callback of due) callback({ didTimeout: false, timeRemaining: () => ms });
    };
    try {
      const factory = await loadFactory();
      const surface = factory(document.body.appendChild(document.createElement("div")), () => {});
      surface.drawPrice(drawing(1));
      passIdle(10);
      expect(lib.charts).toHaveLength(1);
      // A period too short to make a spare in, then one long enough.
      passIdle(10);
      expect(lib.charts).toHaveLength(1);
      passIdle(50);
      expect(lib.charts).toHaveLength(2);
      expect(lib.charts[1]?.paintedIn).toEqual([lot()]);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("takes no chart for a surface removed before its idle period", async () => {
    const factory = await loadFactory();
    const surface = factory(document.body.appendChild(document.createElement("div")), () => {});
    surface.drawPrice(drawing(1));
    surface.remove();
    idle();
    expect(lib.charts).toHaveLength(0);
  });

  it("hands a first drawing that throws to its failure, and does not keep that chart", async () => {
    const factory = await loadFactory();
    const container = document.body.appendChild(document.createElement("div"));
    const fail = vi.fn();
    lib.failData = true;
    const first = factory(container, fail);
    first.drawPrice(drawing(1));
    idle();
    expect(fail).toHaveBeenCalledWith(new Error("bad data"));
    expect(container.childElementCount).toBe(0);
    first.remove();
    expect(lib.charts[0]?.removed).toBe(true);
    expect(lot()?.childElementCount).toBe(0);

    lib.failData = false;
    const second = factory(container, fail);
    second.drawPrice(drawing(2));
    idle();
    expect(lib.charts).toHaveLength(2);
    expect(closes(lib.charts[1])).toEqual([2]);
    // Shown, a drawing that throws throws where it was asked for.
    lib.failData = true;
    expect(() => second.drawPrice(drawing(3))).toThrow("bad data");
    second.remove();
    expect(lib.charts[1]?.removed).toBe(true);
    expect(fail).toHaveBeenCalledTimes(1);
  });
});
