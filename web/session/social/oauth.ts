// Google and Apple sign-in through the system browser: the authorization page the browser opens,
// and the waits for the service to hold the tokens under the attempt's one-time session id. No log
// line carries a token, a session id or the state.
import { type AuthResponse, isAuthResponse } from "../types";
import type { SocialProvider } from "./state";

export const OAUTH_TIMEOUT_MS = 90_000;
export const OAUTH_POLL_MS = 1_500;
export const AUTO_POLL_MAX_ATTEMPTS = 80;
export const FOCUS_RETURN_GRACE_MS = 3_500;
export const SHORT_BLUR_MS = 1_500;
/** The manual check's waits after try k = 0…6 (eight tries in all). */
export const MANUAL_CHECK_WAITS_MS: readonly number[] = [0, 1, 2, 3, 4, 5, 6].map((k) =>
  Math.floor(900 * 1.6 ** k),
);
export const DESKTOP_CALLBACK = "zuvo://auth-callback";

export const OUTCOME_POPUP_CLOSED = "popup_closed_by_user";
export const OUTCOME_NOT_COMPLETED = "flow_not_completed";
export const OUTCOME_BY_DEEPLINK = "flow_completed_by_deeplink";
/** The wait ended because the user became signed in by another route; nothing to report. */
export const OUTCOME_SIGNED_IN = "flow_signed_in";

export const AUTH_DEEPLINK_COMPLETE = "zuvo:auth-deeplink-complete";
export const AUTH_POPUP_CLOSED = "zuvo:auth-popup-closed";

export interface ProviderSettings {
  apiBaseUrl: string;
  googleAuthorizeUrl: string;
  googleClientId: string;
  appleAuthorizeUrl: string;
  appleClientId: string;
}

export function oauthState(sessionId: string, ios: boolean): string {
  return [sessionId, ios ? "ipad" : "desktop", DESKTOP_CALLBACK].join("|");
}

export function pollPath(provider: SocialProvider, sessionId: string): string {
  return `/auth/${provider}/poll?session=${encodeURIComponent(sessionId)}`;
}

/** The provider's authorization page for this attempt. */
export function authorizationUrl(
  provider: SocialProvider,
  state: string,
  nonce: string,
  settings: ProviderSettings,
): string {
  const params =
    provider === "google"
      ? new URLSearchParams({
          client_id: settings.googleClientId,
          redirect_uri: `${settings.apiBaseUrl}/auth/google/callback`,
          response_type: "code",
          scope: "openid email profile",
          state,
          prompt: "select_account",
          access_type: "offline",
        })
      : new URLSearchParams({
          client_id: settings.appleClientId,
          redirect_uri: `${settings.apiBaseUrl}/auth/apple/callback`,
          response_type: "code id_token",
          scope: "name email",
          response_mode: "form_post",
          state,
          nonce,
        });
  const base = provider === "google" ? settings.googleAuthorizeUrl : settings.appleAuthorizeUrl;
  return `${base}?${params}`;
}

export type SignInOutcomeEvent = { event: "auth_cancelled" | "auth_failed"; reason: string } | null;

/** The analytics event of a failed attempt, or null when the deep link completed it. */
export function classifySignInOutcome(error: unknown): SignInOutcomeEvent {
  let code: string | undefined;
  let text: string;
  if (error instanceof Error) {
    const c = (error as Error & { code?: unknown }).code;
    code = c === undefined || c === null ? undefined : String(c);
    text = error.message;
  } else if (error && typeof error === "object") {
    const o = error as Record<string, unknown>;
    code = o.code === undefined || o.code === null ? undefined : String(o.code);
    text = [o.code, o.error, o.message].filter((v) => v !== undefined && v !== null).join(" ");
  } else {
    text = String(error);
  }
  const lower = text.toLowerCase();
  const lowerCode = code?.toLowerCase();
  if (lower.includes(OUTCOME_BY_DEEPLINK)) return null;
  if (
    lower.includes("user_cancelled") ||
    lower.includes(OUTCOME_POPUP_CLOSED) ||
    lowerCode === "1001" ||
    lower.includes("error 1001")
  )
    return { event: "auth_cancelled", reason: "dismissed" };
  if (lower.includes(OUTCOME_NOT_COMPLETED)) return { event: "auth_cancelled", reason: "abandoned" };
  if (lower.includes("timed out")) return { event: "auth_cancelled", reason: "timeout" };
  return {
    event: "auth_failed",
    reason: lowerCode && /^[a-z][a-z0-9_]{0,39}$/.test(lowerCode) ? lowerCode : "unknown",
  };
}

/** One poll's answer: tokens, pending, or the sign-in's failure. */
export type PollAnswer =
  | { kind: "tokens"; auth: AuthResponse }
  | { kind: "pending" }
  | { kind: "failed"; status: number; error: string | null };

/** Reads a poll response: 204 (or another success without tokens) is pending. */
export async function readPollAnswer(response: Response): Promise<PollAnswer> {
  if (response.status === 204) return { kind: "pending" };
  let body: unknown = null;
  try {
    body = await response.json();
  } catch {
    body = null;
  }
  if (!response.ok) {
    const error = body && typeof body === "object" ? (body as { error?: unknown }).error : undefined;
    return {
      kind: "failed",
      status: response.status,
      error: typeof error === "string" && error ? error : null,
    };
  }
  return isAuthResponse(body) && body.accessToken && body.refreshToken
    ? { kind: "tokens", auth: body }
    : { kind: "pending" };
}

export interface PollDeps {
  poll: (path: string) => Promise<Response>;
  now: () => number;
  /** Where focus, blur and the completion events arrive. */
  target: Pick<Window, "addEventListener" | "removeEventListener">;
  /** Calls back once the user is signed in by any route; returns the unsubscribe. */
  onSignedIn: (listener: () => void) => () => void;
  isIos: boolean;
}

/**
 * Waits for the service to hold the attempt's tokens: polls every 1.5 s up to 90 s, ends early on
 * the deep link, on an abandoned browser (the window regained focus 3.5 s ago without a result,
 * unless `skipFocusHeuristic`), and, silently, when the user became signed in by another route.
 */
export function pollOAuthCompletion(
  path: string,
  label: string,
  options: { skipFocusHeuristic?: boolean },
  deps: PollDeps,
): Promise<AuthResponse> {
  return new Promise<AuthResponse>((resolve, reject) => {
    const deadline = deps.now() + OAUTH_TIMEOUT_MS;
    const heuristic = !options.skipFocusHeuristic && !deps.isIos;
    let settled = false;
    let blurredAt: number | null = null;
    let regainedAt: number | null = null;
    const cleanups: (() => void)[] = [];
    const finish = (outcome: () => void) => {
      if (settled) return;
      settled = true;
      for (const cleanup of cleanups) cleanup();
      outcome();
    };
    const fail = (message: string) => finish(() => reject(new Error(message)));

    const pollOnce = async () => {
      let answer: PollAnswer;
      try {
        answer = await readPollAnswer(await deps.poll(path));
      } catch {
        return; // a transport failure: the next tick tries again
      }
      if (answer.kind === "tokens") finish(() => resolve(answer.auth));
      else if (answer.kind === "failed") fail(answer.error ?? `${label} (${answer.status})`);
    };

    const timer = setInterval(() => {
      if (deps.now() > deadline) return fail(`${label} timed out`);
      void pollOnce().then(() => {
        if (heuristic && regainedAt !== null && deps.now() - regainedAt >= FOCUS_RETURN_GRACE_MS)
          fail(OUTCOME_NOT_COMPLETED);
      });
    }, OAUTH_POLL_MS);
    cleanups.push(() => clearInterval(timer));

    const listen = (name: string, handler: () => void) => {
      deps.target.addEventListener(name, handler);
      cleanups.push(() => deps.target.removeEventListener(name, handler));
    };
    if (heuristic) {
      listen("blur", () => {
        blurredAt = deps.now();
      });
      listen("focus", () => {
        if (blurredAt !== null && deps.now() - blurredAt < SHORT_BLUR_MS) return;
        if (regainedAt === null) regainedAt = deps.now();
        void pollOnce();
      });
    }
    listen(AUTH_DEEPLINK_COMPLETE, () => fail(OUTCOME_BY_DEEPLINK));
    listen(AUTH_POPUP_CLOSED, () => {
      void pollOnce().then(() => fail(OUTCOME_NOT_COMPLETED));
    });
    cleanups.push(deps.onSignedIn(() => fail(OUTCOME_SIGNED_IN)));
  });
}
