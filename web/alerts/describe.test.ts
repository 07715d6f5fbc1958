// @vitest-environment node
import { describe, expect, it } from "vitest";
import { alertNotificationText, describeAlertRule, formatThreshold } from "./describe";
import { isLimitReached } from "./types";

describe("formatThreshold", () => {
  it.each([
    [0.005, "en", "0.005"],
    [0.0012345, "en", "0.001235"],
    [7.123456, "en", "7.1235"],
    [1234.5678, "en", "1,234.57"],
    [-2.5, "en", "-2.5"],
    [0, "en", "0"],
    [1234.5678, "es", "1234,57"],
    [12345.678, "es", "12.345,68"],
    [1234.5678, "de", "1.234,57"],
    [7.123456, "de", "7,1235"],
    [1234.5678, "fr", "1\u202f234,57"],
    [0.005, "fr", "0,005"],
    [1234.5678, "pt", "1,234.57"],
  ])("%s in %s -> %s", (value, locale, text) => {
    expect(formatThreshold(value, locale)).toBe(text);
  });
});

describe("describeAlertRule", () => {
  it.each([
    [{ symbol: "nvda", operator: "GT", threshold: 150 }, "en", "Alert when NVDA > $150"],
    [{ symbol: "AAPL", operator: "LT", threshold: 180.5 }, "en", "Alert when AAPL < $180.5"],
    [{ symbol: "SPY", operator: "CROSSES_UP", threshold: 500 }, "en", "Alert when SPY crosses $500 up"],
    [{ symbol: "SPY", operator: "CROSSES_DN", threshold: 500 }, "en", "Alert when SPY crosses $500 down"],
    [{ symbol: "BTC-USD", operator: "CHANGE_GT", threshold: 5 }, "en", "Alert when BTC-USD day change > 5%"],
    [{ symbol: "TSLA", operator: "CHANGE_LT", threshold: -3 }, "en", "Alert when TSLA day change < -3%"],
    [{ symbol: "AAPL", operator: "GT", threshold: 1234.5 }, "es", "Alerta cuando AAPL > $1234,5"],
    [
      { symbol: "AAPL", operator: "CROSSES_DN", threshold: 99.5 },
      "de",
      "Alarm, wenn AAPL $99,5 nach unten kreuzt",
    ],
    [
      { symbol: "AAPL", operator: "CHANGE_GT", threshold: 2.5 },
      "fr",
      "Alerte quand la variation du jour de AAPL > 2,5%",
    ],
  ] as const)("%o in %s", (rule, locale, text) => {
    expect(describeAlertRule(rule, locale)).toBe(text);
  });

  it.each([
    ["  take profit  ", "Alert when NVDA > $150 — take profit"],
    ["   ", "Alert when NVDA > $150"],
    [null, "Alert when NVDA > $150"],
  ])("memo %j", (message, text) => {
    expect(describeAlertRule({ symbol: "NVDA", operator: "GT", threshold: 150, message }, "en")).toBe(text);
  });
});

describe("alertNotificationText", () => {
  it.each([
    ["en", "NVDA alert", "Alert when NVDA > $150 — memo"],
    ["es", "Alerta de NVDA", "Alerta cuando NVDA > $150 — memo"],
    ["de", "NVDA-Alarm", "Alarm, wenn NVDA > $150 — memo"],
    ["fr", "Alerte NVDA", "Alerte quand NVDA > $150 — memo"],
  ])("%s", (locale, title, body) => {
    const rule = { symbol: "nvda", operator: "GT", threshold: 150, message: " memo " } as const;
    expect(alertNotificationText(rule, locale)).toEqual({ title, body });
  });
});

describe("isLimitReached", () => {
  it.each([
    [null, false],
    [{ isUnlimited: false, remaining: 0, activeCount: 10, limit: 10 }, true],
    [{ isUnlimited: false, remaining: 1, activeCount: 9, limit: 10 }, false],
    [{ isUnlimited: true, remaining: 0, activeCount: 10, limit: 10 }, false],
    [{ isUnlimited: false, remaining: null, activeCount: 10, limit: 10 }, false],
  ])("%o -> %s", (limits, reached) => {
    expect(isLimitReached(limits)).toBe(reached);
  });
});
