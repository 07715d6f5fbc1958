// "Push notifications": this installation registered for the service's pushes, for the signed-in
// account only. The push store keeps the choice; the registration follows it elsewhere.
import { Smartphone } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import {
  hasWebPushConsent,
  isPushSupported,
  pageNotificationPermission,
  retryPushDisconnect,
  usePushStore,
  webPushAvailability,
} from "../../alerts/push";
import { useLocalized } from "../../foundation/i18n";
import { IS_WEB_BUILD } from "../../foundation/platform";
import { captureSessionGuard } from "../../session/api";
import { useAuthStore } from "../../session/authStore";
import { createPushSwitch, type PagePermission, type PushStatus, pushStatus } from "./pushStatus";

export interface PushEnvironment {
  isWebBuild: boolean;
  availability(): "unconfigured" | "unsupported" | "available";
  isSupported(): Promise<boolean>;
  pagePermission(): PagePermission;
  requestPagePermission(): Promise<PagePermission>;
  retryDisconnect(owner: string): void;
}

const PAGE: PushEnvironment = {
  isWebBuild: IS_WEB_BUILD,
  availability: () => webPushAvailability(),
  isSupported: isPushSupported,
  // Inside the desktop window the web view answers the page's permission request itself.
  pagePermission: pageNotificationPermission,
  requestPagePermission: async () => {
    if (typeof Notification === "undefined") return "unsupported";
    try {
      return await Notification.requestPermission();
    } catch {
      return "default";
    }
  },
  retryDisconnect: retryPushDisconnect,
};

const STATUS: Readonly<Record<PushStatus, { en: string; es: string; de: string; fr: string }>> = {
  unconfigured: {
    en: "Unavailable in this installation",
    es: "No disponible en esta instalación",
    de: "In dieser Installation nicht verfügbar",
    fr: "Indisponible dans cette installation",
  },
  unsupported: {
    en: "Browser not supported",
    es: "Navegador no compatible",
    de: "Browser nicht unterstützt",
    fr: "Navigateur non pris en charge",
  },
  checking: {
    en: "Checking availability…",
    es: "Comprobando disponibilidad…",
    de: "Verfügbarkeit wird geprüft…",
    fr: "Vérification de la disponibilité…",
  },
  signIn: {
    en: "Sign in to enable",
    es: "Inicia sesión para activarlas",
    de: "Zum Aktivieren anmelden",
    fr: "Connectez-vous pour les activer",
  },
  blocked: {
    en: "Blocked in browser settings",
    es: "Bloqueadas en los ajustes del navegador",
    de: "In den Browser-Einstellungen blockiert",
    fr: "Bloquées dans les réglages du navigateur",
  },
  storageError: {
    en: "Could not save. Try again.",
    es: "No se pudo guardar. Inténtalo de nuevo.",
    de: "Konnte nicht gespeichert werden. Versuche es erneut.",
    fr: "Enregistrement impossible. Réessayez.",
  },
  failed: {
    en: "Registration or disconnect failed. Retry.",
    es: "Falló el registro o la desconexión. Reintenta.",
    de: "Registrierung oder Trennung fehlgeschlagen. Erneut versuchen.",
    fr: "L’inscription ou la déconnexion a échoué. Réessayez.",
  },
  permissionNeeded: {
    en: "Browser permission needed",
    es: "Se necesita permiso del navegador",
    de: "Browser-Berechtigung erforderlich",
    fr: "Autorisation du navigateur requise",
  },
  registered: {
    en: "Registered in this browser",
    es: "Registradas en este navegador",
    de: "In diesem Browser registriert",
    fr: "Inscrites dans ce navigateur",
  },
  registering: { en: "Registering…", es: "Registrando…", de: "Wird registriert…", fr: "Inscription…" },
  off: { en: "Off", es: "Desactivadas", de: "Aus", fr: "Désactivées" },
};

const TEXT = {
  heading: {
    en: "Push notifications",
    es: "Notificaciones push",
    de: "Push-Benachrichtigungen",
    fr: "Notifications push",
  },
  subWeb: {
    en: "Alerts in this browser",
    es: "Alertas en este navegador",
    de: "Alarme in diesem Browser",
    fr: "Alertes dans ce navigateur",
  },
  subDesktop: {
    en: "Briefings & alerts",
    es: "Briefings y alertas",
    de: "Briefings & Alarme",
    fr: "Briefings & alertes",
  },
  scope: {
    en: "Only for this account and browser. You can turn them off at any time.",
    es: "Solo para esta cuenta y este navegador. Puedes desactivarlas cuando quieras.",
    de: "Nur für dieses Konto und diesen Browser. Du kannst sie jederzeit ausschalten.",
    fr: "Uniquement pour ce compte et ce navigateur. Vous pouvez les désactiver à tout moment.",
  },
  waiting: {
    en: "Waiting for permission…",
    es: "Esperando permiso…",
    de: "Warte auf Berechtigung…",
    fr: "En attente d’autorisation…",
  },
  retry: { en: "Retry", es: "Reintentar", de: "Erneut versuchen", fr: "Réessayer" },
  allow: {
    en: "Allow notifications",
    es: "Permitir notificaciones",
    de: "Benachrichtigungen erlauben",
    fr: "Autoriser les notifications",
  },
  enable: { en: "Enable push", es: "Activar push", de: "Push aktivieren", fr: "Activer le push" },
  turnOff: { en: "Turn push off", es: "Desactivar push", de: "Push ausschalten", fr: "Désactiver le push" },
  retryDisconnect: {
    en: "Retry disconnect",
    es: "Reintentar desconexión",
    de: "Trennung erneut versuchen",
    fr: "Réessayer la déconnexion",
  },
  delivery: {
    en: "Delivery depends on your browser and system. Registration does not guarantee a notification will be displayed. Alerts remain available in Zuvo.",
    es: "La entrega depende de tu navegador y tu sistema. El registro no garantiza que se muestre una notificación. Las alertas siguen disponibles en Zuvo.",
    de: "Die Zustellung hängt von Browser und System ab. Die Registrierung garantiert nicht, dass eine Benachrichtigung angezeigt wird. Alarme bleiben in Zuvo verfügbar.",
    fr: "La livraison dépend de votre navigateur et de votre système. L’inscription ne garantit pas l’affichage d’une notification. Les alertes restent disponibles dans Zuvo.",
  },
  blockedHint: {
    en: "Change notification permission in this site’s browser settings, then reload Zuvo.",
    es: "Cambia el permiso de notificaciones en los ajustes del navegador para este sitio y vuelve a cargar Zuvo.",
    de: "Ändere die Benachrichtigungsberechtigung in den Browser-Einstellungen dieser Website und lade Zuvo neu.",
    fr: "Modifiez l’autorisation des notifications dans les réglages du navigateur pour ce site, puis rechargez Zuvo.",
  },
} as const;

export function PushNotificationsSection({ env = PAGE }: { env?: PushEnvironment }) {
  const { L } = useLocalized();
  const owner = useAuthStore((state) =>
    state.user && state.user.role !== "GUEST" && state.user.id ? state.user.id : null,
  );
  const enabled = usePushStore((state) =>
    env.isWebBuild ? hasWebPushConsent(state, owner) : state.desktopPushEnabled,
  );
  const kind = usePushStore((state) =>
    state.registration && state.registration.owner === owner ? state.registration.kind : "off",
  );
  const storageError = usePushStore((state) => state.storageError);
  const [supported, setSupported] = useState<boolean | null>(null);
  const [busy, setBusy] = useState(false);
  const [denied, setDenied] = useState(false);
  const alive = useRef(true);

  useEffect(() => {
    alive.current = true;
    void env
      .isSupported()
      .then((answer) => alive.current && setSupported(answer))
      .catch(() => alive.current && setSupported(false));
    return () => {
      alive.current = false;
    };
  }, [env]);

  const pushSwitch = useMemo(
    () =>
      createPushSwitch(
        {
          isWebBuild: env.isWebBuild,
          store: usePushStore,
          pagePermission: env.pagePermission,
          requestPagePermission: env.requestPagePermission,
          captureSessionGuard: () => captureSessionGuard(),
        },
        {
          setBusy: (next) => alive.current && setBusy(next),
          onDenied: () => alive.current && setDenied(true),
        },
      ),
    [env],
  );

  const availability = env.availability();
  const permission = env.pagePermission();
  const permissionNeeded = availability === "available" && permission === "default";
  const blocked = denied || permission === "denied";
  const canEnable = availability === "available" && supported === true && !blocked;
  const status = pushStatus({
    availability,
    supported,
    owner,
    blocked,
    storageError,
    kind,
    enabled,
    permissionNeeded,
  });

  const showEnable = (!enabled || kind === "failed" || permissionNeeded) && kind !== "disconnect_failed";
  const enableLabel = busy
    ? TEXT.waiting
    : kind === "failed"
      ? TEXT.retry
      : enabled && permissionNeeded
        ? TEXT.allow
        : TEXT.enable;
  const button =
    "rounded border border-zinc-700 px-3 py-1.5 text-sm text-zinc-100 hover:bg-zinc-800 disabled:opacity-50";

  return (
    <section
      data-testid="settings-push"
      aria-label={L(TEXT.heading)}
      className="flex flex-col gap-2 border-t border-zinc-800 pt-5"
    >
      <h2 className="flex items-center gap-2 text-sm font-semibold text-zinc-100">
        <Smartphone className="h-4 w-4 text-[#d4a847]" aria-hidden="true" />
        {L(TEXT.heading)}
      </h2>
      <h3 className="text-xs font-semibold text-zinc-400">
        {L(env.isWebBuild ? TEXT.subWeb : TEXT.subDesktop)}
      </h3>
      <p className="text-xs text-zinc-400">{L(TEXT.scope)}</p>
      <output data-testid="push-status" aria-live="polite" className="block text-sm text-zinc-200">
        {L(STATUS[status])}
      </output>
      <div className="flex flex-wrap gap-2">
        {showEnable && (
          <button
            type="button"
            data-testid="push-enable"
            disabled={busy || !owner || !canEnable}
            onClick={() => owner && void pushSwitch.enable(owner)}
            className={button}
          >
            {L(enableLabel)}
          </button>
        )}
        {enabled && (
          <button
            type="button"
            data-testid="push-turn-off"
            onClick={() => owner && pushSwitch.turnOff(owner)}
            className={button}
          >
            {L(TEXT.turnOff)}
          </button>
        )}
        {kind === "disconnect_failed" && (
          <button
            type="button"
            data-testid="push-retry-disconnect"
            onClick={() => owner && env.retryDisconnect(owner)}
            className={button}
          >
            {L(TEXT.retryDisconnect)}
          </button>
        )}
      </div>
      <p className="text-xs text-zinc-500">{L(TEXT.delivery)}</p>
      {blocked && <p className="text-xs text-amber-400">{L(TEXT.blockedHint)}</p>}
    </section>
  );
}
