// The feeds' readings: limits, option symbols, envelopes and their notices, and the row mappings.
import { describe, expect, it, vi } from "vitest";
import {
  clampLimit,
  createFlowRequests,
  degradedNoticeKey,
  normalizeDarkPool,
  normalizeMarketFlow,
  normalizeMarketTide,
  normalizeOiChange,
  parseOptionSymbol,
} from "./feeds";

describe("limit clamp", () => {
  it.each([
    [500, 100],
    [0, 25],
    [Number.NaN, 25],
    [-3, 1],
    [0.7, 25],
    [12.9, 12],
    ["40", 40],
    [undefined, 25],
  ])("%s → %s", async (limit, sent) => {
    const get = vi.fn(async () => ({ available: true, data: [] }));
    await createFlowRequests(get).fetchMarketFlow(limit);
    expect(get).toHaveBeenCalledWith(`/uw/market-flow?limit=${sent}`);
    expect(clampLimit(limit)).toBe(sent);
  });
});

describe("option symbols", () => {
  const none = { root: null, expiry: null, side: null, strike: null };
  it.each([
    ["AAPL250117C00150000", { root: "AAPL", expiry: "2025-01-17", side: "call", strike: 150 }],
    [" spy261218p00512500 ", { root: "SPY", expiry: "2026-12-18", side: "put", strike: 512.5 }],
    ["BRKB1250620C00400000", { root: "BRKB1", expiry: "2025-06-20", side: "call", strike: 400 }],
    ["AAPL251317C00150000", none],
    ["AAPL250132C00150000", none],
    ["AAPL250100C00150000", none],
    ["TOOLONG250117C00150000", none],
    ["AAPL250117X00150000", none],
    ["AAPL250117C0015000", none],
    ["", none],
  ])("%s", (text, parsed) => {
    expect(parseOptionSymbol(text)).toEqual(parsed);
  });
});

describe("envelopes and notices", () => {
  it.each([
    [[1, 2], false, "invalid_json", "dashboard.uw.degraded.unavailableTemp"],
    [{ available: false }, false, "internal_error", "dashboard.uw.degraded.unavailableTemp"],
    [{ available: false, reason: "" }, false, "internal_error", "dashboard.uw.degraded.unavailableTemp"],
    [{ available: false, reason: "http_503" }, false, "http_503", "dashboard.uw.degraded.unavailableTemp"],
    [{ available: false, reason: "quota" }, false, "quota", "dashboard.uw.degraded.unavailable"],
    [
      { available: false, reason: "budget_exhausted" },
      false,
      "budget_exhausted",
      "dashboard.uw.degraded.paused",
    ],
    [{ available: false, reason: "disabled" }, false, "disabled", "dashboard.uw.degraded.disabled"],
    [
      { available: false, reason: "api_key_missing" },
      false,
      "api_key_missing",
      "dashboard.uw.degraded.notConfigured",
    ],
    [{ available: false, reason: "timeout" }, false, "timeout", "dashboard.uw.degraded.unreachable"],
    [
      { available: false, reason: "network_error" },
      false,
      "network_error",
      "dashboard.uw.degraded.unreachable",
    ],
    [{ available: "yes", data: [] }, false, "invalid_json", "dashboard.uw.degraded.unavailableTemp"],
    [{ available: true, data: [] }, true, null, "dashboard.uw.degraded.unavailable"],
  ])("%j", (answer, available, reason, key) => {
    const result = normalizeDarkPool(answer);
    expect([result.available, result.reason]).toEqual([available, reason]);
    expect(degradedNoticeKey(result.reason)).toBe(key);
  });

  it("takes flat and nested data, keeps objects with a ticker only", () => {
    const rows = [{ ticker: " aapl ", premium: 5 }, 7, null, { ticker: "" }, { premium: 1 }];
    for (const data of [rows, { data: rows }]) {
      expect(normalizeDarkPool({ available: true, data }).rows.map((r) => r.ticker)).toEqual(["AAPL"]);
    }
  });
});

describe("row mapping", () => {
  it("reads flow rows from either field name", () => {
    const [a, b] = normalizeMarketFlow({
      available: true,
      data: [
        {
          ticker: "NVDA",
          type: "C",
          strike: "120",
          expiry: "2025-01-17",
          total_premium: "1.5e6",
          total_size: 300,
          has_floor: true,
          has_sweep: true,
          rule_name: "Big",
          created_at: "t1",
        },
        {
          ticker: "TSLA",
          option_type: " Put ",
          expiration: "2025-02-21",
          premium: 900,
          volume: "x",
          has_multileg: true,
          alert_rule: "R",
          executed_at: "t2",
        },
      ],
    }).rows;
    expect(a).toEqual({
      ticker: "NVDA",
      side: "call",
      strike: 120,
      expiry: "2025-01-17",
      premium: 1_500_000,
      size: 300,
      tags: ["sweep", "floor"],
      rule: "Big",
      firedAt: "t1",
    });
    expect(b).toMatchObject({
      side: "put",
      expiry: "2025-02-21",
      premium: 900,
      size: null,
      tags: ["multi"],
      rule: "R",
      firedAt: "t2",
    });
  });

  it("keeps a tide point with one premium, sorts by time, drops points with nothing", () => {
    const result = normalizeMarketTide({
      available: true,
      data: [
        { timestamp: "2026-12-16T15:00:00Z", net_call_premium: 10, net_put_premium: 4 },
        { date: "2026-12-16T14:00:00Z", net_call_premium: 3 },
        { net_volume: 5 },
      ],
    });
    expect(result.series.map((p) => [p.timestamp, p.netFlow])).toEqual([
      ["2026-12-16T14:00:00Z", null],
      ["2026-12-16T15:00:00Z", 6],
    ]);
    expect(result.latest?.netFlow).toBe(6);
  });

  it("values a dark-pool print without premium as size times price", () => {
    const [print] = normalizeDarkPool({
      available: true,
      data: [{ ticker: "X", size: 100, price: 2.5, market_center: "D" }],
    }).rows;
    expect(print).toMatchObject({ value: 250, venue: "D" });
  });

  it("reads OI rows through the option symbol, keeping rows whose symbol fails", () => {
    const rows = normalizeOiChange({
      available: true,
      data: [
        { option_symbol: "AAPL250117C00150000", oi_diff_plain: -1200, oi_change: 3.2, curr_oi: 5000 },
        { option_symbol: "MSFT251317C00150000", underlying_symbol: "msft" },
        { option_symbol: "bad" },
      ],
    }).rows;
    expect(rows).toEqual([
      {
        ticker: "AAPL",
        side: "call",
        oiChange: -1200,
        oiGrowthMultiple: 3.2,
        currentOi: 5000,
        strike: 150,
        expiry: "2025-01-17",
      },
      {
        ticker: "MSFT",
        side: "unknown",
        oiChange: null,
        oiGrowthMultiple: null,
        currentOi: null,
        strike: null,
        expiry: "",
      },
    ]);
  });
});
