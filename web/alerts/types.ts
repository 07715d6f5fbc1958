// The alert-rule records as the service sends and takes them.

export type AlertOperator = "GT" | "LT" | "CROSSES_UP" | "CROSSES_DN" | "CHANGE_GT" | "CHANGE_LT";

export type AlertRuleStatus = "ACTIVE" | "PAUSED" | "TRIGGERED" | "ARCHIVED";

export interface AlertRule {
  id: string;
  userId: string;
  symbol: string;
  operator: AlertOperator;
  /** Dollars, or percent for the two day-change operators. */
  threshold: number;
  message: string | null;
  status: AlertRuleStatus;
  lastPrice: number | null;
  triggeredAt: string | null;
  triggerCount: number;
  deliverPush: boolean;
  deliverEmail: boolean;
  createdAt: string;
  updatedAt: string;
}

export interface AlertRuleInput {
  symbol: string;
  operator: AlertOperator;
  threshold: number;
  message?: string;
  deliverPush?: boolean;
  deliverEmail?: boolean;
}

export interface AlertRuleUpdate {
  threshold?: number | null;
  status?: AlertRuleStatus;
  message?: string | null;
  deliverPush?: boolean;
  deliverEmail?: boolean;
}

export interface AlertRuleLimits {
  isUnlimited: boolean;
  remaining: number | null;
  activeCount: number;
  limit: number;
}

export interface AlertRuleQuery {
  status?: AlertRuleStatus;
  symbol?: string;
}

/** One firing: the rule id and its trigger count after that firing ("r_42:3"). */
export function occurrenceKey(rule: Pick<AlertRule, "id" | "triggerCount">): string {
  return `${rule.id}:${rule.triggerCount}`;
}

/** No rule may be added while the limits say so. */
export function isLimitReached(limits: AlertRuleLimits | null): boolean {
  return limits !== null && !limits.isUnlimited && limits.remaining !== null && limits.remaining <= 0;
}
