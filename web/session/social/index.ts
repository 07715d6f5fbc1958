// The page's Google and Apple sign-in, wired to the browser opener, the service's poll, the session
// store and the window; `watchSocialSignIn` runs the automatic poll while a provider is awaited.
import { BuildEnv } from "../../foundation/buildEnv";
import { translate } from "../../foundation/i18n";
import { IS_IOS, IS_WEB_BUILD } from "../../foundation/platform";
import { openUrl } from "../../shell/opener";
import { setFocus, show, unminimize } from "../../shell/window";
import { analytics } from "../../telemetry";
import { API_BASE_URL } from "../api";
import { fetchWithCookies } from "../auth/requests";
import { useAuthStore } from "../authStore";
import { createSocialSignIn } from "./flow";
import { clearSocialSignIn, type SocialProvider, useSocialSignInStore } from "./state";

/** Brings the program's window to the front; a refused step leaves it as it is. */
export async function focusMainWindow(): Promise<void> {
  if (IS_WEB_BUILD) return;
  for (const step of [unminimize, show, setFocus]) await step().catch(() => undefined);
}

const word = (provider: SocialProvider) => (provider === "google" ? "Google" : "Apple");

export const socialSignIn = createSocialSignIn({
  settings: {
    apiBaseUrl: API_BASE_URL,
    googleAuthorizeUrl: BuildEnv.GOOGLE_AUTHORIZE_URL,
    googleClientId: BuildEnv.GOOGLE_CLIENT_ID,
    appleAuthorizeUrl: BuildEnv.APPLE_AUTHORIZE_URL,
    appleClientId: BuildEnv.APPLE_CLIENT_ID,
  },
  texts: {
    failed: (p) => translate(p === "google" ? "auth.social.googleFailed" : "auth.social.appleFailed"),
    notCompleted: (p) =>
      translate(p === "google" ? "auth.social.googleNotCompleted" : "auth.social.appleNotCompleted"),
    timedOut: (p) => translate("auth.social.timedOut", { provider: word(p) }),
  },
  openUrl,
  poll: (path) => fetchWithCookies(path),
  pollDeps: {
    now: () => Date.now(),
    target: window,
    onSignedIn: (listener) =>
      useAuthStore.subscribe((state, previous) => {
        if (state.isAuthenticated && !previous.isAuthenticated) listener();
      }),
    isIos: IS_IOS,
  },
  isLoading: () => useAuthStore.getState().isLoading,
  isAuthenticated: () => useAuthStore.getState().isAuthenticated,
  setTokens: (accessToken, refreshToken, user) =>
    useAuthStore.getState().setTokens(accessToken, refreshToken, user),
  setError: (message) => useAuthStore.setState({ error: message }),
  focusMainWindow,
  track: (event, metadata) => analytics.track(event, metadata as Parameters<typeof analytics.track>[1]),
  newId: () => crypto.randomUUID(),
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
});

/**
 * While mounted: the automatic poll runs for the awaited provider (restarted when it or the
 * session id changes), and signing in by any route clears the attempt. Returns the stop.
 */
export function watchSocialSignIn(): () => void {
  let stopPoll: (() => void) | null = null;
  const restart = () => {
    stopPoll?.();
    stopPoll = null;
    const { awaiting, pendingSessionId } = useSocialSignInStore.getState();
    if (awaiting !== null && pendingSessionId !== null)
      stopPoll = socialSignIn.startAutoPoll(awaiting, pendingSessionId);
  };
  restart();
  const offState = useSocialSignInStore.subscribe((state, previous) => {
    if (state.awaiting !== previous.awaiting || state.pendingSessionId !== previous.pendingSessionId)
      restart();
  });
  const offAuth = useAuthStore.subscribe((state) => {
    if (state.isAuthenticated && useSocialSignInStore.getState().pendingSessionId !== null)
      clearSocialSignIn();
  });
  return () => {
    stopPoll?.();
    offState();
    offAuth();
  };
}

export { type SocialProvider, useSocialSignInStore } from "./state";
