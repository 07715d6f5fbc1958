// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { translate } from "../../foundation/i18n";
import { loadAllDictionaries } from "../../test/dictionaries";
import { computeSession, formatCountdown, resolveTimeZone, sessionLabel } from "./session";

// The texts these results are made of.
beforeAll(loadAllDictionaries);

const at = (iso: string) => Date.parse(iso);
const US = [810, 1_200, "America/New_York"] as const;

// The page's own zone must not matter: every reading goes through the market's zone or UTC.
let zone: string | undefined;
beforeAll(() => {
  zone = process.env.TZ;
  process.env.TZ = "Asia/Tokyo";
});
afterAll(() => {
  process.env.TZ = zone;
});

describe("computeSession", () => {
  it.each([
    ["Tuesday before the open", US, "2026-12-15T12:30:00Z", "pre", 60, 0],
    ["Tuesday in session", US, "2026-12-15T15:00:00Z", "open", 0, 300],
    ["Tuesday after the close", US, "2026-12-15T20:30:00Z", "after", 1_020, 0],
    ["Wednesday 00:30 UTC, the day taken from the UTC date", US, "2026-12-16T00:30:00Z", "closed", 780, 0],
    ["Saturday: Monday's open", US, "2026-12-19T15:00:00Z", "closed", 2_790, 0],
    ["Friday after the close: Monday's open", US, "2026-12-18T21:00:00Z", "after", 3_870, 0],
    ["Friday evening in New York, Saturday in UTC", US, "2026-12-19T01:00:00Z", "closed", 3_630, 0],
    ["a session across midnight UTC", [1_380, 360, "Asia/Tokyo"], "2026-12-15T23:30:00Z", "open", 0, 390],
    ["Monday in UTC, Sunday in Los Angeles", [0, 360, "PT"], "2026-12-14T02:00:00Z", "closed", 1_320, 0],
    ["an unknown zone reads UTC weekdays", [0, 360, "Mars/Base"], "2026-12-14T02:00:00Z", "open", 0, 240],
  ] as const)("%s", (_name, [open, close, tz], now, status, untilOpen, untilClose) => {
    expect(computeSession(open, close, tz, null, at(now))).toEqual({
      status,
      minutesUntilOpen: untilOpen,
      minutesUntilClose: untilClose,
      holidayName: null,
    });
  });

  it("a holiday closes the day and counts to the next open", () => {
    expect(computeSession(...US, { name: "Christmas" }, at("2026-12-15T12:30:00Z"))).toEqual({
      status: "holiday",
      minutesUntilOpen: 1_500,
      minutesUntilClose: 0,
      holidayName: "Christmas",
    });
  });
});

describe("resolveTimeZone", () => {
  it.each([
    ["America/New_York", "America/New_York"],
    ["cst", "Asia/Shanghai"],
    ["IST", "Asia/Kolkata"],
    ["bst", "Europe/London"],
    [" jst ", "Asia/Tokyo"],
    ["AEDT", "Australia/Sydney"],
    ["Mars/Base", "Etc/UTC"],
    ["", "Etc/UTC"],
  ])("%j is %s", (given, zoneName) => {
    expect(resolveTimeZone(given)).toBe(zoneName);
  });
});

describe("countdown texts", () => {
  it.each([
    [0, "now"],
    [-3, "now"],
    [45, "45m"],
    [185, "3h 05m"],
    [1_440, "1d 0h"],
    [3_060, "2d 3h"],
  ])("%i minutes read %s", (minutes, text) => {
    expect(formatCountdown(minutes, translate)).toBe(text);
  });

  it.each([
    [{ status: "open", minutesUntilClose: 45 }, false, "Open", "closes 45m"],
    [{ status: "pre", minutesUntilOpen: 60 }, true, "Pre-market", "Opens in 1h 00m"],
    [{ status: "after", minutesUntilOpen: 1_020 }, false, "After-hours", "opens 17h 00m"],
    [
      { status: "holiday", minutesUntilOpen: 5, holidayName: "Boxing Day" },
      true,
      "Closed · Boxing Day",
      "Opens in 5m",
    ],
    [{ status: "holiday", minutesUntilOpen: 5 }, false, "Closed · Holiday", "opens 5m"],
    [{ status: "closed", minutesUntilOpen: 0 }, true, "Closed", "Opens in now"],
  ] as const)("%j (long %s)", (partial, long, label, countdown) => {
    const state = { minutesUntilOpen: 0, minutesUntilClose: 0, holidayName: null, ...partial };
    expect(sessionLabel(state, translate, long)).toEqual({ label, countdown });
  });
});
