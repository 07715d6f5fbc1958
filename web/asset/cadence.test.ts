// @vitest-environment node
import { describe, expect, it } from "vitest";
import { FAST_MS, marketRegionOf, pollIntervalMs, SLOW_MS, UNKNOWN_MS } from "./cadence";
import type { AssetType } from "./types";

const REGIONS = {
  regions: [
    { code: "US", openUtcMinutes: 870, closeUtcMinutes: 1260, todayHoliday: null },
    { code: "EU", openUtcMinutes: 480, closeUtcMinutes: 990, todayHoliday: null },
    // A session that wraps past midnight: 23:00 to 06:00 UTC.
    { code: "AS", openUtcMinutes: 1380, closeUtcMinutes: 360, todayHoliday: null },
    { code: "LA", openUtcMinutes: 780, closeUtcMinutes: 1200, todayHoliday: { name: "Carnival" } },
  ],
};

describe("reload interval", () => {
  it.each<[string, AssetType, unknown, string, number]>([
    ["BTC-USD", "CRYPTO", null, "2025-03-08T12:00:00Z", FAST_MS],
    ["EURUSD", "FOREX", null, "2025-03-05T12:00:00Z", FAST_MS],
    ["EURUSD", "FOREX", null, "2025-03-08T12:00:00Z", SLOW_MS],
    ["EURUSD", "FOREX", null, "2025-03-07T22:00:00Z", SLOW_MS],
    ["EURUSD", "FOREX", null, "2025-03-09T21:59:00Z", SLOW_MS],
    ["EURUSD", "FOREX", null, "2025-03-09T22:00:00Z", FAST_MS],
    ["AAPL", "STOCK", REGIONS, "2025-03-05T15:00:00Z", FAST_MS],
    ["AAPL", "STOCK", REGIONS, "2025-03-05T21:00:00Z", SLOW_MS],
    ["AAPL", "STOCK", REGIONS, "2025-03-08T15:00:00Z", SLOW_MS],
    ["AAPL.US", "STOCK", null, "2025-03-05T15:00:00Z", UNKNOWN_MS],
    ["SAP.DE", "STOCK", REGIONS, "2025-03-05T09:00:00Z", FAST_MS],
    ["SAP.DE", "STOCK", REGIONS, "2025-03-05T17:00:00Z", SLOW_MS],
    ["7203.T", "STOCK", REGIONS, "2025-03-05T23:30:00Z", FAST_MS],
    ["7203.T", "STOCK", REGIONS, "2025-03-05T03:00:00Z", FAST_MS],
    ["7203.T", "STOCK", REGIONS, "2025-03-05T09:00:00Z", SLOW_MS],
    ["PETR4.SA", "STOCK", REGIONS, "2025-03-05T15:00:00Z", SLOW_MS],
    ["ABC.XX", "STOCK", null, "2025-03-05T15:00:00Z", FAST_MS],
    ["GC=F", "COMMODITY", REGIONS, "2025-03-05T15:00:00Z", FAST_MS],
    ["GC=F", "COMMODITY", { regions: [] }, "2025-03-05T15:00:00Z", UNKNOWN_MS],
  ])("%s (%s) at %s", (symbol, type, regions, at, expected) => {
    expect(pollIntervalMs(symbol, type, regions, Date.parse(at))).toBe(expected);
  });

  it.each([
    ["VOD.L", "EU"],
    ["0700.HK", "AS"],
    ["WALMEX.MX", "LA"],
    ["BRK.B", null],
    ["MSFT", "US"],
  ])("%s follows %s", (symbol, region) => {
    expect(marketRegionOf(symbol, "STOCK")).toBe(region);
  });
});
