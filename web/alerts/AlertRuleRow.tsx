// One rule in the alerts drawer: a click on the row acknowledges it; its buttons act on the rule,
// never acknowledge, and stay disabled while one of them runs.

import { useState } from "react";
import { errorMessage } from "../foundation/errors";
import { useLocaleStore, useT } from "../foundation/i18n";
import { alertLocaleTag, describeAlertRule } from "./describe";
import { useAlertRulesStore } from "./index";
import type { AlertRule, AlertRuleStatus } from "./types";

const CHIP: Readonly<Record<AlertRuleStatus, string>> = {
  ACTIVE: "bg-emerald-900/60 text-emerald-300",
  TRIGGERED: "bg-red-900/60 text-red-300",
  PAUSED: "bg-zinc-700 text-zinc-300",
  ARCHIVED: "bg-zinc-800 text-zinc-500",
};

type RowAction = "pause" | "resume" | "archive";

export function AlertRuleRow({ rule, unread }: { rule: AlertRule; unread: boolean }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const run = (action: RowAction) => async (event: React.MouseEvent) => {
    event.stopPropagation();
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await useAlertRulesStore.getState()[action](rule.id);
    } catch (failure) {
      // The store has rolled back; the row says why, so the snap back is not taken for a change.
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  };

  const fired = rule.triggeredAt ? new Date(rule.triggeredAt) : null;
  const button = "rounded px-2 py-0.5 text-xs text-zinc-300 hover:bg-zinc-800 disabled:opacity-40";
  return (
    // biome-ignore lint/a11y/useSemanticElements: the row holds buttons of its own, so it cannot be one.
    <div
      role="button"
      tabIndex={0}
      data-testid="alert-rule-row"
      data-rule-id={rule.id}
      onClick={() => useAlertRulesStore.getState().acknowledge(rule.id)}
      onKeyDown={(event) => {
        if (event.key === "Enter") useAlertRulesStore.getState().acknowledge(rule.id);
      }}
      className={`flex flex-col gap-1 border-b border-zinc-800 px-3 py-2 text-sm ${unread ? "bg-red-950/40" : ""}`}
    >
      <div className="flex items-center gap-2">
        <span className="font-semibold text-zinc-100">{rule.symbol}</span>
        <span className={`rounded px-1.5 text-[10px] uppercase ${CHIP[rule.status]}`}>
          {t(`alerts.status.${rule.status}`)}
        </span>
        {rule.triggerCount > 0 ? <span className="text-xs text-zinc-500">×{rule.triggerCount}</span> : null}
      </div>
      <div className="text-zinc-300">{describeAlertRule(rule, locale)}</div>
      {fired && !Number.isNaN(fired.getTime()) ? (
        <div className="text-xs text-zinc-500">
          {t("alerts.row.lastFired", { time: fired.toLocaleString(alertLocaleTag(locale)) })}
        </div>
      ) : null}
      <div className="flex gap-1">
        {rule.status === "ACTIVE" ? (
          <button type="button" disabled={busy} onClick={run("pause")} className={button}>
            {t("alerts.row.pause")}
          </button>
        ) : null}
        {rule.status === "PAUSED" || rule.status === "TRIGGERED" ? (
          <button type="button" disabled={busy} onClick={run("resume")} className={button}>
            {t("alerts.row.rearm")}
          </button>
        ) : null}
        <button type="button" disabled={busy} onClick={run("archive")} className={button}>
          {t("alerts.row.archive")}
        </button>
      </div>
      {error ? (
        <p role="alert" className="text-xs text-red-400">
          {error}
        </p>
      ) : null}
    </div>
  );
}
