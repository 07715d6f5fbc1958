// The FOMC countdown and the next high-impact macro release.
import { useT } from "../../foundation/i18n";
import type { FomcMeeting, FomcSchedule } from "../api";
import { dashboardApi } from "../index";
import { Failure, GOLD, RefreshButton, Spinner, shortDate, shortRange } from "./CalendarParts";
import { fomcDays, releaseDays } from "./dates";
import { useLoaded } from "./useLoaded";

const meetingDate = (meeting: FomcMeeting) =>
  meeting.endDate ? shortRange(meeting.date, meeting.endDate) : shortDate(meeting.date);

const FORECASTS: Readonly<Record<string, string>> = {
  cut: "text-emerald-400",
  hike: "text-red-400",
  hold: "text-zinc-400",
};

function ForecastBadge({ forecast }: { forecast: unknown }) {
  if (typeof forecast !== "string" || forecast === "") return null;
  return (
    <span
      className={`rounded bg-zinc-800 px-1 text-[9px] font-semibold ${FORECASTS[forecast.toLowerCase()] ?? "text-zinc-300"}`}
    >
      {forecast.toUpperCase()}
    </span>
  );
}

function Header({ onRefresh, loading }: { onRefresh: () => void; loading: boolean }) {
  return (
    <div className="flex justify-end px-2 pt-1">
      <RefreshButton onClick={onRefresh} spinning={loading} />
    </div>
  );
}

export function FomcCountdown({
  load = dashboardApi.fetchFomcSchedule,
}: {
  load?: () => Promise<FomcSchedule>;
}) {
  const t = useT();
  const { data, loading, failed, reload } = useLoaded(load);
  if (data === null) {
    if (failed && !loading) return <Failure text={t("dashboard.fomc.loadFailed")} onRetry={reload} />;
    return <Spinner />;
  }
  const now = Date.now();
  const nextDays = fomcDays(data.nextMeeting.date, now);
  const shownDays = Math.max(0, nextDays);
  const rate = data.currentRate;
  return (
    <div className="flex h-full flex-col text-xs" data-testid="fomc-countdown">
      <Header onRefresh={reload} loading={loading} />
      <div className="px-3">
        <div className="text-[10px] uppercase text-zinc-500">{t("dashboard.fomc.next")}</div>
        <div className="flex items-baseline gap-1">
          <span
            className={`font-mono text-2xl ${shownDays <= 7 ? GOLD : "text-zinc-100"}`}
            data-testid="fomc-days"
          >
            {shownDays}
          </span>
          <span className="text-zinc-400">
            {t(shownDays === 1 ? "dashboard.fomc.day" : "dashboard.fomc.days")}
          </span>
          <span className="ml-auto text-zinc-300" data-testid="fomc-date">
            {meetingDate(data.nextMeeting)}
          </span>
        </div>
        {rate !== undefined && rate !== null && rate !== "" ? (
          <div className="mt-1 flex justify-between text-[11px]">
            <span className="text-zinc-500">{t("dashboard.fomc.rate")}</span>
            <span className="font-mono text-zinc-200">{String(rate)}</span>
          </div>
        ) : null}
      </div>
      <div className="mt-2 min-h-0 flex-1 overflow-y-auto px-3">
        <div className="text-[10px] uppercase text-zinc-500">{t("dashboard.fomc.upcoming")}</div>
        {data.upcoming.slice(0, 4).map((meeting, i) => {
          const days = fomcDays(meeting.date, now);
          const past = days < 0;
          const highlighted = i === 0 && nextDays < 0;
          return (
            <div
              key={`${meeting.date}:${i}`}
              data-testid="fomc-meeting"
              className={`flex items-center gap-2 py-0.5 ${past ? "opacity-50" : ""} ${highlighted ? "rounded bg-amber-500/10" : ""}`}
            >
              <span className="text-zinc-300">{meetingDate(meeting)}</span>
              <ForecastBadge forecast={meeting.forecast} />
              {past ? null : (
                <span className={`ml-auto font-mono ${days <= 7 ? GOLD : "text-zinc-400"}`}>
                  {days === 0 ? t("dashboard.fomc.today") : t("dashboard.fomc.inDays", { days })}
                </span>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}

export interface EconomicEvent {
  date: string;
  name: string;
  importance: unknown;
  previous: unknown;
  forecast: unknown;
  actual: unknown;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The calendar's events; the service answers with the list itself. */
export function toEconomicEvents(answer: unknown): EconomicEvent[] {
  return (Array.isArray(answer) ? answer : []).filter(isRecord).map((event) => ({
    date: typeof event.date === "string" ? event.date : "",
    name: typeof event.name === "string" ? event.name : "",
    importance: event.importance,
    previous: event.previous,
    forecast: event.forecast,
    actual: event.actual,
  }));
}

export const shownValue = (value: unknown) =>
  value === null || value === undefined || value === "" ? "—" : String(value);

export function MacroReleaseCountdown({
  load = dashboardApi.fetchEconomicCalendar,
}: {
  load?: () => Promise<unknown>;
}) {
  const t = useT();
  const { data, loading, failed, reload } = useLoaded(load);
  if (data === null) {
    if (failed && !loading) return <Failure text={t("dashboard.release.loadFailed")} onRetry={reload} />;
    return <Spinner />;
  }
  const now = Date.now();
  const candidates = toEconomicEvents(data)
    .map((event) => ({ event, days: releaseDays(event.date, now) }))
    .filter(({ event, days }) => event.importance === "high" && days >= 0)
    .sort((a, b) => (a.event.date < b.event.date ? -1 : a.event.date > b.event.date ? 1 : 0));
  const [first, ...rest] = candidates;
  const dayText = (days: number) =>
    days === 0
      ? t("dashboard.fomc.today")
      : days === 1
        ? t("dashboard.release.tomorrow")
        : days < 0
          ? t("dashboard.release.daysAgo", { days: -days })
          : t("dashboard.fomc.inDays", { days });
  return (
    <div className="flex h-full flex-col text-xs" data-testid="macro-release">
      <Header onRefresh={reload} loading={loading} />
      {!first ? (
        <div className="p-3 text-center text-zinc-500">{t("dashboard.release.none")}</div>
      ) : (
        <div className="min-h-0 flex-1 overflow-y-auto px-3">
          <div className="flex items-baseline gap-1">
            <span
              className={`font-mono text-2xl ${first.days <= 3 ? GOLD : "text-zinc-100"}`}
              data-testid="release-days"
            >
              {first.days}
            </span>
            <span className="text-zinc-400">
              {t(first.days === 1 ? "dashboard.fomc.day" : "dashboard.fomc.days")}
            </span>
          </div>
          <div className="text-zinc-100">{first.event.name}</div>
          <div className="mt-1 flex gap-3 text-[11px] text-zinc-400">
            <span>
              {t("dashboard.release.prev")}{" "}
              <span className="font-mono text-zinc-200">{shownValue(first.event.previous)}</span>
            </span>
            <span>
              {t("dashboard.release.forecast")}{" "}
              <span className="font-mono text-zinc-200">{shownValue(first.event.forecast)}</span>
            </span>
          </div>
          {rest.length > 0 ? (
            <>
              <div className="mt-2 text-[10px] uppercase text-zinc-500">{t("dashboard.fomc.upcoming")}</div>
              {rest.slice(0, 4).map(({ event, days }, i) => (
                <div
                  key={`${event.date}:${event.name}:${i}`}
                  className="flex gap-2 py-0.5"
                  data-testid="release-next"
                >
                  <span className="min-w-0 flex-1 truncate text-zinc-300">{event.name}</span>
                  <span className="font-mono text-zinc-400">{dayText(days)}</span>
                </div>
              ))}
            </>
          ) : null}
        </div>
      )}
    </div>
  );
}
