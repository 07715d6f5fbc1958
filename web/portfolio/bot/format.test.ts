import { afterEach, describe, expect, it } from "vitest";
import { useLocaleStore } from "../../foundation/i18n";
import { botStatusColorClass, formatPlainNumber, formatQuantity, formatUsd, signColorClass } from "./format";

afterEach(() => useLocaleStore.setState({ locale: "en" }));

describe("formatUsd", () => {
  it.each([
    [0.5, {}, "$0.50"],
    [0.12345, {}, "$0.1235"],
    [1234.567, {}, "$1,234.57"],
    [2_500_000, { compact: true }, "$2.50M"],
    [-1_250, { compact: true }, "$-1.25K"],
    [999, { compact: true }, "$999.00"],
    [Number.NaN, {}, "—"],
    [null, {}, "—"],
    [Number.POSITIVE_INFINITY, { compact: true }, "—"],
  ])("%s %j reads %s", (value, options, expected) => {
    expect(formatUsd(value, options)).toBe(expected);
  });

  it("follows the interface language", () => {
    useLocaleStore.setState({ locale: "de" });
    expect(formatUsd(2_500_000, { compact: true })).toBe("$2,50M");
    expect(formatUsd(1234.5)).toMatch(/^1\.234,50\s\$$/);
  });
});

describe("value classes", () => {
  it.each([
    [3, "text-green"],
    [-0.1, "text-red"],
    [0, "text-fg-muted"],
    [undefined, "text-fg-muted"],
  ])("sign of %s", (value, expected) => {
    expect(signColorClass(value)).toBe(expected);
  });

  it.each([
    ["ACTIVE", "bg-green"],
    ["PAUSED", "bg-orange"],
    ["HALTED", "bg-red"],
    ["LIQUIDATING", "bg-red"],
    ["ARCHIVED", "bg-fg-dim"],
    ["SOMETHING", "bg-fg-dim"],
  ])("status %s", (status, expected) => {
    expect(botStatusColorClass(status)).toBe(expected);
  });

  it("groups quantities and keeps a crypto holding's fraction", () => {
    expect([formatQuantity(1200), formatQuantity(0.25), formatQuantity(null)]).toEqual([
      "1,200",
      "0.25",
      "—",
    ]);
  });

  it("writes plain numbers with fixed decimals and no grouping", () => {
    expect(formatPlainNumber(12345.678)).toBe("12345.68");
    expect(formatPlainNumber(1.5, 0)).toBe("2");
    expect(formatPlainNumber(null)).toBe("—");
  });
});
