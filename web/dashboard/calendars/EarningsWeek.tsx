// The earnings widget: today's, this week's or next week's reports from the overview, grouped by
// day, with a button to the full earnings calendar.
import { format, isBefore, isSameDay, startOfDay } from "date-fns";
import { CalendarRange } from "lucide-react";
import { useMemo, useState } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace";
import { useDashboardStore } from "../index";
import {
  AFTER_CLOSE,
  BEFORE_OPEN,
  type EarningsEntry,
  type EarningsPeriod,
  earningsGroups,
  entryInstant,
  epsSurprise,
  inPeriod,
  revenueSurprise,
  toEarningsEntries,
  weekDays,
} from "./earningsWeek";

const PERIODS: readonly EarningsPeriod[] = ["today", "thisWeek", "nextWeek"];

function EntryChip({ entry }: { entry: EarningsEntry }) {
  const t = useT();
  const eps = epsSurprise(entry);
  const revenue = revenueSurprise(entry);
  return (
    <button
      type="button"
      data-testid="earnings-chip"
      className="inline-flex items-center gap-1 rounded bg-zinc-800/70 px-1.5 py-0.5 text-[10px] hover:bg-zinc-700"
      onClick={() =>
        useLayoutStore
          .getState()
          .openAssetTab({ symbol: entry.symbol, name: entry.name || entry.symbol, type: "STOCK" })
      }
    >
      <span className={`font-mono ${entry.epsEstimate === null ? "text-zinc-500" : "text-zinc-100"}`}>
        {entry.symbol}
      </span>
      {entry.time === BEFORE_OPEN ? (
        <span className="text-sky-400" title={t("dashboard.earnings.bmoTip")}>
          BMO
        </span>
      ) : entry.time === AFTER_CLOSE ? (
        <span className="text-violet-400" title={t("dashboard.earnings.amcTip")}>
          AMC
        </span>
      ) : null}
      {entry.epsEstimate !== null ? (
        <span className="text-zinc-400">${entry.epsEstimate.toFixed(2)}</span>
      ) : null}
      {eps !== null ? (
        <span className={eps >= 0 ? "text-emerald-400" : "text-red-400"}>
          {`${eps >= 0 ? "+" : ""}${eps.toFixed(2)}`}
        </span>
      ) : null}
      {revenue !== null ? (
        <span
          className={revenue >= 0 ? "text-emerald-400" : "text-red-400"}
          title={t("dashboard.earnings.revenueTip")}
        >
          {`R${revenue >= 0 ? "+" : ""}${revenue.toFixed(1)}%`}
        </span>
      ) : null}
    </button>
  );
}

export function EarningsWeek({ entries: raw }: { entries: readonly unknown[] | undefined }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const [period, setPeriod] = useState<EarningsPeriod>("thisWeek");
  const entries = useMemo(() => toEarningsEntries(raw), [raw]);
  const now = new Date();
  const groups = earningsGroups(entries, period, now);
  const count = entries.filter((entry) => inPeriod(entry, period, now)).length;
  const tag = intlLocaleTag(locale);
  const weekday = (date: Date) => new Intl.DateTimeFormat(tag, { weekday: "short" }).format(date);
  const dayMonth = (date: Date) =>
    new Intl.DateTimeFormat(tag, { month: "short", day: "numeric" }).format(date);
  const today = startOfDay(now);

  return (
    <div className="flex h-full flex-col text-xs" data-testid="earnings-week">
      <div className="flex items-center gap-1 border-b border-zinc-800 px-2 py-1">
        {PERIODS.map((value) => (
          <button
            key={value}
            type="button"
            aria-pressed={period === value}
            className={`rounded px-1.5 py-0.5 text-[10px] ${period === value ? "bg-zinc-700 text-zinc-50" : "text-zinc-400 hover:bg-zinc-800"}`}
            onClick={() => setPeriod(value)}
          >
            {t(`dashboard.earnings.${value}`)}
          </button>
        ))}
        <span className="ml-auto text-[10px] text-zinc-500" data-testid="earnings-count">
          {t(count === 1 ? "dashboard.earnings.reportOne" : "dashboard.earnings.reportMany", { count })}
        </span>
        <button
          type="button"
          title={t("dashboard.earnings.openFull")}
          aria-label={t("dashboard.earnings.openFull")}
          className="rounded p-0.5 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100"
          onClick={() => useLayoutStore.getState().openEarningsCalendarTab()}
        >
          <CalendarRange size={12} aria-hidden="true" />
        </button>
      </div>
      {period !== "today" ? (
        <div className="grid grid-cols-5 gap-1 px-2 py-1" data-testid="earnings-days">
          {weekDays(period, now).map((day) => {
            const n = entries.filter((entry) => isSameDay(entryInstant(entry.date), day)).length;
            return (
              <div
                key={format(day, "yyyy-MM-dd")}
                className={`rounded px-1 py-0.5 text-center text-[10px] ${isSameDay(day, now) ? "bg-amber-500/20 text-amber-300" : isBefore(day, today) ? "text-zinc-600" : "text-zinc-400"}`}
              >
                <div>{weekday(day)}</div>
                <div className="font-mono">{n}</div>
              </div>
            );
          })}
        </div>
      ) : null}
      <div className="min-h-0 flex-1 overflow-y-auto px-2 pb-2">
        {groups.length === 0 ? (
          <div className="p-3 text-center text-zinc-500">{t("dashboard.earnings.none")}</div>
        ) : (
          groups.map((group) => {
            const day = entryInstant(group.date);
            const total = group.entries.length + group.more;
            return (
              <div
                key={group.date}
                data-testid="earnings-group"
                className={`mt-1 ${isBefore(startOfDay(day), today) ? "opacity-50" : ""}`}
              >
                <div className="flex justify-between text-[10px] text-zinc-500">
                  <span>
                    {weekday(day)} {dayMonth(day)}
                  </span>
                  <span>
                    {t(total === 1 ? "dashboard.earnings.reportOne" : "dashboard.earnings.reportMany", {
                      count: total,
                    })}
                  </span>
                </div>
                <div className="mt-0.5 flex flex-wrap gap-1">
                  {group.entries.map((entry, i) => (
                    <EntryChip key={`${entry.symbol}:${i}`} entry={entry} />
                  ))}
                  {group.more > 0 ? (
                    <span className="text-[10px] text-zinc-500">
                      {t("dashboard.earnings.more", { count: group.more })}
                    </span>
                  ) : null}
                </div>
              </div>
            );
          })
        )}
      </div>
    </div>
  );
}

export function EarningsWeekWidget() {
  const entries = useDashboardStore((state) => state.data?.earningsCalendar);
  return <EarningsWeek entries={entries} />;
}
