import { describe, expect, it, vi } from "vitest";
import { createHeatmapApi, cryptoLimit, normalizeHeatmap } from "./api";
import { shownSymbol, tileChangeText, tilePriceText, tileVolumeText } from "./tileText";

const answer = (extra: Record<string, unknown> = {}) => ({
  asOf: "2026-12-16T14:00:00Z",
  market: "sp500",
  ...extra,
});

describe("normalizeHeatmap", () => {
  it.each([
    [null, "Heatmap: payload is not an object"],
    [[1], "Heatmap: payload is not an object"],
    ["text", "Heatmap: payload is not an object"],
    [{ market: "sp500" }, "Heatmap: missing asOf"],
    [{ asOf: "", market: "sp500" }, "Heatmap: missing asOf"],
    [{ asOf: "2026-12-16" }, "Heatmap: missing market"],
  ])("refuses %j with its text", (raw, text) => {
    expect(() => normalizeHeatmap(raw)).toThrow(new Error(text));
  });

  it("fills a tile's defaults and drops tiles without a symbol", () => {
    const map = normalizeHeatmap(
      answer({ tiles: [{ symbol: "SAN.MC" }, { name: "no symbol" }, { symbol: "" }, 5] }),
    );
    expect(map.tiles).toEqual([
      {
        symbol: "SAN.MC",
        name: "SAN.MC",
        sector: null,
        marketCap: null,
        price: 0,
        changePct: 0,
        changePctIntraday: null,
        volume: null,
        assetType: "STOCK",
      },
    ]);
    expect(
      normalizeHeatmap(answer({ tiles: [{ symbol: "BTCUSD", assetType: "CRYPTO" }] })).tiles[0]?.assetType,
    ).toBe("CRYPTO");
  });

  it.each([
    [
      {},
      {
        unavailable: false,
        reason: null,
        marketCapProxy: null,
        tileMarketCapSource: null,
        mcapCoveragePct: null,
      },
    ],
    [
      {
        unavailable: "yes",
        reason: "later",
        marketCapProxy: true,
        tileMarketCapSource: "proxy",
        mcapCoveragePct: 140,
      },
      {
        unavailable: false,
        reason: "later",
        marketCapProxy: true,
        tileMarketCapSource: "proxy",
        mcapCoveragePct: 100,
      },
    ],
    [
      { unavailable: true, tileMarketCapSource: "other", mcapCoveragePct: -5 },
      {
        unavailable: true,
        reason: null,
        marketCapProxy: null,
        tileMarketCapSource: null,
        mcapCoveragePct: 0,
      },
    ],
  ])("reads the answer's flags from %j", (extra, expected) => {
    expect(normalizeHeatmap(answer(extra))).toMatchObject({ tiles: [], ...expected });
  });
});

describe("the requests", () => {
  it.each([
    [undefined, "/heatmap/crypto?limit=100"],
    [500, "/heatmap/crypto?limit=250"],
    [0, "/heatmap/crypto?limit=1"],
    [Number.NaN, "/heatmap/crypto?limit=100"],
  ])("asks for the crypto map with limit %s as %s", async (limit, path) => {
    const get = vi.fn().mockResolvedValue(answer());
    await createHeatmapApi(get).fetchCryptoHeatmap(limit);
    expect(get).toHaveBeenCalledWith(path);
  });

  it("asks for a sector market, S&P 500 by default, and checks the answer", async () => {
    const get = vi.fn().mockResolvedValueOnce(answer()).mockResolvedValueOnce({ market: "ibex35" });
    const api = createHeatmapApi(get);
    await expect(api.fetchSectorHeatmap()).resolves.toMatchObject({ market: "sp500" });
    await expect(api.fetchSectorHeatmap("ibex35")).rejects.toThrow("Heatmap: missing asOf");
    expect(get.mock.calls).toEqual([["/heatmap/sector?market=sp500"], ["/heatmap/sector?market=ibex35"]]);
  });

  it("clamps the limit it shows too", () => {
    expect([cryptoLimit(500), cryptoLimit(-3), cryptoLimit(12.4)]).toEqual([250, 1, 12]);
  });
});

describe("tile texts", () => {
  it.each([
    ["SAN.MC", "SAN"],
    ["BRK.B", "BRK"],
    [".X", ".X"],
    ["X.", "X."],
    ["BTCUSD", "BTC"],
    ["USD", "USD"],
    ["AAPL", "AAPL"],
  ])("shows %s as %s", (symbol, shown) => {
    expect(shownSymbol(symbol)).toBe(shown);
  });

  it.each([
    [94_321.456, "94,321.46"],
    [1_000, "1,000"],
    [12.5, "12.50"],
    [0.123456, "0.1235"],
  ])("writes the price %s as %s", (price, text) => {
    expect(tilePriceText(price)).toBe(text);
  });

  it.each([
    [2_500_000_000, "2.50B"],
    [3_210_000, "3.21M"],
    [4_500, "4.50K"],
    [999.6, "1000"],
  ])("writes the volume %s as %s", (volume, text) => {
    expect(tileVolumeText(volume)).toBe(text);
  });

  it.each([
    [1.234, "+1.23%"],
    [0, "0.00%"],
    [-2, "-2.00%"],
  ])("writes the change %s as %s", (change, text) => {
    expect(tileChangeText(change)).toBe(text);
  });
});
