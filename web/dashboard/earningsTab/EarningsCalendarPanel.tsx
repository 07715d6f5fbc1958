// The earnings calendar tab: the overview's earnings entries by week or as a table, with filters,
// sorting, a day strip, and an Analyze action that hands the selected companies to the chat.
import { format, isBefore, isSameDay, startOfDay } from "date-fns";
import { Loader2, Sparkles, X } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { useChatStore } from "../../chat";
import { intlLocaleTag } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace";
import {
  AFTER_CLOSE,
  BEFORE_OPEN,
  type EarningsEntry,
  entryInstant,
  toEarningsEntries,
} from "../calendars/earningsWeek";
import { useDashboardStore } from "../index";
import { analyzeEarnings } from "./analyze";
import { dayCounts, periodDays, shownEntries } from "./derive";
import { type CalendarPeriod, type SortColumn, useEarningsCalendarStore } from "./store";

const PERIODS: readonly CalendarPeriod[] = ["today", "this-week", "next-week"];

function analyzeSelected() {
  const calendar = useEarningsCalendarStore.getState();
  const chat = useChatStore.getState();
  analyzeEarnings(calendar.selectedSymbols, {
    chatFolded: () => useLayoutStore.getState().chatCollapsed,
    unfoldChat: () => useLayoutStore.getState().toggleChat(),
    newTab: chat.newTab,
    addContext: (item) => useChatStore.getState().addContext(item),
    sendMessage: (text, label) => useChatStore.getState().sendMessage(text, label),
    clearSelection: calendar.clearSelection,
  });
}

const openStock = (entry: EarningsEntry) =>
  useLayoutStore
    .getState()
    .openAssetTab({ symbol: entry.symbol, name: entry.name || entry.symbol, type: "STOCK" });

function SortHeader({ column, label }: { column: SortColumn; label: string }) {
  const sortCol = useEarningsCalendarStore((s) => s.sortCol);
  const sortDir = useEarningsCalendarStore((s) => s.sortDir);
  const setSort = useEarningsCalendarStore((s) => s.setSort);
  const active = sortCol === column;
  return (
    <th
      aria-sort={active ? (sortDir === "asc" ? "ascending" : "descending") : undefined}
      className="px-1 py-1 font-normal"
    >
      <button type="button" className="hover:text-zinc-100" onClick={() => setSort(column)}>
        {label}
        {active ? (sortDir === "asc" ? " ▲" : " ▼") : ""}
      </button>
    </th>
  );
}

function TimeBadge({ time }: { time: string }) {
  if (time === BEFORE_OPEN) return <span className="text-sky-400">BMO</span>;
  if (time === AFTER_CLOSE) return <span className="text-violet-400">AMC</span>;
  return <span className="text-zinc-600">—</span>;
}

function Row({ entry, withDate, past }: { entry: EarningsEntry; withDate: boolean; past: boolean }) {
  const selected = useEarningsCalendarStore((s) => s.selectedSymbols.includes(entry.symbol));
  const toggle = useEarningsCalendarStore((s) => s.toggleSymbol);
  return (
    <tr
      data-testid="earnings-row"
      className={`${past ? "opacity-50" : ""} ${selected ? "bg-sky-500/10" : ""} hover:bg-zinc-800/60`}
    >
      <td className="px-1">
        <input
          type="checkbox"
          checked={selected}
          aria-label={entry.symbol}
          onChange={() => toggle(entry.symbol)}
        />
      </td>
      <td className="px-1">
        <button
          type="button"
          className={`font-mono hover:underline ${entry.epsEstimate !== null ? "font-bold text-zinc-100" : "text-zinc-300"}`}
          onClick={() => openStock(entry)}
        >
          {entry.symbol}
        </button>
      </td>
      <td className="max-w-48 truncate px-1">
        <button
          type="button"
          className="truncate text-zinc-400 hover:underline"
          onClick={() => openStock(entry)}
        >
          {entry.name}
        </button>
      </td>
      {withDate ? <td className="px-1 font-mono text-zinc-400">{entry.date.slice(0, 10)}</td> : null}
      <td className="px-1">
        <TimeBadge time={entry.time} />
      </td>
      <td className="px-1 font-mono">
        {entry.epsEstimate === null ? "—" : `$${entry.epsEstimate.toFixed(2)}`}
      </td>
    </tr>
  );
}

function Table({
  entries,
  withDate,
  now,
}: {
  entries: readonly EarningsEntry[];
  withDate: boolean;
  now: Date;
}) {
  const t = useT();
  const today = startOfDay(now);
  return (
    <table className="w-full table-fixed text-left">
      <colgroup>
        <col className="w-6" />
        <col className="w-24" />
        <col />
        {withDate ? <col className="w-24" /> : null}
        <col className="w-16" />
        <col className="w-20" />
      </colgroup>
      <thead className="text-[10px] text-zinc-500">
        <tr>
          <th />
          <SortHeader column="symbol" label={t("dashboard.earningsTab.col.symbol")} />
          <SortHeader column="name" label={t("dashboard.earningsTab.col.company")} />
          {withDate ? <SortHeader column="date" label={t("dashboard.earningsTab.col.date")} /> : null}
          <SortHeader column="time" label={t("dashboard.earningsTab.col.time")} />
          <SortHeader column="epsEstimate" label={t("dashboard.earningsTab.col.eps")} />
        </tr>
      </thead>
      <tbody>
        {entries.map((entry) => (
          <Row
            key={`${entry.symbol}-${entry.date}`}
            entry={entry}
            withDate={withDate}
            past={isBefore(entryInstant(entry.date), today) && !isSameDay(entryInstant(entry.date), now)}
          />
        ))}
      </tbody>
    </table>
  );
}

function DayStrip({ entries, now }: { entries: readonly EarningsEntry[]; now: Date }) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const period = useEarningsCalendarStore((s) => s.period);
  const selectedDay = useEarningsCalendarStore((s) => s.selectedDay);
  const selectDay = useEarningsCalendarStore((s) => s.selectDay);
  const counts = dayCounts(entries, period, now);
  const today = startOfDay(now);
  const weekday = new Intl.DateTimeFormat(intlLocaleTag(locale), { weekday: "short" });
  return (
    <div className="flex gap-1" data-testid="day-strip">
      <button
        type="button"
        aria-pressed={selectedDay === null}
        className={`rounded px-1.5 py-0.5 ${selectedDay === null ? "bg-zinc-700" : "text-zinc-400 hover:bg-zinc-800"}`}
        onClick={() => selectDay(null)}
      >
        {t("dashboard.earningsTab.all")}
      </button>
      {periodDays(period, now).map((day, index) => (
        <button
          key={format(day, "yyyy-MM-dd")}
          type="button"
          aria-pressed={selectedDay === index}
          className={`rounded px-1.5 py-0.5 ${selectedDay === index ? "bg-zinc-700" : isSameDay(day, now) ? "bg-amber-500/20 text-amber-300" : isBefore(day, today) ? "text-zinc-600" : "text-zinc-400 hover:bg-zinc-800"}`}
          onClick={() => selectDay(selectedDay === index ? null : index)}
        >
          {weekday.format(day)} <span className="font-mono">{counts[index]}</span>
        </button>
      ))}
    </div>
  );
}

function FiltersBar() {
  const t = useT();
  const filters = useEarningsCalendarStore((s) => s.filters);
  const setFilter = useEarningsCalendarStore((s) => s.setFilter);
  const clearFilters = useEarningsCalendarStore((s) => s.clearFilters);
  const anySet = filters.time !== "all" || filters.hasEstimates || filters.search !== "";
  return (
    <div className="flex flex-wrap items-center gap-2 border-b border-zinc-800 px-2 py-1">
      <div className="relative">
        <input
          value={filters.search}
          placeholder={t("dashboard.earningsTab.search")}
          aria-label={t("dashboard.earningsTab.search")}
          onChange={(event) => setFilter("search", event.target.value)}
          className="w-56 rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5"
        />
        {filters.search !== "" ? (
          <button
            type="button"
            aria-label={t("dashboard.earningsTab.clearSearch")}
            className="absolute top-1 right-1 text-zinc-500"
            onClick={() => setFilter("search", "")}
          >
            <X size={10} aria-hidden="true" />
          </button>
        ) : null}
      </div>
      {(["all", "bmo", "amc"] as const).map((value) => (
        <button
          key={value}
          type="button"
          aria-pressed={filters.time === value}
          className={`rounded px-1.5 py-0.5 ${filters.time === value ? "bg-zinc-700" : "text-zinc-400 hover:bg-zinc-800"}`}
          onClick={() => setFilter("time", value)}
        >
          {t(`dashboard.earningsTab.time.${value}`)}
        </button>
      ))}
      <button
        type="button"
        aria-pressed={filters.hasEstimates}
        className={`rounded px-1.5 py-0.5 ${filters.hasEstimates ? "bg-zinc-700" : "text-zinc-400 hover:bg-zinc-800"}`}
        onClick={() => setFilter("hasEstimates", !filters.hasEstimates)}
      >
        {t("dashboard.earningsTab.withEstimates")}
      </button>
      {anySet ? (
        <button type="button" className="text-sky-300 hover:underline" onClick={clearFilters}>
          {t("dashboard.earningsTab.clear")}
        </button>
      ) : null}
    </div>
  );
}

function WeekView({ entries, now }: { entries: readonly EarningsEntry[]; now: Date }) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const today = startOfDay(now);
  if (entries.length === 0)
    return <p className="p-4 text-center text-zinc-500">{t("dashboard.earningsTab.noneForPeriod")}</p>;
  const groups = new Map<string, EarningsEntry[]>();
  for (const entry of entries) {
    const key = entry.date.slice(0, 10);
    groups.set(key, [...(groups.get(key) ?? []), entry]);
  }
  const heading = new Intl.DateTimeFormat(intlLocaleTag(locale), {
    weekday: "short",
    month: "short",
    day: "numeric",
    timeZone: "UTC",
  });
  return (
    <div className="space-y-2">
      {[...groups.keys()].sort().map((date) => {
        const group = groups.get(date) ?? [];
        const at = entryInstant(date);
        const past = isBefore(at, today) && !isSameDay(at, now);
        return (
          <section key={date} className={past ? "opacity-60" : ""} data-testid="earnings-group">
            <h3 className="px-1 text-[11px] font-semibold text-zinc-300">
              {heading.format(at)} ·{" "}
              {t(
                group.length === 1 ? "dashboard.earningsTab.reportOne" : "dashboard.earningsTab.reportMany",
                {
                  count: group.length,
                },
              )}
            </h3>
            <Table entries={group} withDate={false} now={now} />
          </section>
        );
      })}
    </div>
  );
}

export function EarningsCalendarPanel() {
  const t = useT();
  const raw = useDashboardStore((s) => s.data?.earningsCalendar);
  const hasOverview = useDashboardStore((s) => s.data !== null);
  const loading = useDashboardStore((s) => s.loading);
  const view = useEarningsCalendarStore((s) => s.view);
  const period = useEarningsCalendarStore((s) => s.period);
  const sortCol = useEarningsCalendarStore((s) => s.sortCol);
  const sortDir = useEarningsCalendarStore((s) => s.sortDir);
  const filters = useEarningsCalendarStore((s) => s.filters);
  const selectedDay = useEarningsCalendarStore((s) => s.selectedDay);
  const selected = useEarningsCalendarStore((s) => s.selectedSymbols);
  const [showFilters, setShowFilters] = useState(false);
  useEffect(() => {
    if (!useDashboardStore.getState().data) void useDashboardStore.getState().fetchDashboard();
  }, []);
  const entries = useMemo(() => toEarningsEntries(raw), [raw]);
  const now = new Date();
  const shown = shownEntries(entries, { period, selectedDay, filters, sortCol, sortDir }, now);
  if (!hasOverview)
    return loading ? (
      <div className="flex h-full items-center justify-center">
        <Loader2 size={18} className="animate-spin text-zinc-500" aria-hidden="true" />
      </div>
    ) : null;
  const countText =
    shown.entries.length === shown.total ? String(shown.total) : `${shown.entries.length} / ${shown.total}`;
  const target =
    selected.length === 1 ? selected[0] : t("dashboard.earningsTab.selected", { count: selected.length });
  const store = useEarningsCalendarStore.getState();
  return (
    <div className="flex h-full flex-col text-xs text-zinc-200" data-testid="earnings-calendar">
      <div className="flex flex-wrap items-center gap-2 border-b border-zinc-800 px-2 py-1.5">
        <div className="flex gap-1">
          {(["week", "table"] as const).map((value) => (
            <button
              key={value}
              type="button"
              aria-pressed={view === value}
              className={`rounded px-1.5 py-0.5 ${view === value ? "bg-zinc-700" : "text-zinc-400 hover:bg-zinc-800"}`}
              onClick={() => store.setView(value)}
            >
              {t(`dashboard.earningsTab.view.${value}`)}
            </button>
          ))}
        </div>
        <div className="flex gap-1">
          {PERIODS.map((value) => (
            <button
              key={value}
              type="button"
              aria-pressed={period === value}
              className={`rounded px-1.5 py-0.5 ${period === value ? "bg-zinc-700" : "text-zinc-400 hover:bg-zinc-800"}`}
              onClick={() => store.setPeriod(value)}
            >
              {t(`dashboard.earningsTab.period.${value}`)}
            </button>
          ))}
        </div>
        {view === "week" && period !== "today" ? <DayStrip entries={entries} now={now} /> : null}
        <div className="ml-auto flex items-center gap-2">
          {selected.length > 0 ? (
            <button
              type="button"
              className="inline-flex items-center gap-1 rounded bg-sky-600 px-2 py-0.5 text-white hover:bg-sky-500"
              onClick={analyzeSelected}
            >
              <Sparkles size={12} aria-hidden="true" />
              {t("dashboard.earningsTab.analyze", { target: target ?? "" })}
            </button>
          ) : null}
          <button
            type="button"
            aria-pressed={showFilters}
            className="rounded px-1.5 py-0.5 text-zinc-400 hover:bg-zinc-800"
            onClick={() => setShowFilters(!showFilters)}
          >
            {t("dashboard.earningsTab.filters")}
          </button>
          <span className="text-zinc-500" data-testid="earnings-tab-count">
            {t(shown.total === 1 ? "dashboard.earningsTab.reportOne" : "dashboard.earningsTab.reportMany", {
              count: countText,
            })}
          </span>
        </div>
      </div>
      {showFilters ? <FiltersBar /> : null}
      <div className="min-h-0 flex-1 overflow-y-auto p-2">
        {view === "week" ? (
          <WeekView entries={shown.entries} now={now} />
        ) : shown.entries.length === 0 ? (
          <p className="p-4 text-center text-zinc-500">{t("dashboard.earningsTab.none")}</p>
        ) : (
          <Table entries={shown.entries} withDate now={now} />
        )}
      </div>
    </div>
  );
}

export default EarningsCalendarPanel;
