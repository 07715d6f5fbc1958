// @vitest-environment node
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { useLocaleStore } from "../i18n";
import {
  changeColorClass,
  classNames,
  computeChange,
  currencySymbol,
  formatClockTime,
  formatCompact,
  formatCompactAmount,
  formatCompactLarge,
  formatCurrency,
  formatDateTimeFull,
  formatDecimal,
  formatNumber,
  formatPercent,
  formatPercentValue,
  formatRelativeTime,
  formatSignedNumber,
  formatTime,
  formatTimeAgo,
  formatTimeOfDay,
  formatTimeWithZone,
  intlLocaleTag,
  pricePrecision,
  toEpochMs,
} from "./index";

// Intl inserts narrow no-break spaces; compare with plain blanks.
const plain = (text: string) => text.replace(/[\u00a0\u202f]/g, " ");
const inLocale = (locale: "en" | "es" | "de" | "fr") => useLocaleStore.getState().setLocale(locale);

beforeAll(() => {
  process.env.TZ = "UTC";
});

afterEach(() => {
  inLocale("en");
  vi.useRealTimers();
});

describe("numbers", () => {
  it.each([
    ["formatPercentValue 0.004", () => formatPercentValue(0.004, "en"), "0.00%"],
    ["formatPercentValue -0.004", () => formatPercentValue(-0.004, "en"), "0.00%"],
    ["formatPercentValue 1.5 en", () => formatPercentValue(1.5, "en"), "+1.50%"],
    ["formatPercentValue 1.5 de", () => formatPercentValue(1.5, "de"), "+1,50 %"],
    ["formatPercentValue -0.25 en", () => formatPercentValue(-0.25, "en"), "-0.25%"],
    ["formatPercentValue unsigned", () => formatPercentValue(1.5, "en", false), "1.50%"],
    ["formatPercentValue unsigned negative", () => formatPercentValue(-1.5, "en", false, 1), "-1.5%"],
    ["formatPercentValue NaN", () => formatPercentValue(Number.NaN, "en"), "--"],
    ["formatPercent", () => formatPercent(12.345), "+12.35%"],
    ["formatDecimal grouping", () => formatDecimal(1234.5, "en"), "1,234.50"],
    ["formatDecimal no grouping", () => formatDecimal(1234.5, "de", 1, false), "1234,5"],
    ["formatDecimal fr", () => formatDecimal(1234.5, "fr", 0), "1 235"],
    ["formatDecimal Infinity", () => formatDecimal(Number.POSITIVE_INFINITY, "en"), "--"],
    ["formatDecimal null", () => formatDecimal(null, "en"), "--"],
    ["formatDecimal absurd digits", () => formatDecimal(1.5, "en", 400), "1.50000000000000000000"],
    ["formatDecimal unknown locale", () => formatDecimal(1.5, "__proto__"), "1.50"],
    ["formatNumber", () => formatNumber(4.56789, 3), "4.568"],
    ["formatNumber undefined", () => formatNumber(undefined), "--"],
    ["formatSignedNumber +", () => formatSignedNumber(2.5), "+2.50"],
    ["formatSignedNumber −", () => formatSignedNumber(-2.5), "\u22122.50"],
    ["formatSignedNumber 0", () => formatSignedNumber(0), "0.00"],
    ["formatSignedNumber -Infinity", () => formatSignedNumber(Number.NEGATIVE_INFINITY), "--"],
    ["formatCurrency USD", () => formatCurrency(1234.5), "$1,234.50"],
    ["formatCurrency JPY", () => formatCurrency(1234.5, "jpy"), "¥1,235"],
    ["formatCurrency invalid code", () => formatCurrency(1234.5, "XX"), "$1234.50"],
    ["formatCurrency invalid negative", () => formatCurrency(-1234.5, "XX", 1), "-$1234.5"],
    ["formatCurrency __proto__ code", () => formatCurrency(1, "__proto__"), "$1.00"],
    ["formatCurrency digits", () => formatCurrency(1.23456, "USD", 4), "$1.2346"],
    ["formatCurrency NaN", () => formatCurrency(Number.NaN, "USD"), "--"],
    ["currencySymbol USD", () => currencySymbol(), "$"],
    ["currencySymbol EUR", () => currencySymbol("eur"), "€"],
    ["currencySymbol invalid", () => currencySymbol("not a code"), "$"],
    ["formatCompact -2.5M", () => formatCompact(-2_500_000), "-2.5M"],
    ["formatCompact 999", () => formatCompact(999), "999"],
    ["formatCompact K", () => formatCompact(1_250), "1.3K"],
    ["formatCompact B", () => formatCompact(7_120_000_000), "7.1B"],
    ["formatCompact small fraction", () => formatCompact(0.12345), "0.123"],
    ["formatCompact NaN", () => formatCompact(Number.NaN), "--"],
    ["formatCompactLarge T", () => formatCompactLarge(3.2e12), "3.20T"],
    ["formatCompactLarge B", () => formatCompactLarge(-4.567e9), "-4.57B"],
    ["formatCompactLarge M", () => formatCompactLarge(1.5e6), "1.50M"],
    ["formatCompactLarge small", () => formatCompactLarge(12_345), "12.3K"],
    ["formatCompactLarge 0", () => formatCompactLarge(0), "0"],
    ["formatCompactLarge past T", () => formatCompactLarge(-4.5e15), "-4500.00T"],
    ["formatCompactLarge NaN", () => formatCompactLarge(Number.NaN), "--"],
  ])("%s", (_name, run, expected) => {
    expect(plain(run())).toBe(expected);
  });

  const DOLLARS = {
    steps: [
      ["B", 2],
      ["M", 1],
      ["K", 0],
    ],
    prefix: "$",
  } as const;
  it.each([
    ["B", 1.234e9, DOLLARS, "$1.23B"],
    ["past the largest step", 2.5e12, DOLLARS, "$2500.00B"],
    ["M", 4.56e6, DOLLARS, "$4.6M"],
    ["below the smallest step", 400, DOLLARS, "$0K"],
    ["negative", -4.56e6, DOLLARS, "-$4.6M"],
    ["zero", 0, DOLLARS, "$0K"],
    ["NaN", Number.NaN, DOLLARS, "--"],
    ["infinity", Number.POSITIVE_INFINITY, DOLLARS, "--"],
    ["true minus", -1500, { ...DOLLARS, minus: "\u2212" }, "\u2212$2K"],
    ["plus above zero", 1500, { ...DOLLARS, plus: "aboveZero" }, "+$2K"],
    ["no plus at zero", 0, { ...DOLLARS, plus: "aboveZero" }, "$0K"],
    ["plus from zero", 0, { ...DOLLARS, plus: "fromZero" }, "+$0K"],
    [
      "T step",
      1.5e12,
      {
        steps: [
          ["T", 2],
          ["", 0],
        ],
      },
      "1.50T",
    ],
    [
      "units",
      999.5,
      {
        steps: [
          ["K", 1],
          ["", 1],
        ],
      },
      "999.5",
    ],
    ["locale digits", 1234.5e9, { steps: [["B", 2]], locale: "de" }, "1.234,50B"],
  ] as const)("formatCompactAmount %s", (_name, value, style, expected) => {
    expect(formatCompactAmount(value, style)).toBe(expected);
  });

  it("formats in the current UI locale", () => {
    inLocale("de");
    expect(plain(formatCurrency(1234.5, "EUR"))).toBe("1.234,50 €");
    expect(formatNumber(1234.5)).toBe("1.234,50");
    expect(plain(formatPercent(-0.25))).toBe("-0,25 %");
    expect(formatCompact(999.5)).toBe("999,5");
  });

  it.each([
    ["STOCK", 0.05, undefined, 4],
    ["STOCK", 0.5, undefined, 3],
    ["STOCK", 150, undefined, 2],
    ["STOCK", null, undefined, 2],
    ["STOCK", 150, "jpy", 0],
    ["CRYPTO", 0.005, undefined, 6],
    ["CRYPTO", 0.5, undefined, 4],
    ["CRYPTO", 50_000, undefined, 2],
    ["CRYPTO", undefined, undefined, 2],
    ["FOREX", 150, "JPY", 3],
    ["FOREX", 1.08, "USD", 4],
    ["__proto__", 0.05, "__proto__", 4],
  ])("pricePrecision(%s, %s, %s) is %i", (type, price, currency, expected) => {
    expect(pricePrecision(type, price, currency)).toBe(expected);
  });

  it.each([
    [1, "text-green"],
    [-0.01, "text-red"],
    [0, "text-fg-muted"],
    [Number.NaN, "text-fg-muted"],
    [null, "text-fg-muted"],
  ])("changeColorClass(%s)", (value, expected) => {
    expect(changeColorClass(value)).toBe(expected);
  });

  it("computeChange", () => {
    expect(computeChange(10, 0)).toEqual({ change: 10, changePercent: 0 });
    expect(computeChange(110, 100)).toEqual({ change: 10, changePercent: 10 });
  });

  it("classNames", () => {
    expect(
      classNames("a", 0, 1, null, undefined, false, "", ["b", ["c", { d: true, e: 0 }]], { f: "yes" }),
    ).toBe("a 1 b c d f");
    expect(classNames(JSON.parse('{"__proto__": true, "x": false}'))).toBe("__proto__");
  });

  it("intlLocaleTag", () => {
    expect([intlLocaleTag("en"), intlLocaleTag("es"), intlLocaleTag("de"), intlLocaleTag("fr")]).toEqual([
      "en-US",
      "es-ES",
      "de-DE",
      "fr-FR",
    ]);
    expect(intlLocaleTag("pt")).toBeUndefined();
    expect(intlLocaleTag("__proto__")).toBeUndefined();
    expect(intlLocaleTag("constructor")).toBeUndefined();
  });
});

describe("times", () => {
  const noon = Date.UTC(2026, 2, 14, 12, 5, 9);

  it.each([
    [new Date(noon), noon],
    [noon, noon],
    ["2026-03-14T12:05:09Z", noon],
    ["not a date", null],
    [new Date(Number.NaN), null],
    [Number.POSITIVE_INFINITY, null],
    [null, null],
    [undefined, null],
  ])("toEpochMs(%s)", (value, expected) => {
    expect(toEpochMs(value)).toBe(expected);
  });

  it.each([
    ["UTC", "12:05:09 UTC"],
    ["America/New_York", "08:05:09 EDT"],
    ["Mars/Olympus_Mons", "12:05:09 UTC"],
    ["__proto__", "12:05:09 UTC"],
  ])("formatClockTime in %s", (zone, expected) => {
    expect(formatClockTime(noon, zone)).toBe(expected);
  });

  it("formatClockTime without a value", () => {
    expect(formatClockTime(null, "UTC")).toBe("--");
  });

  it.each([
    [3_000, "en", "now"],
    [30_000, "en", "30 sec. ago"],
    [59_600, "en", "60 sec. ago"],
    [5 * 60_000, "en", "5 min. ago"],
    [90 * 60_000, "en", "2 hr. ago"],
    [3 * 86_400_000, "en", "3 days ago"],
    [-60_000, "en", "now"],
    [90 * 60_000, "de", "vor 2 Std."],
    [3_000, "fr", "maintenant"],
  ])("formatTimeAgo %i ms ago in %s", (age, locale, expected) => {
    expect(plain(formatTimeAgo(noon - age, locale, noon))).toBe(expected);
  });

  it("formatTimeAgo without a value", () => {
    expect(formatTimeAgo(undefined, "en", noon)).toBe("--");
    expect(formatTimeAgo("garbage", "en", noon)).toBe("--");
  });

  it.each([
    ["en", "12:05 PM"],
    ["de", "12:05"],
    ["es", "12:05"],
  ])("formatTime in %s", (locale, expected) => {
    expect(plain(formatTime(noon, locale))).toBe(expected);
  });

  it("time of day, with zone, full date and time, invalid values", () => {
    inLocale("fr");
    expect(formatTimeOfDay(noon)).toBe("12:05");
    expect(formatTimeWithZone(noon)).toBe("12:05 UTC");
    expect(plain(formatDateTimeFull(noon))).toMatch(/2026/);
    expect(plain(formatDateTimeFull(noon))).toMatch(/12:05:09/);
    for (const run of [formatTimeOfDay, formatTimeWithZone, formatDateTimeFull, formatRelativeTime]) {
      expect(run("not a date")).toBe("--");
    }
    expect(formatTime(null, "en")).toBe("--");
  });

  it("formatRelativeTime in words, in the UI locale", () => {
    vi.useFakeTimers();
    vi.setSystemTime(noon);
    expect(formatRelativeTime(noon - 5 * 60_000)).toBe("5 minutes ago");
    expect(formatRelativeTime(noon + 2 * 3_600_000)).toBe("in about 2 hours");
    inLocale("es");
    expect(formatRelativeTime(noon - 5 * 60_000)).toBe("hace 5 minutos");
  });
});
