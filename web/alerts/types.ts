// The alert-rule records as the service sends and takes them.

export const ALERT_OPERATORS = ["GT", "LT", "CROSSES_UP", "CROSSES_DN", "CHANGE_GT", "CHANGE_LT"] as const;
export type AlertOperator = (typeof ALERT_OPERATORS)[number];

export const ALERT_RULE_STATUSES = ["ACTIVE", "PAUSED", "TRIGGERED", "ARCHIVED"] as const;
export type AlertRuleStatus = (typeof ALERT_RULE_STATUSES)[number];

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

// Price alerts: made by the assistant on the service; the terminal lists, cancels and notifies them.

export const PRICE_ALERT_CONDITIONS = ["ABOVE", "BELOW", "CHANGE_PCT_ABOVE", "CHANGE_PCT_BELOW"] as const;
export type PriceAlertCondition = (typeof PRICE_ALERT_CONDITIONS)[number];

export interface PriceAlert {
  id: string;
  symbol: string;
  assetType: string;
  condition: PriceAlertCondition;
  threshold: number;
  note?: string;
}

export interface PriceAlertLimits {
  isUnlimited: boolean;
  activeCount: number;
  limit: number;
}

/** What the bulk cancel takes: every triggered alert, every alert on one symbol, or all. */
export type PriceAlertBulkBody = { status: "TRIGGERED" } | { symbol: string } | Record<string, never>;

export interface InboxNotification {
  id: string;
  category: string;
  symbol?: string;
  title: string;
  body: string;
  /** ISO time; null while unread. */
  readAt: string | null;
}

export interface InboxAnswer {
  items: InboxNotification[];
  unreadCount: number;
}
