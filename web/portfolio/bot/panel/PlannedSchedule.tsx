// The bot's operational gates, its last activity and its upcoming scheduled events.
import { useEffect, useState } from "react";
import { type TranslateFn, type TranslationKey, useT } from "../../../foundation/i18n";
import { formatAgo, formatUsd } from "../format";
import { type CountdownParts, countdown, upcomingEvents } from "../schedule";
import { selectActiveSummary } from "../store";
import { useBotStore } from "./context";

export const NOW_REFRESH_MS = 30_000;

/** The current time, re-read every 30 s while the page is visible and at once when it shows again. */
export function useVisibleNow(clock: () => number = Date.now): number {
  const [now, setNow] = useState(clock);
  useEffect(() => {
    let timer: ReturnType<typeof setInterval> | null = null;
    const start = () => {
      if (timer === null) timer = setInterval(() => setNow(clock()), NOW_REFRESH_MS);
    };
    const stop = () => {
      if (timer !== null) clearInterval(timer);
      timer = null;
    };
    const onVisibility = () => {
      if (document.visibilityState === "hidden") stop();
      else {
        setNow(clock());
        start();
      }
    };
    if (document.visibilityState !== "hidden") start();
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      stop();
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [clock]);
  return now;
}

const EVENT_TEXTS: Readonly<Record<string, { label: TranslationKey; cadence: TranslationKey }>> = {
  "monthly-rebalance-stocks": {
    label: "botPortfolio.schedule.events.monthlyRebalanceStocks",
    cadence: "botPortfolio.schedule.cadences.firstTradingDay",
  },
  "weekly-rebalance-crypto": {
    label: "botPortfolio.schedule.events.weeklyRebalanceCrypto",
    cadence: "botPortfolio.schedule.cadences.mondays",
  },
  "daily-risk-check-stocks": {
    label: "botPortfolio.schedule.events.dailyRiskCheckStocks",
    cadence: "botPortfolio.schedule.cadences.weekdaysEt",
  },
  "risk-check-crypto-1": {
    label: "botPortfolio.schedule.events.riskCheckCrypto1",
    cadence: "botPortfolio.schedule.cadences.dailyUtc",
  },
  "risk-check-crypto-2": {
    label: "botPortfolio.schedule.events.riskCheckCrypto2",
    cadence: "botPortfolio.schedule.cadences.dailyUtc",
  },
  "reconcile-stocks": {
    label: "botPortfolio.schedule.events.reconcileStocks",
    cadence: "botPortfolio.schedule.cadences.rth",
  },
  "reconcile-crypto": {
    label: "botPortfolio.schedule.events.reconcileCrypto",
    cadence: "botPortfolio.schedule.cadences.hourly",
  },
  "postclose-snapshot-stocks": {
    label: "botPortfolio.schedule.events.postcloseSnapshotStocks",
    cadence: "botPortfolio.schedule.cadences.weekdaysEt",
  },
  "postclose-snapshot-crypto": {
    label: "botPortfolio.schedule.events.postcloseSnapshotCrypto",
    cadence: "botPortfolio.schedule.cadences.dailyUtc",
  },
  "weekly-digest": {
    label: "botPortfolio.schedule.events.weeklyDigest",
    cadence: "botPortfolio.schedule.cadences.sundays",
  },
};

export function countdownText(t: TranslateFn, parts: CountdownParts): string {
  switch (parts.unit) {
    case "now":
      return t("botPortfolio.schedule.now");
    case "minutes":
      return t("botPortfolio.schedule.minutes", { m: parts.m });
    case "hours":
      return t("botPortfolio.schedule.hours", { h: parts.h, m: parts.m });
    case "days":
      return t("botPortfolio.schedule.days", { d: parts.d, h: parts.h });
  }
}

const whenFormat = new Intl.DateTimeFormat(undefined, {
  month: "short",
  day: "numeric",
  hour: "2-digit",
  minute: "2-digit",
});
const dateTimeFormat = new Intl.DateTimeFormat(undefined, { dateStyle: "medium", timeStyle: "short" });

function Gate({
  label,
  value,
  className = "text-zinc-200",
}: {
  label: string;
  value: string;
  className?: string;
}) {
  return (
    <div className="flex flex-col">
      <span className="text-[10px] text-zinc-500 uppercase">{label}</span>
      <span className={`font-mono text-xs ${className}`}>{value}</span>
    </div>
  );
}

export function PlannedSchedule() {
  const t = useT();
  const summary = useBotStore(selectActiveSummary);
  const now = useVisibleNow();
  if (!summary)
    return <p className="p-6 text-center text-xs text-zinc-500">{t("botPortfolio.schedule.noActive")}</p>;
  const events = upcomingEvents(summary.kind, now);
  const last = summary.lastDecisionAt ? Date.parse(summary.lastDecisionAt) : Number.NaN;
  return (
    <section
      data-testid="planned-schedule"
      className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto text-xs"
    >
      <div className="rounded border border-zinc-800 p-2">
        <h3 className="mb-1.5 font-semibold text-zinc-200">{t("botPortfolio.schedule.gates")}</h3>
        <div className="grid grid-cols-4 gap-2">
          <Gate
            label={t("botPortfolio.schedule.status")}
            value={summary.status}
            className={summary.status === "ACTIVE" ? "text-green-400" : "text-zinc-200"}
          />
          <Gate
            label={t("botPortfolio.schedule.killSwitch")}
            value={
              summary.killSwitchActive ? t("botPortfolio.schedule.engaged") : t("botPortfolio.schedule.off")
            }
            className={summary.killSwitchActive ? "text-red-400" : "text-green-400"}
          />
          <Gate
            label={t("botPortfolio.schedule.nav")}
            value={formatUsd(summary.currentNavUsd, { compact: true })}
          />
          <Gate
            label={t("botPortfolio.schedule.cash")}
            value={formatUsd(summary.cashUsd, { compact: true })}
          />
        </div>
      </div>
      <div className="rounded border border-zinc-800 p-2">
        <h3 className="mb-1 font-semibold text-zinc-200">{t("botPortfolio.schedule.lastActivity")}</h3>
        <p className="text-zinc-300">
          {Number.isFinite(last)
            ? t("botPortfolio.schedule.lastDecision", {
                ago: formatAgo(summary.lastDecisionAt, now),
                date: dateTimeFormat.format(last),
              })
            : t("botPortfolio.schedule.noDecisions")}
        </p>
      </div>
      <div className="rounded border border-zinc-800 p-2">
        <h3 className="mb-1 font-semibold text-zinc-200">{t("botPortfolio.schedule.upcoming")}</h3>
        <table className="w-full">
          <thead className="text-[10px] text-zinc-500 uppercase">
            <tr>
              <th className="py-1 text-left">{t("botPortfolio.schedule.when")}</th>
              <th className="py-1 text-left">{t("botPortfolio.schedule.in")}</th>
              <th className="py-1 text-left">{t("botPortfolio.schedule.event")}</th>
              <th className="py-1 text-left">{t("botPortfolio.schedule.cadence")}</th>
            </tr>
          </thead>
          <tbody>
            {events.map(({ event, at }) => {
              const texts = EVENT_TEXTS[event.id];
              return (
                <tr
                  key={event.id}
                  data-testid="planned-event"
                  data-event-id={event.id}
                  className="border-t border-zinc-900"
                >
                  <td className="py-1 font-mono text-zinc-300">{whenFormat.format(at)}</td>
                  <td className="py-1 font-mono text-zinc-400">{countdownText(t, countdown(at - now))}</td>
                  <td className="py-1 text-zinc-200">{texts ? t(texts.label) : event.id}</td>
                  <td className="py-1 text-zinc-500">
                    {texts ? t(texts.cadence, { time: event.time ?? "" }) : ""}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
        <p className="mt-2 text-[10px] text-zinc-500">{t("botPortfolio.schedule.footnote")}</p>
      </div>
    </section>
  );
}
