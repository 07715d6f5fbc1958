// The docked "status" tab: one check of the service's four status groups when it opens and on
// Refresh; each group settles on its own, and a group with a service down opens its details.
import type { IDockviewPanelProps } from "dockview-react";
import { ChevronDown, ChevronRight, RefreshCw } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../foundation/errors";
import { formatRelativeTime } from "../../foundation/format/time";
import { useT } from "../../foundation/i18n";
import { API_BASE_URL } from "../../session/api/config";
import {
  fetchServiceStatus,
  type GroupState,
  overallCounts,
  overallVerdict,
  type ServiceStatusReport,
  STATUS_GROUPS,
  type StatusGroup,
} from "./serviceStatus";

type Groups = Record<StatusGroup, GroupState>;

const allPending = (): Groups =>
  Object.fromEntries(STATUS_GROUPS.map(({ group }) => [group, { state: "pending" }])) as Groups;

function Dot({ tone, pulse }: { tone: "green" | "red" | "grey"; pulse?: boolean }) {
  const colour = tone === "green" ? "bg-emerald-500" : tone === "red" ? "bg-red-500" : "bg-zinc-500";
  return (
    <span
      aria-hidden
      data-tone={tone}
      className={`inline-block h-2 w-2 shrink-0 rounded-full ${colour} ${pulse ? "animate-pulse" : ""}`}
    />
  );
}

const allUp = (report: ServiceStatusReport) => report.ok === report.total;

export interface StatusPageProps {
  check?: (group: StatusGroup) => Promise<ServiceStatusReport>;
}

export function StatusPage({ check = fetchServiceStatus }: StatusPageProps) {
  const t = useT();
  const [groups, setGroups] = useState<Groups>(allPending);
  const [checkedAt, setCheckedAt] = useState<number | null>(null);
  const [open, setOpen] = useState<Partial<Record<StatusGroup, boolean>>>({});
  const run = useRef(0);

  const runCheck = useCallback(() => {
    const id = ++run.current;
    setGroups(allPending());
    const settle = (group: StatusGroup, state: GroupState) => {
      if (run.current !== id) return;
      setGroups((was) => ({ ...was, [group]: state }));
      if (state.state === "ok" && !allUp(state.report)) setOpen((was) => ({ ...was, [group]: true }));
    };
    void Promise.allSettled(
      STATUS_GROUPS.map(({ group }) =>
        check(group).then(
          (report) => settle(group, { state: "ok", report }),
          (error: unknown) => settle(group, { state: "error", message: errorMessage(error) }),
        ),
      ),
    ).then(() => {
      if (run.current !== id) return;
      setCheckedAt(Date.now());
    });
  }, [check]);

  useEffect(() => {
    runCheck();
    return () => {
      // Answers that arrive after the tab closed are dropped.
      run.current += 1;
    };
  }, [runCheck]);

  const states = STATUS_GROUPS.map(({ group }) => groups[group]);
  const verdict = overallVerdict(states);
  const counts = overallCounts(states);
  const checking = verdict === "pending";

  return (
    <div data-testid="status-panel" className="h-full overflow-y-auto bg-[#09090b] px-4 text-zinc-100">
      <div className="mx-auto flex w-full max-w-[640px] flex-col gap-4 py-6">
        <header className="flex items-center justify-between">
          <h2 className="text-base font-semibold">{t("status.title")}</h2>
          <button
            type="button"
            onClick={runCheck}
            disabled={checking}
            className="flex items-center gap-1.5 rounded border border-zinc-700 px-3 py-1.5 text-sm hover:bg-zinc-800 disabled:opacity-50"
          >
            <RefreshCw aria-hidden className={`h-3.5 w-3.5 ${checking ? "animate-spin" : ""}`} />
            {checking ? t("status.checking") : t("status.refresh")}
          </button>
        </header>
        <div
          data-testid="status-overall"
          className="flex items-center gap-2 rounded-lg border border-zinc-800 bg-zinc-950 p-3"
        >
          <Dot
            tone={verdict === "ok" ? "green" : verdict === "pending" ? "grey" : "red"}
            pulse={verdict === "pending"}
          />
          <span className="text-sm font-medium">
            {verdict === "pending"
              ? t("status.pending")
              : verdict === "ok"
                ? t("status.allOk")
                : t("status.degraded")}
          </span>
          {counts.total > 0 ? (
            <span className="ml-auto text-xs text-zinc-400">
              {t("status.servicesAvailable", { ok: String(counts.ok), total: String(counts.total) })}
            </span>
          ) : null}
        </div>
        <ul className="flex flex-col divide-y divide-zinc-800 rounded-lg border border-zinc-800 bg-zinc-950">
          {STATUS_GROUPS.map(({ group, labelKey }) => {
            const state = groups[group];
            const expanded = open[group] === true;
            const up = state.state === "pending" || (state.state === "ok" && allUp(state.report));
            let text: string;
            if (state.state === "pending") text = t("status.checking");
            else if (state.state === "error") text = t("status.failed");
            else if (allUp(state.report)) text = t("status.available");
            else {
              const count = state.report.total - state.report.ok;
              text = t(count === 1 ? "status.issueOne" : "status.issueOther", { count: String(count) });
            }
            return (
              <li key={group} data-testid={`status-group-${group}`}>
                <button
                  type="button"
                  aria-expanded={expanded}
                  onClick={() => setOpen((was) => ({ ...was, [group]: !expanded }))}
                  className="flex w-full items-center gap-2 px-3 py-2.5 text-left text-sm hover:bg-zinc-900"
                >
                  <Dot tone={up ? "green" : "red"} pulse={state.state === "pending"} />
                  <span className="font-medium">{t(labelKey)}</span>
                  <span className="ml-auto text-xs text-zinc-400">{text}</span>
                  {state.state === "ok" ? (
                    <span className="text-xs text-zinc-500">
                      {state.report.ok}/{state.report.total}
                    </span>
                  ) : null}
                  {expanded ? (
                    <ChevronDown aria-hidden className="h-4 w-4 text-zinc-500" />
                  ) : (
                    <ChevronRight aria-hidden className="h-4 w-4 text-zinc-500" />
                  )}
                </button>
                {expanded ? (
                  <div data-testid={`status-details-${group}`} className="px-3 pb-3 text-xs">
                    {state.state === "error" ? (
                      <p className="text-red-300">{t("status.unreachable", { error: state.message })}</p>
                    ) : null}
                    {state.state === "ok" ? (
                      <ul className="flex flex-col gap-1">
                        {state.report.services.map((service) => (
                          <li key={service.path} className="flex items-center gap-2">
                            <Dot tone={service.ok ? "green" : "red"} />
                            <span className="text-zinc-200">{service.name}</span>
                            {service.error !== undefined ? (
                              <span className="text-red-300">{service.error}</span>
                            ) : null}
                            <span className="ml-auto text-zinc-500">
                              {t("status.latency", { ms: String(service.latencyMs) })}
                            </span>
                          </li>
                        ))}
                      </ul>
                    ) : null}
                  </div>
                ) : null}
              </li>
            );
          })}
        </ul>
        <footer className="flex items-center justify-between text-xs text-zinc-500">
          <span>{API_BASE_URL}</span>
          {checkedAt !== null ? (
            <span>{t("status.checked", { when: formatRelativeTime(checkedAt) })}</span>
          ) : null}
        </footer>
      </div>
    </div>
  );
}

export default function StatusPanel(_props: IDockviewPanelProps) {
  return <StatusPage />;
}
