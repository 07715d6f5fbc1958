// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  chainSymbol,
  gasLabel,
  gwei,
  mintText,
  normalizeOnChain,
  revenueText,
  sortProtocols,
  supplyText,
  tvlText,
} from "./normalize";

describe("normalizeOnChain", () => {
  it.each([
    ["x", "OnChain: payload is not an object"],
    [{}, "OnChain: missing asOf"],
  ])("refuses %j", (answer, message) => {
    expect(() => normalizeOnChain(answer)).toThrow(message);
  });

  it("reads numeric texts and counts anything else as missing", () => {
    const out = normalizeOnChain({
      asOf: "t",
      eth: {
        gas: { fast: "24.6", standard: "12.4", slow: 8, baseFee: "  " },
        supply: { total: "120431000", change24h: "x" },
      },
      btcDominance: "57.34",
      chains: [
        { name: "Solana", tvl: "9800000000", change7dPct: "-3.4" },
        { name: "", tvl: 5 },
        { name: "Dust", tvl: 0 },
        { name: "Text", tvl: "lots" },
      ],
      protocols: [{ name: "Lido", revenue24h: "3100000" }, { category: "x" }],
      stablecoins: [
        {
          symbol: "usdc",
          mintBurn7d: [
            { date: "d", net: "5" },
            { date: 1, net: 2 },
            { date: "e", net: "n" },
          ],
        },
      ],
    });
    expect(out.eth?.gas).toEqual({ fast: 24.6, standard: 12.4, slow: 8, baseFee: null });
    expect(out.eth?.supply).toEqual({ total: 120_431_000, change24h: null, isDeflationary: false });
    expect(out.btcDominance).toBe(57.34);
    expect(out.chains).toEqual([
      { name: "Solana", tvl: 9_800_000_000, change7dPct: -3.4, tokenSymbol: null },
    ]);
    expect(out.protocols).toEqual([
      { name: "Lido", category: "Other", revenue24h: 3_100_000, revenue7d: 0, tvl: 0 },
    ]);
    expect(out.stablecoins).toEqual([{ symbol: "usdc", name: "usdc", mintBurn7d: [{ date: "d", net: 5 }] }]);
    expect(out.whaleTxs).toBeNull();
  });

  it("makes the gas tile unavailable when one price is missing", () => {
    expect(normalizeOnChain({ asOf: "t", eth: { gas: { fast: 20, standard: 12 } } }).eth?.gas).toBeNull();
  });
});

describe("chains and numbers", () => {
  it.each([
    ["Base", "ETHUSD"],
    ["Binance Smart Chain", "BNBUSD"],
    ["Zeta Mainnet", null],
    ["toString", null],
  ])("%s opens %s", (name, symbol) => {
    expect(chainSymbol(name)).toBe(symbol);
  });

  it.each([
    [29.9, "cheap"],
    [30, "normal"],
    [60, "expensive"],
  ] as const)("standard gas %d is %s", (standard, label) => {
    expect(gasLabel(standard)).toBe(label);
  });

  it.each([
    [() => gwei(12.4), "12"],
    [() => gwei(8.25), "8.3"],
    [() => tvlText(1.5e12), "$1.50T"],
    [() => tvlText(62.4e9), "$62.40B"],
    [() => tvlText(4.1e6), "$4.1M"],
    [() => revenueText(18_500_000), "$18.50M"],
    [() => revenueText(1_250), "$1.3K"],
    [() => revenueText(-1.5e9), "-$1.50B"],
    [() => revenueText(0), "$0"],
    [() => tvlText(2.5e15), "$2500.00T"],
    [() => mintText(0), "+$0K"],
    [() => mintText(-2.34e6), "-$2.3M"],
    [() => supplyText(120_450_000), "120.45M"],
    [() => supplyText(Number.NaN), "--"],
  ])("text %#", (format, text) => {
    expect(format()).toBe(text);
  });

  it("sorts protocols by a number descending and by name ignoring case", () => {
    const rows = [
      { name: "beta", category: "B", revenue24h: 1, revenue7d: 0, tvl: 0 },
      { name: "Alpha", category: "a", revenue24h: 3, revenue7d: 0, tvl: 0 },
      { name: "gamma", category: "C", revenue24h: 2, revenue7d: 0, tvl: 0 },
    ];
    expect(sortProtocols(rows, "revenue24h", "desc").map((r) => r.name)).toEqual(["Alpha", "gamma", "beta"]);
    expect(sortProtocols(rows, "name", "asc").map((r) => r.name)).toEqual(["Alpha", "beta", "gamma"]);
  });
});
