// @vitest-environment node
import { describe, expect, it } from "vitest";
import { money, signedMoney, signedShares } from "./format";

describe("insider amounts", () => {
  it.each([
    [() => signedMoney(2.5e9, "en"), "+$2.50B"],
    [() => signedMoney(-1_234_567, "en"), "\u2212$1.23M"],
    [() => signedMoney(0, "en"), "$0"],
    [() => signedMoney(1.5e12, "en"), "+$1,500.00B"],
    [() => signedMoney(12_345, "de"), "+$12,3K"],
    [() => money(-950.4, "en"), "$950"],
    [() => money(Number.NaN, "en"), "--"],
    [() => signedShares(-4_200, "en"), "\u22124.2K"],
    [() => signedShares(0, "en"), "0"],
  ])("text %#", (format, text) => {
    expect(format()).toBe(text);
  });
});
