// useAuthStore: the signed-in session of the page. It restores the session at start-up, signs in
// and out, keeps windows of the page in step over a broadcast channel, and answers the API
// client's token hooks.
import { create } from "zustand";
import { removeAccountLocalKeys } from "../foundation/accountKeys";
import { analytics, analyticsPlatform, productAnalytics, reportSignupAttribution } from "../telemetry";
import { clearCrashReportingUser } from "../telemetry/crash";
import {
  beginSessionHandover,
  captureSessionGuard,
  configureApiAuth,
  refreshAccessToken,
  resetApiSession,
} from "./api";
import {
  deleteAccountRequest,
  forgotPasswordRequest,
  getMeRequest,
  loginRequest,
  logoutRequest,
  registerRequest,
} from "./auth/requests";
import { persistGet, persistRemove, persistSet } from "./persistStore";
import { becameSealed, useSessionKeepingStore } from "./sessionKeeping";
import { type AuthResponse, isUser, type User } from "./types";

export const SESSION_KEYS = {
  accessToken: "zuvo:accessToken",
  refreshToken: "zuvo:refreshToken",
  user: "zuvo:user",
} as const;

/** The session fields of a signed-out page: at load, and after every sign-out. */
const SIGNED_OUT = {
  user: null,
  accessToken: null,
  refreshToken: null,
  isAuthenticated: false,
  isLoading: false,
  error: null,
} as const satisfies Partial<AuthState>;

export const AUTH_SUCCEEDED_EVENT = "zuvo:auth-succeeded";
export const AUTH_LOGOUT_EVENT = "zuvo:auth-logout";
export const AUTH_SESSION_CHANNEL = "zuvo:auth-session";

export const PEER_SESSION_TIMEOUT_MS = 350;
export const LOGOUT_REQUEST_WAIT_MS = 1_500;
/** How long a sign-out waits for the service-side teardowns that need the still-valid access token. */
export const SIGN_OUT_TEARDOWN_WAIT_MS = 1_500;

export type SessionChannelMessage =
  | { type: "session-request"; requestId: string }
  | { type: "session-response"; requestId: string; accessToken: string; refreshToken: string; user: User }
  | { type: "session-updated"; accessToken: string; refreshToken: string; user: User }
  | { type: "session-token-rotated"; userId: string; accessToken: string; refreshToken: string }
  | { type: "session-cleared" };

export interface AuthState {
  user: User | null;
  accessToken: string | null;
  refreshToken: string | null;
  isAuthenticated: boolean;
  isLoading: boolean;
  error: string | null;
  isInitialized: boolean;
  initialize: () => Promise<void>;
  retrySessionRestore: () => Promise<void>;
  login: (email: string, password: string) => Promise<void>;
  register: (email: string, password: string, name?: string) => Promise<void>;
  forgotPassword: (email: string) => Promise<void>;
  setTokens: (accessToken: string, refreshToken: string, user: User) => Promise<void>;
  refetchMe: () => Promise<void>;
  logout: () => Promise<void>;
  deleteAccount: () => Promise<void>;
  clearError: () => void;
}

type Guard = () => void;

/** Page reload, replaceable in tests. */
export const pageReload = { reload: (): void => window.location.reload() };

// ---------------------------------------------------------------------------------------------
// Errors

function statusOf(error: unknown): number | undefined {
  if (typeof error === "object" && error !== null) {
    const status = (error as { status?: unknown }).status;
    if (typeof status === "number") return status;
  }
  return undefined;
}

function messageOf(error: unknown): string {
  if (typeof error === "object" && error !== null) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === "string") return message;
  }
  return "";
}

function nameOf(error: unknown): string {
  if (typeof error === "object" && error !== null) {
    const name = (error as { name?: unknown }).name;
    if (typeof name === "string") return name;
  }
  return "";
}

function isAbortError(error: unknown): boolean {
  return nameOf(error) === "AbortError";
}

function looksLikeNetworkFailure(error: unknown): boolean {
  if (typeof error !== "object" || error === null) return false;
  if ((error as { isNetworkError?: unknown }).isNetworkError) return true;
  const name = nameOf(error);
  if (name === "TimeoutError" || name === "AbortError") return true;
  const message = messageOf(error).toLowerCase();
  if (message.includes("aborted") || message.includes("timeout")) return true;
  return error instanceof TypeError && (message.includes("fetch") || message.includes("network"));
}

/** The text a sign-in form shows for a failure (English only). */
export function authErrorMessage(error: unknown): string {
  const status = statusOf(error);
  if (status === 401) return "Invalid email or password";
  if (status === 409) return "Email already registered";
  if (status === 429) return "Too many attempts. Please try again later.";
  const message = messageOf(error);
  if (looksLikeNetworkFailure(error)) {
    const lower = message.toLowerCase();
    const technical = ["aborted", "timeout", "fetch", "network"].some((word) => lower.includes(word));
    return message !== "" && !technical
      ? message
      : "Couldn't reach the server. Please check your connection and try again.";
  }
  return message !== "" ? message : "An unexpected error occurred";
}

// ---------------------------------------------------------------------------------------------
// Session persistence

let sessionWriteChain: Promise<unknown> = Promise.resolve();

/** All writes and removals of the session keys run one after another. */
export function runSessionWrite<T>(work: () => Promise<T>, guard?: Guard): Promise<T> {
  const run = sessionWriteChain.then(async () => {
    guard?.();
    const result = await work();
    guard?.();
    return result;
  });
  sessionWriteChain = run.catch(() => undefined);
  return run;
}

function firstFailure(results: PromiseSettledResult<unknown>[]): void {
  for (const result of results) if (result.status === "rejected") throw result.reason;
}

export async function saveSession(
  accessToken: string,
  refreshToken: string,
  user: User,
  guard?: Guard,
): Promise<void> {
  await runSessionWrite(async () => {
    // The store writes the keys one after another. The refresh token goes first: a program that
    // ends between two writes keeps a refresh token the service still takes, never a new access
    // token beside the spent one it rotated out.
    firstFailure(
      await Promise.allSettled([
        persistSet(SESSION_KEYS.refreshToken, refreshToken),
        persistSet(SESSION_KEYS.accessToken, accessToken),
        persistSet(SESSION_KEYS.user, JSON.stringify(user)),
      ]),
    );
  }, guard);
  void reportSignupAttribution(user, accessToken);
}

export async function clearStoredSession(): Promise<void> {
  await runSessionWrite(async () => {
    firstFailure(
      await Promise.allSettled([
        persistRemove(SESSION_KEYS.accessToken),
        persistRemove(SESSION_KEYS.refreshToken),
        persistRemove(SESSION_KEYS.user),
      ]),
    );
  });
}

async function withSessionHandover(work: (assertSession: Guard) => Promise<void>, then: () => void) {
  const handover = beginSessionHandover();
  try {
    await work(handover.assertSession);
  } finally {
    handover.settle();
  }
  then();
}

function isSameSession(accessToken: string, refreshToken: string, user: User): boolean {
  const state = useAuthStore.getState();
  return (
    state.isAuthenticated &&
    state.accessToken === accessToken &&
    state.refreshToken === refreshToken &&
    state.user !== null &&
    state.user.id === user.id &&
    state.user.role === user.role
  );
}

const sessionLoads: (() => void)[] = [];

/** Registers a load that follows every restored or adopted session (the watchlists register theirs). */
export function addSessionLoad(load: () => void): void {
  sessionLoads.push(load);
}

const signOutResets: (() => void)[] = [];
const userChangeResets: (() => void)[] = [];

/** Registers a store reset that runs when a different user signs in (the brokerage link registers its own). */
export function addUserChangeReset(reset: () => void): void {
  userChangeResets.push(reset);
}

/** Registers a store reset that runs at every sign-out (the alert rules register theirs). */
export function addSignOutReset(reset: () => void): void {
  signOutResets.push(reset);
}

const signOutTeardowns: ((accessToken: string) => Promise<unknown>)[] = [];

/**
 * Registers service-side clean-up that `logout` awaits before its sign-out request, because the
 * service revokes the access token it would be sent with (the push registration registers the
 * device-token deletion).
 */
export function addSignOutTeardown(teardown: (accessToken: string) => Promise<unknown>): void {
  signOutTeardowns.push(teardown);
}

/** Runs every sign-out teardown; a slow or failing one never holds the sign-out up for long. */
async function runSignOutTeardowns(accessToken: string): Promise<void> {
  if (signOutTeardowns.length === 0) return;
  const runs = signOutTeardowns.map(async (teardown) => {
    try {
      await teardown(accessToken);
    } catch (error) {
      console.warn("[Auth] A service clean-up at sign-out failed:", messageOf(error));
    }
  });
  await waitAtMost(Promise.all(runs), SIGN_OUT_TEARDOWN_WAIT_MS);
}

/** Waits for `work`, but no longer than `ms`. */
async function waitAtMost(work: Promise<unknown>, ms: number): Promise<void> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const waited = new Promise<void>((resolve) => {
    timer = setTimeout(resolve, ms);
  });
  await Promise.race([work, waited]);
  clearTimeout(timer);
}

/** Runs the user-change resets when `next` is another user than the one signed in. */
function resetOnUserChange(next: User): void {
  const previousUser = useAuthStore.getState().user;
  if (previousUser && previousUser.id !== next.id) for (const reset of userChangeResets) reset();
}

/** Loads that follow every restored or adopted session. */
function afterSessionLoads(): void {
  // The brokerage link registers its availability check here.
  for (const load of sessionLoads) load();
}

export interface ApplySessionOptions {
  assertSession?: Guard;
  handover?: { settle: () => void };
  skipIfUnchanged?: boolean;
  broadcast?: boolean;
}

export async function applySession(
  accessToken: string,
  refreshToken: string,
  user: User,
  options: ApplySessionOptions = {},
): Promise<void> {
  options.assertSession?.();
  if (options.skipIfUnchanged && isSameSession(accessToken, refreshToken, user)) return;
  resetOnUserChange(user);
  await saveSession(accessToken, refreshToken, user, options.assertSession);
  options.assertSession?.();
  options.handover?.settle();
  useAuthStore.setState({
    user,
    accessToken,
    refreshToken,
    isAuthenticated: true,
    isLoading: false,
    error: null,
    isInitialized: true,
  });
  identifyForAnalytics(user);
  afterSessionLoads();
  if (options.broadcast !== false) broadcast({ type: "session-updated", accessToken, refreshToken, user });
  analytics.reconcileOptOutOnLogin();
}

/** Product analytics knows the signed-in user by id and role, and the platform they use. */
function identifyForAnalytics(user: User): void {
  const platform = analyticsPlatform();
  productAnalytics.identifyProductUser(user.id, { role: user.role });
  productAnalytics.registerProductProperty("zuvo_platform", platform);
  productAnalytics.setProductPersonProperties({ zuvo_platform: platform });
}

async function adoptPeerSession(accessToken: string, refreshToken: string, user: User): Promise<void> {
  if (isSameSession(accessToken, refreshToken, user)) return;
  const handover = beginSessionHandover();
  try {
    await applySession(accessToken, refreshToken, user, {
      broadcast: false,
      skipIfUnchanged: true,
      assertSession: handover.assertSession,
      handover,
    });
  } finally {
    handover.settle();
  }
}

/** The sign-out core of every sign-out path; true when something was signed in or stored. */
export async function clearSession({
  broadcast: send = true,
}: {
  broadcast?: boolean;
} = {}): Promise<boolean> {
  const wasAuthenticated = useAuthStore.getState().isAuthenticated;
  productAnalytics.resetProductAnalytics();
  clearCrashReportingUser();
  const anyAccountKey = removeAccountLocalKeys(localStorage);
  window.dispatchEvent(new Event(AUTH_LOGOUT_EVENT));
  await withSessionHandover(
    async () => {
      try {
        await clearStoredSession();
      } catch (error) {
        // The store retries the removal until the file has it, so a restart cannot bring this
        // session back; the sign-out itself goes on.
        console.warn(
          "[Auth] Removing the stored session failed; retrying in the background:",
          messageOf(error),
        );
      }
    },
    () => useAuthStore.setState({ ...SIGNED_OUT, isInitialized: true }),
  );
  if (send) broadcast({ type: "session-cleared" });
  // The answer-ratings store resets here too once it exists; the brokerage store resets on the
  // sign-out event above.
  for (const reset of signOutResets) {
    // One store that fails to reset must not leave the later ones holding the signed-out user's data.
    try {
      reset();
    } catch (error) {
      console.warn("[Auth] A store reset at sign-out failed:", messageOf(error));
    }
  }
  return wasAuthenticated || anyAccountKey;
}

async function clearSessionAndReload(): Promise<void> {
  if (await clearSession({ broadcast: false })) pageReload.reload();
}

// ---------------------------------------------------------------------------------------------
// Broadcast channel between windows

let listenerChannel: BroadcastChannel | null = null;
const ownRequestIds = new Set<string>();

function broadcast(message: SessionChannelMessage): void {
  if (typeof BroadcastChannel === "undefined") return;
  try {
    // Posting on the listening channel keeps this window from receiving its own message.
    if (listenerChannel) {
      listenerChannel.postMessage(message);
      return;
    }
    const channel = new BroadcastChannel(AUTH_SESSION_CHANNEL);
    channel.postMessage(message);
    setTimeout(() => channel.close(), 0);
  } catch {
    // No channel: nothing is sent.
  }
}

export interface PeerSession {
  accessToken: string;
  refreshToken: string;
  user: User;
}

/** Asks the other windows for their session; null when none answers within 350 ms. */
export function requestPeerSession(): Promise<PeerSession | null> {
  if (typeof BroadcastChannel === "undefined") return Promise.resolve(null);
  return new Promise((resolve) => {
    let channel: BroadcastChannel;
    const requestId = crypto.randomUUID();
    try {
      channel = new BroadcastChannel(AUTH_SESSION_CHANNEL);
    } catch {
      resolve(null);
      return;
    }
    let done = false;
    const finish = (result: PeerSession | null) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      ownRequestIds.delete(requestId);
      channel.close();
      resolve(result);
    };
    const timer = setTimeout(() => finish(null), PEER_SESSION_TIMEOUT_MS);
    channel.onmessage = (event: MessageEvent<unknown>) => {
      const data = event.data as Partial<SessionChannelMessage> | null;
      if (!data || data.type !== "session-response" || data.requestId !== requestId) return;
      const { accessToken, refreshToken, user } = data;
      if (typeof accessToken === "string" && typeof refreshToken === "string" && isUser(user)) {
        finish({ accessToken, refreshToken, user });
      }
    };
    try {
      ownRequestIds.add(requestId);
      channel.postMessage({ type: "session-request", requestId } satisfies SessionChannelMessage);
    } catch {
      finish(null);
    }
  });
}

async function onChannelMessage(data: unknown): Promise<void> {
  if (typeof data !== "object" || data === null) return;
  const message = data as Record<string, unknown>;
  const state = useAuthStore.getState();
  switch (message.type) {
    case "session-request": {
      const requestId = message.requestId;
      if (typeof requestId !== "string" || ownRequestIds.has(requestId)) return;
      if (state.accessToken && state.refreshToken && state.user) {
        broadcast({
          type: "session-response",
          requestId,
          accessToken: state.accessToken,
          refreshToken: state.refreshToken,
          user: state.user,
        });
      }
      return;
    }
    case "session-updated": {
      const { accessToken, refreshToken, user } = message;
      if (typeof accessToken !== "string" || typeof refreshToken !== "string" || !isUser(user)) return;
      await adoptPeerSession(accessToken, refreshToken, user).catch((error: unknown) => {
        if (!isAbortError(error))
          console.warn("[Auth] Adopting the other window's session failed:", messageOf(error));
      });
      return;
    }
    case "session-token-rotated": {
      const guard = captureSessionGuard();
      try {
        guard();
      } catch {
        return; // a hand-over is pending
      }
      const { userId, accessToken, refreshToken } = message;
      if (typeof accessToken !== "string" || typeof refreshToken !== "string") return;
      if (!state.isAuthenticated || !state.user || state.user.id !== userId) return;
      if (!state.refreshToken || state.refreshToken === refreshToken) return;
      const user = state.user;
      useAuthStore.setState({ accessToken, refreshToken });
      await saveSession(accessToken, refreshToken, user, guard).catch((error: unknown) => {
        if (!isAbortError(error)) console.warn("[Auth] Saving the rotated tokens failed:", messageOf(error));
      });
      return;
    }
    case "session-cleared":
      queueMicrotask(() => {
        void clearSession({ broadcast: false }).then((wasSignedIn) => {
          if (wasSignedIn) pageReload.reload();
        });
      });
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// The store

let initializeRun: Promise<void> | null = null;

async function runInitialize(): Promise<void> {
  const guard = resetApiSession();
  const set = useAuthStore.setState;
  try {
    const [accessToken, refreshToken, userJson] = await Promise.all([
      persistGet(SESSION_KEYS.accessToken),
      persistGet(SESSION_KEYS.refreshToken),
      persistGet(SESSION_KEYS.user),
    ]);
    guard();
    console.info("[Auth] initialize:", {
      hasAccessToken: Boolean(accessToken),
      hasRefreshToken: Boolean(refreshToken),
      hasUser: Boolean(userJson),
    });

    if (!accessToken || !refreshToken || !userJson) {
      const peer = await requestPeerSession();
      guard();
      if (peer) {
        console.info("[Auth] Session restored from another tab");
        await adoptPeerSession(peer.accessToken, peer.refreshToken, peer.user);
        return;
      }
      refreshAccessToken().then(
        (restored) =>
          console.info(
            restored
              ? "[Auth] Session restored from web refresh cookie"
              : "[Auth] No stored tokens → showing login",
          ),
        () => console.info("[Auth] No stored tokens → showing login"),
      );
      set({ isInitialized: true });
      return;
    }

    let user: User;
    try {
      const parsed: unknown = JSON.parse(userJson);
      if (!isUser(parsed)) throw new Error("not a user");
      user = parsed;
    } catch {
      console.warn("[Auth] Corrupted user cache → clearing session");
      await clearSessionAndReload();
      return;
    }

    // Trust the cache at once; the service validates it below.
    set({ user, accessToken, refreshToken, isAuthenticated: true, isInitialized: true });
    afterSessionLoads();

    try {
      const fresh = await getMeRequest(accessToken);
      guard();
      console.info("[Auth] Access token valid — session restored");
      await runSessionWrite(() => persistSet(SESSION_KEYS.user, JSON.stringify(fresh)), guard);
      set({ user: fresh });
      return;
    } catch (error) {
      if (isAbortError(error) && messageOf(error) === "Authentication session changed") throw error;
      guard();
      const status = statusOf(error);
      console.warn("[Auth] getMe failed:", { status, message: messageOf(error) });
      // Anything but 401 means the service could not validate: keep everything that is stored.
      if (status !== 401) return;
    }

    console.info("[Auth] Access token expired — refreshing...");
    let refreshFailure: unknown;
    try {
      if (await refreshAccessToken(guard)) {
        guard();
        console.info("[Auth] Refresh succeeded — session restored");
        afterSessionLoads();
        return;
      }
      refreshFailure = new Error("Refresh failed");
    } catch (error) {
      if (isAbortError(error) && messageOf(error) === "Authentication session changed") throw error;
      refreshFailure = error;
    }
    guard();
    const status = statusOf(refreshFailure);
    console.warn("[Auth] Refresh failed:", { status, message: messageOf(refreshFailure) });
    if (status === 401) {
      console.warn("[Auth] Refresh token invalid — must re-login");
      await clearSessionAndReload();
    }
    // Any other failure: the service could not validate; the restored session stays.
  } catch (error) {
    if (isAbortError(error)) return; // a newer session took over
    console.error("[Auth] Session restore failed:", messageOf(error));
    set({ isInitialized: true });
  }
}

async function signIn(kind: "login" | "register", request: () => Promise<AuthResponse>): Promise<void> {
  resetApiSession();
  useAuthStore.setState({ isLoading: true, error: null });
  try {
    const answer = await request();
    resetOnUserChange(answer.user);
    await withSessionHandover(
      (assertSession) => saveSession(answer.accessToken, answer.refreshToken, answer.user, assertSession),
      () =>
        useAuthStore.setState({
          user: answer.user,
          accessToken: answer.accessToken,
          refreshToken: answer.refreshToken,
          isAuthenticated: true,
          isLoading: false,
        }),
    );
    window.dispatchEvent(new Event(AUTH_SUCCEEDED_EVENT));
    identifyForAnalytics(answer.user);
    if (kind === "login") analytics.track("auth_succeeded", { method: "email" });
    else analytics.track("registration_completed", { method: "email" });
    analytics.reconcileOptOutOnLogin();
    afterSessionLoads();
  } catch (error) {
    analytics.track("auth_failed", {
      method: kind === "login" ? "email" : "email_register",
      reason: typeof error === "string" ? error : messageOf(error),
    });
    useAuthStore.setState({ isLoading: false, error: authErrorMessage(error) });
  }
}

export const useAuthStore = create<AuthState>()((set, get) => ({
  ...SIGNED_OUT,
  isInitialized: false,

  initialize: () => {
    if (!initializeRun) initializeRun = runInitialize();
    return initializeRun;
  },

  retrySessionRestore: () => {
    initializeRun = null;
    return get().initialize();
  },

  login: (email, password) => signIn("login", () => loginRequest(email, password)),

  register: (email, password, name) => signIn("register", () => registerRequest(email, password, name)),

  forgotPassword: async (email) => {
    set({ isLoading: true, error: null });
    try {
      await forgotPasswordRequest(email);
      set({ isLoading: false });
    } catch (error) {
      set({ isLoading: false, error: authErrorMessage(error) });
      throw error;
    }
  },

  setTokens: async (accessToken, refreshToken, user) => {
    const handover = beginSessionHandover();
    try {
      await applySession(accessToken, refreshToken, user, {
        assertSession: handover.assertSession,
        handover,
      });
    } finally {
      handover.settle();
    }
    window.dispatchEvent(new Event(AUTH_SUCCEEDED_EVENT));
  },

  refetchMe: async () => {
    const { accessToken } = get();
    if (!accessToken) return;
    const guard = captureSessionGuard();
    try {
      const user = await getMeRequest(accessToken);
      guard();
      set({ user });
      if (get().refreshToken)
        await runSessionWrite(() => persistSet(SESSION_KEYS.user, JSON.stringify(user)), guard);
    } catch {
      // A failed re-read keeps the user the store has.
    }
  },

  logout: async () => {
    const tokenBefore = get().accessToken;
    if (tokenBefore) await runSignOutTeardowns(tokenBefore);
    // Read again: a refresh may have rotated the tokens during the wait.
    const { accessToken, refreshToken } = get();
    const request =
      accessToken && refreshToken ? logoutRequest(accessToken, refreshToken).catch(() => undefined) : null;
    await clearSession();
    if (request) await waitAtMost(request, LOGOUT_REQUEST_WAIT_MS);
    pageReload.reload();
  },

  deleteAccount: async () => {
    resetApiSession();
    const { accessToken } = get();
    if (!accessToken) throw new Error("Not authenticated");
    await deleteAccountRequest(accessToken);
    try {
      await clearSession();
    } catch (error) {
      // The account is gone at the service: a local step that fails is logged, and the page
      // still ends signed out with no stored session, never as a failed deletion.
      console.warn("[Auth] Local clean-up after the account deletion failed:", messageOf(error));
      useAuthStore.setState({ ...SIGNED_OUT, isInitialized: true });
      await clearStoredSession().catch(() => undefined);
    }
  },

  clearError: () => set({ error: null }),
}));

// ---------------------------------------------------------------------------------------------
// Wiring at module load

configureApiAuth({
  getAccessToken: () => useAuthStore.getState().accessToken,
  getRefreshToken: () => useAuthStore.getState().refreshToken,
  onTokenRefreshed: async (accessToken, refreshToken, user, assertSession) => {
    assertSession();
    const current = (isUser(user) ? user : null) ?? useAuthStore.getState().user;
    if (!current) return;
    await applySession(accessToken, refreshToken, current, {
      broadcast: false,
      skipIfUnchanged: true,
      assertSession,
    });
    assertSession();
    broadcast({ type: "session-token-rotated", userId: current.id, accessToken, refreshToken });
  },
  onAuthFailed: () => {
    const state = useAuthStore.getState();
    if (state.isAuthenticated || state.accessToken) void state.logout();
  },
});

if (typeof BroadcastChannel !== "undefined") {
  try {
    listenerChannel = new BroadcastChannel(AUTH_SESSION_CHANNEL);
    listenerChannel.onmessage = (event: MessageEvent<unknown>) => void onChannelMessage(event.data);
  } catch {
    listenerChannel = null;
  }
}

// A keyring that answers after the restore read nothing: the session is there now.
useSessionKeepingStore.subscribe((now, before) => {
  if (!becameSealed(now, before)) return;
  const auth = useAuthStore.getState();
  if (auth.isInitialized && !auth.isAuthenticated && !auth.isLoading) void auth.retrySessionRestore();
});

const sessionKeyNames: readonly string[] = Object.values(SESSION_KEYS);
if (typeof window !== "undefined") {
  window.addEventListener("storage", (event) => {
    if (event.key !== null && sessionKeyNames.includes(event.key)) {
      queueMicrotask(() => void useAuthStore.getState().initialize());
    }
  });
}

// Selectors for components.
export const selectUser = (s: AuthState) => s.user;
export const selectIsAuthenticated = (s: AuthState) => s.isAuthenticated;
export const selectIsInitialized = (s: AuthState) => s.isInitialized;
export const selectIsLoading = (s: AuthState) => s.isLoading;
export const selectAuthError = (s: AuthState) => s.error;
export const selectIsAdmin = (s: AuthState) => s.user?.role === "ADMIN";
