// The holdings table of 200 holdings: a periodic refresh that only moves prices, against the
// table's first render; and the feed badge's 5 s tick, which must re-render the header alone.
import { act, render } from "@testing-library/react";
import { Profiler, type ReactNode } from "react";
import { afterAll, beforeAll, bench, describe, vi } from "vitest";
import type { PortfolioApi } from "../web/portfolio/api";
import { PortfolioDepsProvider, type PortfolioPanelDeps } from "../web/portfolio/panel/context";
import { PortfolioHeader } from "../web/portfolio/panel/Header";
import { HoldingsTable } from "../web/portfolio/panel/HoldingsTable";
import { createPortfolioStore } from "../web/portfolio/store";
import { holding, portfolioOf } from "../web/portfolio/testing";
import type { Portfolio } from "../web/portfolio/types";
import { createTimings, reportMeasure } from "./report";

const COUNT = 200;
const KINDS = ["STOCK", "CRYPTO", "FOREX", "COMMODITY"] as const;

function pricedAt(step: number): Portfolio {
  return portfolioOf(
    Array.from({ length: COUNT }, (_, i) =>
      holding(`h${i}`, {
        symbol: `SYM${i}`,
        assetType: KINDS[i % KINDS.length],
        quantity: 1 + (i % 17),
        avgCost: 50 + i,
        currentPrice: 60 + i + ((step + i) % 5) * 0.25,
        dayChange: ((step + i) % 7) - 3,
        dayChangePercent: (((step + i) % 7) - 3) / 2,
        unrealizedPL: 10 * (i % 9) - 40,
        unrealizedPLPercent: (i % 9) - 4,
      }),
    ),
  );
}

let step = 0;
const api = {
  fetchPortfolio: async () => pricedAt(++step),
  fetchPerformance: async () => ({ points: [] }),
} as unknown as PortfolioApi;
const { usePortfolioStore: store } = createPortfolioStore({ api });
const deps: PortfolioPanelDeps = {
  store,
  searchAssets: async () => [],
  openAsset: () => {},
  confirm: () => false,
  requestSignIn: () => {},
  now: () => Date.now(),
};

const renders = { header: 0, table: 0 };
const counted = (id: keyof typeof renders, children: ReactNode) => (
  <Profiler
    id={id}
    onRender={() => {
      renders[id] += 1;
    }}
  >
    {children}
  </Profiler>
);
const panel = () => (
  <PortfolioDepsProvider value={deps}>
    {counted("header", <PortfolioHeader />)}
    {counted("table", <HoldingsTable />)}
  </PortfolioDepsProvider>
);

const { timed, perRun } = createTimings();

const seed = () => store.setState({ portfolioId: "p1", portfolio: pricedAt(0), lastRefresh: Date.now() });
let mounted: ReturnType<typeof render> | null = null;
const tick = { header: 0, table: 0, ticks: 0 };

beforeAll(() => {
  vi.useFakeTimers({ toFake: ["setInterval", "clearInterval", "setTimeout", "clearTimeout"] });
  seed();
  mounted = render(panel());
  // The badge's tick, ten times: count what each re-renders.
  const before = { ...renders };
  for (let i = 0; i < 10; i++) act(() => vi.advanceTimersByTime(5_000));
  tick.header = renders.header - before.header;
  tick.table = renders.table - before.table;
  tick.ticks = 10;
  if (tick.table !== 0) throw new Error(`the badge tick re-rendered the table ${tick.table} times`);
  if (tick.header === 0) throw new Error("the badge tick never re-rendered the header");
});

const OPTIONS = { warmupIterations: 10, time: 2_000 };

describe(`holdings table of ${COUNT}`, () => {
  bench(
    "baseline: the table's first render",
    async () => {
      mounted?.unmount();
      seed();
      await timed("first", () => {
        act(() => {
          mounted = render(panel());
        });
      });
    },
    OPTIONS,
  );

  bench(
    "a periodic refresh that only moves prices",
    async () => {
      await timed("refresh", async () => {
        await act(async () => {
          await store.getState().refresh("periodic");
        });
      });
      // Let the price flashes end, so each refresh starts alike.
      act(() => vi.advanceTimersByTime(500));
    },
    OPTIONS,
  );
});

afterAll(() => {
  vi.useRealTimers();
  reportMeasure({
    name: `price-only refresh of ${COUNT} holdings`,
    ours: perRun("refresh"),
    baseline: perRun("first"),
    unit: "ms",
    baselineName: "the table's first render",
    goal: "≤ 0.5×",
  });
  reportMeasure({
    name: "feed badge tick re-renders",
    ours: tick.table,
    baseline: tick.header,
    unit: "renders",
    baselineName: `header renders over ${tick.ticks} ticks of 5 s`,
    goal: "0 table renders",
    digits: 0,
  });
});
