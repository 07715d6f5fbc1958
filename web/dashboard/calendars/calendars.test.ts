// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { daysUntilNoon, eventDayLabel, eventImportance, fomcDays, releaseDays } from "./dates";
import { earningsGroups, toEarningsEntries, weekDays } from "./earningsWeek";

let zone: string | undefined;
beforeAll(() => {
  zone = process.env.TZ;
  process.env.TZ = "Europe/Berlin";
});
afterAll(() => {
  process.env.TZ = zone;
});

const at = (iso: string) => Date.parse(iso);
const ymd = (date: Date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, "0")}-${String(date.getDate()).padStart(2, "0")}`;

describe("earnings week", () => {
  it.each([
    ["a Saturday: the coming Monday", "2026-12-19T10:00:00", "thisWeek", "2026-12-21"],
    ["a Sunday: the coming Monday", "2026-12-20T23:00:00", "thisWeek", "2026-12-21"],
    ["a Wednesday: its own Monday", "2026-12-16T10:00:00", "thisWeek", "2026-12-14"],
    ["a Saturday's next week", "2026-12-19T10:00:00", "nextWeek", "2026-12-28"],
  ] as const)("%s", (_name, local, period, monday) => {
    const days = weekDays(period, new Date(local));
    expect(days.map(ymd)).toEqual(
      [0, 1, 2, 3, 4].map((i) => ymd(new Date(Date.parse(`${monday}T12:00:00`) + i * 86_400_000))),
    );
  });

  const entries = toEarningsEntries([
    { symbol: "ZZZ", date: "2026-12-22", time: "After Market Close" },
    { symbol: "BBB", date: "2026-12-22", time: "After Market Close", epsEstimate: 1 },
    { symbol: "AAA", date: "2026-12-22", time: "other", epsEstimate: 2 },
    { symbol: "CCC", date: "2026-12-22", time: "Before Market Open" },
    { symbol: "MON", date: "2026-12-21", time: "" },
    { symbol: "SAT", date: "2026-12-26", time: "" },
    { symbol: "OLD", date: "2026-12-18", time: "" },
    "junk",
  ]);

  it("on a Saturday shows Monday to Friday ahead, groups in date order, estimates first", () => {
    const groups = earningsGroups(entries, "thisWeek", new Date("2026-12-19T10:00:00"));
    expect(groups.map((g) => [g.date, g.entries.map((e) => e.symbol)])).toEqual([
      ["2026-12-21", ["MON"]],
      ["2026-12-22", ["BBB", "AAA", "CCC", "ZZZ"]],
    ]);
  });

  it("today takes the local day; the week tabs cap groups at 25, today at 80", () => {
    const many = toEarningsEntries(
      Array.from({ length: 90 }, (_, i) => ({
        symbol: `S${String(i).padStart(2, "0")}`,
        date: "2026-12-16",
      })),
    );
    const now = new Date("2026-12-16T23:30:00");
    expect(earningsGroups(many, "today", now)[0]).toMatchObject({ more: 10 });
    expect(earningsGroups(many, "thisWeek", now)[0]?.entries).toHaveLength(25);
    expect(earningsGroups(many, "today", new Date("2026-12-17T00:30:00"))).toEqual([]);
  });
});

describe("economic event importance", () => {
  it.each([
    ["Core PCE Price Index", "low", "high"],
    ["Core PCE Price Index", "medium", "medium"],
    ["Core PCE Price Index", undefined, "high"],
    ["Nonfarm Payrolls", "bogus", "high"],
    ["Existing Home Sales", "low", "medium"],
    ["Michigan Sentiment", undefined, "medium"],
    ["Baker Hughes Rig Count", "high", "high"],
    ["Baker Hughes Rig Count", "low", "low"],
    ["Baker Hughes Rig Count", undefined, "low"],
  ])("%s sent as %s is %s", (name, given, importance) => {
    expect(eventImportance(name, given)).toBe(importance);
  });
});

describe("day counts near midnight", () => {
  it.each([
    ["FOMC tomorrow, a minute before UTC midnight", fomcDays, "2026-12-17", "2026-12-16T23:59:00Z", 1],
    ["FOMC yesterday", fomcDays, "2026-12-15T00:00:00", "2026-12-16T00:01:00Z", -1],
    ["release: still the 15th in New York", releaseDays, "2026-12-16", "2026-12-16T03:00:00Z", 1],
    ["release: the 16th in New York", releaseDays, "2026-12-16", "2026-12-16T06:00:00Z", 0],
    ["IPO today before noon UTC", daysUntilNoon, "2026-12-16", "2026-12-16T11:59:00Z", 1],
    ["IPO today after noon UTC", daysUntilNoon, "2026-12-16", "2026-12-16T12:01:00Z", 0],
    ["dividend the next day just after midnight", daysUntilNoon, "2026-12-17", "2026-12-16T00:01:00Z", 2],
  ] as const)("%s", (_name, count, date, now, days) => {
    expect(count(date, at(now))).toBe(days);
  });

  it.each([
    ["2026-12-16", "2026-12-16T12:00:00Z", "today"],
    ["2026-12-16", "2026-12-17T03:00:00Z", "today"],
    ["2026-12-17T13:30:00Z", "2026-12-16T12:00:00Z", "tomorrow"],
    ["2026-12-18", "2026-12-16T12:00:00Z", null],
  ])("event on %s at %s reads %s", (date, now, label) => {
    expect(eventDayLabel(date, at(now))).toBe(label);
  });
});
