// "zuvo" links the shell announces: a finished Google or Apple sign-in, an attribution token, or the
// broker's return. Each link of an event is handled to its end before the next; a link's text is
// never logged (it can carry tokens): only its scheme and host.
import type { BrokerConnectOutcome } from "../portfolio/brokerageCallback";
import { isUser, type User } from "./types";

export const DEEP_LINK_EVENT = "deep-link://new-url";
export const AUTH_DEEPLINK_COMPLETE_EVENT = "zuvo:auth-deeplink-complete";
export const BROKERAGE_CALLBACK_EVENT = "brokerage-connect-callback";

export type DeepLinkKind = "auth-callback" | "attribution" | "brokerage" | null;

export interface DeepLinkDeps {
  isNativeShell: () => boolean;
  listen: (event: string, handler: (payload: unknown) => void) => Promise<unknown>;
  focusWindow: () => Promise<void>;
  isSignInPending: () => boolean;
  setTokens: (accessToken: string, refreshToken: string, user: User) => Promise<void>;
  track: (event: string, metadata?: Record<string, unknown>) => void;
  storeAttributionToken: (token: string) => void;
  parseBrokerageCallback: (url: string) => BrokerConnectOutcome;
  dispatch: (event: Event) => void;
  warn?: (...args: unknown[]) => void;
  debug?: (...args: unknown[]) => void;
}

/** What kind of link it is, by its host, or by its path where the parser keeps the rest opaque. */
export function deepLinkKind(url: URL): DeepLinkKind {
  const host = url.hostname.toLowerCase();
  const path = url.pathname;
  if (host === "auth-callback" || path.startsWith("//auth-callback")) return "auth-callback";
  if (host === "attribution" || path.startsWith("//attribution")) return "attribution";
  if ((host === "brokerage" && path === "/callback") || path.startsWith("//brokerage/callback"))
    return "brokerage";
  return null;
}

/** What of a link text may be logged: its scheme and host (or that it did not parse). */
export function linkForLog(text: unknown): string {
  if (typeof text !== "string") return typeof text;
  const match = /^([a-z][a-z0-9+.-]*:)(\/\/[^/?#]*)?/i.exec(text.trim());
  return match ? `${match[1]}${match[2] ?? ""}` : "(not a URL)";
}

function paramsOf(url: URL): URLSearchParams {
  if (url.search) return url.searchParams;
  // An opaque remainder ("zuvo:auth-callback?…") keeps its query in the path.
  const at = url.href.indexOf("?");
  return new URLSearchParams(at < 0 ? "" : url.href.slice(at + 1).split("#")[0]);
}

export function createDeepLinkHandler(deps: DeepLinkDeps) {
  const warn = deps.warn ?? console.warn;
  const debug = deps.debug ?? console.debug;
  let started = false;

  async function handleOne(text: unknown): Promise<void> {
    try {
      if (typeof text !== "string") throw new TypeError("not a URL text");
      const url = new URL(text);
      if (url.protocol !== "zuvo:") return;
      await deps.focusWindow().catch(() => undefined);
      const params = paramsOf(url);
      switch (deepLinkKind(url)) {
        case "auth-callback": {
          const accessToken = params.get("accessToken");
          const refreshToken = params.get("refreshToken");
          const user = params.get("user");
          debug("[AUTH-DEBUG][deep-link] auth-callback received", {
            hasAccess: accessToken !== null,
            hasRefresh: refreshToken !== null,
            hasUser: user !== null,
          });
          if (accessToken === null || refreshToken === null || user === null || !deps.isSignInPending())
            return;
          const signedIn: unknown = JSON.parse(user);
          if (!isUser(signedIn)) throw new Error("the link's user is not a user record");
          await deps.setTokens(accessToken, refreshToken, signedIn);
          deps.track("auth_succeeded", { method: "oauth_deeplink" });
          deps.dispatch(new Event(AUTH_DEEPLINK_COMPLETE_EVENT));
          return;
        }
        case "attribution": {
          const token = params.get("token");
          if (!token) return;
          deps.storeAttributionToken(token);
          deps.track("deep_link_attribution_token");
          return;
        }
        case "brokerage":
          deps.track("deep_link_brokerage_callback");
          deps.dispatch(
            new CustomEvent(BROKERAGE_CALLBACK_EVENT, { detail: deps.parseBrokerageCallback(text) }),
          );
          return;
        default:
          return;
      }
    } catch (error) {
      warn(
        "[deep-link] failed to parse URL",
        linkForLog(text),
        error instanceof Error ? error.name : "error",
      );
    }
  }

  /** Handles the links of one event (a list of URL texts), in order. */
  async function handleUrls(payload: unknown): Promise<void> {
    const urls = Array.isArray(payload) ? payload : [payload];
    for (const text of urls) await handleOne(text);
  }

  /** Registers the listener once per page; outside the shell it does nothing. */
  async function init(): Promise<void> {
    if (started || !deps.isNativeShell()) return;
    started = true;
    let queue = Promise.resolve();
    try {
      // The shell delivers {event, id, payload}; the payload is the list of links.
      await deps.listen(DEEP_LINK_EVENT, (delivered) => {
        const payload =
          delivered && typeof delivered === "object" && "payload" in delivered
            ? (delivered as { payload: unknown }).payload
            : delivered;
        queue = queue.then(() => handleUrls(payload));
      });
    } catch (error) {
      warn("[deep-link] init failed (likely web/dev target):", error);
    }
  }

  return { init, handleUrls };
}
