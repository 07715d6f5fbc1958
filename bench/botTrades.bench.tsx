// The bot trades table: rendering its seventh page (rows 301 to 350 appended to 300 shown) against
// rendering its first page of 50 into an empty table. Rows already shown are not rendered again.
import { act, render } from "@testing-library/react";
import { afterAll, bench, describe } from "vitest";
import type { BotApi } from "../web/portfolio/bot/api";
import { BotStoreProvider } from "../web/portfolio/bot/panel/context";
import { TradesTable } from "../web/portfolio/bot/panel/TradesTable";
import { createBotPortfolioStore } from "../web/portfolio/bot/store";
import { botTrade } from "../web/portfolio/bot/testing";
import type { BotTrade } from "../web/portfolio/bot/types";
import { createTimings, reportMeasure } from "./report";

const PAGE = 50;
const trades: BotTrade[] = Array.from({ length: 7 * PAGE }, (_, i) =>
  botTrade(`t${i}`, {
    ticker: `SYM${i % 40}`,
    side: i % 3 === 0 ? "SELL" : "BUY",
    status: i % 2 ? "CLOSED" : "OPEN",
    realizedPnl: i % 2 ? (i % 7) - 3 : null,
    exitPrice: i % 2 ? 101 + (i % 5) : null,
  }),
);

// The table asks for its first page on mount; that answer never comes, the bench sets the pages.
const api = { fetchTrades: () => new Promise(() => {}) } as unknown as BotApi;
const { useBotPortfolioStore: store } = createBotPortfolioStore({ api });
store.getState().setActivePortfolio("p1");

const showRows = (count: number) =>
  store.setState({
    allTradesById: { p1: { trades: trades.slice(0, count), nextCursor: String(count), loadedAt: count } },
  });

const table = () => (
  <BotStoreProvider value={store}>
    <TradesTable onSelect={() => {}} />
  </BotStoreProvider>
);

const { timed, perRun } = createTimings();
let mounted: ReturnType<typeof render> | null = null;
const OPTIONS = { warmupIterations: 10, time: 2_000 };

describe("bot trades table", () => {
  bench(
    "baseline: the first page of 50 rows",
    async () => {
      mounted?.unmount();
      showRows(0);
      act(() => {
        mounted = render(table());
      });
      await timed("first", () => act(() => showRows(PAGE)));
    },
    OPTIONS,
  );

  bench(
    "the seventh page: rows 301 to 350",
    async () => {
      act(() => showRows(6 * PAGE));
      await timed("seventh", () => act(() => showRows(7 * PAGE)));
    },
    OPTIONS,
  );
});

afterAll(() => {
  mounted?.unmount();
  reportMeasure({
    name: "bot trades table, seventh page",
    ours: perRun("seventh"),
    baseline: perRun("first"),
    unit: "ms",
    baselineName: "its first page of 50 rows",
    goal: "≤ 1.5×",
  });
});
