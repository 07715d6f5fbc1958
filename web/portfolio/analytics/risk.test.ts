// The risk answer's readings on plain values: which figures show, card colours at their bounds,
// the details sentences, the holding-risk cells, tints, the allocation slices and the statistics.
import { describe, expect, it } from "vitest";
import { translate } from "../../foundation/i18n";
import { holdingValue } from "../figures";
import { holding } from "../testing";
import type { RiskMetrics } from "../types";
import { allocationSlices, portfolioStats, ringGradient } from "./allocation";
import {
  availabilityText,
  benchmarkDifference,
  correlationClass,
  detailSentences,
  holdingRiskCells,
  type MetricKey,
  manualBeta,
  metricCards,
  sectorColor,
  sectorsShown,
  type Tone,
} from "./risk";

const t = translate;
const fmt = (value: number, digits: number) => value.toFixed(digits);

describe("availability", () => {
  it.each([
    ["available", 1.25, true, null],
    ["available", Number.NaN, false, null],
    ["available", null, false, null],
    ["available", Number.POSITIVE_INFINITY, false, null],
    ["insufficient_history", 1.25, false, "Insufficient history"],
    ["zero_denominator", 1.25, false, "Ratio cannot be calculated"],
    ["no_priced_holdings", null, false, "Current prices unavailable"],
    ["something_new", 1.25, false, "Availability not reported"],
    [undefined, 1.25, false, "Availability not reported"],
  ])("status %s with %s: shown %s, note %s", (status, value, shown, note) => {
    const metrics: RiskMetrics = {
      sharpeRatio: value,
      riskContext: { availability: { sharpeRatio: status as string } },
    };
    const [card] = metricCards(metrics, t, fmt);
    expect(card!.text).toBe(shown ? "1.25" : "—");
    expect(card!.note).toBe(note);
    expect(availabilityText(status, t)).toBe(note);
  });
});

describe("metric cards", () => {
  const toneOf = (key: MetricKey, value: number): Tone => {
    const metrics: RiskMetrics = { [key]: value, riskContext: { availability: { [key]: "available" } } };
    return metricCards(metrics, t, fmt).find((c) => c.key === key)!.tone;
  };

  it.each<[MetricKey, number, Tone]>([
    ["sharpeRatio", 1.01, "good"],
    ["sharpeRatio", 1, "warn"],
    ["sharpeRatio", 0, "warn"],
    ["sharpeRatio", -0.01, "bad"],
    ["sortinoRatio", 1.51, "good"],
    ["sortinoRatio", 1.5, "warn"],
    ["sortinoRatio", -0.1, "bad"],
    ["maxDrawdown", 9.9, "good"],
    ["maxDrawdown", 10, "warn"],
    ["maxDrawdown", 20, "warn"],
    ["maxDrawdown", 20.1, "bad"],
    ["maxDrawdown", -25, "bad"],
    ["maxDrawdown", -5, "good"],
    ["annualizedVolatility", 14.9, "good"],
    ["annualizedVolatility", 30, "warn"],
    ["annualizedVolatility", 30.1, "bad"],
    ["beta", 0.8, "good"],
    ["beta", 1.0, "good"],
    ["beta", 1.2, "good"],
    ["beta", 1.4, "warn"],
    ["beta", 0.3, "warn"],
    ["beta", 1.5, "warn"],
    ["beta", 1.6, "bad"],
    ["beta", 0.29, "bad"],
    ["alpha", 2.1, "good"],
    ["alpha", 2, "warn"],
    ["alpha", -2, "warn"],
    ["alpha", -2.1, "bad"],
    ["treynorRatio", 10.1, "good"],
    ["treynorRatio", 0, "warn"],
    ["treynorRatio", -1, "bad"],
    ["informationRatio", 5, "none"],
    ["informationRatio", -5, "none"],
    ["rSquared", 70, "good"],
    ["rSquared", 40, "warn"],
    ["rSquared", 39.9, "bad"],
  ])("%s at %s is %s", (key, value, tone) => {
    expect(toneOf(key, value)).toBe(tone);
  });

  it("formats with the card's digits and suffix and names the benchmark in the beta label", () => {
    const metrics: RiskMetrics = {
      maxDrawdown: 12.345,
      beta: 1.234,
      riskContext: { benchmarkSymbol: "QQQ", availability: { maxDrawdown: "available", beta: "available" } },
    };
    const cards = metricCards(metrics, t, fmt);
    expect(cards.map((c) => c.key)).toEqual([
      "sharpeRatio",
      "sortinoRatio",
      "maxDrawdown",
      "annualizedVolatility",
      "beta",
      "alpha",
      "treynorRatio",
      "informationRatio",
      "rSquared",
    ]);
    expect(cards[2]!.text).toBe("12.3%");
    expect(cards[4]).toMatchObject({ label: "Beta (QQQ)", text: "1.23" });
    expect(metricCards({}, t, fmt)[4]!.label).toBe("Beta (not reported)");
  });

  it("the manual beta needs the beta's availability too", () => {
    expect(manualBeta({ beta: 1.1, riskContext: { availability: { beta: "available" } } })).toBe(1.1);
    expect(
      manualBeta({ beta: 1.1, riskContext: { availability: { beta: "benchmark_unavailable" } } }),
    ).toBeNull();
    expect(manualBeta({ beta: 1.1 })).toBeNull();
  });
});

describe("calculation details", () => {
  const utc = (ms: number) => new Date(ms).toISOString();
  const rate = (v: number) => v.toFixed(1);
  const context = {
    benchmarkSymbol: "SPY",
    effectiveDays: 90,
    sample: {
      portfolioDates: ["2026-01-02", "2026-01-05", "2026-01-06"],
      portfolioReturns: [0.1, 0.2, 0.3],
      alignedBenchmarkReturns: [0.1, 0.2],
    },
    assumptions: { riskFreeRateAnnual: 0.0425, annualizationPeriods: 252, fxMethod: "current_rates" },
    calculatedAt: "2026-01-07T15:30:00Z",
  };

  it("with coverage, context and a valid time: every sentence in order", () => {
    const lines = detailSentences(
      {
        riskCoverage: { holdingsIncluded: 4, holdingsTotal: 5, excludedSymbols: ["ACME", "ZZZ"] },
        riskContext: context,
      },
      t,
      utc,
      rate,
    );
    expect(lines).toEqual([
      "4 of 5 manual holdings have a current price. This is a count of positions, not wealth or historical coverage. Excluded ACME, ZZZ.",
      "Benchmark SPY. Query window 90 calendar days. Sample 3 returns, 2 aligned benchmark returns. 2026-01-02 to 2026-01-06.",
      "Fixed risk-free assumption 4.3% per year. Annualization uses 252 periods. These are model assumptions.",
      t("portfolio.risk.minimum"),
      "Current exchange rates are applied to historical prices. Historical currency returns are excluded.",
      "Calculated 2026-01-07T15:30:00.000Z UTC. Calculation time, not market observation time.",
    ]);
  });

  it("an fx note replaces the current-rates sentence and comes last", () => {
    const lines = detailSentences(
      { riskContext: context, fxNote: "EUR holdings converted at spot." },
      t,
      utc,
      rate,
    );
    expect(lines).not.toContain(t("portfolio.risk.fxCurrent"));
    expect(lines.at(-1)).toBe("EUR holdings converted at spot.");
  });

  it.each([["not a time"], [""], [undefined]])("calculatedAt %s drops its sentence", (calculatedAt) => {
    const lines = detailSentences({ riskContext: { ...context, calculatedAt } }, t, utc, rate);
    expect(lines.some((l) => l.startsWith("Calculated"))).toBe(false);
    expect(lines).toHaveLength(4);
  });

  it("without context: the one not-reported sentence; no excluded part without exclusions", () => {
    expect(
      detailSentences(
        { riskCoverage: { holdingsIncluded: 2, holdingsTotal: 2, excludedSymbols: [] } },
        t,
        utc,
        rate,
      ),
    ).toEqual([
      "2 of 2 manual holdings have a current price. This is a count of positions, not wealth or historical coverage.",
      "Calculation context and metric availability were not reported.",
    ]);
  });
});

describe("holding risk, tints and the benchmark difference", () => {
  it("a cell shows only when available and finite; its tooltip is the availability text", () => {
    const cells = holdingRiskCells(
      {
        symbol: "AAPL",
        weight: 40,
        volatility: 22.46,
        beta: 1.1,
        sharpe: Number.NaN,
        maxDrawdown: -12.34,
        availability: {
          volatility: "available",
          beta: "insufficient_history",
          sharpe: "available",
          maxDrawdown: "available",
        },
      },
      t,
      fmt,
    );
    expect(cells).toEqual([
      { text: "22.5%", title: null },
      { text: "—", title: "Insufficient history" },
      { text: "—", title: null },
      { text: "-12.3%", title: null },
    ]);
  });

  it.each([
    [0.7, "red"],
    [0.69, "orange"],
    [0.3, "orange"],
    [-0.3, "zinc"],
    [-0.31, "sky"],
    [-0.7, "sky"],
    [-0.71, "green"],
  ])("correlation %s is tinted %s", (value, colour) => {
    expect(correlationClass(value)).toContain(colour);
  });

  it("sector colours and the all-unknown rule", () => {
    expect(sectorColor("Technology")).toBe("#38bdf8");
    expect(sectorColor("Unknown")).toBe("#52525b");
    expect(sectorColor("Shipping")).toBe("#787b86");
    expect(sectorColor("constructor")).toBe("#787b86");
    expect(sectorsShown([{ sector: "Unknown", weight: 100, value: 5 }])).toBe(false);
    expect(sectorsShown([])).toBe(false);
    expect(
      sectorsShown([
        { sector: "Energy", weight: 10, value: 5 },
        { sector: "Unknown", weight: 90, value: 5 },
      ]),
    ).toBe(true);
  });

  it.each([
    [[{ date: "d", portfolioReturn: 104.256, benchmarkReturn: 102.1 }], 2.16],
    [[{ date: "d", portfolioReturn: 99, benchmarkReturn: 101.014 }], -2.01],
    [[], null],
  ])("difference of %j is %s", (rows, expected) => {
    expect(benchmarkDifference(rows)).toBe(expected);
  });
});

describe("allocation and statistics", () => {
  const holdings = [
    holding("aapl", { marketValue: 300 }),
    holding("btc", { assetType: "CRYPTO", marketValue: 600 }),
    holding("gone", { marketValue: 0 }),
    holding("eur", { assetType: "FOREX", marketValue: 100, unrealizedPL: -5 }),
  ];

  it("slices worth more than 0, largest first, with shares and colours by type", () => {
    const slices = allocationSlices(holdings, holdingValue);
    expect(slices.map((s) => [s.symbol, s.share, s.color])).toEqual([
      ["BTC", 60, "#f59e0b"],
      ["AAPL", 30, "#38bdf8"],
      ["EUR", 10, "#818cf8"],
    ]);
    expect(ringGradient(slices)).toBe(
      "conic-gradient(#f59e0b 0deg 216deg, #38bdf8 216deg 324deg, #818cf8 324deg 360deg)",
    );
    expect(allocationSlices([holding("z", { marketValue: 0 })], holdingValue)).toEqual([]);
  });

  it("the rest of the ring is its own colour when the slices do not close it", () => {
    expect(ringGradient([])).toBe("conic-gradient(#1e222d 0deg 360deg)");
  });

  it("counts, cost basis, the first largest on ties and wins against losses", () => {
    const stats = portfolioStats(
      [
        holding("a", { marketValue: 500, quantity: 2, avgCost: 10, unrealizedPL: 5 }),
        holding("b", { marketValue: 500, quantity: 1, avgCost: Number.NaN, unrealizedPL: 0 }),
        holding("c", { assetType: "CRYPTO", marketValue: 0, quantity: 3, avgCost: 1, unrealizedPL: -1 }),
      ],
      holdingValue,
    );
    expect(stats).toEqual({
      holdings: 3,
      costBasis: 23,
      largest: { symbol: "A", share: 50 },
      assetTypes: 2,
      wins: 1,
      losses: 1,
    });
  });
});
