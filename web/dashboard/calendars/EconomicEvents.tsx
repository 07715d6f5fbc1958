// The economic events table of the overview's calendar: high and medium events unless all are
// asked for, with previous, forecast and actual values when any event has them.
import { useState } from "react";
import { useT } from "../../foundation/i18n";
import { useDashboardStore } from "../index";
import { shortDate } from "./CalendarParts";
import { shownValue, toEconomicEvents } from "./Countdowns";
import { eventDayLabel, eventImportance, type Importance } from "./dates";

const DOTS: Readonly<Record<Importance, string>> = {
  high: "bg-red-500",
  medium: "bg-yellow-400",
  low: "bg-zinc-500",
};

const hasValue = (value: unknown) => value !== null && value !== undefined && value !== "";

export function EconomicEvents({ events }: { events: readonly unknown[] | undefined }) {
  const t = useT();
  const [showAll, setShowAll] = useState(false);
  const all = toEconomicEvents(events ?? []).map((event) => ({
    ...event,
    level: eventImportance(event.name, event.importance),
  }));
  const shown = showAll ? all : all.filter((event) => event.level !== "low");
  const withValues = shown.some((e) => hasValue(e.previous) || hasValue(e.forecast) || hasValue(e.actual));
  const now = Date.now();
  const dateCell = (date: string) => {
    const label = eventDayLabel(date, now);
    if (label === "today") return t("dashboard.econ.today");
    if (label === "tomorrow") return t("dashboard.econ.tomorrow");
    return shortDate(date);
  };
  return (
    <div className="flex h-full flex-col text-xs" data-testid="economic-events">
      <div className="flex justify-end px-2 pt-1">
        <button
          type="button"
          className="rounded px-1.5 py-0.5 text-[10px] text-zinc-400 hover:bg-zinc-800"
          onClick={() => setShowAll((on) => !on)}
        >
          {showAll ? t("dashboard.econ.highMedOnly") : t("dashboard.econ.showAll")}
        </button>
      </div>
      {all.length === 0 ? (
        <div className="p-3 text-center text-zinc-500">{t("dashboard.econ.none")}</div>
      ) : shown.length === 0 ? (
        <div className="p-3 text-center text-zinc-500">
          {t("dashboard.econ.noneFiltered", { showAll: t("dashboard.econ.showAll") })}
        </div>
      ) : (
        <div className="min-h-0 flex-1 overflow-y-auto">
          <table className="w-full text-left">
            <thead className="text-[10px] text-zinc-500">
              <tr>
                <th className="px-2 font-normal">{t("dashboard.econ.date")}</th>
                <th className="px-2 font-normal">{t("dashboard.econ.event")}</th>
                {withValues ? (
                  <>
                    <th className="px-1 text-right font-normal">{t("dashboard.econ.prev")}</th>
                    <th className="px-1 text-right font-normal">{t("dashboard.econ.fcst")}</th>
                    <th className="px-1 text-right font-normal">{t("dashboard.econ.act")}</th>
                  </>
                ) : null}
              </tr>
            </thead>
            <tbody>
              {shown.map((event, i) => (
                <tr
                  key={`${event.date}:${event.name}:${i}`}
                  className="border-t border-zinc-800"
                  data-testid="econ-row"
                >
                  <td className="whitespace-nowrap px-2 py-0.5 text-zinc-400">{dateCell(event.date)}</td>
                  <td className="px-2 py-0.5 text-zinc-200">
                    <span className="inline-flex items-center gap-1.5">
                      <span
                        className={`h-1.5 w-1.5 shrink-0 rounded-full ${DOTS[event.level]}`}
                        data-importance={event.level}
                      />
                      {event.name}
                    </span>
                  </td>
                  {withValues ? (
                    <>
                      <td className="px-1 text-right font-mono text-zinc-400">
                        {shownValue(event.previous)}
                      </td>
                      <td className="px-1 text-right font-mono text-zinc-400">
                        {shownValue(event.forecast)}
                      </td>
                      <td className="px-1 text-right font-mono text-zinc-200">{shownValue(event.actual)}</td>
                    </>
                  ) : null}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}

export function EconomicEventsWidget() {
  const events = useDashboardStore((state) => state.data?.economicCalendar);
  return <EconomicEvents events={events} />;
}
