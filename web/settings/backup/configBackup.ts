// The backup file of the terminal's local setup: what it holds, how a file is checked before
// anything is touched, and how a restore applies it all or nothing (memory facts aside).
import { LAYOUT_STORAGE_KEY } from "../../dashboard/grid/storage";
import { NEWS_FILTERS_KEY } from "../../dashboard/news/filters";
import { type DashboardPin, PINS_STORAGE_KEY } from "../../dashboard/pins/store";
import type { SidebarStates } from "../../workspace/layout/posture";
import {
  ACTIVE_TAB_KEY,
  CHAT_WIDTH_KEY,
  OPEN_TABS_KEY,
  SIDEBAR_WIDTH_KEY,
} from "../../workspace/layout/storage";
import { ACTIVE_WORKSPACE_KEY, WORKSPACES_KEY } from "../../workspace/workspaces/store";
import type { Workspace } from "../../workspace/workspaces/types";
import type { MemoryFact, MemoryFactInput, MemoryInjectionResult } from "../memory/memoryFactsApi";

export const BACKUP_VERSION = 1;

/** The keys the owning stores use, so that a restore is what they read back after a reload. */
export const BACKUP_STORAGE_KEYS = {
  workspaces: WORKSPACES_KEY,
  workspacesActive: ACTIVE_WORKSPACE_KEY,
  dashboardPins: PINS_STORAGE_KEY,
  dashboardLayout: LAYOUT_STORAGE_KEY,
  newsFilters: NEWS_FILTERS_KEY,
  sidebarWidth: SIDEBAR_WIDTH_KEY,
  chatWidth: CHAT_WIDTH_KEY,
  openTabs: OPEN_TABS_KEY,
  activeTab: ACTIVE_TAB_KEY,
} as const;

/** An open dock tab as the dock stores it. */
export interface BackupTab {
  id: string;
  component: string;
  tabComponent: string;
  title: string;
  params: Record<string, unknown>;
}

export interface BackupWorkspaces {
  workspaces: Workspace[];
  activeWorkspaceId: string | null;
}

export interface BackupWatchlistGroups {
  activeId: string | null;
  groups: { id: string; name: string; symbols: string[] }[];
}

export interface BackupOpenTabs {
  tabs: BackupTab[];
  activeTabId: string | null;
}

export interface SidebarWidths {
  sidebar: number;
  chat: number;
}

export type { SidebarStates };

export interface ConfigBackupSections {
  workspaces?: BackupWorkspaces;
  dashboardPins?: DashboardPin[];
  dashboardLayout?: Record<string, unknown>;
  newsFilters?: Record<string, unknown>;
  watchlistSymbols?: string[];
  watchlistGroups?: BackupWatchlistGroups;
  sidebarWidths?: SidebarWidths;
  sidebarStates?: SidebarStates;
  openTabs?: BackupOpenTabs;
  memoryFacts?: MemoryFact[];
}

export interface ConfigBackup {
  version: 1;
  exportedAt: string;
  appVersion?: string;
  sections: ConfigBackupSections;
}

export type SectionKey = Exclude<keyof ConfigBackupSections, "watchlistGroups">;

/** The local setup as it is now: what an export reads and what a rollback puts back. */
export interface LocalSetup {
  workspaces: BackupWorkspaces;
  dashboardPins: DashboardPin[];
  dashboardLayout: Record<string, unknown> | undefined;
  newsFilters: Record<string, unknown>;
  watchlistSymbols: string[];
  watchlistGroups: BackupWatchlistGroups;
  sidebarWidths: SidebarWidths;
  sidebarStates: SidebarStates;
  openTabs: BackupOpenTabs;
}

export interface BackupSources {
  local(): LocalSetup;
  /** Present only when the user asked for the memory facts. */
  memoryFacts?: () => Promise<MemoryFact[]>;
}

type Sink<T> = (value: T) => void | Promise<void>;

export interface BackupSinks {
  current(): LocalSetup;
  setWorkspaces: Sink<BackupWorkspaces>;
  setDashboardPins: Sink<DashboardPin[]>;
  /** Null removes the stored layout: what a rollback puts back when there was none before. */
  setDashboardLayout: Sink<Record<string, unknown> | null>;
  setNewsFilters: Sink<Record<string, unknown>>;
  setWatchlistSymbols: Sink<string[]>;
  setWatchlistGroups?: Sink<BackupWatchlistGroups>;
  setSidebarWidths: Sink<SidebarWidths>;
  setSidebarStates: Sink<SidebarStates>;
  /** A rollback writes the tabs back as they were; only a restore's own write is final. */
  setOpenTabs: (value: BackupOpenTabs, how?: "apply" | "rollback") => void | Promise<void>;
  setMemoryFacts?: (facts: MemoryFactInput[], mode: RestoreMode) => Promise<MemoryInjectionResult>;
}

export type ParseReason = "invalid_json" | "missing_required" | "unsupported_version";

export class ConfigBackupParseError extends Error {
  override name = "ConfigBackupParseError";

  constructor(
    readonly reason: ParseReason,
    message: string,
  ) {
    super(message);
  }
}

export type RestoreMode = "merge" | "replace";
export type SectionSwitches = Record<SectionKey, boolean>;

export interface RestoreOptions {
  mode?: RestoreMode;
  sections?: Partial<SectionSwitches>;
  includeMemory?: boolean;
}

export const DEFAULT_SECTION_SWITCHES: Readonly<SectionSwitches> = {
  workspaces: true,
  dashboardPins: true,
  dashboardLayout: true,
  newsFilters: true,
  watchlistSymbols: true,
  sidebarWidths: true,
  sidebarStates: true,
  openTabs: true,
  memoryFacts: false,
};

/** The section keys in the order a preview lists them and a restore applies them. */
export const SECTION_KEYS = Object.keys(DEFAULT_SECTION_SWITCHES) as SectionKey[];

export type SkipReason = "opt_out" | "memory_not_importable" | "memory_failed";

export interface RestoreEntry {
  key: SectionKey;
  count: number;
  skipped: boolean;
  skipReason?: SkipReason;
  memoryDetail?: MemoryInjectionResult["reasons"];
}

export interface RestoreResult {
  mode: RestoreMode;
  sections: RestoreEntry[];
  totalApplied: number;
  rolledBack?: { reason: "quota_exceeded" | "setter_threw"; failedSection: SectionKey; message: string };
}

export function isStorageQuotaError(error: unknown): boolean {
  if (typeof error !== "object" || error === null) return false;
  const { name, code } = error as { name?: unknown; code?: unknown };
  return (
    name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" || code === 22 || code === 1014
  );
}

// Building the file.

const pad = (n: number, width = 2) => String(n).padStart(width, "0");

/** "zuvo-terminal-backup-YYYY-MM-DD.json" by the local date. */
export function backupFileName(at: Date): string {
  return `zuvo-terminal-backup-${pad(at.getFullYear(), 4)}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}.json`;
}

export async function buildConfigBackup(
  sources: BackupSources,
  now: Date = new Date(),
): Promise<ConfigBackup> {
  const local = sources.local();
  const sections: ConfigBackupSections = {};
  if (local.workspaces.workspaces.length > 0 || local.workspaces.activeWorkspaceId !== null)
    sections.workspaces = local.workspaces;
  if (local.dashboardPins.length > 0) sections.dashboardPins = local.dashboardPins;
  if (local.dashboardLayout !== undefined) sections.dashboardLayout = local.dashboardLayout;
  sections.newsFilters = local.newsFilters;
  if (local.watchlistSymbols.length > 0) sections.watchlistSymbols = local.watchlistSymbols;
  if (local.watchlistGroups.groups.length > 0) sections.watchlistGroups = local.watchlistGroups;
  sections.sidebarWidths = local.sidebarWidths;
  sections.sidebarStates = local.sidebarStates;
  if (local.openTabs.tabs.length > 0) sections.openTabs = local.openTabs;
  if (sources.memoryFacts) {
    try {
      const facts = await sources.memoryFacts();
      if (facts.length > 0) sections.memoryFacts = facts;
    } catch {
      // The file is still worth having without them.
    }
  }
  return { version: BACKUP_VERSION, exportedAt: now.toISOString(), sections };
}

export const serializeConfigBackup = (backup: ConfigBackup): string => JSON.stringify(backup, null, 2);

type SectionCounts = { [K in keyof ConfigBackupSections]: number };

/**
 * The number of entries of each section a backup holds (1 for a section that is one value);
 * the watchlist groups count their symbols.
 */
export function sectionCounts(sections: ConfigBackupSections): SectionCounts {
  const s = sections;
  const counts: SectionCounts = {};
  if (s.workspaces) counts.workspaces = s.workspaces.workspaces.length;
  if (s.dashboardPins) counts.dashboardPins = s.dashboardPins.length;
  if (s.dashboardLayout) counts.dashboardLayout = 1;
  if (s.newsFilters) counts.newsFilters = 1;
  if (s.watchlistSymbols) counts.watchlistSymbols = s.watchlistSymbols.length;
  if (s.watchlistGroups)
    counts.watchlistGroups = s.watchlistGroups.groups.reduce((n, g) => n + g.symbols.length, 0);
  if (s.sidebarWidths) counts.sidebarWidths = 1;
  if (s.sidebarStates) counts.sidebarStates = 1;
  if (s.openTabs) counts.openTabs = s.openTabs.tabs.length;
  if (s.memoryFacts) counts.memoryFacts = s.memoryFacts.length;
  return counts;
}

/** The sections a backup holds with the number a preview shows; the groups, when present, stand for the watchlist. */
export function previewSections(sections: ConfigBackupSections): { key: SectionKey; count: number }[] {
  const counts = sectionCounts(sections);
  return SECTION_KEYS.flatMap((key) => {
    const count =
      key === "watchlistSymbols" ? (counts.watchlistGroups ?? counts.watchlistSymbols) : counts[key];
    return count === undefined ? [] : [{ key, count }];
  });
}

/** What the export status line counts. */
export function exportedItemCount(sections: ConfigBackupSections): { items: number; memory: number } {
  const c = sectionCounts(sections);
  const memory = c.memoryFacts ?? 0;
  const items =
    (c.workspaces ?? 0) + (c.dashboardPins ?? 0) + (c.watchlistSymbols ?? 0) + (c.openTabs ?? 0) + memory;
  return { items, memory };
}

// Checking a file.

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const isText = (value: unknown): value is string => typeof value === "string";
const isNumber = (value: unknown): value is number => typeof value === "number";
const textOrNull = (value: unknown): string | null => (isText(value) ? value : null);
const optional = (value: unknown, check: (v: unknown) => boolean) => value === undefined || check(value);

function workspacesOf(value: unknown): BackupWorkspaces | undefined {
  if (!isRecord(value) || !Array.isArray(value.workspaces)) return undefined;
  const workspaces = value.workspaces.filter(
    (w): w is Workspace =>
      isRecord(w) &&
      isText(w.id) &&
      isText(w.name) &&
      isNumber(w.createdAt) &&
      isNumber(w.updatedAt) &&
      isRecord(w.snapshot),
  );
  return { workspaces, activeWorkspaceId: textOrNull(value.activeWorkspaceId) };
}

const PIN_KINDS: ReadonlySet<unknown> = new Set(["chart", "table", "json"]);

function pinsOf(value: unknown): DashboardPin[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return value.filter(
    (p): p is DashboardPin =>
      isRecord(p) && isText(p.id) && isText(p.title) && PIN_KINDS.has(p.kind) && isNumber(p.createdAt),
  );
}

function layoutOf(value: unknown): Record<string, unknown> | undefined {
  if (!isRecord(value)) return undefined;
  const items = (v: unknown) => Array.isArray(v) && v.every((item) => isRecord(item) && isText(item.i));
  return ["lg", "md", "sm", "xs", "xxs"].every((size) => optional(value[size], items)) ? value : undefined;
}

function newsFiltersOf(value: unknown): Record<string, unknown> | undefined {
  if (!isRecord(value)) return undefined;
  const lists = ["symbols", "sourceTiers", "sectors"].every((k) => optional(value[k], Array.isArray));
  const numbers = ["sentimentMin", "sentimentMax", "sinceHours", "limit"].every((k) =>
    optional(value[k], isNumber),
  );
  return lists && numbers ? value : undefined;
}

const textsOf = (value: unknown): string[] | undefined =>
  Array.isArray(value) ? value.filter(isText) : undefined;

function groupsOf(value: unknown): BackupWatchlistGroups | undefined {
  if (!isRecord(value) || !Array.isArray(value.groups)) return undefined;
  const groups = value.groups.flatMap((g) =>
    isRecord(g) && isText(g.id) && g.id !== "" && isText(g.name) && g.name !== "" && Array.isArray(g.symbols)
      ? [{ id: g.id, name: g.name, symbols: g.symbols.filter(isText) }]
      : [],
  );
  return { activeId: textOrNull(value.activeId), groups };
}

function widthsOf(value: unknown): SidebarWidths | undefined {
  return isRecord(value) && isNumber(value.sidebar) && isNumber(value.chat)
    ? { sidebar: value.sidebar, chat: value.chat }
    : undefined;
}

function statesOf(value: unknown): SidebarStates | undefined {
  if (!isRecord(value)) return undefined;
  const { sidebarCollapsed, chatCollapsed, activityRailCollapsed } = value;
  return typeof sidebarCollapsed === "boolean" &&
    typeof chatCollapsed === "boolean" &&
    typeof activityRailCollapsed === "boolean"
    ? { sidebarCollapsed, chatCollapsed, activityRailCollapsed }
    : undefined;
}

function tabsOf(value: unknown): BackupOpenTabs | undefined {
  if (!isRecord(value) || !Array.isArray(value.tabs)) return undefined;
  const tabs = value.tabs.filter(
    (t): t is BackupTab =>
      isRecord(t) &&
      isText(t.id) &&
      isText(t.component) &&
      isText(t.tabComponent) &&
      isText(t.title) &&
      isRecord(t.params),
  );
  return { tabs, activeTabId: textOrNull(value.activeTabId) };
}

function factsOf(value: unknown): MemoryFact[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return value.filter(
    (f): f is MemoryFact =>
      isRecord(f) && isText(f.id) && isText(f.type) && isText(f.content) && Array.isArray(f.symbols),
  );
}

const SECTION_CHECKS: { [K in keyof ConfigBackupSections]-?: (value: unknown) => ConfigBackupSections[K] } = {
  workspaces: workspacesOf,
  dashboardPins: pinsOf,
  dashboardLayout: layoutOf,
  newsFilters: newsFiltersOf,
  watchlistSymbols: textsOf,
  watchlistGroups: groupsOf,
  sidebarWidths: widthsOf,
  sidebarStates: statesOf,
  openTabs: tabsOf,
  memoryFacts: factsOf,
};

export function parseConfigBackup(text: string): ConfigBackup {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (error) {
    const detail = error instanceof Error ? error.message : String(error);
    throw new ConfigBackupParseError("invalid_json", `Could not parse JSON: ${detail}`);
  }
  if (!isRecord(value))
    throw new ConfigBackupParseError("missing_required", "Backup file must be a JSON object");
  if (value.version !== BACKUP_VERSION)
    throw new ConfigBackupParseError(
      "unsupported_version",
      `Unsupported backup version: ${String(value.version)}. Only version 1 is supported.`,
    );
  if (!isText(value.exportedAt))
    throw new ConfigBackupParseError(
      "missing_required",
      'Backup file is missing required field "exportedAt"',
    );
  if (!isRecord(value.sections))
    throw new ConfigBackupParseError("missing_required", 'Backup file is missing required field "sections"');
  const sections: Record<string, unknown> = {};
  for (const [key, check] of Object.entries(SECTION_CHECKS) as [string, (v: unknown) => unknown][]) {
    const kept = check(value.sections[key]);
    if (kept !== undefined) sections[key] = kept;
  }
  return {
    version: BACKUP_VERSION,
    exportedAt: value.exportedAt,
    ...(isText(value.appVersion) ? { appVersion: value.appVersion } : {}),
    sections: sections as ConfigBackupSections,
  };
}

// Applying a file.

/** The backup's entries first, then the current ones whose id the backup does not hold. */
function mergeById<T extends { id: string }>(first: readonly T[], then: readonly T[]): T[] {
  const ids = new Set(first.map((item) => item.id));
  return [...first, ...then.filter((item) => !ids.has(item.id))];
}

/** One local section: its count, whether it is on, and what to write in each mode. */
interface LocalStep {
  key: Exclude<SectionKey, "memoryFacts">;
  count: number;
  write(): void | Promise<void>;
  /** Puts the snapshot back; absent when there is nothing to put back. */
  restore?: () => void | Promise<void>;
}

function localSteps(
  backup: ConfigBackupSections,
  sinks: BackupSinks,
  mode: RestoreMode,
  was: LocalSetup,
): LocalStep[] {
  const merge = mode === "merge";
  const counts = sectionCounts(backup);
  const steps: LocalStep[] = [];
  const { workspaces, dashboardPins, dashboardLayout, newsFilters, watchlistGroups, watchlistSymbols } =
    backup;
  if (workspaces) {
    steps.push({
      key: "workspaces",
      count: counts.workspaces ?? 0,
      write: () =>
        sinks.setWorkspaces(
          merge
            ? {
                workspaces: mergeById(workspaces.workspaces, was.workspaces.workspaces),
                activeWorkspaceId: workspaces.activeWorkspaceId ?? was.workspaces.activeWorkspaceId,
              }
            : workspaces,
        ),
      restore: () => sinks.setWorkspaces(was.workspaces),
    });
  }
  if (dashboardPins) {
    steps.push({
      key: "dashboardPins",
      count: counts.dashboardPins ?? 0,
      write: () =>
        sinks.setDashboardPins(merge ? mergeById(dashboardPins, was.dashboardPins) : dashboardPins),
      restore: () => sinks.setDashboardPins(was.dashboardPins),
    });
  }
  if (dashboardLayout) {
    const previous = was.dashboardLayout;
    steps.push({
      key: "dashboardLayout",
      count: 1,
      write: () => sinks.setDashboardLayout(dashboardLayout),
      // With no layout before, the rollback removes the restored one, or it would be read at the next
      // start while the dialog says that nothing changed.
      restore: () => sinks.setDashboardLayout(previous ?? null),
    });
  }
  if (newsFilters) {
    steps.push({
      key: "newsFilters",
      count: 1,
      write: () => sinks.setNewsFilters(newsFilters),
      restore: () => sinks.setNewsFilters(was.newsFilters),
    });
  }
  const restoreWatchlists = () =>
    sinks.setWatchlistGroups
      ? sinks.setWatchlistGroups(was.watchlistGroups)
      : sinks.setWatchlistSymbols(was.watchlistSymbols);
  if (watchlistGroups) {
    const setGroups = sinks.setWatchlistGroups;
    steps.push({
      key: "watchlistSymbols",
      count: counts.watchlistGroups ?? 0,
      write: () =>
        setGroups ? setGroups(watchlistGroups) : sinks.setWatchlistSymbols(watchlistSymbols ?? []),
      restore: restoreWatchlists,
    });
  } else if (watchlistSymbols) {
    const present = new Set(was.watchlistSymbols);
    const added = watchlistSymbols.filter((s) => !present.has(s) && present.add(s) !== undefined);
    steps.push({
      key: "watchlistSymbols",
      count: merge ? added.length : watchlistSymbols.length,
      write: () => sinks.setWatchlistSymbols(merge ? [...was.watchlistSymbols, ...added] : watchlistSymbols),
      restore: restoreWatchlists,
    });
  }
  if (backup.sidebarWidths) {
    const widths = backup.sidebarWidths;
    steps.push({
      key: "sidebarWidths",
      count: 1,
      write: () => sinks.setSidebarWidths(widths),
      restore: () => sinks.setSidebarWidths(was.sidebarWidths),
    });
  }
  if (backup.sidebarStates) {
    const states = backup.sidebarStates;
    steps.push({
      key: "sidebarStates",
      count: 1,
      write: () => sinks.setSidebarStates(states),
      restore: () => sinks.setSidebarStates(was.sidebarStates),
    });
  }
  if (backup.openTabs) {
    const openTabs = backup.openTabs;
    const open = new Set(was.openTabs.tabs.map((t) => t.id));
    const added = openTabs.tabs.filter((t) => !open.has(t.id));
    steps.push({
      key: "openTabs",
      count: merge ? added.length : openTabs.tabs.length,
      write: () =>
        sinks.setOpenTabs(
          merge
            ? {
                tabs: [...was.openTabs.tabs, ...added],
                activeTabId: openTabs.activeTabId ?? was.openTabs.activeTabId,
              }
            : openTabs,
        ),
      restore: () => sinks.setOpenTabs(was.openTabs, "rollback"),
    });
  }
  return steps;
}

// A DOMException from storage need not be an Error of this realm; its message is what counts.
const messageOf = (error: unknown): string => {
  const message =
    typeof error === "object" && error !== null ? (error as { message?: unknown }).message : undefined;
  return typeof message === "string" ? message : String(error);
};

export async function applyConfigBackup(
  backup: ConfigBackup,
  sinks: BackupSinks,
  options: RestoreOptions = {},
): Promise<RestoreResult> {
  const mode = options.mode ?? "merge";
  const switches: SectionSwitches = { ...DEFAULT_SECTION_SWITCHES, ...options.sections };
  const snapshot = sinks.current();
  const entries: RestoreEntry[] = [];
  const applied: LocalStep[] = [];
  let rolledBack: RestoreResult["rolledBack"];

  for (const step of localSteps(backup.sections, sinks, mode, snapshot)) {
    if (!switches[step.key]) {
      entries.push({ key: step.key, count: step.count, skipped: true, skipReason: "opt_out" });
      continue;
    }
    applied.push(step);
    try {
      await step.write();
      entries.push({ key: step.key, count: step.count, skipped: false });
    } catch (error) {
      rolledBack = {
        reason: isStorageQuotaError(error) ? "quota_exceeded" : "setter_threw",
        failedSection: step.key,
        message: messageOf(error),
      };
      break;
    }
  }

  if (rolledBack) {
    for (const step of [...applied].reverse()) {
      try {
        await step.restore?.();
      } catch {
        // Put back what can be put back.
      }
    }
  }

  const facts = backup.sections.memoryFacts;
  if (facts) {
    const count = facts.length;
    const setMemoryFacts = sinks.setMemoryFacts;
    if (rolledBack) entries.push({ key: "memoryFacts", count, skipped: true, skipReason: "memory_failed" });
    else if (!switches.memoryFacts || !options.includeMemory)
      entries.push({ key: "memoryFacts", count, skipped: true, skipReason: "opt_out" });
    else if (!setMemoryFacts)
      entries.push({ key: "memoryFacts", count, skipped: true, skipReason: "memory_not_importable" });
    else {
      try {
        const reduced = facts.map(({ id, type, content, symbols }) => ({ id, type, content, symbols }));
        const answer = await setMemoryFacts(reduced, mode);
        entries.push(
          answer.injected > 0
            ? { key: "memoryFacts", count: answer.injected, skipped: false, memoryDetail: answer.reasons }
            : {
                key: "memoryFacts",
                count,
                skipped: true,
                skipReason: "opt_out",
                memoryDetail: answer.reasons,
              },
        );
      } catch (error) {
        console.warn("[config-backup] memory inject failed:", error);
        entries.push({ key: "memoryFacts", count, skipped: true, skipReason: "memory_failed" });
      }
    }
  }

  if (rolledBack) {
    return { mode, sections: entries.filter((e) => e.skipped), totalApplied: 0, rolledBack };
  }
  const totalApplied = entries.reduce((n, e) => (e.skipped ? n : n + e.count), 0);
  return { mode, sections: entries, totalApplied };
}
