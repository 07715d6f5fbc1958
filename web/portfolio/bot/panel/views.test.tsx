// The bot panel's views with Testing Library against a fake service: the trades table's pages and
// filter, hostile texts shown as text, the decision text, and the access gate.
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { createBotPortfolioStore } from "../store";
import { botTrade, fakeBotApi, flush } from "../testing";
import type { BotDecision } from "../types";
import { BotPortfolioView } from "./BotPortfolioView";
import { BotStoreProvider } from "./context";
import { DecisionLog } from "./DecisionLog";
import { TradeCard } from "./TradeCard";
import { TradesTable } from "./TradesTable";

function setup() {
  const fake = fakeBotApi();
  const { useBotPortfolioStore: store } = createBotPortfolioStore({ api: fake.api });
  store.getState().setActivePortfolio("a");
  const wrap = (ui: React.ReactNode) => render(<BotStoreProvider value={store}>{ui}</BotStoreProvider>);
  return { ...fake, store, wrap };
}

const rows = () => screen.queryAllByTestId("trade-row").map((row) => row.getAttribute("data-trade-id"));

describe("trades table", () => {
  it("appends the next page on Load more, then replaces the list when the filter switches", async () => {
    const env = setup();
    env.wrap(<TradesTable onSelect={() => {}} />);
    const first = env.take("fetchTrades");
    expect(first.args).toEqual(["a", { limit: 50 }]);
    await act(async () => first.answer({ trades: [botTrade("t1"), botTrade("t2")], nextCursor: "2" }));
    expect(rows()).toEqual(["t1", "t2"]);
    expect(screen.getByText("2 loaded")).toBeInTheDocument();

    fireEvent.click(screen.getByRole("button", { name: "Load more →" }));
    expect(screen.getByRole("button", { name: "Loading…" })).toBeDisabled();
    const more = env.take("fetchTrades");
    expect(more.args).toEqual(["a", { limit: 50, cursor: "2" }]);
    await act(async () =>
      more.answer({ trades: [botTrade("t3", { status: "CLOSED", realizedPnl: -5 })], nextCursor: null }),
    );
    expect(rows()).toEqual(["t1", "t2", "t3"]);
    expect(screen.queryByRole("button", { name: "Load more →" })).toBeNull();

    fireEvent.click(screen.getByRole("button", { name: "Closed" }));
    const closed = env.take("fetchTrades");
    expect(closed.args).toEqual(["a", { limit: 50, status: "CLOSED" }]);
    await act(async () =>
      closed.answer({ trades: [botTrade("c1", { status: "CLOSED" })], nextCursor: null }),
    );
    expect(rows()).toEqual(["c1"]);
  });

  it("says so when nothing is loaded and nothing loads", async () => {
    const env = setup();
    env.wrap(<TradesTable onSelect={() => {}} />);
    await act(async () => env.take("fetchTrades").answer({ trades: [], nextCursor: null }));
    expect(screen.getByText("No trades.")).toBeInTheDocument();
  });
});

describe("trade card", () => {
  const hostile = 'Note <img src=x onerror="window.__hit=1"> done';

  it.each([
    "compact",
    "feed",
    "detail",
  ] as const)("shows a hostile plain-text thesis as text in the %s card", (variant) => {
    const env = setup();
    const { container } = env.wrap(
      <TradeCard trade={botTrade("t1", { thesis: hostile })} variant={variant} />,
    );
    expect(screen.getByText(hostile)).toBeInTheDocument();
    expect(container.querySelector("img")).toBeNull();
  });

  it("shows the committee, the half-size verdict and the post-mortem in the detail card of a closed trade", () => {
    const env = setup();
    const thesis = JSON.stringify({
      summary: "s",
      stop: 90,
      committee: {
        verdict: "PROCEED_REDUCED",
        advisory: true,
        avgScore: 6.5,
        opinions: [
          {
            expert: "risk_manager",
            stance: "REJECT",
            score: 3,
            headline: "too big",
            benefitCase: "b",
            riskCase: "r",
          },
        ],
      },
      postmortem: { summary: "went well", outcome: "WIN", signalReview: [], lesson: "wait" },
    });
    env.wrap(
      <TradeCard
        trade={botTrade("t1", {
          thesis,
          status: "CLOSED",
          signals: { "stop loss hit": true, quiet: "", "volatility expanding": "y" },
        })}
        variant="detail"
      />,
    );
    const committee = screen.getByTestId("committee");
    expect(within(committee).getByText("PROCEED · HALF SIZE")).toBeInTheDocument();
    expect(within(committee).getByText("advisory")).toBeInTheDocument();
    expect(within(committee).getByText("avg 6.5/10")).toBeInTheDocument();
    expect(within(committee).getByText("Risk (chair)")).toBeInTheDocument();
    expect(within(committee).getByText("− r")).toBeInTheDocument();
    expect(screen.getByText("Lesson: wait")).toBeInTheDocument();
    expect(screen.getByText("stop loss hit")).toHaveAttribute("data-tone", "risk");
    expect(screen.getByText("volatility expanding")).toHaveAttribute("data-tone", "warning");
    expect(screen.queryByText("quiet")).toBeNull();
  });
});

describe("decision log", () => {
  it("reads a decision with six actions and no summary as its first four actions and the count of the rest", async () => {
    const env = setup();
    env.wrap(<DecisionLog />);
    const decision: BotDecision = {
      id: "d1",
      runType: "rebalance",
      committeeVerdict: "VETO",
      summary: null,
      actions: ["BUY", "ADD", "TRIM", "SELL", "HOLD", "REDUCE"].map((action, i) => ({
        action,
        ticker: `T${i}`,
        qty: i === 1 ? null : i + 1,
        conviction: 5,
        thesis: "",
      })),
      createdAt: "2026-12-01T00:00:00Z",
    };
    await act(async () => env.take("fetchDecisions").answer([decision]));
    expect(screen.getByTestId("decision-text")).toHaveTextContent(
      "BUY T0 ×1, ADD T1, TRIM T2 ×3, SELL T3 ×4 +2 more",
    );
    expect(screen.getByText("+2 more — click to expand")).toBeInTheDocument();
    fireEvent.click(screen.getByTestId("decision-card"));
    expect(screen.queryByText("+2 more — click to expand")).toBeNull();
    expect(screen.getByText("REDUCE")).toBeInTheDocument();
  });
});

describe("panel access gate", () => {
  it.each([
    [{ canAccess: false, isLoaded: false }, "bot-portfolio-loading"],
    [{ canAccess: false, isLoaded: true }, "bot-portfolio-denied"],
  ])("shows %j as %s and asks the service nothing", async (access, testId) => {
    const env = setup();
    env.wrap(<BotPortfolioView access={access} />);
    await act(flush);
    expect(screen.getByTestId(testId)).toBeInTheDocument();
    expect(env.pending).toEqual([]);
  });

  it("switches to the access screen when a load is refused", async () => {
    const env = setup();
    env.wrap(<BotPortfolioView access={{ canAccess: true, isLoaded: true }} />);
    expect(screen.getByTestId("bot-portfolio-loading")).toBeInTheDocument();
    const { ApiError } = await import("../../../session/api");
    await act(async () => env.take("fetchPortfolios").fail(new ApiError(403, "/bot/portfolios", "GET")));
    expect(screen.getByTestId("bot-portfolio-denied")).toBeInTheDocument();
  });
});
