// Starting a Google or Apple sign-in, the automatic poll beside its wait, and the manual check of
// the awaited button. Whichever route sees the tokens first signs the user in; the others stop.
import { errorMessage } from "../../foundation/errors";
import type { AuthResponse, User } from "../types";
import {
  AUTO_POLL_MAX_ATTEMPTS,
  authorizationUrl,
  classifySignInOutcome,
  MANUAL_CHECK_WAITS_MS,
  OAUTH_POLL_MS,
  OUTCOME_BY_DEEPLINK,
  OUTCOME_NOT_COMPLETED,
  OUTCOME_POPUP_CLOSED,
  OUTCOME_SIGNED_IN,
  oauthState,
  type PollDeps,
  type ProviderSettings,
  pollOAuthCompletion,
  pollPath,
  readPollAnswer,
} from "./oauth";
import { clearSocialSignIn, type SocialProvider, useSocialSignInStore } from "./state";

export type SignInMode = "login" | "register";

/** The texts the flow shows, already translated. */
export interface SocialTexts {
  failed: (provider: SocialProvider) => string;
  notCompleted: (provider: SocialProvider) => string;
  timedOut: (provider: SocialProvider) => string;
}

export interface SocialSignInDeps {
  settings: ProviderSettings;
  texts: SocialTexts;
  openUrl: (url: string) => Promise<void>;
  poll: (path: string) => Promise<Response>;
  pollDeps: Omit<PollDeps, "poll">;
  isLoading: () => boolean;
  isAuthenticated: () => boolean;
  setTokens: (accessToken: string, refreshToken: string, user: User) => Promise<void>;
  setError: (message: string | null) => void;
  focusMainWindow: () => Promise<void>;
  track: (event: string, metadata?: Record<string, unknown>) => void;
  newId: () => string;
  sleep: (ms: number) => Promise<void>;
  debug?: (...args: unknown[]) => void;
}

const providerWord = (provider: SocialProvider) => (provider === "google" ? "Google" : "Apple");

const isCancellation = (message: string) =>
  ["cancelled", "canceled", "user_cancelled", "popup_closed"].some((word) =>
    message.toLowerCase().includes(word),
  );

export function createSocialSignIn(deps: SocialSignInDeps) {
  const debug = deps.debug ?? console.debug;
  const state = () => useSocialSignInStore.getState();

  async function signIn(auth: AuthResponse): Promise<void> {
    await deps.setTokens(auth.accessToken, auth.refreshToken, auth.user);
    await deps.focusMainWindow().catch(() => undefined);
    clearSocialSignIn();
  }

  function trackOutcome(provider: SocialProvider, error: unknown): void {
    const outcome = classifySignInOutcome(error);
    if (outcome) deps.track(outcome.event, { method: provider, reason: outcome.reason });
  }

  async function start(provider: SocialProvider, mode: SignInMode): Promise<void> {
    if (deps.isLoading() || state().busy !== null) return;
    deps.track("auth_method_selected", { method: provider, mode });
    deps.setError(null);
    useSocialSignInStore.setState({
      busy: provider,
      ...(provider === "apple" ? { awaiting: provider } : {}),
    });
    let wait: Promise<AuthResponse>;
    try {
      const sessionId = deps.newId();
      useSocialSignInStore.setState({ pendingSessionId: sessionId });
      const url = authorizationUrl(
        provider,
        oauthState(sessionId, deps.pollDeps.isIos),
        deps.newId(),
        deps.settings,
      );
      await deps.openUrl(url);
      useSocialSignInStore.setState({ awaiting: provider, busy: null });
      wait = pollOAuthCompletion(
        pollPath(provider, sessionId),
        deps.texts.failed(provider),
        {
          skipFocusHeuristic: provider === "google",
        },
        { ...deps.pollDeps, poll: deps.poll },
      );
    } catch (error) {
      useSocialSignInStore.setState({ busy: null });
      if (deps.isAuthenticated()) return;
      trackOutcome(provider, error);
      const message = errorMessage(error, "");
      if (message === OUTCOME_POPUP_CLOSED || isCancellation(message)) return;
      deps.setError(
        message === OUTCOME_NOT_COMPLETED
          ? deps.texts.notCompleted(provider)
          : message || deps.texts.failed(provider),
      );
      return;
    }
    try {
      await signIn(await wait);
    } catch (error) {
      const message = errorMessage(error, "");
      // Signed in by another route meanwhile: nothing to tell or count.
      if (message === OUTCOME_SIGNED_IN || deps.isAuthenticated()) return;
      trackOutcome(provider, error);
      if (
        message === OUTCOME_NOT_COMPLETED ||
        message === OUTCOME_BY_DEEPLINK ||
        message.includes("timed out")
      )
        return;
      deps.setError(message || deps.texts.failed(provider));
      useSocialSignInStore.setState({ awaiting: null });
    }
  }

  /** The awaited button, clicked: polls up to eight times with growing waits. */
  async function manualCheck(provider: SocialProvider, mode: SignInMode): Promise<void> {
    const sessionId = state().pendingSessionId;
    if (sessionId === null) return start(provider, mode);
    deps.setError(null);
    for (let attempt = 0; attempt < MANUAL_CHECK_WAITS_MS.length + 1; attempt += 1) {
      if (state().pendingSessionId !== sessionId || deps.isAuthenticated()) return;
      try {
        const answer = await readPollAnswer(await deps.poll(pollPath(provider, sessionId)));
        if (answer.kind === "tokens") return signIn(answer.auth);
        if (answer.kind === "failed" && answer.status === 400) {
          clearSocialSignIn();
          deps.setError(answer.error ?? `${provider} sign-in error`);
          return;
        }
      } catch {
        // A transport failure counts as not yet.
      }
      const wait = MANUAL_CHECK_WAITS_MS[attempt];
      if (wait !== undefined) await deps.sleep(wait);
    }
    clearSocialSignIn();
    deps.setError(deps.texts.timedOut(provider));
  }

  /** Polls beside the wait while a provider is awaited; the returned function stops it. */
  function startAutoPoll(provider: SocialProvider, sessionId: string): () => void {
    let attempts = 0;
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const stop = () => {
      stopped = true;
      if (timer !== null) clearTimeout(timer);
    };
    const attempt = async () => {
      if (stopped) return;
      attempts += 1;
      let status = 0;
      try {
        const response = await deps.poll(pollPath(provider, sessionId));
        status = response.status;
        const answer = await readPollAnswer(response);
        debug("[AUTH-DEBUG][auto-poll] attempt", { attempt: attempts, status, provider });
        if (stopped) return;
        if (answer.kind === "tokens") {
          stop();
          await signIn(answer.auth);
          return;
        }
        if (answer.kind === "failed" && status === 400) {
          stop();
          clearSocialSignIn();
          deps.setError(answer.error ?? "Sign-in error");
          return;
        }
      } catch {
        debug("[AUTH-DEBUG][auto-poll] attempt", { attempt: attempts, status, provider });
      }
      if (!stopped && attempts < AUTO_POLL_MAX_ATTEMPTS)
        timer = setTimeout(() => void attempt(), OAUTH_POLL_MS);
    };
    void attempt();
    return stop;
  }

  return { start, manualCheck, startAutoPoll, providerWord };
}
