// Alert rules: the page's one rules store with its poll loop, the service client and the sentences.
import { emitAppEvent } from "../foundation/events";
import { IS_WEB_BUILD } from "../foundation/platform";
import { apiClient, captureSessionGuard, onApiSessionReset } from "../session/api";
import { addSignOutReset } from "../session/authStore";
import { notifyAlertRule } from "../shell/notification";
import { createAlertRulesApi } from "./api";
import { createAlertRulesStore } from "./store";

export const alertRulesApi = createAlertRulesApi(apiClient);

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

export { MalformedAlertAnswerError } from "./api";
export { alertNotificationText, describeAlertRule, formatThreshold } from "./describe";
export { ALERT_POLL_INTERVAL_MS } from "./polling";
export type { AlertRulesState } from "./store";
export * from "./types";
