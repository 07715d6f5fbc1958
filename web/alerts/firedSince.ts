// The dashboard's list of rules fired since the previous visit, and how long ago each fired.
import type { TranslateFn } from "../foundation/i18n";
import type { AlertRule } from "./types";

export const FIRED_ROWS_SHOWN = 5;

const timeOf = (rule: AlertRule) => (rule.triggeredAt === null ? Number.NaN : Date.parse(rule.triggeredAt));

/** Triggered rules with a firing time after the cutoff (a time that does not parse is kept), newest first. */
export function firedSince(rules: readonly AlertRule[], cutoffMs: number): AlertRule[] {
  return rules
    .filter((rule) => rule.status === "TRIGGERED" && rule.triggeredAt !== null)
    .filter((rule) => {
      const at = timeOf(rule);
      return Number.isNaN(at) || at > cutoffMs;
    })
    .sort((a, b) => {
      const at = timeOf(a);
      const bt = timeOf(b);
      if (!Number.isNaN(at) && !Number.isNaN(bt) && at !== bt) return bt - at;
      return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
    });
}

/** "<m>m ago", "<h>h ago" or "<d>d ago" in the UI language; "—" for a missing or unparsable time. */
export function firedAgo(triggeredAt: string | null, nowMs: number, t: TranslateFn): string {
  const at = triggeredAt === null ? Number.NaN : Date.parse(triggeredAt);
  if (Number.isNaN(at)) return "—";
  const minutes = Math.max(1, Math.round((nowMs - at) / 60_000));
  if (minutes < 60) return t("alerts.widget.minutesAgo", { count: minutes });
  const hours = Math.round(minutes / 60);
  if (hours < 24) return t("alerts.widget.hoursAgo", { count: hours });
  return t("alerts.widget.daysAgo", { count: Math.round(hours / 24) });
}
