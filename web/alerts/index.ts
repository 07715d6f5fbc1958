// Alerts: the page's one rules store with its poll loop, the service clients, the sentences, the
// price-alert notifier and the notification inbox.
import { emitAppEvent } from "../foundation/events";
import { IS_WEB_BUILD } from "../foundation/platform";
import { apiClient, captureSessionGuard, onApiSessionReset } from "../session/api";
import { addSignOutReset, useAuthStore } from "../session/authStore";
import { notifyAlertRule, sendNativeNotification } from "../shell/notification";
import { createAlertRulesApi } from "./api";
import { createNotificationInboxStore } from "./inboxStore";
import { LAST_APP_OPEN_KEY, pageStorageRead, readLastVisitCutoff } from "./lastVisit";
import { type PriceAlertLoopDeps, usePriceAlertLoop } from "./priceAlertNotifier";
import { createPriceAlertsApi } from "./priceAlerts";
import { createAlertRulesStore } from "./store";

export const alertRulesApi = createAlertRulesApi(apiClient);

/**
 * The previous visit's time, read as this module loads: the root imports it eagerly and rewrites
 * the stored time only later, while the fired-alerts widget's code loads when the dashboard shows.
 */
export const LAST_VISIT_CUTOFF_MS = readLastVisitCutoff(pageStorageRead(LAST_APP_OPEN_KEY), Date.now());

const alertRules = createAlertRulesStore({
  api: alertRulesApi,
  captureSessionGuard: () => captureSessionGuard(),
  announce: (rule) => emitAppEvent("zuvo:alert-rule-triggered", rule),
  notify: (rule) => notifyAlertRule(rule),
  isWebBuild: IS_WEB_BUILD,
});

/** The alert-rules store of the page. */
export const useAlertRulesStore = alertRules.useAlertRulesStore;

/** Starts the poll loop (once per page; later calls refresh and restart the timer). */
export const startAlertRulesPolling = alertRules.startAlertRulesPolling;

onApiSessionReset(() => useAlertRulesStore.getState().reset());
addSignOutReset(() => useAlertRulesStore.getState().reset());

export const priceAlertsApi = createPriceAlertsApi(apiClient);

const notifierDeps: PriceAlertLoopDeps = {
  fetchTriggered: () => priceAlertsApi.fetchTriggeredUnreadAlerts(),
  send: sendNativeNotification,
};

/** The application root's price-alert notifier: one loop per access token. */
export function usePriceAlertNotifier(): void {
  usePriceAlertLoop(
    useAuthStore((state) => state.accessToken),
    notifierDeps,
  );
}

/** The notification inbox of the page. */
export const useNotificationInboxStore = createNotificationInboxStore({
  http: apiClient,
  captureSessionGuard: () => captureSessionGuard(),
});
onApiSessionReset(() => useNotificationInboxStore.getState().reset());

export { MalformedAlertAnswerError } from "./api";
export { alertNotificationText, describeAlertRule, formatThreshold } from "./describe";
export { ALERT_POLL_INTERVAL_MS } from "./polling";
export { PRICE_ALERT_CHECK_MS } from "./priceAlertNotifier";
export { priceAlertNotificationText } from "./priceAlerts";
export type { AlertRulesState } from "./store";
export * from "./types";
