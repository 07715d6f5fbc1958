// An alert handed over in the page address by the push worker's click (a new window opened on it).
import { type AlertPushPayload, parseAlertRulePush } from "./alertPush";

export const LAUNCH_ALERT_KEY = "zuvo_alert";
export const LAUNCH_OCCURRENCE_KEY = "zuvo_occurrence";

export interface LaunchAlertSlot {
  /** Reads the alert from the address once at boot and removes its keys from it. */
  captureLaunchAlert(target?: Pick<Window, "location" | "history">): void;
  /** The captured alert, once. */
  takeLaunchAlert(): AlertPushPayload | null;
}

export function createLaunchAlertSlot(): LaunchAlertSlot {
  let pending: AlertPushPayload | null = null;
  return {
    captureLaunchAlert(target = window) {
      const url = new URL(target.location.href);
      const { searchParams } = url;
      if (!searchParams.has(LAUNCH_ALERT_KEY) && !searchParams.has(LAUNCH_OCCURRENCE_KEY)) return;
      const alert = parseAlertRulePush({
        type: "alert_rule_triggered",
        version: "1",
        ruleId: searchParams.get(LAUNCH_ALERT_KEY),
        occurrenceId: searchParams.get(LAUNCH_OCCURRENCE_KEY),
      });
      if (alert && url.pathname === "/") pending = alert;
      searchParams.delete(LAUNCH_ALERT_KEY);
      searchParams.delete(LAUNCH_OCCURRENCE_KEY);
      target.history.replaceState(target.history.state, "", `${url.pathname}${url.search}${url.hash}`);
    },
    takeLaunchAlert() {
      const alert = pending;
      pending = null;
      return alert;
    },
  };
}

const launchAlert = createLaunchAlertSlot();
export const captureLaunchAlert = launchAlert.captureLaunchAlert;
export const takeLaunchAlert = launchAlert.takeLaunchAlert;
