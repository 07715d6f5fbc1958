// The user's push settings and the state of the current registration.
import { create } from "zustand";

export const DESKTOP_PUSH_KEY = "zuvo:desktop-push-enabled";
export const MAX_PUSH_USER_ID_LENGTH = 128;

export function webPushConsentKey(userId: string): string {
  return `zuvo:web-push:v1:${encodeURIComponent(userId)}`;
}

export type PushRegistrationKind =
  | "unsupported"
  | "off"
  | "registering"
  | "registered"
  | "failed"
  | "disconnect_failed";

export interface PushRegistrationState {
  owner: string;
  kind: PushRegistrationKind;
}

export interface PushState {
  desktopPushEnabled: boolean;
  webConsents: Readonly<Record<string, boolean>>;
  registration: PushRegistrationState | null;
  storageError: boolean;
  retry: number;
  setDesktopPushEnabled(enabled: boolean): void;
  /** False when the user id is unusable or the consent could not be stored. */
  setWebPushEnabled(userId: string, enabled: boolean): boolean;
}

type StorageAccess = () => Pick<Storage, "getItem" | "setItem"> | null;

const pageStorage: StorageAccess = () => (typeof window === "undefined" ? null : window.localStorage);

export function readStoredFlag(storage: StorageAccess, key: string): boolean {
  try {
    return storage()?.getItem(key) === "true";
  } catch {
    return false;
  }
}

export function createPushStore(storage: StorageAccess = pageStorage) {
  const store = create<PushState>()((set) => ({
    desktopPushEnabled: readStoredFlag(storage, DESKTOP_PUSH_KEY),
    webConsents: {},
    registration: null,
    storageError: false,
    retry: 0,
    setDesktopPushEnabled: (enabled) => {
      try {
        storage()?.setItem(DESKTOP_PUSH_KEY, String(enabled));
      } catch {
        // The flag still holds for this page's life.
      }
      set({ desktopPushEnabled: enabled });
    },
    setWebPushEnabled: (userId, enabled) => {
      if (userId === "" || userId.length > MAX_PUSH_USER_ID_LENGTH) return false;
      try {
        const target = storage();
        if (!target) throw new Error("no storage");
        target.setItem(webPushConsentKey(userId), String(enabled));
      } catch {
        set({ storageError: true });
        return false;
      }
      set((state) => ({
        webConsents: { ...state.webConsents, [userId]: enabled },
        storageError: false,
        retry: state.retry + 1,
      }));
      return true;
    },
  }));
  const hasWebPushConsent = (
    state: Pick<PushState, "webConsents">,
    userId: string | null | undefined,
  ): boolean => {
    if (!userId) return false;
    if (Object.hasOwn(state.webConsents, userId)) return state.webConsents[userId] === true;
    return readStoredFlag(storage, webPushConsentKey(userId));
  };
  return { usePushStore: store, hasWebPushConsent };
}
