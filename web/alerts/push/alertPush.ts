// The one rule for the data of an alert push. This file is also compiled into the push-messaging
// worker (see messagingWorker.ts), so it imports nothing and declares only plain functions.

/** The data map of an alert push, as the page and the worker accept it. */
export interface AlertPushPayload {
  type: "alert_rule_triggered";
  version: "1";
  ruleId: string;
  occurrenceId: string;
}

const ALERT_PUSH_RULE_ID = /^[A-Za-z0-9_-]{1,128}$/;
const ALERT_PUSH_COUNT = /^[1-9][0-9]{0,9}$/;
const ALERT_PUSH_MAX_COUNT = 2_147_483_647;

/** A fresh payload with exactly the four keys when `value` is a valid alert push, else null. */
export function parseAlertRulePush(value: unknown): AlertPushPayload | null {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  if (Object.keys(value).length !== 4) return null;
  const record = value as Record<string, unknown>;
  const { type, version, ruleId, occurrenceId } = record;
  if (type !== "alert_rule_triggered" || version !== "1") return null;
  if (typeof ruleId !== "string" || !ALERT_PUSH_RULE_ID.test(ruleId)) return null;
  if (typeof occurrenceId !== "string" || !occurrenceId.startsWith(`${ruleId}:`)) return null;
  const count = occurrenceId.slice(ruleId.length + 1);
  if (!ALERT_PUSH_COUNT.test(count) || Number(count) > ALERT_PUSH_MAX_COUNT) return null;
  return { type, version, ruleId, occurrenceId };
}

/** The terminal's address on `origin` that opens the alert at boot; null for an invalid payload. */
export function alertRulePushUrl(data: unknown, origin: string): string | null {
  const alert = parseAlertRulePush(data);
  if (!alert) return null;
  const url = new URL("/", origin);
  url.searchParams.set("zuvo_alert", alert.ruleId);
  url.searchParams.set("zuvo_occurrence", alert.occurrenceId);
  return url.href;
}
