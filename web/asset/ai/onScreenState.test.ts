import { describe, expect, it } from "vitest";
import { stripOnScreenState } from "../../chat/llmContent";
import { type AssetDataCacheEntry, emptyCacheEntry } from "../cache";
import { ENGLISH_EVIDENCE_LABELS, evidenceLabels } from "../facts/labels";
import type { AssetType, QuoteSnapshot } from "../types";
import { createQuoteContext, onScreenStateBlock } from "./onScreenState";
import { plainDecimal } from "./plainDecimal";

const FETCHED = Date.UTC(2026, 0, 5, 15, 30, 0);
const quote = (extra: Partial<QuoteSnapshot> = {}): QuoteSnapshot => ({
  symbol: "AAPL",
  price: 100,
  change: 1.5,
  changePercent: 1.5,
  volume: 52_300_000,
  timestamp: FETCHED,
  changeAvailable: true,
  ...extra,
});
const entry = (extra: Partial<AssetDataCacheEntry> = {}): AssetDataCacheEntry => ({
  ...emptyCacheEntry(FETCHED),
  quote: quote(),
  ...extra,
});

const block = (e: AssetDataCacheEntry | null, type: AssetType = "STOCK", now = FETCHED) =>
  onScreenStateBlock({ symbol: "AAPL", type, entry: e, now, labels: ENGLISH_EVIDENCE_LABELS });
const lines = (text: string | null) => (text ?? "").split("\n");

const EVIDENCE = {
  version: 1,
  epsBasis: { basicEps: "basic", dilutedEps: "unknown" },
  fcfBasis: "operating_minus_abs_capex",
  income: {
    startDate: "2025-07-01",
    endDate: "2025-09-30",
    currency: "USD",
    fiscalYear: "2025",
    fields: {
      revenue: { sourceField: "Revenues", unit: "USD" },
      basicEps: { sourceField: "EPS", unit: "USD/share" },
    },
  },
  cashFlow: null,
  balance: {
    startDate: null,
    endDate: "2025-09-30",
    currency: "USD",
    fiscalYear: "2025",
    fields: {},
  },
};

describe("the on-screen state block", () => {
  it("leaves the prompt alone for a symbol never loaded, and reads the newest entry of any age otherwise", () => {
    let now = FETCHED;
    const entries: Record<string, AssetDataCacheEntry> = {};
    const prepend = createQuoteContext({
      entries: () => entries,
      now: () => now,
      labels: () => ENGLISH_EVIDENCE_LABELS,
    });
    expect(prepend("Hello", "AAPL", "STOCK")).toBe("Hello");
    entries["AAPL:1Y"] = entry({ quote: quote({ price: 90 }), fetchedAt: FETCHED - 1000 });
    entries["AAPL:3M"] = entry();
    entries["AAPLX:3M"] = entry({ quote: quote({ price: 5 }), fetchedAt: FETCHED + 5000 });
    entries["MSFT:3M"] = { ...entry(), quote: null };
    now = FETCHED + 600_000;
    const text = prepend("Hello", "aapl", "STOCK");
    expect(text).toMatch(
      /^\[ON_SCREEN STATE for aapl \(STOCK\) — verified live data from the user's terminal, fetched 2026-01-05T15:30:00\.000Z \(600s ago\)\]\n- Price: USD 100\.00 /,
    );
    expect(text.endsWith("surface the conflict explicitly.\n\nHello")).toBe(true);
    expect(text.split("\n\n")).toHaveLength(2);
    expect(prepend("Hello", "MSFT", "STOCK")).toBe("Hello");
    expect(stripOnScreenState(text)).toBe("Hello");
    expect(stripOnScreenState(`Hello ${text}`)).toBe(`Hello ${text}`);
  });

  it("rounds the age to whole seconds", () => {
    expect(lines(block(entry(), "STOCK", FETCHED + 1499))[0]).toContain("(1s ago)]");
    expect(lines(block(entry(), "STOCK", FETCHED + 1500))[0]).toContain("(2s ago)]");
  });

  it.each([
    ["a priced quote", quote(), "- Price: USD 100.00 (+1.50%), vol 52.30M"],
    ["price 0", quote({ price: 0 }), "- Price: unavailable on screen (no verified quote loaded)"],
    [
      "a falling quote without volume",
      quote({ changePercent: -2.345, volume: 0, currency: "eur" }),
      "- Price: EUR 100.00 (-2.35%)",
    ],
    ["no change percent", quote({ changePercent: Number.NaN, volume: 999 }), "- Price: USD 100.00, vol 999"],
    [
      "billions",
      quote({ changePercent: 0, volume: 1_234_000_000 }),
      "- Price: USD 100.00 (+0.00%), vol 1.23B",
    ],
    [
      "a sub-cent coin",
      quote({ price: 0.001234, volume: 1500 }),
      "- Price: USD 0.001234 (+1.50%), vol 1.50K",
    ],
  ])("states %s as its price line", (_name, q, line) => {
    const type = q.price < 1 && q.price > 0 ? "CRYPTO" : "STOCK";
    expect(lines(block(entry({ quote: q }), type))[1]).toBe(line);
  });

  it("writes the 52-week range with an en dash and English grouping", () => {
    const text = block(entry({ quote: quote({ week52Low: 1234.5, week52High: 20_000 }) }));
    expect(lines(text)).toContain("- 52W range: 1,234.50 – 20,000.00");
    expect(block(entry({ quote: quote({ week52Low: 1 }) }))).not.toContain("52W");
  });

  it("states the technical summary, the averages' alignment and the price against them", () => {
    const technicalSummary = {
      rsi: { value: 61.26, interpretation: "neutral" },
      sma: { sma20: 105, sma50: 100, sma200: 95 },
      macd: { value: 1.23456, signal: 1, histogram: 0, interpretation: "bullish" },
      bbands: { lower: 90, middle: 1000, upper: 1100.555, position: "above_upper" },
    };
    const out = lines(block(entry({ technicalSummary })));
    expect(out.slice(2, 7)).toEqual([
      "- RSI(14): 61.3 (neutral)",
      "- SMAs: 20=105.00, 50=100.00, 200=95.00 (aligned up)",
      "- Price vs SMAs (computed, authoritative): price BELOW SMA20 (-4.8%), ABOVE SMA50 (+0.0%), ABOVE SMA200 (+5.3%)",
      "- MACD(12,26,9): 1.2346 / Signal 1.0000 / Histogram +0.0000 (bullish)",
      "- Bollinger(20): Lower 90.00, Middle 1,000.00, Upper 1,100.56 (above upper)",
    ]);
  });

  it.each([
    [{ sma20: 95, sma50: 100, sma200: 105 }, "- SMAs: 20=95.00, 50=100.00, 200=105.00 (aligned down)"],
    [{ sma20: 95, sma50: 100, sma200: 0 }, "- SMAs: 20=95.00, 50=100.00"],
    [{ sma20: 0.5, sma50: 0.4 }, "- SMAs: 20=0.5000, 50=0.4000"],
  ])("writes the averages %j as %s", (sma, line) => {
    const q = quote({ price: 0.45 });
    expect(lines(block(entry({ quote: q, technicalSummary: { sma } }), "CRYPTO"))).toContain(line);
  });

  it("leaves out the price against the averages without a valid price", () => {
    const text = block(entry({ quote: quote({ price: 0 }), technicalSummary: { sma: { sma50: 100 } } }));
    expect(text).toContain("- SMAs: 50=100.00");
    expect(text).not.toContain("Price vs SMAs");
  });

  it("states key statistics and reported facts for a stock only", () => {
    const fundamentals = {
      keyStats: { marketCap: 3.2e12, peRatio: 31.27, dividendYield: 0 },
      financials: [
        {
          period: "Q3 2025",
          endDate: "2025-09-30",
          revenue: 94_930_000_000,
          basicEps: 1e-7,
          evidence: EVIDENCE,
        },
      ],
    };
    const earnings = { evidence: { version: 1 }, history: [] };
    const stock = lines(block(entry({ fundamentals, earnings })));
    expect(stock).toContain("- Fundamentals: MCap 3200.00B, P/E 31.3");
    const facts = stock.find((l) => l.startsWith("- Reported financial facts"));
    expect(facts).toBe(
      "- Reported financial facts (newest first): Q3 2025; Income · End: 2025-09-30 · Start: 2025-07-01 · Currency: USD; " +
        "Cash flow · End: Not reported · Start: Not reported · Currency: Not reported; Balance · As of: 2025-09-30 · Currency: USD; " +
        "revenue 94930000000 (Unit / scale: USD · Currency: USD); basicEps 0.0000001 (Unit / scale: USD/share · Currency: USD; EPS basis: Basic). " +
        "Margins, QoQ and TTM withheld: period coverage, units and accounting scope not certified. " +
        "Duration and comparability not certified. Dated points are isolated facts, not a comparable trend.",
    );
    for (const type of ["CRYPTO", "FOREX", "COMMODITY"] as const) {
      const other = block(entry({ fundamentals, earnings }), type);
      expect(other).not.toContain("Fundamentals:");
      expect(other).not.toContain("Reported");
    }
  });

  it("writes the notes in English whatever labels the interface has", () => {
    const fundamentals = { financials: [{ period: "FY", revenue: 1, evidence: { version: 2 } }] };
    const text = onScreenStateBlock({
      symbol: "AAPL",
      type: "STOCK",
      entry: entry({ fundamentals }),
      now: FETCHED,
      labels: ENGLISH_EVIDENCE_LABELS,
    });
    expect(text).toContain("FY; Income · End: Not reported");
    expect(evidenceLabels("es").unknown).not.toBe("Not reported");
  });

  it("states the cached earnings, legacy and mixed currencies included", () => {
    const row = (periodEnd: string, eps: number, currency: string) => ({
      epsActual: eps,
      evidence: {
        version: 1,
        source: "income_statement",
        periodEnd,
        currency,
        epsActual: { status: "available", basis: "diluted" },
      },
    });
    const mixed = {
      evidence: { version: 1 },
      history: [row("2025-06-30", 1.5, "USD"), row("2025-03-31", 1.25, "EUR")],
      nextEarnings: {
        evidence: {
          version: 1,
          source: "earnings_calendar",
          scheduledReportDate: "2025-10-30",
          epsEstimate: { status: "available" },
        },
        epsEstimate: 1.6,
      },
    };
    const text = block(entry({ earnings: mixed }));
    expect(lines(text)).toContain(
      "- Reported EPS (statement period end; currency differs by row): 2025-06-30 EPS 1.5 (diluted; currency USD) | 2025-03-31 EPS 1.25 (diluted; currency EUR); " +
        "Historical EPS consensus and surprise: not available on screen; do not infer a beat or miss; " +
        "Next earnings scheduled 2025-10-30 (calendar date, not confirmed): EPS estimate 1.6, revenue estimate not reported; estimate currency and observation time not reported",
    );
    const legacy = {
      history: [
        { date: "2025-05-01", epsActual: 0 },
        { date: "x", epsActual: 2 },
      ],
    };
    expect(block(entry({ earnings: legacy }))).toContain(
      "- Reported EPS (legacy response: date meaning not reported; currency not reported): date not reported EPS 2 (basis not reported); Historical",
    );
  });
});

describe("plainDecimal", () => {
  it.each([
    [1e-7, "0.0000001"],
    [1.5e-10, "0.00000000015"],
    [-2.5e-7, "-0.00000025"],
    [1e21, "1000000000000000000000"],
    [1.2345e22, "12345000000000000000000"],
    [0.1, "0.1"],
    [94930000000, "94930000000"],
    [-0, "0"],
    [Number.NaN, ""],
  ])("writes %s as %s", (value, text) => {
    expect(plainDecimal(value)).toBe(text);
  });
});
