// Whether push can work in this page at all, before anything is registered.
import { isSupported } from "firebase/messaging";
import { BuildEnv } from "../../foundation/buildEnv";

export type WebPushAvailability = "unconfigured" | "unsupported" | "available";

type MessagingSettings = Pick<
  typeof BuildEnv,
  | "FIREBASE_API_KEY"
  | "FIREBASE_PROJECT_ID"
  | "FIREBASE_APP_ID"
  | "FIREBASE_MESSAGING_SENDER_ID"
  | "FIREBASE_VAPID_KEY"
>;

export function webPushAvailability(settings: MessagingSettings = BuildEnv): WebPushAvailability {
  const configured =
    settings.FIREBASE_API_KEY !== "" &&
    settings.FIREBASE_PROJECT_ID !== "" &&
    settings.FIREBASE_APP_ID !== "" &&
    settings.FIREBASE_MESSAGING_SENDER_ID !== "" &&
    settings.FIREBASE_VAPID_KEY !== "";
  if (!configured) return "unconfigured";
  if (
    typeof window === "undefined" ||
    !("Notification" in window) ||
    typeof navigator === "undefined" ||
    !("serviceWorker" in navigator) ||
    !window.isSecureContext
  ) {
    return "unsupported";
  }
  return "available";
}

/** The availability, then the messaging SDK's own check (a failing check counts as no). */
export async function isPushSupported(): Promise<boolean> {
  if (webPushAvailability() !== "available") return false;
  try {
    return await isSupported();
  } catch {
    return false;
  }
}

/** The page's notification permission; "unsupported" where the page has no notifications. */
export function pageNotificationPermission(): NotificationPermission | "unsupported" {
  return typeof Notification === "undefined" ? "unsupported" : Notification.permission;
}
