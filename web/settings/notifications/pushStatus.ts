// The push section's status line and its enable / turn-off requests. Each request is numbered, so
// an enable still waiting for the permission prompt does nothing once a newer request started.
import type { PushRegistrationKind, PushState } from "../../alerts/push/pushStore";

export type PagePermission = "granted" | "denied" | "default" | "unsupported";

export interface PushStatusInput {
  availability: "unconfigured" | "unsupported" | "available";
  /** Null until the messaging check answered. */
  supported: boolean | null;
  owner: string | null;
  blocked: boolean;
  storageError: boolean;
  kind: PushRegistrationKind;
  enabled: boolean;
  permissionNeeded: boolean;
}

export type PushStatus =
  | "unconfigured"
  | "unsupported"
  | "checking"
  | "signIn"
  | "blocked"
  | "storageError"
  | "failed"
  | "permissionNeeded"
  | "registered"
  | "registering"
  | "off";

/** The first status that applies. */
export function pushStatus(s: PushStatusInput): PushStatus {
  if (s.availability === "unconfigured") return "unconfigured";
  if (s.availability === "unsupported" || s.supported === false) return "unsupported";
  if (s.supported === null) return "checking";
  if (!s.owner) return "signIn";
  if (s.blocked) return "blocked";
  if (s.storageError) return "storageError";
  if (s.kind === "failed" || s.kind === "disconnect_failed") return "failed";
  if (s.enabled && s.permissionNeeded) return "permissionNeeded";
  if (s.enabled && s.kind === "registered") return "registered";
  if (s.enabled && s.kind === "registering") return "registering";
  if (s.enabled && s.kind === "unsupported") return "unsupported";
  return "off";
}

/** The push store as the section changes it. */
export interface PushStoreAccess {
  getState(): Pick<PushState, "setWebPushEnabled" | "setDesktopPushEnabled">;
  setState(update: (state: PushState) => Partial<PushState>): void;
}

export interface PushSwitchDeps {
  isWebBuild: boolean;
  store: PushStoreAccess;
  pagePermission(): PagePermission;
  requestPagePermission(): Promise<PagePermission>;
  captureSessionGuard(): () => void;
}

export interface PushSwitchView {
  setBusy(busy: boolean): void;
  onDenied(): void;
}

export function createPushSwitch(deps: PushSwitchDeps, view: PushSwitchView) {
  let latest = 0;
  return {
    async enable(owner: string): Promise<void> {
      const guard = deps.captureSessionGuard();
      const request = ++latest;
      view.setBusy(true);
      try {
        const current = deps.pagePermission();
        const permission = current === "default" ? await deps.requestPagePermission() : current;
        guard();
        if (request !== latest) return;
        if (permission !== "granted") {
          if (permission === "denied") view.onDenied();
          return;
        }
        if (deps.isWebBuild) {
          deps.store.getState().setWebPushEnabled(owner, true);
        } else {
          deps.store.getState().setDesktopPushEnabled(true);
          deps.store.setState((state) => ({ retry: state.retry + 1 }));
        }
      } catch {
        let sameSession = true;
        try {
          guard();
        } catch {
          sameSession = false;
        }
        if (sameSession && request === latest) {
          deps.store.setState(() => ({ registration: { owner, kind: "failed" } }));
        }
      } finally {
        if (request === latest) view.setBusy(false);
      }
    },
    turnOff(owner: string): void {
      ++latest;
      view.setBusy(false);
      if (deps.isWebBuild) deps.store.getState().setWebPushEnabled(owner, false);
      else deps.store.getState().setDesktopPushEnabled(false);
    },
  };
}
