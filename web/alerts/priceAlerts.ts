// The service's price-alert endpoints, and the desktop notification of a fired price alert.
import {
  PRICE_ALERT_CONDITIONS,
  type PriceAlert,
  type PriceAlertBulkBody,
  type PriceAlertCondition,
  type PriceAlertLimits,
} from "./types";

/** The part of the API client these calls use. */
export interface PriceAlertsHttp {
  get<T>(path: string): Promise<T>;
  delete<T>(path: string, options?: { body?: unknown }): Promise<T | undefined>;
}

export interface PriceAlertsApi {
  fetchPriceAlerts(): Promise<PriceAlert[]>;
  fetchTriggeredUnreadAlerts(): Promise<PriceAlert[]>;
  fetchPriceAlertLimits(): Promise<PriceAlertLimits>;
  deletePriceAlert(id: string): Promise<void>;
  deletePriceAlertsBulk(body?: PriceAlertBulkBody): Promise<unknown>;
}

const CONDITIONS: ReadonlySet<string> = new Set(PRICE_ALERT_CONDITIONS);

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** Enough of an alert to list and notify it; anything else is left out of a list. */
function isPriceAlert(value: unknown): value is PriceAlert {
  return (
    isRecord(value) &&
    typeof value.id === "string" &&
    value.id !== "" &&
    typeof value.symbol === "string" &&
    typeof value.condition === "string" &&
    CONDITIONS.has(value.condition) &&
    typeof value.threshold === "number"
  );
}

const alertsOf = (answer: unknown): PriceAlert[] => {
  const alerts = isRecord(answer) ? answer.alerts : undefined;
  return Array.isArray(alerts) ? alerts.filter(isPriceAlert) : [];
};

export function createPriceAlertsApi(http: PriceAlertsHttp): PriceAlertsApi {
  return {
    fetchPriceAlerts: async () => alertsOf(await http.get<unknown>("/price-alerts")),
    fetchTriggeredUnreadAlerts: async () =>
      alertsOf(await http.get<unknown>("/price-alerts?status=triggered_unread")),
    fetchPriceAlertLimits: () => http.get<PriceAlertLimits>("/price-alerts/limits"),
    deletePriceAlert: async (id) => {
      await http.delete<unknown>(`/price-alerts/${encodeURIComponent(id)}`);
    },
    deletePriceAlertsBulk: (body = {}) => http.delete<unknown>("/price-alerts/bulk", { body }),
  };
}

const RISES: ReadonlySet<PriceAlertCondition> = new Set(["ABOVE", "CHANGE_PCT_ABOVE"]);

const SENTENCES: Readonly<Record<PriceAlertCondition, (symbol: string, threshold: string) => string>> = {
  ABOVE: (s, t) => `${s} crossed above $${t}`,
  BELOW: (s, t) => `${s} dropped below $${t}`,
  CHANGE_PCT_ABOVE: (s, t) => `${s} up more than ${t}% on the day`,
  CHANGE_PCT_BELOW: (s, t) => `${s} down more than ${t}% on the day`,
};

/** Title and body of a fired price alert's notification, in English; the level as the service gave it. */
export function priceAlertNotificationText(
  alert: Pick<PriceAlert, "symbol" | "condition" | "threshold" | "note">,
): { title: string; body: string } {
  const title = `${alert.symbol}${RISES.has(alert.condition) ? " up" : " down"} — alert triggered`;
  const note = typeof alert.note === "string" && alert.note !== "" ? alert.note : null;
  return { title, body: note ?? SENTENCES[alert.condition](alert.symbol, String(alert.threshold)) };
}
