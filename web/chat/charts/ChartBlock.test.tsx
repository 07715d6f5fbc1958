import { act, fireEvent, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { onAppEvent } from "../../foundation/events";
import { AnswerBlock } from "../panel/AnswerBlock";
import { message } from "../panel/testing";
import type { ChartPayload } from "../types";
import {
  ChartBudgetContext,
  ChartMountBudget,
  FLING_PX_PER_FRAME,
  SCROLL_REST_MS,
  SCROLLING_ATTRIBUTE,
} from "./budget";
import { ChartBlock } from "./ChartBlock";
import { PINNED_FLASH_MS } from "./PinButton";
import { type ChartPins, type PinDraft, useChartPinsStore } from "./pins";
import { type ChartFactory, ChartFactoryContext, type PriceDrawing } from "./surface";
import { drivenIntersections, recordingChartFactory } from "./testing";

vi.mock("../index", () => import("../panel/testing"));

const DAY = 86_400;
const T0 = 1_700_000_000;
const bars = (n: number) =>
  Array.from({ length: n }, (_, i) => ({
    time: T0 + i * DAY,
    open: 10 + i,
    high: 12 + i,
    low: 9 + i,
    close: 11 + i,
    volume: 1000 + i,
  }));
const priceChart = (symbol: string, extra: Record<string, unknown> = {}): ChartPayload => ({
  symbol,
  bars: bars(250),
  ...extra,
});

let io: ReturnType<typeof drivenIntersections>;
let charts: ReturnType<typeof recordingChartFactory>;
beforeEach(() => {
  // Charts are drawn and removed in frames of their own: the test moves the frames.
  vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] });
  io = drivenIntersections();
  charts = recordingChartFactory();
});
afterEach(() => {
  io.restore();
  useChartPinsStore.getState().provide(null);
  vi.useRealTimers();
});

function Page({ children, factory }: { children: ReactNode; factory?: ChartFactory }) {
  return (
    <ChartFactoryContext.Provider value={factory ?? charts.factory}>
      <ChartBudgetContext.Provider value={new ChartMountBudget()}>
        <div style={{ overflowY: "auto" }} data-testid="scroller">
          {children}
        </div>
      </ChartBudgetContext.Provider>
    </ChartFactoryContext.Provider>
  );
}

const hosts = () => screen.queryAllByTestId("chart-host");
const drawnHosts = () => hosts().filter((h) => h.dataset.drawn === "true");
const frame = () => act(() => vi.advanceTimersToNextFrame());
/** Lets frames pass until the charts have no work left. */
const settle = () => {
  for (let i = 0; i < 50 && vi.getTimerCount() > 0; i++) frame();
};
const show = (el: Element, visible = true) => {
  act(() => io.set(el, visible));
  settle();
};
const lastPriceDrawing = () => charts.surfaces.at(-1)!.drawings.at(-1) as PriceDrawing;

describe("lazy mounting", () => {
  it("watches against the scrolling list with a 400 px margin and draws only what is near view", () => {
    render(
      <Page>
        <ChartBlock chartData={priceChart("NVDA")} messageId="m1" />
      </Page>,
    );
    expect(io.options[0]).toMatchObject({ root: screen.getByTestId("scroller"), rootMargin: "400px 0px" });
    expect(charts.surfaces).toHaveLength(0);
    show(hosts()[0]!);
    expect(charts.alive()).toBe(1);
    show(hosts()[0]!, false);
    expect(charts.alive()).toBe(0);
    expect(charts.surfaces[0]!.removed).toBe(true);
  });

  it("keeps the card's controls while its chart waits, and draws at the range chosen meanwhile", () => {
    render(
      <Page>
        <ChartBlock chartData={priceChart("NVDA")} messageId="m1" />
      </Page>,
    );
    fireEvent.click(screen.getByRole("button", { name: "1W" }));
    expect(charts.surfaces).toHaveLength(0);
    show(hosts()[0]!);
    expect(lastPriceDrawing().candles).toHaveLength(8);
    // Out of view again, the controls stay and keep the choice.
    show(hosts()[0]!, false);
    expect(screen.getByRole("button", { name: "1W" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("keeps at most six drawn: each one more drops the one drawn longest", () => {
    render(
      <Page>
        {["S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7"].map((symbol) => (
          <ChartBlock key={symbol} chartData={priceChart(symbol)} messageId={`m-${symbol}`} />
        ))}
      </Page>,
    );
    const all = hosts();
    // One watch for the whole list, not one per chart.
    expect(io.options).toHaveLength(1);
    for (const host of all) {
      show(host);
      expect(charts.alive()).toBeLessThanOrEqual(6);
    }
    expect(charts.alive()).toBe(6);
    expect(drawnHosts()).toEqual(all.slice(2));
    expect(all[0]!.querySelector(".animate-pulse")).not.toBeNull();
    // Leaving view frees a place; the next one drawn takes it without dropping another.
    show(all[7]!, false);
    show(all[0]!, false);
    show(all[0]!);
    expect(drawnHosts()).toEqual([all[0], ...all.slice(2, 7)]);
    expect(charts.alive()).toBe(6);
    // Scrolling up: one report has a chart arriving above and one leaving below. The one leaving
    // frees its place first, so no chart still in view is dropped.
    act(() =>
      io.setAll([
        [all[1]!, true],
        [all[6]!, false],
      ]),
    );
    settle();
    expect(drawnHosts()).toEqual([all[0], all[1], ...all.slice(2, 6)]);
  });

  it("makes, paints and removes one chart a frame, removals first", () => {
    render(
      <Page>
        {["A", "B", "C", "D"].map((symbol) => (
          <ChartBlock key={symbol} chartData={priceChart(symbol)} messageId={`m-${symbol}`} />
        ))}
      </Page>,
    );
    const [a, b, c, d] = hosts() as [HTMLElement, HTMLElement, HTMLElement, HTMLElement];
    const aliveAfterEachFrame = (frames: number) =>
      Array.from({ length: frames }, () => {
        frame();
        return charts.alive();
      });

    // Three arriving together: each is made in a frame of its own, with a frame free after it
    // for its first paint.
    act(() =>
      io.setAll([
        [a, true],
        [b, true],
        [c, true],
      ]),
    );
    expect(charts.surfaces).toHaveLength(0);
    expect(aliveAfterEachFrame(6)).toEqual([1, 1, 2, 2, 3, 3]);
    expect(vi.getTimerCount()).toBe(0);

    // Two leaving and one arriving: the two are removed one a frame before the third is drawn.
    act(() =>
      io.setAll([
        [a, false],
        [b, false],
        [d, true],
      ]),
    );
    expect(aliveAfterEachFrame(3)).toEqual([2, 1, 2]);
    expect(drawnHosts()).toEqual([c, d]);

    // One that leaves and comes back before its turn keeps its chart; one that comes and goes
    // before its turn is never made.
    const made = charts.surfaces.length;
    act(() => io.set(c, false));
    act(() => io.set(c, true));
    act(() => io.set(a, true));
    act(() => io.set(a, false));
    settle();
    expect(charts.surfaces).toHaveLength(made);
    expect(drawnHosts()).toEqual([c, d]);
  });

  it("draws none while the list is flung past, then the ones still near view, in turn", () => {
    vi.useFakeTimers();
    const view = render(
      <Page>
        {["A", "B", "C"].map((symbol) => (
          <ChartBlock key={symbol} chartData={priceChart(symbol)} messageId={`m-${symbol}`} />
        ))}
      </Page>,
    );
    const list = screen.getByTestId("scroller");
    const scrollTo = (top: number) => {
      list.scrollTop = top;
      fireEvent.scroll(list);
    };
    const [a, b, c] = hosts() as [HTMLElement, HTMLElement, HTMLElement];
    const appear = (el: Element, visible = true) => act(() => io.set(el, visible));
    const aliveAfterEachFrame: number[] = [];

    scrollTo(FLING_PX_PER_FRAME + 1);
    appear(a);
    appear(b);
    frame();
    scrollTo(2 * FLING_PX_PER_FRAME + 2);
    appear(c);
    frame();
    appear(c, false);
    expect(charts.surfaces).toHaveLength(0);
    expect(drawnHosts()).toEqual([]);
    for (let i = 0; i < 5; i++) {
      frame();
      aliveAfterEachFrame.push(charts.alive());
    }
    expect(aliveAfterEachFrame).toEqual([1, 1, 2, 2, 2]);
    expect(drawnHosts()).toEqual([a, b]);

    // A list read at a walking pace draws what comes near in the next frames.
    appear(a, false);
    scrollTo(2 * FLING_PX_PER_FRAME + 2 + FLING_PX_PER_FRAME);
    appear(c);
    frame();
    frame();
    expect(drawnHosts()).toEqual([b, c]);
    frame();

    // With its charts gone, the list is no longer watched.
    view.unmount();
    scrollTo(10 * FLING_PX_PER_FRAME);
    expect(vi.getTimerCount()).toBe(0);
    expect(io.watched()).toEqual([]);
  });

  it("marks its list as scrolling until it rests, so that its charts let the pointer through", () => {
    vi.useFakeTimers();
    const view = render(
      <Page>
        <ChartBlock chartData={priceChart("A")} messageId="m-A" />
      </Page>,
    );
    const list = screen.getByTestId("scroller");
    const scrolling = () => list.hasAttribute(SCROLLING_ATTRIBUTE);
    expect(hosts()[0]).toHaveClass("zuvo-chart-host");
    expect(scrolling()).toBe(false);
    fireEvent.scroll(list);
    expect(scrolling()).toBe(true);
    // Each scroll keeps it moving: the rest counts from the last one.
    act(() => vi.advanceTimersByTime(SCROLL_REST_MS - 1));
    fireEvent.scroll(list);
    act(() => vi.advanceTimersByTime(SCROLL_REST_MS - 1));
    expect(scrolling()).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(scrolling()).toBe(false);
    // A list whose charts all went is left unmarked, with no timer behind.
    fireEvent.scroll(list);
    view.unmount();
    expect(scrolling()).toBe(false);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("draws the first three of five charts", () => {
    render(
      <Page>
        <ChartBlock
          chartData={{ charts: ["A", "B", "C", "D", "E"].map((s) => priceChart(s)) }}
          messageId="m1"
        />
      </Page>,
    );
    expect(screen.getAllByTestId("price-chart-card")).toHaveLength(3);
    for (const host of hosts()) show(host);
    expect(charts.alive()).toBe(3);
  });

  it("text frames of a streaming answer never draw its chart again", () => {
    const chartData = priceChart("NVDA");
    const streaming = message({ role: "assistant", isStreaming: true, content: "NVDA", chartData });
    const props = {
      live: true,
      streamStartedAt: 0,
      lastEventAt: 0,
      onStop: () => {},
      onRetry: () => {},
      onSend: () => {},
    };
    const view = render(
      <Page>
        <AnswerBlock message={streaming} {...props} />
      </Page>,
    );
    show(hosts()[0]!);
    for (const more of [" is up", " today, with volume", " above average."]) {
      const next = { ...streaming, content: streaming.content + more };
      view.rerender(
        <Page>
          <AnswerBlock message={next} {...props} />
        </Page>,
      );
    }
    expect(charts.surfaces).toHaveLength(1);
    expect(charts.surfaces[0]!.drawings).toHaveLength(1);
  });
});

describe("price chart card", () => {
  it("draws candles, volume and lines, and the range buttons change them", () => {
    render(
      <Page>
        <ChartBlock
          chartData={priceChart("NVDA", {
            indicatorSeries: [
              { name: "SMA 20", data: bars(250).map((b) => ({ time: b.time, value: b.close })) },
              { name: "RSI 14", data: bars(250).map((b) => ({ time: b.time, value: 50 })), color: "#abc" },
            ],
          })}
          messageId="m1"
        />
      </Page>,
    );
    show(hosts()[0]!);
    expect(lastPriceDrawing().candles).toHaveLength(31);
    expect(lastPriceDrawing().volumes[0]!.color).toBe("rgba(34, 171, 148, 0.25)");
    expect(lastPriceDrawing().lines.map((l) => [l.name, l.scale, l.data.length])).toEqual([
      ["SMA 20", "price", 31],
      ["RSI 14", "indicators", 31],
    ]);
    expect(lastPriceDrawing().lines[1]!.color).toBe("#abc");
    fireEvent.click(screen.getByRole("button", { name: "1W" }));
    expect(lastPriceDrawing().candles).toHaveLength(8);
    fireEvent.click(screen.getByRole("button", { name: "ALL" }));
    expect(lastPriceDrawing().candles).toHaveLength(250);
    expect(charts.surfaces).toHaveLength(1);
  });

  it("filters the named indicators", () => {
    const series = ["SMA 20", "EMA 50", "RSI 14"].map((name) => ({ name, data: [] }));
    render(
      <Page>
        <ChartBlock chartData={priceChart("NVDA", { indicatorSeries: series })} messageId="m1" />
      </Page>,
    );
    show(hosts()[0]!);
    const names = () => lastPriceDrawing().lines.map((l) => l.name);
    fireEvent.click(screen.getByRole("button", { name: "Indicators: All" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "None" }));
    expect(names()).toEqual([]);
    expect(screen.getByRole("button", { name: "Indicators: None" })).toBeTruthy();
    fireEvent.click(screen.getByRole("checkbox", { name: "EMA 50" }));
    expect(names()).toEqual(["EMA 50"]);
    expect(screen.getByRole("button", { name: "Indicators: EMA 50" })).toBeTruthy();
    fireEvent.click(screen.getByRole("checkbox", { name: "RSI 14" }));
    expect(screen.getByRole("button", { name: "Indicators: 2" })).toBeTruthy();
    fireEvent.click(screen.getByRole("checkbox", { name: "SMA 20" }));
    expect(screen.getByRole("button", { name: "Indicators: All" })).toBeTruthy();
    expect(names()).toEqual(["SMA 20", "EMA 50", "RSI 14"]);
  });

  it.each([
    { when: "as it is made", later: false },
    { when: "later, off the page", later: true },
  ])("keeps a chart that fails to draw $when inside its card", ({ later }) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    let made = 0;
    let failLater: ((error: unknown) => void) | null = null;
    const failing: ChartFactory = (container, fail) => {
      made += 1;
      if (made === 1 && !later) throw new Error("no canvas");
      if (made === 1) failLater = fail;
      return charts.factory(container, fail);
    };
    render(
      <Page factory={failing}>
        <ChartBlock chartData={{ charts: [priceChart("A"), priceChart("B")] }} messageId="m1" />
      </Page>,
    );
    for (const host of hosts()) show(host);
    if (later) {
      expect(screen.queryByTestId("chart-failed")).toBeNull();
      act(() => failLater?.(new Error("bad data")));
    }
    expect(screen.getByTestId("chart-failed").textContent).toBe("This chart could not be drawn.");
    expect(screen.getAllByTestId("price-chart-card")).toHaveLength(1);
    expect(charts.alive()).toBe(1);
  });

  it("folds, and opens the asset from its header", async () => {
    const { useLayoutStore } = await import("../../workspace/layout/useLayoutStore");
    const openAssetTab = vi.spyOn(useLayoutStore.getState(), "openAssetTab").mockImplementation(() => {});
    render(
      <Page>
        <ChartBlock
          chartData={priceChart("BTC-USD", { name: " Bitcoin ", assetType: "crypto" })}
          messageId="m1"
        />
        <ChartBlock chartData={{ bars: bars(3) }} messageId="m2" />
      </Page>,
    );
    fireEvent.click(screen.getByTitle("Open BTC-USD details"));
    expect(openAssetTab).toHaveBeenCalledWith({ symbol: "BTC-USD", name: "Bitcoin", type: "CRYPTO" });
    expect((screen.getByRole("button", { name: "Chart" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getAllByRole("button", { name: "Collapse chart" })[0]!);
    expect(hosts()).toHaveLength(1);
    expect(screen.getByRole("button", { name: "Expand chart" })).toBeTruthy();
  });
});

describe("tables", () => {
  it("draws a matrix only with a square matrix of its symbols' size", () => {
    const symbols = ["A", "B", "C"];
    const full = [
      [1, 0.8, -0.4],
      [0.8, 1, null],
      [-0.4, null, 1],
    ];
    const view = render(
      <ChartBlock
        chartData={{ type: "correlation_matrix", symbols, matrix: full.map((r) => r.slice(0, 2)) }}
        messageId="m1"
      />,
    );
    expect(screen.queryByTestId("correlation-matrix")).toBeNull();
    view.rerender(
      <ChartBlock
        chartData={{
          type: "correlation_matrix",
          symbols,
          matrix: full,
          periodDays: 90,
          notable: { mostPositive: [{ a: "A", b: "B", correlation: 0.8 }], mostNegative: [] },
        }}
        messageId="m1"
      />,
    );
    const matrix = screen.getByTestId("correlation-matrix");
    const cells = within(matrix).getAllByRole("cell");
    expect(cells.map((c) => c.textContent)).toEqual([
      "1.00",
      "+0.80",
      "-0.40",
      "+0.80",
      "1.00",
      "—",
      "-0.40",
      "—",
      "1.00",
    ]);
    expect(cells[1]!.title).toBe("A vs B: +0.80 (90d)");
    expect(within(matrix).getByText("90d lookback")).toBeTruthy();
    expect(within(matrix).getByText("N = 3 • Pearson correlation • diagonal = 1.00")).toBeTruthy();
    expect(within(matrix).getByText("A / B")).toBeTruthy();
  });

  it("sorts by volatility with the highest first, marked worst", () => {
    render(
      <ChartBlock
        chartData={{
          type: "asset_comparison",
          columns: ["volatility", "return1y"],
          rows: [
            { symbol: "LOW", metrics: { volatility: 12, return1y: 4 } },
            { symbol: "HIGH", metrics: { volatility: 40, return1y: 9 } },
            { symbol: "NONE", metrics: {} },
            { symbol: "MID", metrics: { volatility: 25, return1y: -2 } },
          ],
        }}
        messageId="m1"
      />,
    );
    const order = () => screen.getAllByRole("rowheader").map((h) => h.textContent);
    const header = screen.getByRole("button", { name: "Volatility" });
    fireEvent.click(header);
    expect(order()).toEqual(["HIGH", "MID", "LOW", "NONE"]);
    expect(header.textContent).toBe("Volatility ▼");
    const rowOf = (symbol: string) => screen.getByRole("rowheader", { name: symbol }).closest("tr")!;
    const volatilityCell = (symbol: string) => within(rowOf(symbol)).getAllByRole("cell")[0]!;
    expect(volatilityCell("HIGH").textContent).toBe("+40.00%▼");
    expect(volatilityCell("HIGH").querySelector("[data-mark]")!.getAttribute("data-mark")).toBe("bad");
    expect(volatilityCell("LOW").textContent).toBe("+12.00%▲");
    expect(volatilityCell("NONE").textContent).toBe("—");
    fireEvent.click(header);
    expect(order()).toEqual(["LOW", "MID", "HIGH", "NONE"]);
    expect(header.textContent).toBe("Volatility ▲");
    expect(within(rowOf("HIGH")).getAllByRole("cell")[1]!.textContent).toBe("+9.00%▲");
  });
});

describe("comparison chart", () => {
  const data = ["A", "B", "C"].flatMap((symbol, k) =>
    [0, 1, 2].map((i) => ({ symbol, time: T0 + i * DAY, close: 100 + (k + 1) * i })),
  );

  it("toggles series but never hides the last one shown", () => {
    render(
      <Page>
        <ChartBlock chartData={{ type: "comparison", symbols: ["A", "B", "C"], data }} messageId="m1" />
      </Page>,
    );
    show(hosts()[0]!);
    const drawn = () =>
      (charts.surfaces[0]!.drawings.at(-1) as { series: { symbol: string }[] }).series.map((s) => s.symbol);
    expect(drawn()).toEqual(["A", "B", "C"]);
    expect(screen.getByTitle("Hide A").textContent).toContain("+2.00%");
    fireEvent.click(screen.getByTitle("Hide A"));
    fireEvent.click(screen.getByTitle("Hide B"));
    expect(drawn()).toEqual(["C"]);
    const last = screen.getByTitle("Hide C") as HTMLButtonElement;
    expect(last.disabled).toBe(true);
    fireEvent.click(last);
    expect(drawn()).toEqual(["C"]);
    fireEvent.click(screen.getByTitle("Show A"));
    expect(drawn()).toEqual(["A", "C"]);
    expect(charts.surfaces).toHaveLength(1);
  });
});

describe("pin button", () => {
  function fakePins(accept: boolean) {
    const pinned: PinDraft[] = [];
    const listeners = new Set<() => void>();
    const changed = () => {
      for (const l of listeners) l();
    };
    const pins: ChartPins = {
      match: (id, tool) => pinned.some((p) => p.sourceMessageId === id && p.sourceToolName === tool),
      add: (pin) => {
        if (!accept) return false;
        pinned.push(pin);
        changed();
        return true;
      },
      remove: (id, tool) => {
        const at = pinned.findIndex((p) => p.sourceMessageId === id && p.sourceToolName === tool);
        if (at >= 0) pinned.splice(at, 1);
        changed();
      },
      subscribe: (l) => {
        listeners.add(l);
        return () => listeners.delete(l);
      },
    };
    return { pins, pinned };
  }

  function renderTwoCharts() {
    const toasts: unknown[] = [];
    const off = onAppEvent("zuvo:toast", (d) => toasts.push(d));
    const chartData = { charts: [priceChart("NVDA"), priceChart("AMD")] };
    render(<ChartBlock chartData={chartData} messageId="srv-1" />);
    return { toasts, off, chartData };
  }

  it("is absent until the dashboard provides pins", () => {
    renderTwoCharts().off();
    expect(screen.queryByTestId("pin-button")).toBeNull();
  });

  it("pins with the message and tool, flashes, toasts, and unpins", () => {
    vi.useFakeTimers();
    const { pins, pinned } = fakePins(true);
    useChartPinsStore.getState().provide(pins);
    const { toasts, off, chartData } = renderTwoCharts();
    const [first, second] = screen.getAllByTestId("pin-button");
    fireEvent.click(second!);
    expect(pinned).toEqual([
      {
        title: "AMD chart",
        kind: "chart",
        payload: (chartData.charts as unknown[])[1],
        sourceMessageId: "srv-1",
        sourceToolName: "chart-1",
      },
    ]);
    expect(second!.dataset.pinned).toBe("true");
    expect(second!.textContent).toBe("Unpin");
    expect(first!.textContent).toBe("Pin");
    expect(toasts).toEqual([{ kind: "success", message: "Pinned to dashboard: AMD chart" }]);
    act(() => vi.advanceTimersByTime(PINNED_FLASH_MS));
    expect(second!.dataset.pinned).toBe("false");
    fireEvent.click(second!);
    expect(pinned).toEqual([]);
    expect(second!.textContent).toBe("Pin");
    expect(toasts[1]).toEqual({ kind: "info", message: "Unpinned from dashboard: AMD chart" });
    fireEvent.click(first!);
    expect(pinned[0]!.sourceToolName).toBeNull();
    off();
  });

  it("shows nothing of ours when the pins refuse", () => {
    const { pins, pinned } = fakePins(false);
    useChartPinsStore.getState().provide(pins);
    const { toasts, off } = renderTwoCharts();
    const [first] = screen.getAllByTestId("pin-button");
    fireEvent.click(first!);
    expect(pinned).toEqual([]);
    expect(first!.dataset.pinned).toBe("false");
    expect(first!.textContent).toBe("Pin");
    expect(toasts).toEqual([]);
    off();
  });
});
