import { describe, expect, it } from "vitest";
import darkPoolRows from "./fixtures/dark-pool-rows.txt?raw";
import oiSectionSix from "./fixtures/oi-section-six.txt?raw";
import plainEarnings from "./fixtures/plain-earnings.txt?raw";
import quickCompare from "./fixtures/quick-compare.txt?raw";
import uoaNoRows from "./fixtures/uoa-no-rows.txt?raw";
import { formatCount, formatMoney, unusualOptionsRow } from "./format";
import { menuPodOf } from "./options";
import { buildWidgetAiRequest } from "./request";
import { DEFAULT_WIDGET_AI_READERS, useWidgetAiSources, type WidgetAiReaders } from "./sources";

const readers = (patch: Partial<WidgetAiReaders>): WidgetAiReaders => ({
  ...DEFAULT_WIDGET_AI_READERS,
  ...patch,
});

describe("whole prompts", () => {
  it.each([
    ["a plain option", "earnings", "Earnings", "fundamental-quality", readers({}), plainEarnings],
    [
      "a rows option without rows",
      "unusual-options",
      "Unusual Options",
      "uoa-net-flow-read",
      readers({}),
      uoaNoRows,
    ],
    [
      "a rows option with rows",
      "dark-pool-prints",
      "Dark-Pool Prints",
      "dp-standout-prints",
      readers({
        darkPool: () => ({
          available: true,
          rows: [
            { ticker: "NVDA", size: 1250, price: 131.5, value: 171_000, venue: "FINRA ADF", time: "10:42" },
            { ticker: "AMD", size: 40, price: null, value: null, venue: "  ", time: null },
          ],
        }),
      }),
      darkPoolRows,
    ],
    [
      "a quick compare option",
      "quick-compare",
      "Quick Compare",
      "compare-divergence-map",
      readers({
        quickCompare: () => ({
          symbols: [
            { symbol: "AAPL", assetType: "stock" },
            { symbol: "BTC", assetType: "crypto" },
          ],
          mode: "return",
          window: "3M",
        }),
      }),
      quickCompare,
    ],
    [
      "an option with the extra section-6 line",
      "oi-change",
      "OI Change",
      "oi-squeeze-risk",
      readers({
        openInterest: () => ({
          available: true,
          rows: [
            {
              ticker: "TSLA",
              side: "call",
              strike: 250,
              expiry: "2026-12-18",
              oiChange: 12_500,
              oiGrowth: 3.21,
              currentOi: 18_000,
            },
            { ticker: "SPY", side: "put", oiChange: 800 },
          ],
        }),
      }),
      oiSectionSix,
    ],
  ])("%s", (_case, widgetId, title, optionId, sources, golden) => {
    const request = buildWidgetAiRequest(widgetId, title, optionId, sources);
    expect(`${request?.prompt}\n`).toBe(golden);
  });

  it("carries the label and agent, and reads the installed readers at the moment of building", () => {
    const rows = [{ ticker: "AAPL", side: "put", premium: 2_000_000, size: 3_000, tags: ["sweep", "floor"] }];
    const restore = useWidgetAiSources
      .getState()
      .provide({ unusualOptions: () => ({ available: true, rows }) });
    try {
      const request = buildWidgetAiRequest("unusual-options", "Unusual Options", "uoa-sweep-vs-block");
      expect(request?.label).toBe("Sweep vs Block Interpretation - Unusual Options");
      expect(request?.forceAgent).toBe("market_overview");
      expect(request?.prompt).toContain(
        "\n1. AAPL | put | strike n/a | exp n/a | premium $2.00M | size 3.0K | SWEEP+FLOOR\n",
      );
    } finally {
      restore();
    }
    expect(buildWidgetAiRequest("unusual-options", "U", "uoa-sweep-vs-block")?.prompt).toContain(
      "\nNo rows are currently loaded in this widget.\n",
    );
  });

  it.each([
    ["a feed that is unavailable", { available: false, rows: [{ ticker: "X", side: "call" }] }],
    ["a feed with no rows", { available: true, rows: [] }],
  ])("%s gives the no-rows line", (_case, feed) => {
    const prompt = buildWidgetAiRequest(
      "unusual-options",
      "U",
      "uoa-next-session",
      readers({ unusualOptions: () => feed }),
    )?.prompt;
    expect(prompt).toContain("[Unusual options flow alerts]\nNo rows are currently loaded in this widget.\n");
    expect(prompt).not.toContain("1. X");
  });

  it.each([
    ["an unknown widget", "pin:abc", "macro-regime"],
    ["an option of another pod", "earnings", "macro-regime"],
    ["an inherited key", "constructor", "macro-regime"],
  ])("builds nothing for %s", (_case, widgetId, optionId) => {
    expect(buildWidgetAiRequest(widgetId, "T", optionId)).toBeNull();
  });

  it("builds the lists that have no menu", () => {
    expect(buildWidgetAiRequest("macro-dashboard", "Macro", "rates-stress")?.forceAgent).toBe("macro_fomc");
    expect(buildWidgetAiRequest("energy-panel", "Energy", "cross-asset-energy")?.label).toBe(
      "Cross-Asset Transmission - Energy",
    );
  });
});

describe("widget ids", () => {
  it.each([
    ["earnings", "Company Fundamentals Pod", "fundamental-quality"],
    ["movers", "Equity Structure Pod", "internals-read"],
    ["insider-activity", "Flow Pod", "insider-cluster-quality"],
    ["short-volume", "Flow Pod", "short-squeeze-pressure"],
    ["prediction-markets", "Flow Pod", "flow-conviction"],
    ["unusual-options", "Options Flow Pod", "uoa-net-flow-read"],
    ["oi-change", "Options Flow Pod", "oi-new-positioning-vs-unwind"],
    ["dark-pool-prints", "Dark Pool Pod", "dp-accumulation-vs-distribution"],
    ["onchain-panel", "Crypto Pod", "onchain-health"],
    ["ai-summary", "Personal Desk Pod", "desk-priority"],
    ["sector-heatmap", "Heatmap Pod", "heatmap-breadth-leadership"],
    ["quick-compare", "Quick Compare Pod", "compare-relative-strength"],
    ["morning-brief-inline", "Morning Brief Pod", "brief-catalyst-priority"],
  ])("%s shows the %s with %s recommended", (widgetId, podName, recommended) => {
    const pod = menuPodOf(widgetId);
    expect(pod?.name).toBe(podName);
    expect(pod?.options.filter((option) => option.recommended).map((option) => option.id)).toEqual([
      recommended,
    ]);
  });

  it.each([
    "dividend-calendar",
    "macro-dashboard",
    "treasury-yields",
    "market-breadth",
    "ipo-calendar",
    "energy-panel",
    "commodities-forex",
    "global-markets",
    "market-tide",
    "pin:1",
  ])("%s shows no menu", (widgetId) => {
    expect(menuPodOf(widgetId)).toBeNull();
  });
});

describe("formats", () => {
  it.each([
    [null, "n/a", "n/a"],
    [Number.NaN, "n/a", "n/a"],
    [0, "$0", "0"],
    [950, "$950", "950"],
    [999.6, "$1000", "999.6"],
    [1_000, "$1.0K", "1.0K"],
    [12_345, "$12.3K", "12.3K"],
    [999_999, "$1000.0K", "1000.0K"],
    [1_000_000, "$1.00M", "1000.0K"],
    [1_250_000, "$1.25M", "1250.0K"],
  ])("%s is money %s and count %s", (value, money, count) => {
    expect(formatMoney(value)).toBe(money);
    expect(formatCount(value)).toBe(count);
  });

  it("writes a flow row with its strike, expiry and standard tag", () => {
    expect(
      unusualOptionsRow({
        ticker: "MSFT",
        side: "call",
        strike: 410,
        expiry: "2026-12-18",
        premium: 950,
        size: 950,
      }),
    ).toBe("MSFT | call | strike 410 | exp 2026-12-18 | premium $950 | size 950 | STD");
  });
});
