import { describe, expect, it } from "vitest";
import { relatesToContext } from "../../chat/tickers";
import { lookupTranslation, TRANSLATIONS, UI_LOCALES } from "../../foundation/i18n";
import { ANALYSIS_SECTIONS, analysisPrompt } from "./analyses";
import { createAnalysisLauncher } from "./launcher";

function fakeDeps(collapsed: boolean) {
  const calls: string[] = [];
  const launcher = createAnalysisLauncher({
    isChatCollapsed: () => collapsed,
    openChat: () => calls.push("open rail"),
    newChatTab: () => calls.push("new tab"),
    addContext: (item) => calls.push(`context ${JSON.stringify(item)}`),
    send: (title, content) => calls.push(`send ${title} | ${content}`),
    prependQuoteContext: (prompt, symbol, type) => `[BLOCK ${symbol} ${type}]\n\n${prompt}`,
    analysisLabel: (section) => (section === "technical" ? "Análisis técnico" : section),
  });
  return { calls, launcher };
}

describe("the analysis launcher", () => {
  it("opens a collapsed rail, then a new tab with the asset as context, and sends the title and the block before the template", () => {
    const { calls, launcher } = fakeDeps(true);
    launcher.runAnalysis({ symbol: "aapl", type: "STOCK", name: "Apple Inc." }, "technical");
    expect(calls).toEqual([
      "open rail",
      "new tab",
      'context {"symbol":"aapl","type":"STOCK","name":"Apple Inc."}',
      `send Análisis técnico - AAPL | [BLOCK aapl STOCK]\n\n${analysisPrompt("technical", "aapl", "STOCK")}`,
    ]);
  });

  it("leaves an open rail alone and names the context by its symbol when there is no name", () => {
    const { calls, launcher } = fakeDeps(false);
    launcher.ask({ symbol: "MSFT", type: "STOCK" }, "Analyze MSFT FY2024", "prompt");
    expect(calls).toEqual([
      "new tab",
      'context {"symbol":"MSFT","type":"STOCK","name":"MSFT"}',
      "send Analyze MSFT FY2024 | [BLOCK MSFT STOCK]\n\nprompt",
    ]);
  });

  it("opens a collapsed rail for a reported-facts question too", () => {
    const { calls, launcher } = fakeDeps(true);
    launcher.ask({ symbol: "MSFT", type: "STOCK" }, "Analyze MSFT FY2024", "prompt");
    expect(calls.slice(0, 2)).toEqual(["open rail", "new tab"]);
  });
});

describe("the titles the launcher sends", () => {
  // The chat keeps the on-screen block only when the visible text names no other ticker.
  it.each(UI_LOCALES)("in %s name no other ticker than the asset", (locale) => {
    const text = (key: string, params?: Record<string, string>) =>
      lookupTranslation(TRANSLATIONS, locale, key, params);
    const titles = [
      ...ANALYSIS_SECTIONS.map((section) => `${text(`asset.ai.option.${section}.label`)} - AAPL`),
      `${text("asset.evidence.analyze")} AAPL Q3 2025`,
      text("asset.earnings.askTitle", { eps: "1.5", date: "2025-06-30" }),
    ];
    for (const title of titles) expect(relatesToContext(title, ["AAPL"]), title).toBe(true);
  });
});
