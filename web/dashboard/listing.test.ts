// @vitest-environment node
import { describe, expect, it } from "vitest";
import { listingBadge, listingDescriptor, normalizeListingSymbol } from "./listing";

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
});
