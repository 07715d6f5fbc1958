// The session store's side of the client: where tokens come from, where fresh ones go, and what a
// failed session does. Installed once by the session store; until then nothing is signed in.
import { AUTH_LOGOUT_EVENT } from "./constants";
import type { SessionGuard } from "./session";

export interface ApiAuthHooks {
  getAccessToken(): string | null;
  getRefreshToken(): string | null;
  /** Adopts the tokens of a successful refresh; `assertSession` throws once the session changed. */
  onTokenRefreshed(
    accessToken: string,
    refreshToken: string,
    user: unknown,
    assertSession: SessionGuard,
  ): Promise<void>;
  /** The session is beyond repair: sign the user out. */
  onAuthFailed(): void;
}

const NO_SESSION: ApiAuthHooks = {
  getAccessToken: () => null,
  getRefreshToken: () => null,
  onTokenRefreshed: async () => {},
  onAuthFailed: () => {},
};

let hooks: ApiAuthHooks = NO_SESSION;

export function configureApiAuth(next: ApiAuthHooks): void {
  hooks = next;
}

export function authHooks(): ApiAuthHooks {
  return hooks;
}

/** Announces the forced sign-out to the page, then lets the session store sign out. */
export function forceLogout(): void {
  if (typeof window !== "undefined" && typeof CustomEvent === "function") {
    window.dispatchEvent(new CustomEvent(AUTH_LOGOUT_EVENT));
  }
  hooks.onAuthFailed();
}

export function resetAuthHooksForTests(): void {
  hooks = NO_SESSION;
}
