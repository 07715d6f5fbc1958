// @vitest-environment node
import { describe, expect, it } from "vitest";
import { buildLlmContent, MAX_CHAT_MESSAGE_CHARS, PERSONA_TAGS, stripOnScreenState } from "./llmContent";
import type { ChatContextItem } from "./types";

const AAPL: ChatContextItem = { symbol: "AAPL", type: "STOCK", name: "Apple" };
const BTC: ChatContextItem = { symbol: "BTC-USD", type: "CRYPTO" };

describe("buildLlmContent", () => {
  it.each([
    ["no chips, no persona", "How are markets?", [], null, "How are markets?"],
    ["one chip", "Price?", [AAPL], null, "[Context: AAPL (STOCK)]\n\nPrice?"],
    [
      "two chips and the trader persona",
      "Which is stronger?",
      [AAPL, BTC],
      "trader",
      "[Compare assets: AAPL (STOCK) and BTC-USD (CRYPTO)]\n\nWhich is stronger?\n\n[Persona: trader — entry/exit/stop levels, momentum, no thesis essays]",
    ],
    [
      "persona only",
      "Outlook?",
      [],
      "pm",
      "Outlook?\n\n[Persona: PM — risk-adjusted, position-sizing, correlation-aware]",
    ],
  ] as const)("%s", (_name, text, chips, persona, expected) => {
    expect(buildLlmContent(text, chips, persona)).toBe(expected);
  });

  it("has the three persona tags and the message limit", () => {
    expect(PERSONA_TAGS.analyst).toBe(
      "[Persona: analyst — bullets densos, sources visibles, valuation-first]",
    );
    expect(MAX_CHAT_MESSAGE_CHARS).toBe(10000);
  });
});

describe("stripOnScreenState", () => {
  it("drops the on-screen block up to its first blank line", () => {
    expect(stripOnScreenState("[ON_SCREEN STATE]\nprice: 1\n\nWhat about MSFT?")).toBe("What about MSFT?");
  });
  it("leaves other texts unchanged", () => {
    expect(stripOnScreenState("Hello\n\nworld")).toBe("Hello\n\nworld");
    expect(stripOnScreenState("[ON_SCREEN STATE] no blank line")).toBe("[ON_SCREEN STATE] no blank line");
  });
});
