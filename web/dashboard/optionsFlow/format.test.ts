// @vitest-environment node
import { describe, expect, it } from "vitest";
import { compactCount, compactDollars, signedCount, signedDollars } from "./format";

describe("options-flow amounts", () => {
  it.each([
    [() => compactDollars(1.234e9), "$1.23B"],
    [() => compactDollars(4.56e6), "$4.6M"],
    [() => compactDollars(-12_340), "-$12.3K"],
    [() => compactDollars(0), "$0"],
    [() => compactDollars(2e12), "$2000.00B"],
    [() => compactDollars(Number.NaN), "--"],
    [() => compactCount(-1_250_000), "1.25M"],
    [() => compactCount(949.6), "950"],
    [() => signedCount(0), "+0"],
    [() => signedCount(-12_500), "\u221212.5K"],
    [() => signedDollars(-3.2e6), "\u2212$3.2M"],
    [() => signedDollars(0), "+$0"],
  ])("text %#", (format, text) => {
    expect(format()).toBe(text);
  });
});
