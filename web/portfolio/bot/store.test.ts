// The bot-portfolio store against a fake service whose answers the test releases: what is kept
// across restarts, the error rules of every load, the trades pages and sign-out.
import { describe, expect, it } from "vitest";
import { ApiError } from "../../session/api";
import { BOT_PORTFOLIO_STORAGE_KEY, createBotPortfolioStore } from "./store";
import { botTrade, fakeBotApi, flush } from "./testing";
import type { BotPortfolio } from "./types";

const portfolio = (id: string, fields: Partial<BotPortfolio> = {}): BotPortfolio => ({
  id,
  name: `Bot ${id}`,
  kind: "STOCKS",
  status: "ACTIVE",
  ...fields,
});

function setup() {
  const fake = fakeBotApi();
  const logout = new Set<() => void>();
  const handle = createBotPortfolioStore({
    api: fake.api,
    onAppEvent: (_name, handler) => {
      logout.add(handler);
      return () => logout.delete(handler);
    },
    now: () => 5_000,
  });
  const store = handle.useBotPortfolioStore;
  return {
    ...fake,
    store,
    handle,
    signOut: () => {
      for (const handler of logout) handler();
    },
  };
}

describe("bot portfolio store", () => {
  it("keeps only the chosen portfolio and the advanced toggle, in the store library's form", async () => {
    const env = setup();
    const catalog = env.store.getState().loadCatalog();
    env.take("fetchPortfolios").answer([portfolio("a"), portfolio("b")]);
    await catalog;
    env.store.getState().setActivePortfolio("b");
    env.store.getState().setMetricsPanelExpanded(true);
    expect(JSON.parse(localStorage.getItem(BOT_PORTFOLIO_STORAGE_KEY)!)).toEqual({
      state: { activePortfolioId: "b", metricsPanelExpanded: true },
      version: 0,
    });
    env.handle.dispose();

    // A new page restores the choice but none of the data.
    const next = setup();
    expect(next.store.getState()).toMatchObject({
      activePortfolioId: "b",
      metricsPanelExpanded: true,
      portfolios: [],
    });
    const again = next.store.getState().loadCatalog();
    next.take("fetchPortfolios").answer([portfolio("a"), portfolio("b")]);
    await again;
    expect(next.store.getState().activePortfolioId).toBe("b");
  });

  it("takes the first portfolio when none was chosen or the chosen one is gone, and fills the summaries", async () => {
    localStorage.setItem(
      BOT_PORTFOLIO_STORAGE_KEY,
      JSON.stringify({ state: { activePortfolioId: "gone" }, version: 0 }),
    );
    const env = setup();
    const catalog = env.store.getState().loadCatalog();
    env.take("fetchPortfolios").answer([portfolio("a", { cashUsd: 7 }), portfolio("b")]);
    await catalog;
    const state = env.store.getState();
    expect(state.activePortfolioId).toBe("a");
    expect(state.summaryById.a?.cashUsd).toBe(7);
    expect(state.lastFetched.catalog).toBe(5_000);
  });

  it("discards a malformed stored record", () => {
    localStorage.setItem(
      BOT_PORTFOLIO_STORAGE_KEY,
      JSON.stringify({ state: { activePortfolioId: 5, metricsPanelExpanded: "yes" }, version: 0 }),
    );
    expect(setup().store.getState()).toMatchObject({ activePortfolioId: null, metricsPanelExpanded: false });
  });

  it.each([
    [new ApiError(401, "/x", "GET"), true, null],
    [new ApiError(403, "/x", "GET"), true, null],
    [new ApiError(404, "/x", "GET"), true, null],
    [new ApiError(500, "/x", "GET"), false, "message"],
  ])("a catalogue failure %s sets access denied %s and stores %s", async (error, denied, text) => {
    const env = setup();
    const catalog = env.store.getState().loadCatalog();
    env.take("fetchPortfolios").fail(error);
    await catalog;
    const state = env.store.getState();
    expect(state.accessDenied).toBe(denied);
    expect(state.errors.catalog ?? null).toBe(text === null ? null : error.message);
    expect(state.loading.catalog).toBe(false);
  });

  it.each([
    ["401", new ApiError(401, "/x", "GET"), true, new ApiError(401, "/x", "GET").message],
    ["403", new ApiError(403, "/x", "GET"), true, "You do not have access to this portfolio."],
    ["404", new ApiError(404, "/x", "GET"), true, "You do not have access to this portfolio."],
    ["an error", new Error("boom"), false, "boom"],
    ["a thrown text", "boom", false, "Unknown error"],
  ])("a load failing with %s stores its message under its key", async (_name, error, denied, message) => {
    const env = setup();
    const load = env.store.getState().loadPositions("a");
    expect(env.store.getState().loading.positions).toBe(true);
    env.take("fetchPositions").fail(error);
    await load;
    const state = env.store.getState();
    expect(state.errors["positions:a"]).toBe(message);
    expect(state.accessDenied).toBe(denied);
    expect(state.loading.positions).toBe(false);
    expect(state.lastFetched["positions:a"]).toBeUndefined();
  });

  it("clears a load's error on success and stamps its fetch time", async () => {
    const env = setup();
    const first = env.store.getState().loadMetrics("a");
    env.take("fetchMetrics").fail(new Error("boom"));
    await first;
    const second = env.store.getState().loadMetrics("a");
    env.take("fetchMetrics").answer({ winRate: 0.5 });
    await second;
    const state = env.store.getState();
    expect(state.errors["metrics:a"]).toBeNull();
    expect(state.metricsById.a).toEqual({ winRate: 0.5 });
    expect(state.lastFetched["metrics:a"]).toBe(5_000);
  });

  it("replaces the trades list on a reset or first page, appends a cursor's page, and drops a superseded page", async () => {
    const env = setup();
    const state = () => env.store.getState();
    const first = state().loadTradesPage("a", { reset: true, status: "OPEN" });
    const call = env.take("fetchTrades");
    expect(call.args).toEqual(["a", { limit: 50, status: "OPEN" }]);
    call.answer({ trades: [botTrade("t1"), botTrade("t2")], nextCursor: "2" });
    expect(await first).toEqual({ nextCursor: "2", count: 2 });

    const more = state().loadTradesPage("a", { cursor: "2", status: "OPEN" });
    expect(env.pending[0]!.args).toEqual(["a", { limit: 50, cursor: "2", status: "OPEN" }]);
    env.take("fetchTrades").answer({ trades: [botTrade("t3")], nextCursor: null });
    await more;
    expect(state().allTradesById.a?.trades.map((t) => t.id)).toEqual(["t1", "t2", "t3"]);
    expect(state().allTradesById.a?.nextCursor).toBeNull();

    // A page still on its way when the filter switches never lands on the new list.
    const stale = state().loadTradesPage("a", { cursor: "3", status: "OPEN" });
    const fresh = state().loadTradesPage("a", { reset: true, status: "CLOSED" });
    const [staleCall, freshCall] = [env.take("fetchTrades"), env.take("fetchTrades")];
    freshCall.answer({ trades: [botTrade("c1")], nextCursor: null });
    await fresh;
    staleCall.answer({ trades: [botTrade("t4")], nextCursor: null });
    await stale;
    expect(state().allTradesById.a?.trades.map((t) => t.id)).toEqual(["c1"]);

    const failing = state().loadTradesPage("a", { reset: true });
    env.take("fetchTrades").fail(new Error("down"));
    expect(await failing).toEqual({ count: 0 });
    expect(state().errors["allTrades:a"]).toBe("down");
  });

  it("refreshes the active portfolio's summary, positions, recent trades and metrics together", async () => {
    const env = setup();
    env.store.getState().setActivePortfolio("a");
    const refresh = env.store.getState().refreshActive();
    expect(env.pending.map((p) => p.name).sort()).toEqual([
      "fetchMetrics",
      "fetchPositions",
      "fetchSummary",
      "fetchTrades",
    ]);
    expect(env.pending.find((p) => p.name === "fetchTrades")!.args).toEqual(["a", { limit: 20 }]);
    for (const p of [...env.pending]) p.answer(p.name === "fetchTrades" ? { trades: [botTrade("r1")] } : []);
    env.pending.length = 0;
    await refresh;
    expect(env.store.getState().recentTradesById.a?.map((t) => t.id)).toEqual(["r1"]);
  });

  it("resets on sign-out, keeps the advanced toggle, and drops answers of the previous account", async () => {
    const env = setup();
    env.store.getState().setActivePortfolio("a");
    env.store.getState().setMetricsPanelExpanded(true);
    const late = env.store.getState().loadPositions("a");
    env.signOut();
    env.take("fetchPositions").answer([{ ticker: "X" }]);
    await late;
    await flush();
    const state = env.store.getState();
    expect(state).toMatchObject({
      activePortfolioId: null,
      metricsPanelExpanded: true,
      positionsById: {},
      accessDenied: false,
    });
    expect(state.loading.positions).toBe(false);
  });
});
