// The page's deep-link listener, wired to the session, the attribution token and the brokerage
// return; the application root starts it once.
import { parseBrokerageCallback } from "../portfolio/brokerageCallback";
import { isNativeShell, listen } from "../shell/invoke";
import { setFocus } from "../shell/window";
import { analytics } from "../telemetry";
import { storeAttributionToken } from "../telemetry/attributionToken";
import { useAuthStore } from "./authStore";
import { createDeepLinkHandler } from "./deepLinks";
import { isSocialSignInPending } from "./social/state";

const deepLinks = createDeepLinkHandler({
  isNativeShell,
  listen: (event, handler) => listen(event, handler),
  focusWindow: () => setFocus(),
  isSignInPending: isSocialSignInPending,
  setTokens: (accessToken, refreshToken, user) =>
    useAuthStore.getState().setTokens(accessToken, refreshToken, user),
  track: (event, metadata) => analytics.track(event, metadata as Parameters<typeof analytics.track>[1]),
  storeAttributionToken,
  parseBrokerageCallback,
  dispatch: (event) => window.dispatchEvent(event),
});

/** Once per page: listens for "zuvo" links (nothing outside the shell). */
export const initDeepLinks = deepLinks.init;
