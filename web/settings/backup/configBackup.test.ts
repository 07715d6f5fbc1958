import { afterEach, describe, expect, it, vi } from "vitest";
import type { DashboardPin } from "../../dashboard/pins/store";
import type { Workspace } from "../../workspace/workspaces/types";
import {
  applyConfigBackup,
  type BackupSinks,
  backupFileName,
  buildConfigBackup,
  type ConfigBackup,
  ConfigBackupParseError,
  type ConfigBackupSections,
  isStorageQuotaError,
  type LocalSetup,
  parseConfigBackup,
  type RestoreOptions,
  serializeConfigBackup,
} from "./configBackup";

const ws = (id: string, name = id): Workspace => ({ id, name, createdAt: 1, updatedAt: 2, snapshot: {} });
const pin = (id: string): DashboardPin => ({ id, title: id, kind: "chart", payload: null, createdAt: 3 });
const tab = (id: string) => ({ id, component: "asset", tabComponent: "assetTab", title: id, params: {} });
const fact = (id: string) => ({
  id,
  type: "goal",
  content: `c ${id}`,
  symbols: [],
  recordedAt: "2026-01-01",
});

function emptySetup(): LocalSetup {
  return {
    workspaces: { workspaces: [], activeWorkspaceId: null },
    dashboardPins: [],
    dashboardLayout: undefined,
    newsFilters: { watchlistOnly: false, sentiment: "all", sourceTiers: [], sectors: [] },
    watchlistSymbols: [],
    watchlistGroups: { activeId: null, groups: [] },
    sidebarWidths: { sidebar: 260, chat: 380 },
    sidebarStates: { sidebarCollapsed: false, chatCollapsed: false, activityRailCollapsed: true },
    openTabs: { tabs: [], activeTabId: null },
  };
}

/** Sinks over an in-memory setup that record every write in order. */
function memorySinks(start: Partial<LocalSetup> = {}) {
  const state: LocalSetup = { ...emptySetup(), ...start };
  const writes: string[] = [];
  const sink =
    <K extends keyof LocalSetup>(key: K, name: string) =>
    (value: LocalSetup[K]) => {
      writes.push(name);
      state[key] = value;
    };
  const sinks: BackupSinks = {
    current: () => structuredClone(state),
    setWorkspaces: sink("workspaces", "workspaces"),
    setDashboardPins: sink("dashboardPins", "dashboardPins"),
    setDashboardLayout: (value) => {
      writes.push("dashboardLayout");
      state.dashboardLayout = value ?? undefined;
    },
    setNewsFilters: sink("newsFilters", "newsFilters"),
    setWatchlistSymbols: sink("watchlistSymbols", "watchlistSymbols"),
    setWatchlistGroups: sink("watchlistGroups", "watchlistGroups"),
    setSidebarWidths: sink("sidebarWidths", "sidebarWidths"),
    setSidebarStates: sink("sidebarStates", "sidebarStates"),
    setOpenTabs: sink("openTabs", "openTabs"),
    setMemoryFacts: vi.fn(async () => ({ injected: 2, reasons: { duplicate: 1, malformed: 0 } })),
  };
  return { state, writes, sinks };
}

const backupOf = (sections: ConfigBackupSections): ConfigBackup => ({
  version: 1,
  exportedAt: "2026-05-01T10:00:00.000Z",
  sections,
});

afterEach(() => vi.restoreAllMocks());

describe("parseConfigBackup", () => {
  it.each([
    ["{", "invalid_json", /^Could not parse JSON: /],
    ["[1]", "missing_required", /^Backup file must be a JSON object$/],
    [
      '{"version":2,"exportedAt":"x","sections":{}}',
      "unsupported_version",
      /^Unsupported backup version: 2\. Only version 1 is supported\.$/,
    ],
    [
      '{"version":"1","exportedAt":"x","sections":{}}',
      "unsupported_version",
      /^Unsupported backup version: 1\./,
    ],
    [
      '{"version":1,"sections":{}}',
      "missing_required",
      /^Backup file is missing required field "exportedAt"$/,
    ],
    [
      '{"version":1,"exportedAt":"x","sections":[]}',
      "missing_required",
      /^Backup file is missing required field "sections"$/,
    ],
  ])("refuses %s with %s", (text, reason, message) => {
    let caught: unknown;
    try {
      parseConfigBackup(text);
    } catch (error) {
      caught = error;
    }
    expect(caught).toBeInstanceOf(ConfigBackupParseError);
    expect(caught).toMatchObject({ name: "ConfigBackupParseError", reason });
    expect((caught as Error).message).toMatch(message);
  });

  const parseSections = (sections: Record<string, unknown>, extra: Record<string, unknown> = {}) =>
    parseConfigBackup(JSON.stringify({ version: 1, exportedAt: "t", sections, ...extra }));

  it.each<[string, unknown, unknown]>([
    [
      "workspaces",
      {
        workspaces: [ws("a"), { ...ws("b"), createdAt: "1" }, { ...ws("c"), snapshot: null }, ws("d")],
        activeWorkspaceId: 7,
      },
      { workspaces: [ws("a"), ws("d")], activeWorkspaceId: null },
    ],
    ["workspaces", { workspaces: "a" }, undefined],
    ["dashboardPins", [pin("a"), { ...pin("b"), kind: "html" }, { ...pin("c"), title: 1 }], [pin("a")]],
    ["dashboardLayout", { lg: [{ i: "a" }], md: [] }, { lg: [{ i: "a" }], md: [] }],
    ["dashboardLayout", { lg: [{ i: "a" }], sm: [{ x: 1 }] }, undefined],
    ["dashboardLayout", [], undefined],
    ["newsFilters", { sectors: ["Tech"], limit: 20 }, { sectors: ["Tech"], limit: 20 }],
    ["newsFilters", { sectors: "Tech" }, undefined],
    ["newsFilters", { sinceHours: "24" }, undefined],
    ["watchlistSymbols", ["AAPL", 3, "MSFT"], ["AAPL", "MSFT"]],
    [
      "watchlistGroups",
      {
        activeId: "g1",
        groups: [
          { id: "g1", name: "Main", symbols: ["AAPL", null], extra: 1 },
          { id: "", name: "Empty id", symbols: [] },
          { id: "g3", name: "", symbols: [] },
          { id: "g4", name: "No list", symbols: "AAPL" },
        ],
      },
      { activeId: "g1", groups: [{ id: "g1", name: "Main", symbols: ["AAPL"] }] },
    ],
    ["sidebarWidths", { sidebar: 200, chat: "300" }, undefined],
    ["sidebarStates", { sidebarCollapsed: true, chatCollapsed: false, activityRailCollapsed: 0 }, undefined],
    [
      "openTabs",
      { tabs: [tab("a"), { ...tab("b"), params: null }, { ...tab("c"), title: 3 }], activeTabId: "a" },
      { tabs: [tab("a")], activeTabId: "a" },
    ],
    ["memoryFacts", [fact("a"), { ...fact("b"), symbols: "x" }, { ...fact("c"), content: 1 }], [fact("a")]],
  ])("keeps only the valid form of %s", (key, value, kept) => {
    expect(parseSections({ [key]: value }).sections).toEqual(kept === undefined ? {} : { [key]: kept });
  });

  it("keeps appVersion only when it is text and drops unknown sections", () => {
    expect(parseSections({ other: 1 }, { appVersion: "1.4.0" })).toEqual({
      version: 1,
      exportedAt: "t",
      appVersion: "1.4.0",
      sections: {},
    });
    expect(parseSections({}, { appVersion: 14 })).not.toHaveProperty("appVersion");
  });
});

describe("buildConfigBackup", () => {
  it("writes sections only under their conditions and no appVersion", async () => {
    const at = new Date("2026-05-01T10:00:00.000Z");
    const backup = await buildConfigBackup({ local: emptySetup }, at);
    expect(Object.keys(backup)).toEqual(["version", "exportedAt", "sections"]);
    expect(backup.exportedAt).toBe("2026-05-01T10:00:00.000Z");
    expect(Object.keys(backup.sections)).toEqual(["newsFilters", "sidebarWidths", "sidebarStates"]);
    const active = await buildConfigBackup({
      local: () => ({ ...emptySetup(), workspaces: { workspaces: [], activeWorkspaceId: "w" } }),
    });
    expect(active.sections.workspaces).toEqual({ workspaces: [], activeWorkspaceId: "w" });
  });

  it("asks for the memory facts only when given the reader, and leaves them out when it fails or finds none", async () => {
    const withFacts = await buildConfigBackup({ local: emptySetup, memoryFacts: async () => [fact("a")] });
    expect(withFacts.sections.memoryFacts).toEqual([fact("a")]);
    for (const memoryFacts of [async () => [], () => Promise.reject(new Error("down"))]) {
      expect((await buildConfigBackup({ local: emptySetup, memoryFacts })).sections).not.toHaveProperty(
        "memoryFacts",
      );
    }
  });

  it("names the file by the local date", () => {
    expect(backupFileName(new Date(2026, 0, 5, 23, 59))).toBe("zuvo-terminal-backup-2026-01-05.json");
  });

  it("serialises with two-space indentation in key order", () => {
    const text = serializeConfigBackup(backupOf({ watchlistSymbols: ["A"] }));
    expect(text).toBe(
      '{\n  "version": 1,\n  "exportedAt": "2026-05-01T10:00:00.000Z",\n  "sections": {\n    "watchlistSymbols": [\n      "A"\n    ]\n  }\n}',
    );
  });
});

describe("applyConfigBackup", () => {
  const full: ConfigBackupSections = {
    workspaces: { workspaces: [ws("a", "A from file"), ws("b")], activeWorkspaceId: null },
    dashboardPins: [pin("p1")],
    dashboardLayout: { lg: [{ i: "news" }] },
    newsFilters: { sectors: ["Energy"] },
    watchlistSymbols: ["AAPL", "NVDA", "NVDA"],
    sidebarWidths: { sidebar: 300, chat: 420 },
    sidebarStates: { sidebarCollapsed: true, chatCollapsed: true, activityRailCollapsed: false },
    openTabs: { tabs: [tab("t1"), tab("t2")], activeTabId: null },
  };
  const current = (): Partial<LocalSetup> => ({
    workspaces: { workspaces: [ws("a", "A here"), ws("c")], activeWorkspaceId: "c" },
    dashboardPins: [pin("p0")],
    watchlistSymbols: ["MSFT", "AAPL"],
    openTabs: { tabs: [tab("t1")], activeTabId: "t1" },
  });

  it("merges: the file's entries first, current ones with other ids after, only added symbols and tabs counted", async () => {
    const { state, writes, sinks } = memorySinks(current());
    const result = await applyConfigBackup(backupOf(full), sinks);
    expect(writes).toEqual([
      "workspaces",
      "dashboardPins",
      "dashboardLayout",
      "newsFilters",
      "watchlistSymbols",
      "sidebarWidths",
      "sidebarStates",
      "openTabs",
    ]);
    expect(state.workspaces).toEqual({
      workspaces: [ws("a", "A from file"), ws("b"), ws("c")],
      activeWorkspaceId: "c",
    });
    expect(state.dashboardPins.map((p) => p.id)).toEqual(["p1", "p0"]);
    expect(state.watchlistSymbols).toEqual(["MSFT", "AAPL", "NVDA"]);
    expect(state.openTabs).toEqual({ tabs: [tab("t1"), tab("t2")], activeTabId: "t1" });
    expect(result.sections.map((e) => [e.key, e.count, e.skipped])).toEqual([
      ["workspaces", 2, false],
      ["dashboardPins", 1, false],
      ["dashboardLayout", 1, false],
      ["newsFilters", 1, false],
      ["watchlistSymbols", 1, false],
      ["sidebarWidths", 1, false],
      ["sidebarStates", 1, false],
      ["openTabs", 1, false],
    ]);
    expect(result).toMatchObject({ mode: "merge", totalApplied: 9 });
    expect(result).not.toHaveProperty("rolledBack");
  });

  it("replaces with the file's values and counts them all", async () => {
    const { state, sinks } = memorySinks(current());
    const result = await applyConfigBackup(backupOf(full), sinks, { mode: "replace" });
    expect(state.workspaces).toEqual(full.workspaces);
    expect(state.watchlistSymbols).toEqual(full.watchlistSymbols);
    expect(state.openTabs).toEqual(full.openTabs);
    expect(result.sections.find((e) => e.key === "openTabs")?.count).toBe(2);
    expect(result.totalApplied).toBe(2 + 1 + 1 + 1 + 3 + 1 + 1 + 2);
  });

  it.each([
    "merge",
    "replace",
  ] as const)("sets the watchlist groups in %s mode, counted by all their symbols", async (mode) => {
    const groups = {
      activeId: "g2",
      groups: [
        { id: "g1", name: "A", symbols: ["X", "Y"] },
        { id: "g2", name: "B", symbols: ["Z"] },
      ],
    };
    const { state, writes, sinks } = memorySinks({
      watchlistGroups: { activeId: "g0", groups: [{ id: "g0", name: "Old", symbols: [] }] },
    });
    const result = await applyConfigBackup(
      backupOf({ watchlistGroups: groups, watchlistSymbols: ["Q"] }),
      sinks,
      { mode },
    );
    expect(state.watchlistGroups).toEqual(groups);
    expect(writes).toEqual(["watchlistGroups"]);
    expect(result.sections).toEqual([{ key: "watchlistSymbols", count: 3, skipped: false }]);
  });

  it("skips switched-off sections with their counts and writes nothing for them", async () => {
    const { writes, sinks } = memorySinks();
    const result = await applyConfigBackup(backupOf(full), sinks, {
      sections: { workspaces: false, openTabs: false, watchlistSymbols: false },
    });
    expect(writes).not.toContain("workspaces");
    expect(writes).not.toContain("openTabs");
    expect(result.sections.filter((e) => e.skipped)).toEqual([
      { key: "workspaces", count: 2, skipped: true, skipReason: "opt_out" },
      { key: "watchlistSymbols", count: 2, skipped: true, skipReason: "opt_out" },
      { key: "openTabs", count: 2, skipped: true, skipReason: "opt_out" },
    ]);
  });

  const quota = () => new DOMException("The quota has been exceeded.", "QuotaExceededError");

  it.each([
    ["a quota error", quota(), "quota_exceeded", "The quota has been exceeded."],
    ["any other error", new Error("boom"), "setter_threw", "boom"],
  ])("rolls back in reverse order on %s, sending no memory facts", async (_name, error, reason, message) => {
    const { state, writes, sinks } = memorySinks(current());
    const before = structuredClone(state);
    const setPins = sinks.setDashboardPins;
    let failed = false;
    sinks.setDashboardPins = (pins) => {
      if (!failed) {
        failed = true;
        throw error;
      }
      return setPins(pins);
    };
    const result = await applyConfigBackup(backupOf({ ...full, memoryFacts: [fact("m")] }), sinks, {
      sections: { memoryFacts: true },
      includeMemory: true,
    });
    expect(writes).toEqual(["workspaces", "dashboardPins", "workspaces"]);
    expect(state).toEqual(before);
    expect(sinks.setMemoryFacts).not.toHaveBeenCalled();
    expect(result).toEqual({
      mode: "merge",
      totalApplied: 0,
      rolledBack: { reason, failedSection: "dashboardPins", message },
      sections: [{ key: "memoryFacts", count: 1, skipped: true, skipReason: "memory_failed" }],
    });
  });

  it("puts each section back once, and removes a layout there was none of before", async () => {
    const { state, writes, sinks } = memorySinks();
    sinks.setOpenTabs = () => {
      throw new Error("late");
    };
    await applyConfigBackup(backupOf(full), sinks);
    expect(writes).toEqual([
      "workspaces",
      "dashboardPins",
      "dashboardLayout",
      "newsFilters",
      "watchlistSymbols",
      "sidebarWidths",
      "sidebarStates",
      "sidebarStates",
      "sidebarWidths",
      "watchlistGroups",
      "newsFilters",
      "dashboardLayout",
      "dashboardPins",
      "workspaces",
    ]);
    expect(state.dashboardLayout).toBeUndefined();
  });

  const answers = {
    injected: { injected: 2, reasons: { duplicate: 1, malformed: 0 } },
    none: { injected: 0, reasons: { duplicate: 3, malformed: 0 } },
  };

  it.each<[string, RestoreOptions, keyof typeof answers | "throws" | null, Record<string, unknown>]>([
    ["switch off", { includeMemory: true }, null, { skipped: true, skipReason: "opt_out", count: 3 }],
    [
      "not confirmed",
      { sections: { memoryFacts: true } },
      null,
      { skipped: true, skipReason: "opt_out", count: 3 },
    ],
    [
      "confirmed, injected",
      { sections: { memoryFacts: true }, includeMemory: true },
      "injected",
      { skipped: false, count: 2, memoryDetail: { duplicate: 1, malformed: 0 } },
    ],
    [
      "confirmed, nothing new",
      { sections: { memoryFacts: true }, includeMemory: true },
      "none",
      { skipped: true, skipReason: "opt_out", count: 3, memoryDetail: { duplicate: 3, malformed: 0 } },
    ],
    [
      "confirmed, service fails",
      { sections: { memoryFacts: true }, includeMemory: true },
      "throws",
      { skipped: true, skipReason: "memory_failed", count: 3 },
    ],
  ])("memory facts: %s", async (_name, options, answer, entry) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { state, sinks } = memorySinks();
    const setMemoryFacts = vi.fn(async () => {
      if (answer === "throws") throw new Error("down");
      return answers[answer ?? "none"];
    });
    sinks.setMemoryFacts = setMemoryFacts;
    const facts = [fact("a"), fact("b"), fact("c")];
    const result = await applyConfigBackup(
      backupOf({ watchlistSymbols: ["AAPL"], memoryFacts: facts }),
      sinks,
      options,
    );
    expect(result.sections.at(-1)).toEqual({ key: "memoryFacts", ...entry });
    expect(setMemoryFacts).toHaveBeenCalledTimes(answer === null ? 0 : 1);
    if (answer !== null)
      expect(setMemoryFacts).toHaveBeenCalledWith(
        facts.map(({ recordedAt: _r, ...rest }) => rest),
        "merge",
      );
    // A memory failure never undoes the local sections.
    expect(state.watchlistSymbols).toEqual(["AAPL"]);
    expect(warn).toHaveBeenCalledTimes(answer === "throws" ? 1 : 0);
    if (answer === "throws") expect(warn.mock.calls[0]?.[0]).toBe("[config-backup] memory inject failed:");
  });

  it("reports memory as not importable without a memory sink", async () => {
    const { sinks } = memorySinks();
    delete sinks.setMemoryFacts;
    const result = await applyConfigBackup(backupOf({ memoryFacts: [fact("a")] }), sinks, {
      sections: { memoryFacts: true },
      includeMemory: true,
    });
    expect(result.sections).toEqual([
      { key: "memoryFacts", count: 1, skipped: true, skipReason: "memory_not_importable" },
    ]);
  });
});

describe("isStorageQuotaError", () => {
  it.each<[unknown, boolean]>([
    [new DOMException("full", "QuotaExceededError"), true],
    [{ name: "NS_ERROR_DOM_QUOTA_REACHED" }, true],
    [{ code: 22 }, true],
    [{ code: 1014 }, true],
    [new DOMException("no", "SecurityError"), false],
    [new Error("QuotaExceededError"), false],
    [null, false],
  ])("%s → %s", (error, expected) => {
    expect(isStorageQuotaError(error)).toBe(expected);
  });
});
