// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import {
  cikDigits,
  createFlowApi,
  insiderSymbol,
  isInsiderName,
  normalizeInsiderAggregate,
  normalizeShortVolume,
} from "./api";

describe("insider names", () => {
  it.each([
    ["Søren Ødegård", true],
    ["Jean-Luc O'Brien Jr.", true],
    ["J", false],
    ["3M Holdings", false],
    [`A${"b".repeat(80)}`, true],
    [`A${"b".repeat(81)}`, false],
    ["Robert; DROP", false],
  ])("%s passes: %s", (name, ok) => {
    expect(isInsiderName(name)).toBe(ok);
  });

  it.each([
    ["CIK0001234567", "0001234567"],
    [" cik42 ", "42"],
    ["12345678901", null],
    ["12a", null],
    ["", null],
    [null, null],
  ])("CIK %j sends %j", (cik, digits) => {
    expect(cikDigits(cik)).toBe(digits);
  });

  it("maps APPL to AAPL and leaves others", () => {
    expect([insiderSymbol("APPL"), insiderSymbol("MSFT")]).toEqual(["AAPL", "MSFT"]);
  });
});

describe("requests", () => {
  const setup = (answer: unknown = { symbol: "X", insider: {} }) => {
    const get = vi.fn(async (_path: string) => answer);
    return { get, api: createFlowApi(get) };
  };

  it("checks inputs before asking", async () => {
    const { get, api } = setup();
    await expect(api.fetchShortVolume("  ")).rejects.toThrow("Short volume: symbol is required");
    await expect(api.fetchInsiderAggregated("")).rejects.toThrow("Insider: symbol is required");
    await expect(api.fetchInsiderHistory(" ")).rejects.toThrow("Insider history: name is required");
    await expect(api.fetchInsiderHistory("3M Trust")).rejects.toThrow("Insider history: invalid name");
    expect(get).not.toHaveBeenCalled();
  });

  it("encodes the symbol and name, and sends a CIK only when it is 1 to 10 digits", async () => {
    const { get, api } = setup();
    await api.fetchShortVolume(" BRK.B&x ");
    await api.fetchInsiderAggregated("AAPL");
    await api.fetchInsiderHistory("Søren Ødegård", 90, "CIK0001234567");
    await api.fetchInsiderHistory("Jane Doe", 365, "12345678901");
    expect(get.mock.calls.map(([path]) => path)).toEqual([
      "/finra/short-volume?symbol=BRK.B%26x&days=30",
      "/insider/aggregated?symbol=AAPL&days=90",
      "/insider/by-name?name=S%C3%B8ren%20%C3%98deg%C3%A5rd&days=90&cik=0001234567",
      "/insider/by-name?name=Jane%20Doe&days=365",
    ]);
  });
});

describe("answers", () => {
  it.each([
    [() => normalizeShortVolume("x"), "Short volume: payload is not an object"],
    [() => normalizeShortVolume({}), "Short volume: missing symbol"],
    [() => normalizeInsiderAggregate([]), "Insider: payload is not an object"],
    [() => normalizeInsiderAggregate({ symbol: "" }), "Insider: missing symbol"],
  ])("refuses a malformed answer (%#)", (read, message) => {
    expect(read).toThrow(message);
  });

  it("reads short volume with its defaults", () => {
    const out = normalizeShortVolume(
      { symbol: "TSLA", summary: { trend: "up", squeezeFlag: "true" } },
      () => "now",
    );
    expect(out).toMatchObject({ windowDays: 30, asOf: "now", series: [] });
    expect(out.summary).toEqual({
      latest: null,
      avgShortPercent: null,
      trend: "stable",
      sampleSize: 0,
      squeezeFlag: false,
    });
  });

  it("keeps only buy and sell clusters and maps unknown trade types", () => {
    const out = normalizeInsiderAggregate({
      symbol: "AAPL",
      clusters: [{ date: "d", direction: "buy" }, { date: "d", direction: "hold" }, { direction: "sell" }],
      topTransactions: [{ type: "P" }, { type: "G" }],
    });
    expect(out.clusters.map((c) => c.direction)).toEqual(["buy"]);
    expect(out.topTransactions.map((t) => t.type)).toEqual(["P", "other"]);
    expect(out.summary.netBuying).toBe(false);
  });
});
