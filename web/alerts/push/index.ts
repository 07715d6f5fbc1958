// Push in the page: the user's settings, the registration driven by the signed-in state, the
// foreground cards and the alert hand-off. Alert pushes never make a card: they only poll early.
import { getApps, initializeApp } from "firebase/app";
import { deleteToken, getMessaging, getToken, onMessage } from "firebase/messaging";
import { useEffect } from "react";
import { BuildEnv } from "../../foundation/buildEnv";
import { IS_MOBILE, IS_WEB_BUILD } from "../../foundation/platform";
import {
  apiClient,
  captureSessionGuard,
  deleteDeviceTokenRequest,
  onApiSessionReset,
} from "../../session/api";
import { addSignOutTeardown, useAuthStore } from "../../session/authStore";
import { parseAlertRulePush } from "./alertPush";
import { isPushSupported, pageNotificationPermission, webPushAvailability } from "./availability";
import { type NotificationCardInput, useNotificationCardsStore } from "./cardsStore";
import { createPushStore } from "./pushStore";
import { createPushRegistrar, DEVICE_TOKENS_PATH } from "./registration";

export { type AlertPushPayload, alertRulePushUrl, parseAlertRulePush } from "./alertPush";
export { isPushSupported, pageNotificationPermission, webPushAvailability } from "./availability";
export { type NotificationCard, useNotificationCardsStore } from "./cardsStore";
export { useAlertOpenHandoff } from "./handoff";
export { captureLaunchAlert, takeLaunchAlert } from "./launchAlert";
export { PushDock } from "./PushDock";
export type { PushRegistrationKind } from "./pushStore";

const push = createPushStore();
export const usePushStore = push.usePushStore;
export const hasWebPushConsent = push.hasWebPushConsent;

const registrar = createPushRegistrar({
  store: usePushStore,
  sdk: { getApps, initializeApp, getMessaging, getToken, deleteToken, onMessage },
  firebaseOptions: {
    apiKey: BuildEnv.FIREBASE_API_KEY,
    authDomain: BuildEnv.FIREBASE_AUTH_DOMAIN,
    projectId: BuildEnv.FIREBASE_PROJECT_ID,
    storageBucket: BuildEnv.FIREBASE_STORAGE_BUCKET,
    messagingSenderId: BuildEnv.FIREBASE_MESSAGING_SENDER_ID,
    appId: BuildEnv.FIREBASE_APP_ID,
    measurementId: BuildEnv.FIREBASE_MEASUREMENT_ID,
  },
  vapidKey: BuildEnv.FIREBASE_VAPID_KEY,
  isWeb: IS_WEB_BUILD,
  platform: IS_WEB_BUILD ? "web" : "desktop_web",
  availability: () => webPushAvailability(),
  isPushSupported,
  permission: pageNotificationPermission,
  serviceWorker: () => (typeof navigator === "undefined" ? undefined : navigator.serviceWorker),
  captureSessionGuard: () => captureSessionGuard(),
  postDeviceToken: (body, assertScope) => apiClient.post(DEVICE_TOKENS_PATH, body, assertScope),
  deleteDeviceToken: deleteDeviceTokenRequest,
  onApiSessionReset,
});

// The service revokes the access token at sign-out, so the device token goes first.
addSignOutTeardown((accessToken) => registrar.releaseBeforeSignOut(accessToken));

export const startPushRegistration = registrar.startPushRegistration;
export const disconnectPush = registrar.disconnectPush;
export const retryPushDisconnect = registrar.retryPushDisconnect;

/** A foreground push: an alert only polls early when it is valid; anything else becomes a card. */
export function routeForegroundPush(
  card: NotificationCardInput,
  targets: { pollOnce(): unknown; enqueue(card: NotificationCardInput): void },
): void {
  if (card.data.type === "alert_rule_triggered") {
    if (parseAlertRulePush(card.data)) void targets.pollOnce();
    return;
  }
  targets.enqueue(card);
}

/** The application root's push registration, driven by the signed-in state and the settings. */
export function usePushRegistration(pollOnce: () => unknown): void {
  const user = useAuthStore((state) => (state.isAuthenticated ? state.user : null));
  const accessToken = useAuthStore((state) => state.accessToken);
  const owner = user && user.role !== "GUEST" && user.id ? user.id : null;
  const enabled = usePushStore((state) =>
    IS_WEB_BUILD ? push.hasWebPushConsent(state, owner) : state.desktopPushEnabled,
  );
  const retry = usePushStore((state) => state.retry);
  // biome-ignore lint/correctness/useExhaustiveDependencies: `user` and `retry` re-run the registration on purpose.
  useEffect(() => {
    if (!IS_WEB_BUILD && IS_MOBILE) return;
    if (!owner || !accessToken || !enabled || webPushAvailability() !== "available") return;
    return startPushRegistration({
      owner,
      accessToken,
      onForeground: (card) =>
        routeForegroundPush(card, { pollOnce, enqueue: useNotificationCardsStore.getState().enqueue }),
    });
  }, [user, owner, accessToken, enabled, retry, pollOnce]);
}
