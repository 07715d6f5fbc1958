import { describe, expect, it } from "vitest";
import type { AssetType } from "../types";
import { analysesFor, analysisPrompt, relatedAnalyses } from "./analyses";
import written from "./analysisPrompts.fixture.json";

// The fixture holds each template as written, with SYM and TYPE standing for the asset.
const expected = (key: keyof typeof written, symbol: string, type: string) =>
  written[key].replaceAll("SYM", symbol).replace("(TYPE)", `(${type})`);

describe("analysis prompts", () => {
  const cases: [keyof typeof written, AssetType, string][] = [
    ["overview", "CRYPTO", "CRYPTO"],
    ["technical", "STOCK", "STOCK"],
    ["market-structure", "FOREX", "FOREX"],
    ["fundamentals", "CRYPTO", "STOCK"],
    ["valuation", "STOCK", "STOCK"],
    ["trading-setup", "COMMODITY", "COMMODITY"],
    ["risk", "STOCK", "STOCK"],
    ["earnings", "FOREX", "STOCK"],
    ["analyst-consensus", "COMMODITY", "STOCK"],
    ["market-context", "COMMODITY", "COMMODITY"],
    ["performance", "CRYPTO", "CRYPTO"],
    ["crypto-market", "STOCK", "CRYPTO"],
    ["order-flow", "FOREX", "CRYPTO"],
    ["forex-macro", "STOCK", "FOREX"],
    ["supply-demand", "CRYPTO", "COMMODITY"],
  ];
  it.each(cases)("%s for a %s asset is the template word for word, naming %s", (key, type, named) => {
    const text = analysisPrompt(key, "XYZ", type);
    expect(text).toBe(expected(key, "XYZ", named));
    expect(text.startsWith(`[Context: XYZ (${named})]\n\n`)).toBe(true);
  });

  it("keeps the dashes and the sub-bullets of the texts", () => {
    const valuation = analysisPrompt("valuation", "AAPL", "STOCK");
    expect(valuation).toContain("1. **Relative Valuation** \u2014 P/E");
    expect(valuation).toContain("\n   - Sector median\n   - 5-year historical average\n");
    expect(valuation).toContain('(or "data limited \u2013 monitor structure")');
    expect(valuation).not.toMatch(/\n{3}/);
  });

  it("writes an unknown key as the overview", () => {
    expect(analysisPrompt("no-such", "BTC", "CRYPTO")).toBe(analysisPrompt("overview", "BTC", "CRYPTO"));
  });
});

describe("analysis menus", () => {
  it.each([
    ["CRYPTO", 8, "overview", "performance"],
    ["FOREX", 7, "overview", "performance"],
    ["STOCK", 11, "overview", "performance"],
    ["COMMODITY", 8, "overview", "performance"],
    ["BOND", 11, "overview", "performance"],
  ])("the %s chip lists %i analyses from %s to %s", (type, count, first, last) => {
    const menu = analysesFor(type);
    expect(menu).toHaveLength(count);
    expect([menu[0], menu.at(-1)]).toEqual([first, last]);
  });

  it("lists type-specific analyses only for their type", () => {
    expect(analysesFor("CRYPTO")).toEqual(expect.arrayContaining(["crypto-market", "order-flow"]));
    expect(analysesFor("FOREX")).toContain("forex-macro");
    expect(analysesFor("COMMODITY")).toEqual(expect.arrayContaining(["supply-demand", "market-context"]));
    expect(analysesFor("STOCK")).not.toEqual(expect.arrayContaining(["crypto-market"]));
    expect(analysesFor("FOREX")).not.toContain("fundamentals");
  });

  it.each([
    ["supply-demand", ["supply-demand", "trading-setup", "risk", "technical", "overview"]],
    ["earnings", ["earnings", "analyst-consensus", "fundamentals", "overview"]],
    ["trading-setup", ["trading-setup", "technical", "risk", "market-context", "overview"]],
    ["overview", ["overview", "overview"]],
    ["risk", ["risk", "overview"]],
  ] as const)("a %s section button offers %j", (section, related) => {
    expect(relatedAnalyses(section)).toEqual(related);
  });
});
