// Only the newest run of the same user and session may show its answer or its failure.
import { describe, expect, it, vi } from "vitest";
import { DEFAULT_RECIPE, type ScreenAnswer, type ScreenRecipe } from "./recipe";
import { createScreenRunner, fetchScreener, type ScreenState, screenerPath } from "./runs";

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function setup() {
  const pending: ReturnType<typeof deferred<ScreenAnswer>>[] = [];
  const states: ScreenState[] = [];
  const session = { generation: 0, user: "u1|USER" as string | null };
  const runner = createScreenRunner({
    fetch: () => {
      const d = deferred<ScreenAnswer>();
      pending.push(d);
      return d.promise;
    },
    captureGuard: () => {
      const captured = session.generation;
      return () => {
        if (session.generation !== captured) throw new Error("session changed");
      };
    },
    currentUser: () => session.user,
    onState: (state) => states.push(state),
    now: () => 1_000,
  });
  return { runner, pending, states, session, last: () => states[states.length - 1] };
}

const answer = (code: string): ScreenAnswer => ({
  rows: [
    {
      code,
      exchange: "MC",
      name: code,
      marketCap: 1,
      refund1d: null,
      refund5d: null,
      dividendYield: null,
      currencySymbol: null,
      pricePerformanceDate: null,
    },
  ],
  availability: "available",
});
type Session = ReturnType<typeof setup>["session"];
const second: ScreenRecipe = { ...DEFAULT_RECIPE, exchange: "US" };

describe("screen runs", () => {
  it("drops a late answer of run 1 after run 2 answered", async () => {
    const { runner, pending, last } = setup();
    const one = runner.run(DEFAULT_RECIPE);
    const two = runner.run(second);
    pending[1]?.resolve(answer("NEW"));
    await two;
    pending[0]?.resolve(answer("OLD"));
    await one;
    expect(last()).toMatchObject({ status: "ready", recipe: second, rows: [{ code: "NEW" }] });
  });

  it("shows only the newest run's failure", async () => {
    const { runner, pending, last } = setup();
    const one = runner.run(DEFAULT_RECIPE);
    const two = runner.run(second);
    pending[0]?.reject(new Error("boom"));
    await one;
    expect(last()).toEqual({ status: "loading", recipe: second });
    pending[1]?.reject(new Error("boom 2"));
    await two;
    expect(last()).toMatchObject({ status: "failed", recipe: second });
  });

  it.each([
    [
      "the user changes",
      (s: Session) => {
        s.user = "u2|USER";
      },
    ],
    [
      "the role changes",
      (s: Session) => {
        s.user = "u1|ADMIN";
      },
    ],
    [
      "the session moves on",
      (s: Session) => {
        s.generation += 1;
      },
    ],
  ])("drops the answer when %s mid-run", async (_name, change) => {
    const { runner, pending, states, session } = setup();
    const run = runner.run(DEFAULT_RECIPE);
    change(session);
    pending[0]?.resolve(answer("X"));
    await run;
    expect(states.map((s) => s.status)).toEqual(["loading"]);
  });

  it("drops answers once disposed", async () => {
    const { runner, pending, states } = setup();
    const run = runner.run(DEFAULT_RECIPE);
    runner.dispose();
    pending[0]?.resolve(answer("X"));
    await run;
    expect(states).toHaveLength(1);
  });
});

describe("screener request", () => {
  it("sends only the set parameters and cleans the rows", async () => {
    expect(screenerPath({})).toBe("/dashboard/screener");
    const get = vi.fn(async () => ({
      availability: "limited",
      rows: [
        { code: "A", exchange: "MC", name: "A", currencySymbol: " € ", pricePerformanceDate: "2023-02-29" },
      ],
    }));
    const result = await fetchScreener(get, { ...DEFAULT_RECIPE, minMarketCap: 1e9 });
    expect(get).toHaveBeenCalledWith(
      "/dashboard/screener?exchange=MC&limit=30&sortBy=market_capitalization&sortDir=desc&minMarketCap=1000000000",
    );
    expect(result.availability).toBe("limited");
    expect(result.rows[0]).toMatchObject({
      currencySymbol: "€",
      pricePerformanceDate: null,
      marketCap: null,
    });
  });
});
