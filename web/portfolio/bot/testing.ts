// Test support: a bot API whose calls wait until the test answers them, and small trades.
import { deferred } from "../../test/deferred";
import type { BotApi } from "./api";
import type { BotTrade } from "./types";

export interface PendingCall {
  name: keyof BotApi;
  args: unknown[];
  answer(value: unknown): void;
  fail(error: unknown): void;
}

export function fakeBotApi() {
  const pending: PendingCall[] = [];
  const call =
    (name: keyof BotApi) =>
    (...args: unknown[]) => {
      const d = deferred<unknown>();
      pending.push({ name, args, answer: d.resolve, fail: d.reject });
      return d.promise;
    };
  const names: (keyof BotApi)[] = [
    "fetchPortfolios",
    "fetchSummary",
    "fetchPositions",
    "fetchTrades",
    "fetchTrade",
    "fetchPerformance",
    "fetchMetrics",
    "fetchDecisions",
  ];
  const api = Object.fromEntries(names.map((name) => [name, call(name)])) as unknown as BotApi;
  /** The oldest waiting call of that name, taken off the list. */
  const take = (name: keyof BotApi): PendingCall => {
    const index = pending.findIndex((p) => p.name === name);
    if (index < 0) throw new Error(`no pending ${name}; waiting: ${pending.map((p) => p.name).join(", ")}`);
    return pending.splice(index, 1)[0]!;
  };
  return { api, pending, take };
}

export function botTrade(id: string, fields: Partial<BotTrade> = {}): BotTrade {
  return {
    id,
    ticker: "NVDA",
    side: "BUY",
    qty: 10,
    entryPrice: 100,
    exitPrice: null,
    status: "OPEN",
    openedAt: "2026-12-01T15:00:00Z",
    closedAt: null,
    realizedPnl: null,
    conviction: 7,
    thesis: { summary: `thesis ${id}` },
    signals: [],
    ...fields,
  };
}

/** A settled turn of the promise queue. */
export const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
