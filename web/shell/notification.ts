// Desktop notifications: the shell's notification plugin inside the desktop shell, the page's own
// notification interface elsewhere. Nothing here raises; a notification is posted only while the
// permission, read afresh each time, is "granted".
import { alertNotificationText, type DescribedRule } from "../alerts/describe";
import { getLocale, type TranslateFn, translate } from "../foundation/i18n";
import { invoke, isNativeShell } from "./invoke";

export type NotificationPermission = "granted" | "denied" | "default" | "unsupported";

export interface Notifier {
  getPermission(): Promise<NotificationPermission>;
  requestPermission(): Promise<NotificationPermission>;
  /** Completes once the notification is posted; fails otherwise. */
  send(title: string, body: string): Promise<void>;
}

type Invoke = <T>(cmd: string, args?: Record<string, unknown>) => Promise<T>;

export function createPluginNotifier(call: Invoke = invoke): Notifier {
  return {
    async getPermission() {
      try {
        const granted = await call<unknown>("plugin:notification|is_permission_granted");
        if (granted === true) return "granted";
        if (granted === false) return "denied";
        return "default";
      } catch {
        return "unsupported";
      }
    },
    async requestPermission() {
      try {
        const answer = await call<unknown>("plugin:notification|request_permission");
        if (answer === "granted" || answer === "denied" || answer === "default") return answer;
        if (answer === "prompt" || answer === "prompt-with-rationale" || answer === "" || answer == null) {
          return "default";
        }
        return "unsupported";
      } catch {
        return "unsupported";
      }
    },
    async send(title, body) {
      await call<unknown>("plugin:notification|notify", { options: { title, body } });
    },
  };
}

/** The page's notification interface, when this environment has one. */
function pageNotification(): typeof Notification | undefined {
  if (typeof window === "undefined") return undefined;
  return typeof window.Notification === "function" ? window.Notification : undefined;
}

export function createBrowserNotifier(
  api: () => typeof Notification | undefined = pageNotification,
): Notifier {
  return {
    async getPermission() {
      const notification = api();
      return notification ? notification.permission : "unsupported";
    },
    async requestPermission() {
      const notification = api();
      if (!notification) return "unsupported";
      try {
        return await notification.requestPermission();
      } catch {
        return "default";
      }
    },
    async send(title, body) {
      const notification = api();
      if (!notification) throw new Error("This environment has no notifications");
      new notification(title, { body });
    },
  };
}

export const pluginNotifier = createPluginNotifier();
export const browserNotifier = createBrowserNotifier();

function activeNotifier(): Notifier {
  return isNativeShell() ? pluginNotifier : browserNotifier;
}

export function getNotificationPermission(): Promise<NotificationPermission> {
  return activeNotifier().getPermission();
}

/** Asks the user; only ever from a click. */
export function requestNotificationPermission(): Promise<NotificationPermission> {
  return activeNotifier().requestPermission();
}

/** Posts title and body when permitted; true once posted, false when not permitted or failed. */
export async function sendWith(notifier: Notifier, title: string, body: string): Promise<boolean> {
  try {
    if ((await notifier.getPermission()) !== "granted") return false;
    await notifier.send(title, body);
    return true;
  } catch {
    return false;
  }
}

export function sendNativeNotification(title: string, body: string): Promise<boolean> {
  return sendWith(activeNotifier(), title, body);
}

export function notifyAlertRule(rule: DescribedRule, locale: string = getLocale()): Promise<boolean> {
  const { title, body } = alertNotificationText(rule, locale);
  return sendNativeNotification(title, body);
}

export interface NotificationPermissionCopy {
  statusLabel: string;
  detail: string;
  showEnableButton: boolean;
  showSystemSettingsHint: boolean;
}

type CopyState = Exclude<NotificationPermission, "default"> | "off";

const PERMISSION_FLAGS: Readonly<
  Record<CopyState, Pick<NotificationPermissionCopy, "showEnableButton" | "showSystemSettingsHint">>
> = {
  granted: { showEnableButton: false, showSystemSettingsHint: false },
  denied: { showEnableButton: false, showSystemSettingsHint: true },
  unsupported: { showEnableButton: false, showSystemSettingsHint: false },
  off: { showEnableButton: true, showSystemSettingsHint: false },
};

/** What the settings panel shows for a permission, in the UI locale; anything unexpected reads as "Off". */
export function notificationPermissionCopy(
  permission: unknown,
  t: TranslateFn = translate,
): NotificationPermissionCopy {
  const state: CopyState =
    typeof permission === "string" && Object.hasOwn(PERMISSION_FLAGS, permission)
      ? (permission as CopyState)
      : "off";
  return {
    statusLabel: t(`settings.osNotifications.status.${state}`),
    detail: t(`settings.osNotifications.detail.${state}`),
    ...PERMISSION_FLAGS[state],
  };
}
