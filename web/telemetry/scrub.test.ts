// @vitest-environment node
import { describe, expect, it } from "vitest";
import { bucketMs, clampMeta, type Metadata, scrubPiiClient } from "./scrub";

describe("scrubPiiClient", () => {
  const nested = { symbol: "AAPL", depth: { inner: "MSFT" } };
  it.each<[string, Metadata, Metadata]>([
    ["personal keys in any case", { Symbol: "x", EMAIL: "a@b.c", brokerName: "B", count: 2 }, { count: 2 }],
    [
      "a ticker, a suffixed listing, a future and a pair",
      { a: "OK", b: "BRK.B", c: "CL=F", d: "BTCUSD" },
      {},
    ],
    ["the four prefixes in any case", { a: "ASSET:x", b: "Slash:note", c: "ws:1", d: "sym:AAPL" }, {}],
    [
      "kept words",
      { assetType: "STOCK", role: "GUEST", kind: "ADMIN" },
      { assetType: "STOCK", role: "GUEST", kind: "ADMIN" },
    ],
    [
      "texts that are no tickers",
      { mode: "deep", long: "ABCDEFG", mixed: "Aapl", digits: "A1", suffix: "BRK.BBBB" },
      { mode: "deep", long: "ABCDEFG", mixed: "Aapl", digits: "A1", suffix: "BRK.BBBB" },
    ],
    [
      "non-text values and nested records stay as they are",
      { n: 1, on: true, none: null, nested },
      { n: 1, on: true, none: null, nested },
    ],
    [
      "the Part's example",
      { symbol: "AAPL", assetType: "STOCK", source: "asset:STOCK" },
      { assetType: "STOCK" },
    ],
  ])("%s", (_, input, expected) => {
    expect(scrubPiiClient(input)).toEqual(expected);
  });

  it("returns null and absent metadata as is, and never changes its input", () => {
    expect(scrubPiiClient(null)).toBeNull();
    expect(scrubPiiClient(undefined)).toBeUndefined();
    const input = { symbol: "AAPL", n: 1 };
    scrubPiiClient(input);
    expect(input).toEqual({ symbol: "AAPL", n: 1 });
  });

  it("keeps a cyclic record's fields without walking into them", () => {
    const cyclic: Metadata = { ticker: "AAPL", n: 1 };
    cyclic.self = cyclic;
    const out = scrubPiiClient(cyclic);
    expect(Object.keys(out)).toEqual(["n", "self"]);
  });
});

describe("clampMeta", () => {
  const cyclic: Metadata = { a: 1 };
  cyclic.self = cyclic;
  const small = { a: 1, b: "two" };

  it.each<[string, Metadata, number, Metadata | undefined]>([
    [
      "a record that fits is kept with its nested values",
      { a: { b: [1, 2] }, c: 1 },
      100,
      { a: { b: [1, 2] }, c: 1 },
    ],
    [
      "nested values never survive the cut",
      { a: 1, nested: { x: 1 }, list: [1], b: "x".repeat(20) },
      40,
      { a: 1, b: "x".repeat(20) },
    ],
    [
      "the cut stops before the first field that would not fit",
      { a: "x".repeat(10), b: "y".repeat(30), c: 1 },
      30,
      { a: "x".repeat(10) },
    ],
    [
      "null, text, number and boolean survive",
      { a: null, b: "t", c: 2, d: false, e: { big: "z".repeat(50) } },
      40,
      { a: null, b: "t", c: 2, d: false },
    ],
    ["a record that cannot be serialised yields nothing", cyclic, 2_048, undefined],
    ["a BigInt cannot be serialised either", { n: BigInt(1) }, 2_048, undefined],
  ])("%s", (_, input, limit, expected) => {
    expect(clampMeta(input, limit)).toEqual(expected);
  });

  it("returns the record itself when it fits, and a cut that is at most the limit", () => {
    expect(clampMeta(small, 2_048)).toBe(small);
    const big: Metadata = {};
    for (let i = 0; i < 400; i++) big[`key${i}`] = `value-${i}`;
    const cut = clampMeta(big, 2_048) as Metadata;
    const length = JSON.stringify(cut).length;
    expect(length).toBeLessThanOrEqual(2_048);
    expect(length).toBeGreaterThan(2_048 - 25);
    expect(Object.keys(cut)).toEqual(Object.keys(big).slice(0, Object.keys(cut).length));
  });

  it("cuts a 1 MB text field away and keeps the fields before it", () => {
    expect(clampMeta({ a: 1, huge: "x".repeat(1_000_000), b: 2 }, 2_048)).toEqual({ a: 1 });
  });
});

describe("bucketMs", () => {
  it.each([
    [0, "<1s"],
    [999, "<1s"],
    [1_000, "1-5s"],
    [4_999, "1-5s"],
    [5_000, "5-15s"],
    [14_999, "5-15s"],
    [15_000, "15-60s"],
    [59_999, "15-60s"],
    [60_000, "1-5m"],
    [299_999, "1-5m"],
    [300_000, "5m+"],
  ])("%d ms is %s", (ms, bucket) => {
    expect(bucketMs(ms)).toBe(bucket);
  });
});
