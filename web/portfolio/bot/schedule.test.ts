// @vitest-environment node
// Next times of the planned events at fixed UTC instants, under a time zone far from UTC so that
// any use of local time would show; and the countdown's whole units.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { countdown, PLANNED_EVENTS, upcomingEvents } from "./schedule";

const savedTz = process.env.TZ;
beforeAll(() => {
  process.env.TZ = "Pacific/Kiritimati";
});
afterAll(() => {
  process.env.TZ = savedTz;
});

const at = (iso: string) => Date.parse(iso);
const nextOf = (id: string, now: string) =>
  new Date(PLANNED_EVENTS.find((e) => e.id === id)!.next(at(now))).toISOString();

describe("planned event times", () => {
  it.each([
    // Tuesday 20:40: stock reconcile closed for the day, the next stock risk check tomorrow.
    ["reconcile-stocks", "2026-12-15T20:40:00.000Z", "2026-12-16T13:30:00.000Z"],
    ["daily-risk-check-stocks", "2026-12-15T20:40:00.000Z", "2026-12-16T19:45:00.000Z"],
    ["postclose-snapshot-stocks", "2026-12-15T20:40:00.000Z", "2026-12-16T20:15:00.000Z"],
    ["reconcile-crypto", "2026-12-15T20:40:00.000Z", "2026-12-15T21:00:00.000Z"],
    // Wednesday in and around US hours.
    ["reconcile-stocks", "2026-12-16T12:50:00.000Z", "2026-12-16T13:00:00.000Z"],
    ["reconcile-stocks", "2026-12-16T20:50:00.000Z", "2026-12-17T13:30:00.000Z"],
    ["reconcile-stocks", "2026-12-16T10:05:00.000Z", "2026-12-16T13:30:00.000Z"],
    // Exactly 13:30: the strictly later half hour.
    ["reconcile-stocks", "2026-12-16T13:30:00.000Z", "2026-12-16T14:00:00.000Z"],
    // Friday evening and the weekend go to Monday 13:30.
    ["reconcile-stocks", "2026-12-18T21:10:00.000Z", "2026-12-21T13:30:00.000Z"],
    ["reconcile-stocks", "2026-12-19T15:00:00.000Z", "2026-12-21T13:30:00.000Z"],
    // Sunday.
    ["weekly-digest", "2026-12-20T08:00:00.000Z", "2026-12-20T09:00:00.000Z"],
    ["weekly-digest", "2026-12-20T09:00:00.000Z", "2026-12-27T09:00:00.000Z"],
    ["weekly-rebalance-crypto", "2026-12-20T15:00:00.000Z", "2026-12-21T14:00:00.000Z"],
    ["daily-risk-check-stocks", "2026-12-20T15:00:00.000Z", "2026-12-21T19:45:00.000Z"],
    // A Monday past 14:00 waits a week.
    ["weekly-rebalance-crypto", "2026-12-21T14:00:00.000Z", "2026-12-28T14:00:00.000Z"],
    // Exactly 14:00: tomorrow's mid-day check; exactly on the hour: the next hour.
    ["risk-check-crypto-2", "2026-12-16T14:00:00.000Z", "2026-12-17T14:00:00.000Z"],
    ["reconcile-crypto", "2026-12-16T14:00:00.000Z", "2026-12-16T15:00:00.000Z"],
    // 23:59:59 crosses midnight, and the year.
    ["risk-check-crypto-1", "2026-12-31T23:59:59.000Z", "2027-01-01T00:30:00.000Z"],
    ["postclose-snapshot-crypto", "2026-12-31T23:59:59.000Z", "2027-01-01T23:55:00.000Z"],
    ["reconcile-crypto", "2026-12-31T23:59:59.000Z", "2027-01-01T00:00:00.000Z"],
    // Months: one starting on a Sunday (Nov 2026), one on a Saturday (Aug 2026), and a passed one.
    ["monthly-rebalance-stocks", "2026-10-20T12:00:00.000Z", "2026-11-02T14:00:00.000Z"],
    ["monthly-rebalance-stocks", "2026-07-31T12:00:00.000Z", "2026-08-03T14:00:00.000Z"],
    ["monthly-rebalance-stocks", "2026-11-02T14:00:00.000Z", "2026-12-01T14:00:00.000Z"],
    ["monthly-rebalance-stocks", "2026-12-16T10:00:00.000Z", "2027-01-01T14:00:00.000Z"],
  ])("%s at %s is next due %s", (id, now, expected) => {
    expect(nextOf(id, now)).toBe(expected);
  });

  it("lists a kind's events and the shared digest, soonest first; all of them for an unknown kind", () => {
    const now = at("2026-12-16T12:50:00.000Z");
    const stocks = upcomingEvents("STOCKS", now);
    expect(stocks.map((u) => u.event.id)).toEqual([
      "reconcile-stocks",
      "daily-risk-check-stocks",
      "postclose-snapshot-stocks",
      "weekly-digest",
      "monthly-rebalance-stocks",
    ]);
    expect(upcomingEvents(null, now)).toHaveLength(PLANNED_EVENTS.length);
    expect(upcomingEvents("CRYPTO", now).some((u) => u.event.kind === "STOCKS")).toBe(false);
  });
});

describe("countdown", () => {
  const MIN = 60_000;
  it.each([
    [-5, { unit: "now" }],
    [0, { unit: "now" }],
    [59 * MIN + 59_999, { unit: "minutes", m: 59 }],
    [60 * MIN, { unit: "hours", h: 1, m: 0 }],
    [(23 * 60 + 59) * MIN + 59_000, { unit: "hours", h: 23, m: 59 }],
    [(24 * 60 + 90) * MIN, { unit: "days", d: 1, h: 1 }],
  ])("%d ms reads %j", (ms, expected) => {
    expect(countdown(ms)).toEqual(expected);
  });
});
