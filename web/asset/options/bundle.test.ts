import { describe, expect, it, vi } from "vitest";
import { bundleRequest, createBundleLoader, parseOptionsBundle } from "./bundle";

describe("bundle parsing", () => {
  it("takes each field from the first key present and not empty, numeric text included", () => {
    const bundle = parseOptionsBundle({
      symbol: "AAPL",
      flow: {
        available: true,
        data: {
          data: [
            {
              type: "C",
              has_floor: true,
              strike: "190",
              expiration: "2026-12-18",
              premium: "",
              total_premium: "1.5e6",
              volume: 10,
            },
            { option_type: "Put", has_sweep: true, has_floor: true, premium: 5, total_size: "NaN", size: 3 },
            "not an object",
          ],
        },
      },
      optionsVolume: {
        available: true,
        data: { data: { call_volume: "200", total_put_volume: 300, call_premium: 1, put_premium: 3 } },
      },
      darkpool: {
        available: true,
        data: [
          { size: 100, price: 2.5, tape_time: "t" },
          { volume: 1, price: 1, value: "9" },
        ],
      },
      gex: { available: false },
      maxPain: {
        available: true,
        data: [
          { expiry: "2026-12-18", max_pain: 180 },
          { expiration: "2026-06-19", max_pain: 170 },
        ],
      },
    });
    expect(bundle.flow.data).toEqual([
      {
        side: "call",
        strike: 190,
        expiry: "2026-12-18",
        premium: 1.5e6,
        size: 10,
        tag: "floor",
        rule: null,
        firedAt: null,
      },
      {
        side: "put",
        strike: null,
        expiry: null,
        premium: 5,
        size: null,
        tag: "sweep",
        rule: null,
        firedAt: null,
      },
    ]);
    expect(bundle.optionsVolume.data).toMatchObject({
      callVolume: 200,
      putVolume: 300,
      putCallRatio: 1.5,
      callPremiumShare: 0.25,
    });
    expect(bundle.darkpool.data).toEqual([
      { executedAt: "t", size: 100, price: 2.5, notional: 250, venue: null },
      { executedAt: null, size: 1, price: 1, notional: 9, venue: null },
    ]);
    expect(bundle.gex).toEqual({ available: false, data: null, reason: "internal_error" });
    expect(bundle.maxPain.data?.map((row) => row.expiry)).toEqual(["2026-06-19", "2026-12-18"]);
  });

  it("gamma comes from the latest date; a missing side counts 0; no gamma is an unknown regime", () => {
    const gex = (data: unknown) => parseOptionsBundle({ gex: { available: true, data } }).gex.data;
    expect(
      gex([
        { date: "2026-05-02", call_gamma: 5, put_gamma: -1 },
        { date: "2026-05-10", put_gamma: "-3" },
        { date: "2026-05-09", call_gamma: 9 },
      ]),
    ).toMatchObject({ date: "2026-05-10", callGamma: null, putGamma: -3, netGamma: -3, regime: "short" });
    expect(gex([{ date: "2026-05-01", call_gamma: 0 }])).toMatchObject({ netGamma: 0, regime: "long" });
    expect(gex([{ date: "2026-05-01" }])).toMatchObject({ netGamma: null, regime: "unknown" });
  });

  it("a section that is not an object, or whose data cannot be read, is invalid_json", () => {
    const bundle = parseOptionsBundle({
      flow: "x",
      darkpool: { available: true, data: { rows: [] } },
      maxPain: { available: false, reason: "plan_limit" },
      optionsVolume: { available: true, data: { data: { call_volume: 0, put_volume: 4 } } },
    });
    expect(bundle.flow.reason).toBe("invalid_json");
    expect(bundle.darkpool.reason).toBe("invalid_json");
    expect(bundle.maxPain.reason).toBe("plan_limit");
    expect(bundle.optionsVolume.data?.putCallRatio).toBeNull();
  });
});

describe("bundle loader", () => {
  it.each([
    [" aapl ", 25, "AAPL:25"],
    ["msft", 0, "MSFT:1"],
    ["msft", 250, "MSFT:100"],
    ["msft", 7.9, "MSFT:7"],
    ["msft", Number.NaN, "MSFT:25"],
    ["msft", "10", "MSFT:25"],
  ])("%j with limit %j is keyed %s", (symbol, limit, key) => {
    expect(bundleRequest(symbol, limit).key).toBe(key);
  });

  it("shares a request under way, keeps an answer 60 s and does not keep a failure", async () => {
    let now = 0;
    const get = vi.fn(async (_path: string) => ({ symbol: "AAPL" }));
    const load = createBundleLoader({ get, now: () => now });
    const [a, b] = await Promise.all([load("aapl"), load("AAPL ", 25)]);
    expect(a).toBe(b);
    expect(get).toHaveBeenCalledTimes(1);
    expect(get).toHaveBeenCalledWith("/uw/ticker/AAPL/bundle?limit=25");
    now = 59_999;
    await load("AAPL");
    expect(get).toHaveBeenCalledTimes(1);
    now = 60_000;
    await load("AAPL");
    expect(get).toHaveBeenCalledTimes(2);

    get.mockRejectedValueOnce(new Error("down"));
    await expect(load("MSFT")).rejects.toThrow("down");
    await load("MSFT");
    expect(get).toHaveBeenCalledTimes(4);
  });
});
