// A prices merge with the whole dashboard mounted (all 36 widget frames), against a store update
// that changes nothing (the same overview content in a new object, the same update time: the panel
// renders again and nothing else should). Prints the render time ratio and how many frames the
// merges re-rendered or remounted, each with its goal.
import { act, cleanup, render } from "@testing-library/react";
import { createElement } from "react";
import { afterAll, beforeAll, bench, describe, vi } from "vitest";
import { DashboardPanel } from "../web/dashboard/DashboardPanel";
import { useDashboardStore } from "../web/dashboard/index";
import { WIDGET_REGISTRY } from "../web/dashboard/registry";
import { mergePrices } from "../web/dashboard/store";
import type { DashboardPrices, MarketOverview, SnapshotMap } from "../web/dashboard/types";
import { reportMeasure } from "./report";

const frames = vi.hoisted(() => ({ renders: 0, mounts: 0 }));

vi.mock("../web/dashboard/grid/WidgetFrame", async (importOriginal) => {
  const original = await importOriginal<typeof import("../web/dashboard/grid/WidgetFrame")>();
  const React = await import("react");
  const View = (
    original.WidgetFrame as unknown as { type: React.FC<Parameters<typeof original.WidgetFrame>[0]> }
  ).type;
  function CountedFrame(props: Parameters<typeof original.WidgetFrame>[0]) {
    frames.renders += 1;
    React.useEffect(() => {
      frames.mounts += 1;
    }, []);
    return React.createElement(View, props);
  }
  return { ...original, WidgetFrame: React.memo(CountedFrame) };
});

const snapshots = (prefix: string, count: number, price: number): SnapshotMap =>
  Object.fromEntries(
    Array.from({ length: count }, (_, i) => [
      `${prefix}${i}`,
      { latestTrade: { p: price + i }, dailyBar: { c: price + i }, prevDailyBar: { c: price } },
    ]),
  );

function prices(step: number): DashboardPrices {
  return {
    indices: snapshots("IDX", 4, 500 + step),
    globalIndices: snapshots("G", 7, 50 + step),
    crypto: snapshots("C", 3, 1_000 + step),
    forex: snapshots("FX", 3, 1 + step / 1000),
    commodities: [{ symbol: "GLD", price: 240 + step }],
    movers: { gainers: [], losers: [] },
    tickerStocks: snapshots("S", 40, 100 + step),
    timestamp: `t${step}`,
  };
}

const OVERVIEW: MarketOverview = { ...prices(0), news: [], marketBreadth: { total: 1 } };
const totals = new Map<string, { ms: number; runs: number }>();
let step = 0;

function timed(name: string, update: () => void): void {
  const start = performance.now();
  act(update);
  const entry = totals.get(name) ?? { ms: 0, runs: 0 };
  entry.ms += performance.now() - start;
  entry.runs += 1;
  totals.set(name, entry);
}

const perRun = (name: string) => {
  const entry = totals.get(name);
  return entry && entry.runs > 0 ? entry.ms / entry.runs : Number.NaN;
};

beforeAll(() => {
  // The widgets' own loads stay unanswered: one settling after the run would reach React once the
  // DOM environment is gone.
  vi.stubGlobal("fetch", () => new Promise<Response>(() => {}));
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(
    () =>
      ({
        width: 1200,
        height: 900,
        top: 0,
        left: 0,
        right: 1200,
        bottom: 900,
        x: 0,
        y: 0,
        toJSON: () => ({}),
      }) as DOMRect,
  );
  useDashboardStore.setState({
    data: OVERVIEW,
    lastUpdated: 0,
    fetchDashboard: async () => {},
    fetchPrices: async () => {},
  });
  const { container } = render(createElement(DashboardPanel));
  const mounted = container.querySelectorAll("[data-widget-id]").length;
  if (mounted !== WIDGET_REGISTRY.length)
    throw new Error(`${mounted} frames mounted, not ${WIDGET_REGISTRY.length}`);
  frames.renders = 0;
  frames.mounts = 0;
});

const OPTIONS = { warmupIterations: 20, time: 1_500 };

describe("dashboard prices merge", () => {
  bench(
    "prices merge, 36 frames mounted",
    () =>
      timed("merge", () => {
        step += 1;
        const data = useDashboardStore.getState().data ?? OVERVIEW;
        useDashboardStore.setState({ data: mergePrices(data, prices(step)), lastUpdated: step });
      }),
    OPTIONS,
  );
  bench(
    "store update that changes nothing",
    () =>
      timed("noop", () => {
        const { data, lastUpdated } = useDashboardStore.getState();
        useDashboardStore.setState({ data: data ? { ...data } : data, lastUpdated });
      }),
    OPTIONS,
  );
});

afterAll(() => {
  cleanup();
  reportMeasure({
    name: "dashboard prices merge render",
    ours: perRun("merge") * 1000,
    baseline: perRun("noop") * 1000,
    unit: "µs",
    baselineName: "a store update that changes nothing",
    goal: "≤ 1.5×",
    digits: 0,
  });
  reportMeasure({
    name: "dashboard frames re-rendered or remounted by prices merges",
    ours: frames.renders + frames.mounts,
    baseline: WIDGET_REGISTRY.length,
    unit: "frames",
    baselineName: `frames mounted; ${totals.get("merge")?.runs ?? 0} merges, ${frames.renders} re-rendered, ${frames.mounts} remounted`,
    goal: "0 frames",
    digits: 0,
  });
});
