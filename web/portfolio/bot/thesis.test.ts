// @vitest-environment node
import { describe, expect, it } from "vitest";
import { isClosedTrade, parseSignals, parseThesis, signalTone, thesisSummary } from "./thesis";

describe("thesis", () => {
  it.each([
    ["missing", undefined, {}],
    ["a number", 7, {}],
    ["a list", ["a"], {}],
    ["an object", { summary: "s", stop: 9 }, { summary: "s", stop: 9 }],
    ["JSON text of an object", '{"rationale":"r","target":12}', { rationale: "r", target: 12 }],
    ["plain text", "Buy the dip <b>now</b>", { summary: "Buy the dip <b>now</b>" }],
    ["JSON text of a number", "42", { summary: "42" }],
  ])("reads %s", (_name, raw, expected) => {
    expect(parseThesis(raw)).toEqual(expected);
  });

  it.each([
    [{ summary: "a", rationale: "b" }, "a"],
    [{ summary: " ", rationale: "b", text: "c" }, "b"],
    [{ entryReason: "e", text: "t" }, "e"],
    [{ text: "t" }, "t"],
    [{ stop: 1 }, null],
  ])("takes the first present summary line of %j", (thesis, expected) => {
    expect(thesisSummary(thesis)).toBe(expected);
  });

  it("counts a trade as closed by its status or its closing time", () => {
    expect(isClosedTrade({ status: "CLOSED", closedAt: null })).toBe(true);
    expect(isClosedTrade({ status: "OPEN", closedAt: "2026-01-02T00:00:00Z" })).toBe(true);
    expect(isClosedTrade({ status: "OPEN", closedAt: null })).toBe(false);
  });
});

describe("signals", () => {
  it.each([
    ["missing", undefined, []],
    ["a list, texts only", ["a", 3, "", "b"], ["a", "b"]],
    ["an object of flags", { first: true, empty: "", third: "yes", off: false, n: 1 }, ["first", "third"]],
    ["one text", "trend", ["trend"]],
  ])("reads %s", (_name, raw, expected) => {
    expect(parseSignals(raw)).toEqual(expected);
  });

  it.each([
    ["Stop loss tightened", "risk"],
    ["BEARISH divergence", "risk"],
    ["Overbought RSI", "risk"],
    ["volatility expanding", "warning"],
    ["Trim into strength", "warning"],
    ["near resistance", "warning"],
    ["breakout confirmed", "neutral"],
  ])("tone of %s is %s", (signal, tone) => {
    expect(signalTone(signal)).toBe(tone);
  });
});
