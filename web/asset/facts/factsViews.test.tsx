import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { AnalysisLauncher } from "../ai/launcher";
import { CompanyDossier, type CompanyDossierProps } from "./CompanyDossier";
import { EarningsSection } from "./EarningsSection";
import { ReportedPeriodFacts } from "./ReportedPeriodFacts";

vi.mock("./PointChart", () => ({
  PointChart: ({ title }: { title: string }) => <div data-testid="fact-point-chart">{title}</div>,
}));

const evidence = (end: string) => ({
  version: 1,
  epsBasis: { basicEps: "basic", dilutedEps: "diluted" },
  fcfBasis: "operating_minus_abs_capex",
  income: {
    startDate: null,
    endDate: end,
    currency: "USD",
    fiscalYear: "2025",
    fields: {
      revenue: { sourceField: "rev", unit: "USD" },
      basicEps: { sourceField: "eps", unit: "USD/share" },
    },
  },
  cashFlow: null,
  balance: null,
});
const statement = (period: string, end: string, revenue: number) => ({
  period,
  endDate: end,
  fiscalYear: 2025,
  revenue,
  basicEps: 1.5,
  evidence: evidence(end),
});
const Q2 = statement("Q2 2025", "2025-06-30", 200);
const Q1 = statement("Q1 2025", "2025-03-31", 100);

const idle = { loading: false, error: false };
const dossier = (fundamentals: unknown): CompanyDossierProps => ({
  symbol: "AAPL",
  fundamentals,
  fundamentalsState: idle,
  quote: null,
  quoteState: idle,
  earnings: null,
  filings: [],
  onRetry: () => {},
});

describe("the company dossier", () => {
  it("says the chosen period is gone after a reload without it, and never shows another row", () => {
    const { rerender } = render(
      <CompanyDossier {...dossier({ financials: [Q2, Q1], cachedAt: "2026-02-30T00:00:00Z" })} />,
    );
    const period = screen.getByTestId("dossier-period");
    expect(screen.getByTestId("dossier-cache-time")).toHaveTextContent("Not reported");
    expect(within(period).getByRole("combobox")).toHaveDisplayValue("Q2 2025 · ends 2025-06-30 · FY 2025");
    fireEvent.change(within(period).getByRole("combobox"), {
      target: { value: JSON.stringify(["2025-03-31", "Q1 2025", "2025"]) },
    });
    expect(period).toHaveTextContent("100");

    rerender(<CompanyDossier {...dossier({ financials: [Q2], cachedAt: "2026-02-10T14:00:00.000Z" })} />);
    expect(
      screen.getByText("Selected period unavailable. Choose another reported period."),
    ).toBeInTheDocument();
    expect(period).not.toHaveTextContent("200");
    expect(screen.getByTestId("dossier-cache-time")).toHaveTextContent("2026-02-10 14:00:00 UTC");
  });
});

describe("reported period facts", () => {
  it("sends a card's English prompt with its title", () => {
    const onAsk = vi.fn();
    render(<ReportedPeriodFacts symbol="aapl" rows={[Q1, Q2]} onAsk={onAsk} />);
    expect(screen.getAllByTestId("fact-point-chart").map((chart) => chart.textContent)).toEqual([
      "Revenue, dated facts · USD",
      "Basic EPS, dated facts · USD/share",
    ]);
    const cards = screen.getAllByTestId("period-fact-card");
    expect(cards.map((card) => within(card).getByText(/Q\d 2025/).textContent)).toEqual([
      "Q1 2025",
      "Q2 2025",
    ]);
    fireEvent.click(cards[1]!);
    expect(onAsk).toHaveBeenCalledWith(
      "Analyze AAPL Q2 2025",
      "Analyze the reported facts for AAPL, raw period Q2 2025: Income · End: 2025-06-30 · Start: Not reported · Currency: USD; " +
        "revenue 200 (Unit / scale: USD · Currency: USD); EPS 1.5 (Basic). " +
        "Period duration, units and scope may be unknown; do not infer QoQ, TTM or a comparable trend.",
    );
  });
});

const launcher = (): AnalysisLauncher => ({ runAnalysis: vi.fn(), ask: vi.fn() });

describe("the earnings section", () => {
  it("marks a legacy answer, reads its zeros as not reported, and offers chips only with two EPS", () => {
    const run = launcher();
    const legacy = {
      history: [
        { date: "2025-07-30", epsActual: 1.4, revenueActual: 0 },
        { date: "2025-04-30", epsActual: 0, revenueActual: 90 },
        { date: "2025-01-30", epsActual: 1.2 },
      ],
    };
    const props = {
      symbol: "TSLA",
      filings: [],
      filingsState: idle,
      onRetryFilings: () => {},
      launcher: run,
    };
    const { rerender } = render(<EarningsSection {...props} earnings={legacy} />);
    expect(screen.getByTestId("earnings-legacy-note")).toBeInTheDocument();
    expect(screen.getByText("Date (meaning not reported)")).toBeInTheDocument();
    const cells = within(screen.getByTestId("earnings-table")).getAllByRole("row")[2]!;
    expect(cells).toHaveTextContent("2025-04-30");
    expect(within(cells).getAllByText("Not reported").length).toBeGreaterThanOrEqual(1);
    expect(within(cells).queryByText("0")).toBeNull();
    const chips = screen.getAllByTestId("eps-chip");
    expect(chips.map((chip) => chip.textContent)).toEqual(["2025-01-30 1.2", "2025-07-30 1.4"]);
    fireEvent.click(chips[0]!);
    expect(run.ask).toHaveBeenCalledWith(
      { symbol: "TSLA", type: "STOCK" },
      "Ask AI about reported EPS 1.2 for 2025-01-30",
      "Analyze the reported earnings of TSLA for the provider date 2025-01-30. On screen: EPS 1.2 (basis not reported), currency not reported. Historical consensus and surprise are not available on screen; do not infer a beat or miss.",
    );

    rerender(<EarningsSection {...props} earnings={{ history: [legacy.history[0]] }} />);
    expect(screen.queryAllByTestId("eps-chip")).toHaveLength(0);
  });

  it("treats an answer whose evidence is not version 1 as legacy even with evidenced rows", () => {
    const row = {
      epsActual: 2,
      evidence: {
        version: 1,
        source: "income_statement",
        periodEnd: "2025-06-30",
        currency: "USD",
        epsActual: { status: "available", basis: "diluted" },
      },
    };
    render(
      <EarningsSection
        symbol="AAPL"
        earnings={{ evidence: { version: 2 }, history: [row, row] }}
        filings={[
          {
            form: "10-Q",
            filedDate: "2025-08-01",
            reportDate: "2025-06-30",
            accessionNo: "0000320193-25-000001",
            fileUrl: "https://www.sec.gov/Archives/edgar/data/320193/000032019325000001/a.htm",
          },
          { form: "10-K", filedDate: "2025-02-01", fileUrl: "https://evil.example/x" },
        ]}
        filingsState={idle}
        onRetryFilings={() => {}}
        launcher={launcher()}
      />,
    );
    fireEvent.click(screen.getAllByTestId("eps-chip")[0]!);
    const links = within(screen.getByTestId("periodic-reports")).getAllByRole("link");
    expect(links).toHaveLength(1);
    expect(links[0]).toHaveAttribute(
      "href",
      "https://www.sec.gov/Archives/edgar/data/320193/000032019325000001/0000320193-25-000001-index.htm",
    );
  });
});
