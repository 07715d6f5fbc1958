// Push registration: one session at a time, every registration and teardown step of every session
// on one promise chain. A session checks after each wait that it is still the current one, so a
// superseded attempt stops at its next step and cleans up after itself.
import type { FirebaseApp, FirebaseOptions } from "firebase/app";
import type { MessagePayload, Messaging } from "firebase/messaging";
import type { StoreApi } from "zustand";
import { chooseWorkerScript } from "../../foundation/lifecycle/workerScript";
import type { SessionGuard } from "../../session/api";
import { APP_TITLE, type NotificationCardInput } from "./cardsStore";
import type { PushRegistrationKind, PushState } from "./pushStore";

export const DEVICE_TOKENS_PATH = "/users/me/device-tokens";
export const PUSH_SESSION_CHANGED = "Push session changed";
export const NO_PUSH_TOKEN = "No push token";

export interface PushSession {
  owner: string;
  accessToken: string;
  cancelled: boolean;
  assertSession: SessionGuard;
  token: string | null;
  messaging: Messaging | null;
  unsubscribe: (() => void) | null;
}

/** The messaging SDK's calls this module makes, as the SDK spells them. */
export interface MessagingSdk {
  getApps(): FirebaseApp[];
  initializeApp(options: FirebaseOptions): FirebaseApp;
  getMessaging(app: FirebaseApp): Messaging;
  getToken(
    messaging: Messaging,
    options: { vapidKey: string; serviceWorkerRegistration: ServiceWorkerRegistration },
  ): Promise<string>;
  deleteToken(messaging: Messaging): Promise<boolean>;
  onMessage(messaging: Messaging, next: (payload: MessagePayload) => void): () => void;
}

export interface PushRegistrarDeps {
  store: StoreApi<Pick<PushState, "registration">>;
  sdk: MessagingSdk;
  firebaseOptions: FirebaseOptions;
  vapidKey: string;
  isWeb: boolean;
  /** "desktop_web" in the desktop program, "web" in the web build. */
  platform: string;
  availability(): string;
  isPushSupported(): Promise<boolean>;
  permission(): NotificationPermission | "unsupported";
  serviceWorker(): ServiceWorkerContainer | undefined;
  captureSessionGuard(): SessionGuard;
  postDeviceToken(body: { token: string; platform: string }, assertScope: () => void): Promise<unknown>;
  deleteDeviceToken(token: string, accessToken: string): Promise<void>;
  onApiSessionReset(listener: (previousAccessToken: string | null) => void): () => void;
}

export interface StartPushRegistration {
  owner: string;
  accessToken: string;
  onForeground(card: NotificationCardInput): void;
}

const isAbort = (error: unknown): boolean =>
  typeof error === "object" && error !== null && (error as { name?: unknown }).name === "AbortError";

const firstText = (...values: unknown[]): string | undefined =>
  values.find((value): value is string => typeof value === "string" && value !== "");

/** A foreground message as a card: the notification part first, then the data. */
export function foregroundCard(payload: MessagePayload): NotificationCardInput {
  const data: Record<string, unknown> = payload.data ?? {};
  return {
    title: firstText(payload.notification?.title, data.title) ?? APP_TITLE,
    body: firstText(payload.notification?.body, data.body) ?? "",
    data,
  };
}

export function createPushRegistrar(deps: PushRegistrarDeps) {
  let chain: Promise<void> = Promise.resolve();
  let current: PushSession | null = null;

  const enqueue = (step: () => Promise<void>): Promise<void> => {
    chain = chain.then(step).catch((error: unknown) => {
      if (!isAbort(error)) console.warn("[push] step failed", error);
    });
    return chain;
  };

  const setKind = (session: PushSession, kind: PushRegistrationKind) => {
    if (current !== session || session.cancelled) return;
    deps.store.setState({ registration: { owner: session.owner, kind } });
  };

  const assertCurrent = (session: PushSession) => {
    session.assertSession();
    if (session.cancelled || current !== session) throw new DOMException(PUSH_SESSION_CHANGED, "AbortError");
  };

  async function disconnectPush(session: PushSession): Promise<void> {
    session.unsubscribe?.();
    session.unsubscribe = null;
    let failed = false;
    if (session.token !== null) {
      try {
        await deps.deleteDeviceToken(session.token, session.accessToken);
        session.token = null;
      } catch {
        failed = true;
      }
    }
    if (session.messaging !== null) {
      try {
        await deps.sdk.deleteToken(session.messaging);
        session.messaging = null;
      } catch {
        failed = true;
      }
    }
    if (current !== session) return;
    const { owner } = session;
    if (failed) {
      deps.store.setState({
        registration: { owner, kind: session.cancelled ? "disconnect_failed" : "failed" },
      });
    } else if (session.cancelled) {
      deps.store.setState({ registration: { owner, kind: "off" } });
    }
  }

  async function workerRegistration(session: PushSession): Promise<ServiceWorkerRegistration> {
    const container = deps.serviceWorker();
    if (!container) throw new Error("No service worker support");
    const existing = await container.getRegistration("/");
    assertCurrent(session);
    const worker = existing?.active ?? existing?.waiting ?? existing?.installing ?? null;
    const choice = chooseWorkerScript({ isWeb: deps.isWeb, existingScriptUrl: worker?.scriptURL });
    const registration =
      choice.reuse && existing ? existing : await container.register(`/${choice.script}`, { scope: "/" });
    assertCurrent(session);
    await container.ready;
    assertCurrent(session);
    return registration;
  }

  async function register(session: PushSession, onForeground: StartPushRegistration["onForeground"]) {
    try {
      assertCurrent(session);
      if (deps.availability() !== "available" || !(await deps.isPushSupported())) {
        setKind(session, "unsupported");
        return;
      }
      assertCurrent(session);
      // Never asked here: the settings panel asks on a click.
      if (deps.permission() !== "granted") {
        setKind(session, "off");
        return;
      }
      setKind(session, "registering");
      const app = deps.sdk.getApps()[0] ?? deps.sdk.initializeApp(deps.firebaseOptions);
      const messaging = deps.sdk.getMessaging(app);
      session.messaging = messaging;
      const registration = await workerRegistration(session);
      const token = await deps.sdk.getToken(messaging, {
        vapidKey: deps.vapidKey,
        serviceWorkerRegistration: registration,
      });
      if (token) session.token = token;
      assertCurrent(session);
      if (!token) throw new Error(NO_PUSH_TOKEN);
      // A superseded session's request is not sent.
      await deps.postDeviceToken({ token, platform: deps.platform }, () => assertCurrent(session));
      assertCurrent(session);
      session.unsubscribe = deps.sdk.onMessage(messaging, (payload) => {
        if (current !== session || session.cancelled) return;
        onForeground(foregroundCard(payload));
      });
      setKind(session, "registered");
    } catch (error) {
      if (isAbort(error)) return;
      setKind(session, "failed");
      await disconnectPush(session);
    }
  }

  const cancel = (session: PushSession) => {
    if (session.cancelled) return;
    session.cancelled = true;
    session.unsubscribe?.();
    session.unsubscribe = null;
    void enqueue(() => disconnectPush(session));
  };

  /** Starts a registration for the owner; returns the function that cancels it. */
  function startPushRegistration({ owner, accessToken, onForeground }: StartPushRegistration): () => void {
    if (current) cancel(current);
    const session: PushSession = {
      owner,
      accessToken,
      cancelled: false,
      assertSession: deps.captureSessionGuard(),
      token: null,
      messaging: null,
      unsubscribe: null,
    };
    current = session;
    void enqueue(() => register(session, onForeground));
    return () => cancel(session);
  }

  /** Tears the owner's cancelled session down again after a failed teardown. */
  function retryPushDisconnect(userId: string): void {
    const session = current;
    if (session && session.owner === userId && session.cancelled) void enqueue(() => disconnectPush(session));
  }

  /** Cancels the live session, deleting its device token with `accessToken` when its guard still passes. */
  function release(accessToken: string | null): Promise<void> {
    const session = current;
    if (!session || session.cancelled) return chain;
    try {
      session.assertSession();
      if (accessToken) session.accessToken = accessToken;
    } catch {
      // The guard no longer passes: the session keeps the token it was given.
    }
    cancel(session);
    return chain;
  }

  // Signing out, or another user, unregisters the device with the token of the moment before.
  const stopResetListener = deps.onApiSessionReset((previousAccessToken) => {
    void release(previousAccessToken);
  });

  return {
    startPushRegistration,
    disconnectPush: (session: PushSession) => enqueue(() => disconnectPush(session)),
    retryPushDisconnect,
    /** Unregisters the device before a sign-out revokes `accessToken`; settles once the deletion ran. */
    releaseBeforeSignOut: (accessToken: string): Promise<void> => release(accessToken),
    /** Settles once every step queued so far has run. */
    whenIdle: (): Promise<void> => chain,
    dispose: stopResetListener,
  };
}

export type PushRegistrar = ReturnType<typeof createPushRegistrar>;
