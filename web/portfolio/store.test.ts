// @vitest-environment node
// The portfolio store: refresh sequences against a fake service whose answers the test releases,
// and the service calls through the real API client behind msw.
import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { API_BASE_URL, ApiClient } from "../session/api";
import { resetApiStateForTests } from "../session/api/testing";
import { deferred } from "../test/deferred";
import { createPortfolioApi, type PortfolioApi } from "./api";
import { startPortfolioSession } from "./session";
import { createPortfolioStore, type PortfolioStoreHandle } from "./store";
import { holding, portfolioOf } from "./testing";
import type { Portfolio, RiskMetrics } from "./types";

// ---------------------------------------------------------------------------------------------
// A fake service: every call waits until the test answers it.

type CallName = keyof PortfolioApi;
interface Pending {
  name: CallName;
  args: unknown[];
  answer: (value: unknown) => void;
  fail: (error: unknown) => void;
}

function fakeApi() {
  const pending: Pending[] = [];
  const made: CallName[] = [];
  const call =
    (name: CallName) =>
    (...args: unknown[]) => {
      made.push(name);
      const d = deferred<unknown>();
      pending.push({ name, args, answer: d.resolve, fail: d.reject });
      return d.promise;
    };
  const api = Object.fromEntries(
    (
      [
        "fetchDefaultPortfolio",
        "fetchPortfolio",
        "fetchPerformance",
        "fetchRiskMetrics",
        "addHolding",
        "updateHolding",
        "removeHolding",
        "fetchTransactions",
        "addTransaction",
      ] as const
    ).map((name) => [name, call(name)]),
  ) as unknown as PortfolioApi;
  /** Settles the nth (from 0) still pending call of that name. */
  const take = (name: CallName, nth = 0): Pending => {
    const found = pending.filter((p) => p.name === name)[nth];
    if (!found) throw new Error(`no pending ${name} #${nth}`);
    pending.splice(pending.indexOf(found), 1);
    return found;
  };
  return {
    api,
    made,
    count: (name: CallName) => made.filter((n) => n === name).length,
    answer: async (name: CallName, value: unknown, nth = 0) => {
      take(name, nth).answer(value);
      await flush();
    },
    fail: async (name: CallName, error: unknown, nth = 0) => {
      take(name, nth).fail(error);
      await flush();
    },
  };
}

const flush = async () => {
  for (let i = 0; i < 10; i++) await Promise.resolve();
};

const P0 = portfolioOf([holding("a", { currentPrice: 110 }), holding("b")]);
const pricesOnly = (price: number): Portfolio =>
  portfolioOf([holding("a", { currentPrice: price }), holding("b", { currentPrice: price })]);
const moreOfA = portfolioOf([holding("a", { quantity: 11 }), holding("b")]);
const R0: RiskMetrics = { beta: 1.1 };

function seeded() {
  const fake = fakeApi();
  const handle = createPortfolioStore({ api: fake.api, now: () => 1_000 });
  handle.usePortfolioStore.setState({ portfolioId: "p1", portfolio: P0, riskMetrics: R0, lastRefresh: 1 });
  return { fake, store: handle.usePortfolioStore };
}

type Seeded = ReturnType<typeof seeded>;

interface Sequence {
  name: string;
  run(s: Seeded): Promise<void>;
  /** The current price of holding "a" afterwards. */
  price: number | null;
  riskRequests: number;
  /** Whether the risk figures of before are still there. */
  riskKept: boolean;
}

const sequences: Sequence[] = [
  {
    name: "a periodic refresh that moves prices only keeps the risk figures and asks no risk",
    run: async ({ store, fake }) => {
      const done = store.getState().refresh("periodic");
      await fake.answer("fetchPortfolio", pricesOnly(120));
      await fake.answer("fetchPerformance", { points: [] });
      await done;
    },
    price: 120,
    riskRequests: 0,
    riskKept: true,
  },
  {
    name: "a periodic refresh that changes a quantity clears the risk figures and reloads them",
    run: async ({ store, fake }) => {
      void store.getState().refresh("periodic");
      await fake.answer("fetchPortfolio", moreOfA);
      expect(store.getState().riskMetrics).toBeNull();
      expect(store.getState().riskLoading).toBe(true);
    },
    price: 110,
    riskRequests: 1,
    riskKept: false,
  },
  {
    name: "a mutation clears the risk state at once and reloads it, even for prices only",
    run: async ({ store, fake }) => {
      void store.getState().refresh("mutation");
      expect(store.getState().riskMetrics).toBeNull();
      await fake.answer("fetchPortfolio", pricesOnly(121));
    },
    price: 121,
    riskRequests: 1,
    riskKept: false,
  },
  {
    name: "the refresh button marks risk as loading and reloads it",
    run: async ({ store, fake }) => {
      void store.getState().refresh();
      expect(store.getState().riskLoading).toBe(true);
      await fake.answer("fetchPortfolio", pricesOnly(122));
      await fake.answer("fetchRiskMetrics", { beta: 2 });
      expect(store.getState().riskMetrics).toEqual({ beta: 2 });
    },
    price: 122,
    riskRequests: 1,
    riskKept: false,
  },
  {
    name: "a risk load started during a periodic refresh makes that refresh's answer stale",
    run: async ({ store, fake }) => {
      void store.getState().refresh("periodic");
      void store.getState().loadRiskMetrics();
      await fake.answer("fetchPortfolio", pricesOnly(130));
    },
    price: 110,
    riskRequests: 1,
    riskKept: true,
  },
  {
    name: "an older manual refresh answering last is dropped",
    run: async ({ store, fake }) => {
      void store.getState().refresh();
      void store.getState().refresh();
      await fake.answer("fetchPortfolio", pricesOnly(140), 1);
      await fake.answer("fetchPortfolio", pricesOnly(135), 0);
    },
    price: 140,
    riskRequests: 1,
    // The refresh button keeps the figures on screen while their reload runs.
    riskKept: true,
  },
  {
    name: "a periodic answer arriving after a mutation started is dropped",
    run: async ({ store, fake }) => {
      void store.getState().refresh("periodic");
      void store.getState().refresh("mutation");
      await fake.answer("fetchPortfolio", pricesOnly(150), 1);
      await fake.answer("fetchPortfolio", pricesOnly(111), 0);
    },
    price: 150,
    riskRequests: 1,
    riskKept: false,
  },
  {
    name: "an answer for another portfolio id is dropped",
    run: async ({ store, fake }) => {
      void store.getState().refresh("periodic");
      store.setState({ portfolioId: "p2" });
      await fake.answer("fetchPortfolio", moreOfA);
      store.setState({ portfolioId: "p1" });
    },
    price: 110,
    riskRequests: 0,
    riskKept: true,
  },
  {
    name: "a failed periodic refresh keeps the last portfolio and its risk figures",
    run: async ({ store, fake }) => {
      void store.getState().refresh("periodic");
      await fake.fail("fetchPortfolio", new Error("Service unavailable"));
      expect(store.getState().error).toBe("Service unavailable");
    },
    price: 110,
    riskRequests: 0,
    riskKept: true,
  },
];

describe("refresh sequences", () => {
  it.each(sequences.map((s) => [s.name, s] as const))("%s", async (_name, sequence) => {
    const s = seeded();
    await sequence.run(s);
    const state = s.store.getState();
    expect(state.portfolio?.holdings.find((h) => h.id === "a")?.currentPrice).toBe(sequence.price);
    expect(s.fake.count("fetchRiskMetrics")).toBe(sequence.riskRequests);
    expect(state.riskMetrics === R0).toBe(sequence.riskKept);
  });

  it("an older risk answer never overwrites a newer one", async () => {
    const { store, fake } = seeded();
    void store.getState().loadRiskMetrics();
    void store.getState().loadRiskMetrics();
    await fake.answer("fetchRiskMetrics", { beta: 2 }, 1);
    await fake.fail("fetchRiskMetrics", new Error("late"), 0);
    expect(store.getState()).toMatchObject({ riskMetrics: { beta: 2 }, riskError: null, riskLoading: false });
  });

  it("a failed manual refresh stores the message and status and stops the risk spinner", async () => {
    const { store, fake } = seeded();
    void store.getState().refresh();
    await fake.fail("fetchPortfolio", "not an error");
    expect(store.getState()).toMatchObject({
      error: "Failed to refresh portfolio",
      riskLoading: false,
      portfolio: P0,
    });
  });
});

describe("view state", () => {
  it("a quick timeframe switch ends on the newest timeframe's figures, whatever answers last", async () => {
    const { store, fake } = seeded();
    void store.getState().setTimeframe("1M");
    void store.getState().setTimeframe("1Y");
    await fake.answer("fetchPerformance", { points: [{ t: "1Y" }] }, 1);
    await fake.answer("fetchPerformance", { points: [{ t: "1M" }] }, 0);
    expect(store.getState().timeframe).toBe("1Y");
    expect(store.getState().performance).toEqual({ points: [{ t: "1Y" }] });
    expect(store.getState().performanceLoading).toBe(false);
  });

  it("opening a holding loads its transactions once; closing keeps them", async () => {
    const { store, fake } = seeded();
    store.getState().toggleHoldingExpanded("a");
    await fake.answer("fetchTransactions", [{ type: "BUY", quantity: 1, price: 2, date: "2026-01-01" }]);
    store.getState().toggleHoldingExpanded("a");
    expect(store.getState().expandedHoldingId).toBeNull();
    store.getState().toggleHoldingExpanded("a");
    expect(fake.count("fetchTransactions")).toBe(1);
    expect(store.getState().transactions.a).toHaveLength(1);
  });

  it("a sign-out reset drops a first load still on its way", async () => {
    const fake = fakeApi();
    const handle = createPortfolioStore({ api: fake.api });
    void handle.usePortfolioStore.getState().loadPortfolio();
    await fake.answer("fetchDefaultPortfolio", { id: "p1" });
    handle.usePortfolioStore.getState().reset();
    await fake.answer("fetchPortfolio", P0);
    expect(handle.usePortfolioStore.getState().portfolio).toBeNull();
  });
});

describe("the session's timers", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] }));
  afterEach(() => vi.useRealTimers());

  it("loads, then performance and risk once the id is known, then refreshes every 30 s until stopped", async () => {
    const fake = fakeApi();
    const { usePortfolioStore: store } = createPortfolioStore({ api: fake.api });
    const session = startPortfolioSession(store);
    await fake.answer("fetchDefaultPortfolio", { id: "p1" });
    await fake.answer("fetchPortfolio", P0);
    expect(fake.made).toEqual([
      "fetchDefaultPortfolio",
      "fetchPortfolio",
      "fetchPerformance",
      "fetchRiskMetrics",
    ]);
    vi.advanceTimersByTime(29_999);
    expect(fake.count("fetchPortfolio")).toBe(1);
    vi.advanceTimersByTime(1);
    expect(fake.count("fetchPortfolio")).toBe(2);
    session.stop();
    vi.advanceTimersByTime(60_000);
    expect(fake.count("fetchPortfolio")).toBe(2);
  });
});

// ---------------------------------------------------------------------------------------------
// Through the API client

const server = setupServer();
const url = (path: string) => `${API_BASE_URL}${path}`;
const service = { portfolio: P0, refuseDelete: false, refuseAdd: null as null | { message?: string } };
const log: string[] = [];

beforeAll(() => {
  server.listen({ onUnhandledRequest: "error" });
  server.events.on("request:start", ({ request }) => {
    const u = new URL(request.url);
    log.push(`${request.method} ${u.pathname}${u.search}`);
  });
});
afterAll(() => server.close());

describe("service calls", () => {
  let handle: PortfolioStoreHandle;

  beforeEach(() => {
    resetApiStateForTests();
    log.length = 0;
    Object.assign(service, { portfolio: P0, refuseDelete: false, refuseAdd: null });
    server.resetHandlers(
      http.get(url("/portfolio/default"), () => HttpResponse.json({ id: "p1" })),
      http.get(url("/portfolio/p1"), () => HttpResponse.json(service.portfolio)),
      http.get(url("/portfolio/p1/performance"), () => HttpResponse.json({ points: [] })),
      http.get(url("/portfolio/p1/risk"), () => HttpResponse.json(R0)),
      http.post(url("/portfolio/p1/holdings"), () =>
        service.refuseAdd
          ? HttpResponse.json({ ...service.refuseAdd, statusCode: 403 }, { status: 403 })
          : HttpResponse.json(holding("c"), { status: 201 }),
      ),
      http.delete(url("/portfolio/p1/holdings/:hid"), ({ params }) => {
        if (service.refuseDelete) return HttpResponse.json({ message: "boom" }, { status: 500 });
        service.portfolio = {
          ...service.portfolio,
          holdings: service.portfolio.holdings.filter((h) => h.id !== params.hid),
        };
        return new HttpResponse(null, { status: 204 });
      }),
    );
    handle = createPortfolioStore({ api: createPortfolioApi(new ApiClient(API_BASE_URL)) });
  });
  afterEach(() => handle.dispose());

  const store = () => handle.usePortfolioStore.getState();

  it("loads the default portfolio by its id and asks risk for 90 days against SPY", async () => {
    await store().loadPortfolio();
    await store().loadRiskMetrics();
    expect(store()).toMatchObject({ portfolioId: "p1", portfolio: P0, riskMetrics: R0, loading: false });
    expect(log).toEqual([
      "GET /portfolio/default",
      "GET /portfolio/p1",
      "GET /portfolio/p1/risk?days=90&benchmark=SPY",
    ]);
  });

  it("removes a holding at once and keeps it removed when the service agrees", async () => {
    await store().loadPortfolio();
    const pending = store().removeHolding("a");
    expect(store().portfolio?.holdings.map((h) => h.id)).toEqual(["b"]);
    await pending;
    expect(store().portfolio?.holdings.map((h) => h.id)).toEqual(["b"]);
    expect(log.slice(2)).toEqual([
      "DELETE /portfolio/p1/holdings/a",
      "GET /portfolio/p1",
      "GET /portfolio/p1/performance?timeframe=1M",
      "GET /portfolio/p1/risk?days=90&benchmark=SPY",
    ]);
  });

  it("a refused delete reloads the portfolio, then risk, and the holding is back", async () => {
    await store().loadPortfolio();
    service.refuseDelete = true;
    await store().removeHolding("a");
    expect(store().portfolio?.holdings.map((h) => h.id)).toEqual(["a", "b"]);
    expect(log.slice(2)).toEqual([
      "DELETE /portfolio/p1/holdings/a",
      "GET /portfolio/default",
      "GET /portfolio/p1",
      "GET /portfolio/p1/risk?days=90&benchmark=SPY",
    ]);
    expect(store().riskMetrics).toEqual(R0);
  });

  it("an add refused with 403 reaches the caller with the service's message", async () => {
    await store().loadPortfolio();
    service.refuseAdd = { message: "Holding limit reached (25)" };
    const input = { symbol: "C", name: "C Inc.", type: "STOCK" as const, quantity: 1 };
    await expect(store().addHolding(input)).rejects.toMatchObject({
      status: 403,
      message: "Holding limit reached (25)",
    });
    service.refuseAdd = null;
    await expect(store().addHolding(input)).resolves.toBe("c");
  });

  it("a first load refused with 401 stores the status", async () => {
    server.use(http.get(url("/portfolio/default"), () => HttpResponse.json({}, { status: 401 })));
    await store().loadPortfolio();
    expect(store()).toMatchObject({ portfolio: null, errorStatus: 401, loading: false });
    expect(store().error).toEqual(expect.any(String));
  });
});
