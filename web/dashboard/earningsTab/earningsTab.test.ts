// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { type EarningsEntry, toEarningsEntries } from "../calendars/earningsWeek";
import { analyzeEarnings, earningsPrompt } from "./analyze";
import { dayCounts, shownEntries, sortEntries } from "./derive";
import { createEarningsCalendarStore, NO_FILTERS } from "./store";

// A Saturday: the week shown is the coming one.
const SATURDAY = new Date(2026, 11, 19, 10, 0);

const entries: EarningsEntry[] = toEarningsEntries([
  { symbol: "AAA", name: "Alpha", date: "2026-12-21", time: "Before Market Open", epsEstimate: 1.5 },
  { symbol: "BBB", name: "Beta", date: "2026-12-21", time: "After Market Close", epsEstimate: null },
  { symbol: "CCC", name: "Gamma", date: "2026-12-23", time: "", epsEstimate: 0.2, epsActual: 0.5 },
  { symbol: "OLD", name: "Past", date: "2026-12-18", time: "", epsEstimate: 3 },
  { symbol: "NXT", name: "Next", date: "2026-12-28", time: "", epsEstimate: 1 },
]);

const query = (over: Partial<Parameters<typeof shownEntries>[1]> = {}) => ({
  period: "this-week" as const,
  selectedDay: null,
  filters: NO_FILTERS,
  sortCol: "epsEstimate" as const,
  sortDir: "desc" as const,
  ...over,
});

describe("shown entries", () => {
  it("on a Saturday takes the coming week, and the total counts before the filters", () => {
    expect(shownEntries(entries, query(), SATURDAY).entries.map((e) => e.symbol)).toEqual([
      "AAA",
      "CCC",
      "BBB",
    ]);
    const filtered = shownEntries(
      entries,
      query({ filters: { ...NO_FILTERS, hasEstimates: true } }),
      SATURDAY,
    );
    expect([filtered.entries.length, filtered.total]).toEqual([2, 3]);
    expect(
      shownEntries(entries, query({ period: "next-week" }), SATURDAY).entries.map((e) => e.symbol),
    ).toEqual(["NXT"]);
  });

  it.each([
    [{ selectedDay: 2 }, ["CCC"]],
    [{ filters: { ...NO_FILTERS, time: "amc" as const } }, ["BBB"]],
    [{ filters: { ...NO_FILTERS, time: "bmo" as const } }, ["AAA"]],
    [{ filters: { ...NO_FILTERS, search: "GAM" } }, ["CCC"]],
    [{ filters: { ...NO_FILTERS, search: "bb" } }, ["BBB"]],
  ])("%j keeps %j", (over, symbols) => {
    expect(shownEntries(entries, query(over), SATURDAY).entries.map((e) => e.symbol)).toEqual(symbols);
  });

  it.each([
    ["epsEstimate", "desc", ["OLD", "AAA", "NXT", "CCC", "BBB"]],
    ["epsEstimate", "asc", ["BBB", "CCC", "NXT", "AAA", "OLD"]],
    ["surprise", "desc", ["CCC", "AAA", "BBB", "OLD", "NXT"]],
    ["date", "asc", ["OLD", "AAA", "BBB", "CCC", "NXT"]],
    ["name", "desc", ["OLD", "NXT", "CCC", "BBB", "AAA"]],
  ] as const)("sorting by %s %s", (column, direction, symbols) => {
    expect(sortEntries(entries, column, direction).map((e) => e.symbol)).toEqual(symbols);
  });

  it("counts every entry of a weekday's exact date", () => {
    expect(dayCounts(entries, "this-week", SATURDAY)).toEqual([2, 0, 1, 0, 0]);
  });
});

describe("calendar store", () => {
  it("a new period clears the day; a column starts by its kind and flips on a second click", () => {
    const store = createEarningsCalendarStore();
    store.getState().selectDay(2);
    store.getState().setPeriod("next-week");
    expect(store.getState().selectedDay).toBeNull();
    store.getState().setSort("symbol");
    expect([store.getState().sortCol, store.getState().sortDir]).toEqual(["symbol", "asc"]);
    store.getState().setSort("symbol");
    expect(store.getState().sortDir).toBe("desc");
    store.getState().setSort("surprise");
    expect(store.getState().sortDir).toBe("desc");
  });
});

describe("Analyze", () => {
  function fakeChat(folded: boolean) {
    const calls: string[] = [];
    const deps = {
      chatFolded: () => folded,
      unfoldChat: vi.fn(() => calls.push("unfold")),
      newTab: vi.fn(() => calls.push("newTab")),
      addContext: vi.fn((item: { symbol: string }) => calls.push(`context:${item.symbol}`)),
      sendMessage: vi.fn(() => calls.push("send")),
      clearSelection: vi.fn(() => calls.push("clear")),
    };
    return { deps, calls };
  }

  it("one symbol: the rail unfolded, a new tab with its context, the single prompt, then the selection cleared", () => {
    const { deps, calls } = fakeChat(true);
    analyzeEarnings(["NVDA"], deps);
    expect(calls).toEqual(["unfold", "newTab", "context:NVDA", "send", "clear"]);
    expect(deps.sendMessage).toHaveBeenCalledWith(
      "Analyze NVDA earnings expectations. Cover: recent beat/miss history, estimate revisions, key metrics to watch, and potential surprise factors.",
      "Earnings Analysis: NVDA",
    );
  });

  it("twelve symbols: only the first ten reach the chat, and an open rail stays as it is", () => {
    const symbols = Array.from({ length: 12 }, (_, i) => `S${i + 1}`);
    const { deps } = fakeChat(false);
    analyzeEarnings(symbols, deps);
    const ten = symbols.slice(0, 10).join(", ");
    expect(deps.unfoldChat).not.toHaveBeenCalled();
    expect(deps.addContext).toHaveBeenCalledTimes(10);
    expect(deps.sendMessage).toHaveBeenCalledWith(
      `Analyze upcoming earnings for: ${ten}. For each company, briefly cover: EPS estimate consensus, recent trend, and what to watch for.`,
      `Earnings Analysis: ${ten}`,
    );
    expect(earningsPrompt(symbols).prompt).not.toContain("S11");
  });
});
