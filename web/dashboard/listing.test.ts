// @vitest-environment node
import { describe, expect, it } from "vitest";
import { decorateRegionalCodes, listingBadge, listingDescriptor, normalizeListingSymbol } from "./listing";

const shortNames = (symbol: string) => ({ "0700.HK": "Tencent" })[symbol];

describe("listing symbols", () => {
  it.each([
    ["0700.HK", shortNames, "Tencent"],
    ["0700.HK", undefined, "0700"],
    ["9988.HK", shortNames, "9988"],
    ["BRK.B", shortNames, "BRK.B"],
    ["SAP.XETRA", shortNames, "SAP"],
    ["AAPL", shortNames, "AAPL"],
    ["", shortNames, ""],
  ])("%s shows as %s", (symbol, lookup, expected) => {
    expect(normalizeListingSymbol(symbol, lookup)).toBe(expected);
  });

  it.each([
    ["SAP.XETRA", "Xetra", "EUR", "SAP XETRA", "SAP XETRA Equity · Xetra · EUR"],
    ["vod.l", undefined, undefined, undefined, undefined],
    ["ITX.mc", undefined, "EUR", "ITX MC", "ITX MC Equity · EUR"],
    ["AAPL", "Nasdaq", "USD", undefined, undefined],
  ])("%s: badge %s, descriptor %s", (symbol, exchange, currency, badge, descriptor) => {
    expect(listingBadge(symbol)).toBe(badge);
    expect(listingDescriptor(symbol, exchange, currency)).toBe(descriptor);
  });

  it.each([
    ["Buy 0700.HK now; 0700.HK rose", "Buy Tencent (0700.HK) now; Tencent rose"],
    ["0700.HK and 005930.KO", "Tencent (0700.HK) and Samsung Electronics (005930.KO)"],
    ["9988.HK is unknown", "9988.HK is unknown"],
    ["10700.HK, 0700.H, 0700.hk, A0700.HK, 0700.HKEXX", "10700.HK, 0700.H, 0700.hk, A0700.HK, 0700.HKEXX"],
    ["(0700.HK).", "(Tencent (0700.HK))."],
  ])("decorates %j", (text, expected) => {
    const names: Record<string, string> = { "0700.HK": "Tencent", "005930.KO": "Samsung Electronics" };
    expect(decorateRegionalCodes(text, (code) => names[code])).toBe(expected);
  });
});
