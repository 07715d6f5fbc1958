// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { ToolStep } from "../types";
import {
  chipName,
  confidenceOf,
  elapsedText,
  parsePreview,
  progressPhase,
  progressStepLabel,
  queryText,
  resultSummary,
  shortLabel,
  stepsSummary,
  symbolSuffix,
  toolSource,
  visibleSteps,
} from "./steps";

const step = (patch: Partial<ToolStep> = {}): ToolStep => ({
  tool: "get_realtime_quote",
  status: "completed",
  ...patch,
});

describe("toolSource", () => {
  it.each([
    ["get_realtime_quote", "Real-time market data", "blue"],
    ["get_options_flow", "Options-flow data", "red"],
    ["search_sec_filings", "SEC filings", "purple"],
    ["xai_web_search", "Web search", "cyan"],
    ["get_ecb_rate", "Macro data", "green"],
    ["get_etherscan_balance", "On-chain data", "gold"],
    ["get_moralis_tokens", "On-chain data", "cyan"],
    ["get_defillama_tvl", "On-chain data", "green"],
    ["get_finra_short_volume", "Short-interest data", "gold"],
    ["get_eia_weekly", "Energy data", "green"],
    ["get_oecd_cli", "Macro data", "green"],
    ["something_else", "Internal", "neutral"],
  ])("%s -> %s (%s)", (tool, name, tone) => {
    expect(toolSource(tool)).toEqual({ name, tone });
  });
});

describe("chips", () => {
  it.each([
    [{ symbol: "NVDA" }, "(NVDA)"],
    [{ ticker: "AAPL" }, "(AAPL)"],
    [{ symbols: ["A", "B"] }, "(A,B)"],
    [{ symbols: ["A", "B", "C", "D"] }, "(A,B+2)"],
    [{ tickers: ["X", "Y", "Z"] }, "(X,Y+1)"],
    [{ symbols: [] }, ""],
    [{ query: "rates" }, ""],
    [undefined, ""],
  ])("arguments %j give %s", (args, suffix) => {
    expect(symbolSuffix(args as Record<string, unknown> | undefined)).toBe(suffix);
  });

  it("names the public tool, never the vendor's", () => {
    expect(chipName(step({ tool: "xai_web_search", args: { query: "x" } }))).toBe("web_search");
    expect(chipName(step({ args: { symbol: "NVDA" } }))).toBe("get_realtime_quote (NVDA)");
  });

  it.each([
    [step({ status: "running" }), { text: "…" }],
    [step({ status: "failed" }), { key: "chat.steps.failed" }],
    [step(), { key: "chat.steps.ok" }],
    [step({ output_preview: "not json" }), { key: "chat.steps.ok" }],
    [step({ output_preview: "[1,2,3]" }), { key: "chat.steps.unit.itemOther", params: { count: 3 } }],
    [step({ output_preview: "[{}]" }), { key: "chat.steps.unit.itemOne", params: { count: 1 } }],
    [step({ output_preview: '{"data":[1,2]}' }), { key: "chat.steps.unit.rowOther", params: { count: 2 } }],
    [step({ output_preview: '{"results":[1]}' }), { key: "chat.steps.unit.rowOne", params: { count: 1 } }],
    [
      step({ output_preview: '{"meta":1,"bars":[1,2,3,4]}' }),
      { key: "chat.steps.unit.barOther", params: { count: 4 } },
    ],
    [
      step({ output_preview: '{"series":[1,2]}' }),
      { key: "chat.steps.unit.seriesOther", params: { count: 2 } },
    ],
    [
      step({ output_preview: '{"price":1,"change":2}' }),
      { key: "chat.steps.unit.fieldOther", params: { count: 2 } },
    ],
    [
      step({ output_preview: '{"rows":[1,2]}\n... [truncated: 12000 chars]' }),
      { key: "chat.steps.unit.rowOther", params: { count: 2 } },
    ],
    [step({ output_preview: "[1]\n[truncated]" }), { key: "chat.steps.unit.itemOne", params: { count: 1 } }],
    [step({ output_preview: "[unserializable]" }), { key: "chat.steps.ok" }],
  ])("result summary %#", (s, expected) => {
    expect(resultSummary(s)).toEqual(expected);
  });

  it("drops a trailing cut-off mark before parsing", () => {
    expect(parsePreview('{"a":1}\n... [truncated: 5 more]')).toEqual({ a: 1 });
  });
});

describe("stepsSummary", () => {
  it.each([
    [[step({ status: "running" })], [{ key: "chat.steps.analyzing" }]],
    [
      [step(), step({ status: "running" }), step({ status: "running" })],
      [{ key: "chat.steps.analyzingCount", params: { done: 1, total: 3 } }],
    ],
    [[step()], [{ key: "chat.steps.analyzedOne" }]],
    [
      [step(), step({ status: "failed" }), step()],
      [
        { key: "chat.steps.analyzedMany", params: { count: 3 } },
        { key: "chat.steps.failedCount", params: { count: 1 } },
      ],
    ],
  ])("%#", (steps, expected) => {
    expect(stepsSummary(steps)).toEqual(expected);
  });

  it("never shows synthetic steps", () => {
    expect(visibleSteps([step({ synthetic: true }), step({ tool: "get_news" })]).map((s) => s.tool)).toEqual([
      "get_news",
    ]);
  });
});

describe("labels", () => {
  it.each([
    [{ displayName: "Fetching real-time quote for NVDA" }, "quote for NVDA"],
    [{ displayName: "Computing technical summary" }, "technicals"],
    [{ displayName: "Loading stock market summary" }, "market summary"],
    [{ displayName: "Analyzing news sentiment" }, "sentiment"],
    [{ tool: "get_symbol_sentiment" }, "sentiment"],
    [{ tool: "xai_web_search" }, "web search"],
    [{ displayName: "A".repeat(41) }, `${"A".repeat(39)}…`],
    [{ displayName: "A".repeat(40) }, "A".repeat(40)],
  ])("short label of %j is %s", (patch, expected) => {
    expect(shortLabel(step(patch))).toBe(expected);
  });

  it.each([
    [step({ tool: "get_options_chain" }), { key: "chat.ui.progress.tool.optionsChain" }],
    [step({ tool: "get_news_for_ticker" }), { key: "chat.ui.progress.tool.headlines" }],
    [step({ tool: "custom_tool", displayName: "Scanning the tape" }), { text: "Scanning the tape" }],
    [
      step({ tool: "get_custom_thing", displayName: "x".repeat(45) }),
      { key: "chat.answer.reading", params: { name: "custom thing" } },
    ],
    [step({ tool: "search_patents" }), { key: "chat.answer.reading", params: { name: "patents" } }],
  ])("progress label %#", (s, expected) => {
    expect(progressStepLabel(s)).toEqual(expected);
  });

  it("writes the query without hidden keys", () => {
    expect(
      queryText({
        symbol: "NVDA",
        days: 30,
        limit: 5,
        symbols: ["A", "B", "C", "D", "E", "F"],
        filter: { sector: "tech" },
        interval: "1d",
        _trace: "x",
        apiKey: "secret",
        token: "t",
      }),
    ).toBe("NVDA · 30d · limit 5 · symbols: A, B, C, D +2 · filter: … · interval: 1d");
  });
});

describe("progress", () => {
  it.each([
    ["text", [], "generating"],
    ["", [], "connecting"],
    ["", [step({ status: "running", synthetic: true })], "tools"],
    ["", [step()], "processing"],
  ] as const)("content %j with steps %j is %s", (content, steps, phase) => {
    expect(progressPhase(content, steps)).toBe(phase);
  });

  it.each([
    [4999, null],
    [5000, { key: "chat.answer.elapsedSeconds", params: { s: 5 } }],
    [59_900, { key: "chat.answer.elapsedSeconds", params: { s: 59 } }],
    [64_000, { key: "chat.answer.elapsedMinutes", params: { m: 1, s: 4 } }],
  ])("elapsed %d ms", (ms, expected) => {
    expect(elapsedText(ms)).toEqual(expected);
  });
});

describe("confidenceOf", () => {
  it.each([
    ["HIGH", { tier: "high" }],
    ["MODERATE", { tier: "medium" }],
    ["low", { tier: "low" }],
    [0.8, { tier: "high", percent: 80 }],
    [0.5, { tier: "medium", percent: 50 }],
    [0.499, { tier: "low", percent: 50 }],
    [0.12, { tier: "low", percent: 12 }],
    ["unsure", null],
    [undefined, null],
  ])("%j -> %j", (value, expected) => {
    expect(confidenceOf(value)).toEqual(expected);
  });
});
