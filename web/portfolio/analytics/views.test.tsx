// The analytics views in the DOM: risk states keep the previous cards, the charts draw what they
// should into one chart per view, and the statistics row reads the risk state.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PortfolioApi } from "../api";
import { PortfolioDepsProvider, type PortfolioPanelDeps } from "../panel/context";
import { createPortfolioStore, type PortfolioData } from "../store";
import { holding, portfolioOf } from "../testing";
import type { RiskMetrics } from "../types";
import { PerformanceChart } from "./PerformanceChart";
import { RiskAnalytics } from "./RiskAnalytics";
import { StatsRow } from "./StatsRow";

const charts = vi.hoisted(() => {
  interface FakeSeries {
    options: Record<string, unknown>;
    setData: ReturnType<typeof vi.fn>;
  }
  interface FakeChart {
    options: Record<string, unknown>;
    series: FakeSeries[];
    remove: ReturnType<typeof vi.fn>;
  }
  const made: FakeChart[] = [];
  return { made };
});

vi.mock("lightweight-charts", () => ({
  AreaSeries: "Area",
  LineSeries: "Line",
  ColorType: { Solid: "solid" },
  createChart: (_container: HTMLElement, options: Record<string, unknown>) => {
    const chart = {
      options,
      series: [] as { options: Record<string, unknown>; setData: ReturnType<typeof vi.fn> }[],
      remove: vi.fn(),
      addSeries(_kind: string, seriesOptions: Record<string, unknown>) {
        const series = { options: seriesOptions, setData: vi.fn() };
        chart.series.push(series);
        return series;
      },
      timeScale: () => ({ fitContent: vi.fn() }),
    };
    charts.made.push(chart);
    return chart;
  },
}));

const never = () => new Promise<never>(() => {});

function setup(state: Partial<PortfolioData>, ui: React.ReactNode) {
  const api = {
    fetchRiskMetrics: vi.fn(never),
    fetchPerformance: vi.fn(never),
  } as unknown as PortfolioApi;
  const { usePortfolioStore: store } = createPortfolioStore({ api });
  store.setState({ portfolioId: "p1", portfolio: portfolioOf([holding("aapl")]), ...state });
  const deps: PortfolioPanelDeps = {
    store,
    searchAssets: vi.fn(),
    openAsset: vi.fn(),
    confirm: () => true,
    requestSignIn: vi.fn(),
    now: Date.now,
  };
  const view = render(<PortfolioDepsProvider value={deps}>{ui}</PortfolioDepsProvider>);
  return { store, api, view, seed: (s: Partial<PortfolioData>) => act(() => store.setState(s)) };
}

const available = (...keys: string[]) => Object.fromEntries(keys.map((k) => [k, "available"]));

const METRICS: RiskMetrics = {
  sharpeRatio: 1.4,
  beta: 1.05,
  riskContext: { benchmarkSymbol: "SPY", availability: available("sharpeRatio", "beta") },
};

beforeEach(() => {
  charts.made.length = 0;
});
afterEach(cleanup);

describe("risk analytics states", () => {
  it("a first load shows nine pulsing cards announced as loading", () => {
    setup({ riskLoading: true }, <RiskAnalytics />);
    const loading = screen.getByTestId("risk-loading");
    expect(loading).toHaveAttribute("aria-label", "Loading risk estimates");
    expect(loading.querySelectorAll(".grid > div")).toHaveLength(9);
  });

  it.each([
    [{ riskLoading: true, riskError: null }, "Refreshing estimates. Previous calculation shown.", false],
    [
      { riskLoading: false, riskError: "boom" },
      "Refresh failed. These are the previous calculation results.",
      true,
    ],
  ])("%j keeps the previous cards with its status line", (state, line, errorPanel) => {
    const { api } = setup({ riskMetrics: METRICS, ...state }, <RiskAnalytics />);
    expect(screen.getByTestId("risk-status")).toHaveTextContent(line);
    expect(screen.getByTestId("risk-card-sharpeRatio")).toHaveTextContent("1.40");
    expect(screen.queryByTestId("portfolio-error") !== null).toBe(errorPanel);
    if (errorPanel) {
      fireEvent.click(screen.getByRole("button", { name: /Retry/ }));
      expect(api.fetchRiskMetrics).toHaveBeenCalledTimes(1);
    }
  });

  it("a settled load has no status line; an unavailable figure shows its text", () => {
    setup(
      {
        riskMetrics: {
          ...METRICS,
          alpha: 4,
          riskContext: { availability: { ...available("sharpeRatio"), alpha: "insufficient_history" } },
        },
      },
      <RiskAnalytics />,
    );
    expect(screen.queryByTestId("risk-status")).toBeNull();
    const alpha = screen.getByTestId("risk-card-alpha");
    expect(alpha).toHaveTextContent("—");
    expect(alpha).toHaveTextContent("Insufficient history");
    expect(screen.getByTestId("risk-card-beta")).toHaveTextContent("Beta (not reported)");
  });

  it("a one-symbol correlation and an all-unknown sector list are not shown", () => {
    setup(
      {
        riskMetrics: {
          ...METRICS,
          correlationMatrix: { symbols: ["AAPL"], matrix: [[1]] },
          sectorAllocation: [{ sector: "Unknown", weight: 100, value: 10 }],
        },
      },
      <RiskAnalytics />,
    );
    expect(screen.queryByTestId("correlation-matrix")).toBeNull();
    expect(screen.queryByTestId("sector-allocation")).toBeNull();
  });

  it("a correlation matrix dims its diagonal and shows a missing cell as 0.00", () => {
    setup(
      {
        riskMetrics: {
          ...METRICS,
          correlationMatrix: {
            symbols: ["A", "B", "C"],
            matrix: [
              [1, 0.82, 0.1],
              [0.82, 1],
            ],
          },
        },
      },
      <RiskAnalytics />,
    );
    const cells = [...screen.getByTestId("correlation-matrix").querySelectorAll("td")].map(
      (c) => c.textContent,
    );
    expect(cells).toEqual(["1.00", "0.82", "0.10", "0.82", "1.00", "0.00", "0.00", "0.00", "1.00"]);
  });
});

describe("benchmark chart", () => {
  const comparison = (portfolio: number[]) =>
    portfolio.map((p, i) => ({ date: `2026-01-0${i + 1}`, portfolioReturn: p, benchmarkReturn: 100 + i }));

  it("draws the portfolio without its spike, the benchmark as sent, in one chart replaced in place", () => {
    const { seed, view } = setup(
      { riskMetrics: { ...METRICS, benchmarkComparison: comparison([100, 101, 180, 102, 103]) } },
      <RiskAnalytics />,
    );
    expect(screen.getByTestId("benchmark-chart")).toHaveTextContent("vs SPY (indexed to 100)");
    expect(screen.getByTestId("benchmark-chart")).toHaveTextContent("−1.00% underperformance");
    expect(charts.made).toHaveLength(1);
    const [portfolioLine, benchmarkLine] = charts.made[0]!.series;
    const values = (s: typeof portfolioLine) =>
      s!.setData.mock.lastCall![0].map((p: { value: number }) => p.value);
    expect(values(portfolioLine)).toEqual([100, 101, 102, 103]);
    expect(values(benchmarkLine)).toEqual([100, 101, 102, 103, 104]);
    expect(benchmarkLine!.options).toMatchObject({ title: "SPY", lineWidth: 2 });

    seed({ riskMetrics: { ...METRICS, benchmarkComparison: comparison([100, 110]) } });
    expect(charts.made).toHaveLength(1);
    expect(values(portfolioLine)).toEqual([100, 110]);
    expect(screen.getByTestId("benchmark-chart")).toHaveTextContent("+9.00% outperformance");

    view.unmount();
    expect(charts.made[0]!.remove).toHaveBeenCalledTimes(1);
  });

  it("draws nothing unless both series have points", () => {
    setup(
      {
        riskMetrics: {
          ...METRICS,
          benchmarkComparison: [{ date: "2026-01-01", portfolioReturn: 100, benchmarkReturn: Number.NaN }],
        },
      },
      <RiskAnalytics />,
    );
    expect(screen.queryByTestId("benchmark-chart")).toBeNull();
    expect(charts.made).toHaveLength(0);
  });
});

describe("performance chart", () => {
  const points = [
    { timestamp: "2026-01-01", value: 10 },
    { timestamp: "2026-01-02", value: 12 },
  ];

  it.each([
    [{ performanceLoading: true, performance: null }, "performance-shimmer"],
    [{ performanceLoading: false, performance: null, performanceError: "x" }, "portfolio-error"],
    [{ performanceLoading: true, performance: { points } }, "performance-spinner"],
  ])("%j shows %s", (state, testId) => {
    setup(state, <PerformanceChart />);
    expect(screen.getByTestId(testId)).toBeInTheDocument();
  });

  it("no data: the empty text; a timeframe click loads that timeframe", () => {
    const { api, store } = setup({ performance: { points: [] } }, <PerformanceChart />);
    expect(screen.getByTestId("performance-chart")).toHaveTextContent("No performance history yet");
    fireEvent.click(screen.getByRole("button", { name: "All" }));
    expect(store.getState().timeframe).toBe("ALL");
    expect(api.fetchPerformance).toHaveBeenCalledWith("p1", "ALL");
    expect(screen.getByRole("button", { name: "All" })).toHaveAttribute("aria-pressed", "true");
  });

  it("a failed reload with earlier points keeps the chart", () => {
    setup({ performance: { points }, performanceError: "x" }, <PerformanceChart />);
    expect(screen.queryByTestId("portfolio-error")).toBeNull();
    expect(charts.made[0]!.series[0]!.options).toMatchObject({
      lineWidth: 2,
      topColor: "rgba(212, 168, 71, 0.25)",
    });
    expect(charts.made[0]!.options).toMatchObject({ handleScroll: false, handleScale: false });
  });
});

describe("statistics row", () => {
  it.each([
    [{ riskLoading: true }, "Manual beta (refreshing)1.05"],
    [{ riskError: "x" }, "Manual beta (previous)1.05"],
    [{}, "Manual beta1.05"],
  ])("%j labels the beta", (state, text) => {
    setup({ riskMetrics: METRICS, ...state }, <StatsRow />);
    expect(screen.getByTestId("stat-manual-beta")).toHaveTextContent(text);
  });

  it("an unavailable beta reads Unavailable; without metrics there is no beta", () => {
    const { seed } = setup(
      { riskMetrics: { beta: 1.2, riskContext: { availability: { beta: "zero_variance" } } } },
      <StatsRow />,
    );
    expect(screen.getByTestId("stat-manual-beta")).toHaveTextContent("Unavailable");
    seed({ riskMetrics: null });
    expect(screen.queryByTestId("stat-manual-beta")).toBeNull();
  });
});
