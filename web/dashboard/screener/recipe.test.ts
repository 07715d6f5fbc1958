// Query files are read strictly, rows are cleaned, and the sample file holds what was applied.
import { describe, expect, it } from "vitest";
import {
  cleanCalendarDate,
  cleanCurrencySymbol,
  DEFAULT_RECIPE,
  listingSymbolOf,
  MAX_QUERY_FILE_BYTES,
  queryFileText,
  type ScreenRow,
  sampleFileText,
} from "./recipe";
import { importQueryFile } from "./runs";

const RECIPE_TEXT =
  '{"version":1,"exchange":"US","limit":10,"sortBy":"refund_1d_p","sortDir":"asc","columns":["refund5d","marketCap"],"horizons":{"refund1d":"1D","refund5d":"5D"}}';
const file = (recipe: string, extra = "") =>
  `{"kind":"zuvo-screen-query","version":1${extra},"recipe":${recipe}}`;
const encode = (text: string) => new TextEncoder().encode(text);
const padTo = (text: string, bytes: number) => {
  const base = encode(text).length;
  return `${text.slice(0, -1)}${" ".repeat(bytes - base)}}`;
};

function asFile(bytes: Uint8Array) {
  let reads = 0;
  return {
    file: {
      size: bytes.length,
      arrayBuffer: async () => {
        reads += 1;
        return bytes.slice().buffer;
      },
    },
    reads: () => reads,
  };
}

describe("query file import", () => {
  it.each([
    ["a canonical query", encode(file(RECIPE_TEXT)), "imported"],
    [
      "a duplicate key",
      encode(file(RECIPE_TEXT.replace('"exchange":"US"', '"exchange":"US","exchange":"MC"'))),
      "invalid",
    ],
    ["a duplicate top key", encode(file(RECIPE_TEXT, ',"kind":"zuvo-screen-query"')), "invalid"],
    ["an extra key", encode(file(RECIPE_TEXT, ',"comment":"mine"')), "invalid"],
    ["another horizon", encode(file(RECIPE_TEXT.replace('"refund1d":"1D"', '"refund1d":"1W"'))), "invalid"],
    ["an extra recipe key", encode(file(RECIPE_TEXT.replace('"version":1', '"version":1,"x":1'))), "invalid"],
    ["another kind", encode(file(RECIPE_TEXT).replace("zuvo-screen-query", "zuvo-screen-sample")), "invalid"],
    ["a limit of 51", encode(file(RECIPE_TEXT.replace('"limit":10', '"limit":51'))), "invalid"],
    ["a list at the top", encode(`[${file(RECIPE_TEXT)}]`), "invalid"],
    ["bad UTF-8", new Uint8Array([...encode(file(RECIPE_TEXT)).slice(0, -1), 0xc3, 0x28, 0x7d]), "invalid"],
    ["65,536 bytes", encode(padTo(file(RECIPE_TEXT), MAX_QUERY_FILE_BYTES)), "imported"],
    ["65,537 bytes", encode(padTo(file(RECIPE_TEXT), MAX_QUERY_FILE_BYTES + 1)), "invalid"],
  ])("%s", async (_name, bytes, kind) => {
    const { file: f } = asFile(bytes);
    expect((await importQueryFile(f, () => true)).kind).toBe(kind);
  });

  it("refuses an oversized file before reading it and orders columns canonically", async () => {
    const big = asFile(encode(padTo(file(RECIPE_TEXT), MAX_QUERY_FILE_BYTES + 1)));
    await importQueryFile(big.file, () => true);
    expect(big.reads()).toBe(0);
    const outcome = await importQueryFile(asFile(encode(file(RECIPE_TEXT))).file, () => true);
    expect(outcome).toEqual({
      kind: "imported",
      recipe: expect.objectContaining({ exchange: "US", columns: ["marketCap", "refund5d"] }),
    });
  });

  it("ends silently when a newer import started while reading", async () => {
    let current = true;
    const f = {
      size: 10,
      arrayBuffer: async () => {
        current = false;
        return encode(file(RECIPE_TEXT)).buffer;
      },
    };
    expect((await importQueryFile(f, () => current)).kind).toBe("superseded");
  });

  it("reads back its own export", async () => {
    const text = queryFileText({
      ...DEFAULT_RECIPE,
      minMarketCap: 5e9,
      columns: ["dividendYield", "marketCap"],
    });
    const outcome = await importQueryFile(asFile(encode(text)).file, () => true);
    expect(outcome).toEqual({
      kind: "imported",
      recipe: { ...DEFAULT_RECIPE, minMarketCap: 5e9, columns: ["marketCap", "dividendYield"] },
    });
    expect(text).toContain('\n  "kind": "zuvo-screen-query"');
  });
});

describe("row cleaning", () => {
  it.each([
    ["2024-02-29", "2024-02-29"],
    ["2023-02-29", null],
    ["1900-02-29", null],
    ["2000-02-29", "2000-02-29"],
    ["2026-04-31", null],
    ["2026-13-01", null],
    ["2026-00-10", null],
    ["2026-1-01", null],
    [20260101, null],
  ])("date %s → %s", (value, expected) => {
    expect(cleanCalendarDate(value)).toBe(expected);
  });

  it.each([
    [" € ", "€"],
    ["na", null],
    [" NA ", null],
    ["US$", "US$"],
    ["\u200b", null],
    ["€\u0007", null],
    ["a\u2028", null],
    ["   ", null],
    ["ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"],
    ["ABCDEFGHIJKLMNOPQ", null],
    ["𝔸𝔹ℂ", "𝔸𝔹ℂ"],
    [42, null],
  ])("currency symbol %j → %j", (value, expected) => {
    expect(cleanCurrencySymbol(value)).toBe(expected);
  });

  it.each([
    ["7203", "T", "7203.T"],
    ["AAPL", "US", "AAPL"],
    ["BRK.B", "US", "BRK.B"],
    ["SAN.MC", "MC", "SAN.MC"],
  ])("listing symbol of %s on %s", (code, exchange, symbol) => {
    expect(listingSymbolOf({ code, exchange })).toBe(symbol);
  });
});

describe("sample file", () => {
  const row = (over: Partial<ScreenRow> = {}): ScreenRow => ({
    code: "SAN",
    exchange: "MC",
    name: "Santander",
    marketCap: 5e10,
    refund1d: 1.2,
    refund5d: -2,
    dividendYield: 4,
    currencySymbol: "€",
    pricePerformanceDate: "2026-12-15",
    ...over,
  });
  const input = (rows: ScreenRow[], columns = DEFAULT_RECIPE.columns) => ({
    recipe: { ...DEFAULT_RECIPE, columns },
    rows,
    availability: null,
    receivedAt: Date.UTC(2026, 11, 16, 9),
    exportedAt: Date.UTC(2026, 11, 16, 10),
  });

  it("holds the chosen columns only, with their context", () => {
    const sample = JSON.parse(sampleFileText(input([row()], ["dividendYield"])));
    expect(sample.rows).toEqual([
      { code: "SAN", exchange: "MC", symbol: "SAN.MC", name: "Santander", dividendYield: 4 },
    ]);
    expect(sample.context).toEqual({
      coverage: "limited_sample",
      availability: "unknown",
      cacheStatus: "unknown",
      dividendYield: { unit: "percent", economicDate: null },
    });
    expect(sample.browserReceivedAt).toBe("2026-12-16T09:00:00.000Z");
    const full = JSON.parse(sampleFileText(input([row()])));
    expect(Object.keys(full.rows[0])).toEqual([
      "code",
      "exchange",
      "symbol",
      "name",
      "marketCap",
      "refund1d",
      "dividendYield",
      "currencySymbol",
      "pricePerformanceDate",
    ]);
    expect(Object.keys(full.context)).toEqual([
      "coverage",
      "availability",
      "cacheStatus",
      "marketCap",
      "returns",
      "dividendYield",
    ]);
  });

  it.each([
    ["a blank code", input([row({ code: " " })]), "Invalid sample instrument"],
    ["a non-finite metric", input([row({ refund1d: Number.POSITIVE_INFINITY })]), "Invalid sample metric"],
    ["51 rows", input(Array.from({ length: 51 }, () => row())), "Invalid screen sample"],
    ["a name over the size limit", input([row({ name: "x".repeat(1_048_576) })]), "Screen sample too large"],
  ])("refuses %s", (_name, value, message) => {
    expect(() => sampleFileText(value)).toThrow(message);
  });
});
