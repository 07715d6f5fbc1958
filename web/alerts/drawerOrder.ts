// The order of the drawer's rule rows: unread first, then by status, then the newest first.
import type { AlertRule, AlertRuleStatus } from "./types";

const STATUS_RANK: Readonly<Record<AlertRuleStatus, number>> = {
  TRIGGERED: 0,
  ACTIVE: 1,
  PAUSED: 2,
  ARCHIVED: 3,
};

const createdMs = (rule: AlertRule) => {
  const ms = Date.parse(rule.createdAt);
  return Number.isNaN(ms) ? Number.NEGATIVE_INFINITY : ms;
};

export function sortRulesForDrawer(rules: readonly AlertRule[], unread: ReadonlySet<string>): AlertRule[] {
  return [...rules].sort(
    (a, b) =>
      Number(unread.has(b.id)) - Number(unread.has(a.id)) ||
      STATUS_RANK[a.status] - STATUS_RANK[b.status] ||
      createdMs(b) - createdMs(a),
  );
}
