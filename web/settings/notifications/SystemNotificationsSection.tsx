// "Notifications": the system's permission for price-alert notifications, asked for from a click,
// with a test notification once it is granted.
import { Bell, BellRing } from "lucide-react";
import { useEffect, useState } from "react";
import { useLocalized, useT } from "../../foundation/i18n";
import {
  getNotificationPermission,
  type NotificationPermission,
  notificationPermissionCopy,
  requestNotificationPermission,
  sendNativeNotification,
} from "../../shell/notification";

export interface SystemNotifications {
  getPermission(): Promise<NotificationPermission>;
  requestPermission(): Promise<NotificationPermission>;
  send(title: string, body: string): Promise<boolean>;
}

const SYSTEM: SystemNotifications = {
  getPermission: getNotificationPermission,
  requestPermission: requestNotificationPermission,
  send: sendNativeNotification,
};

const TEXT = {
  heading: { en: "Notifications", es: "Notificaciones", de: "Benachrichtigungen", fr: "Notifications" },
  title: {
    en: "Price alerts on this Mac",
    es: "Alertas de precio en este Mac",
    de: "Kursalarme auf diesem Mac",
    fr: "Alertes de prix sur ce Mac",
  },
  enable: {
    en: "Enable notifications",
    es: "Activar notificaciones",
    de: "Benachrichtigungen aktivieren",
    fr: "Activer les notifications",
  },
  hint: {
    en: "System Settings › Notifications › Zuvo Terminal",
    es: "Ajustes del Sistema › Notificaciones › Zuvo Terminal",
    de: "Systemeinstellungen › Mitteilungen › Zuvo Terminal",
    fr: "Réglages Système › Notifications › Zuvo Terminal",
  },
  testTitle: { en: "Zuvo Terminal", es: "Zuvo Terminal", de: "Zuvo Terminal", fr: "Zuvo Terminal" },
  testBody: {
    en: "Notifications are on. Price alerts can appear here.",
    es: "Las notificaciones están activadas. Las alertas de precio pueden aparecer aquí.",
    de: "Benachrichtigungen sind an. Kursalarme können hier erscheinen.",
    fr: "Les notifications sont activées. Les alertes de prix peuvent apparaître ici.",
  },
} as const;

export function SystemNotificationsSection({ system = SYSTEM }: { system?: SystemNotifications }) {
  const { L } = useLocalized();
  const t = useT();
  const [permission, setPermission] = useState<NotificationPermission>("default");
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let alive = true;
    void system.getPermission().then((read) => alive && setPermission(read));
    return () => {
      alive = false;
    };
  }, [system]);

  const enable = async () => {
    setBusy(true);
    try {
      const answer = await system.requestPermission();
      setPermission(answer);
      if (answer === "granted") {
        await system.send(L(TEXT.testTitle), L(TEXT.testBody));
        setPermission(await system.getPermission());
      }
    } finally {
      setBusy(false);
    }
  };

  const copy = notificationPermissionCopy(permission, t);
  const granted = permission === "granted";
  const Icon = granted ? BellRing : Bell;
  return (
    <section
      data-testid="settings-notifications"
      className="flex flex-col gap-3 border-t border-zinc-800 pt-5"
    >
      <h2 className="flex items-center gap-2 text-sm font-semibold text-zinc-100">
        <Bell className="h-4 w-4 text-[#d4a847]" aria-hidden="true" />
        {L(TEXT.heading)}
      </h2>
      <div className="flex items-start gap-3 rounded-lg border border-zinc-800 bg-zinc-950 p-3">
        <Icon
          className={`mt-0.5 h-5 w-5 shrink-0 ${granted ? "text-emerald-400" : "text-zinc-500"}`}
          aria-hidden="true"
        />
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <div className="flex flex-wrap items-center gap-2">
            <span className="text-sm text-zinc-100">{L(TEXT.title)}</span>
            <span data-testid="os-notifications-status" className="text-xs text-zinc-400">
              {copy.statusLabel}
            </span>
            {copy.showEnableButton && (
              <button
                type="button"
                data-testid="os-notifications-enable"
                disabled={busy}
                onClick={() => void enable()}
                className="ml-auto rounded bg-[#d4a847] px-3 py-1 text-xs font-medium text-black disabled:opacity-50"
              >
                {L(TEXT.enable)}
              </button>
            )}
          </div>
          <p className="text-xs text-zinc-500">{copy.detail}</p>
          {copy.showSystemSettingsHint && <p className="text-xs text-zinc-400">{L(TEXT.hint)}</p>}
        </div>
      </div>
    </section>
  );
}
