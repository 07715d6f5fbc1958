import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../test/deferred";
import type { AuthResponse, User } from "./types";

// A small stand-in for the API client's session generation and hooks.
const api = vi.hoisted(() => {
  const state = {
    generation: 0,
    pending: null as number | null,
    hooks: null as null | {
      getAccessToken: () => string | null;
      getRefreshToken: () => string | null;
      onTokenRefreshed: (a: string, r: string, u: unknown, g: () => void) => Promise<void>;
      onAuthFailed: () => void;
    },
    resets: 0,
    handovers: 0,
  };
  const changed = () => Object.assign(new Error("Authentication session changed"), { name: "AbortError" });
  const guardFor = (generation: number, failNow: boolean) => () => {
    if (failNow || state.generation !== generation) throw changed();
  };
  const resetApiSession = () => {
    state.resets += 1;
    state.generation += 1;
    state.pending = null;
    return guardFor(state.generation, false);
  };
  return {
    state,
    module: {
      resetApiSession,
      captureSessionGuard: () => guardFor(state.generation, state.pending !== null),
      beginSessionHandover: () => {
        state.handovers += 1;
        const assertSession = resetApiSession();
        const generation = state.generation;
        state.pending = generation;
        return {
          assertSession,
          settle: () => {
            if (state.pending === generation) state.pending = null;
          },
        };
      },
      configureApiAuth: (hooks: typeof state.hooks) => {
        state.hooks = hooks;
      },
      refreshAccessToken: vi.fn<(guard?: () => void) => Promise<boolean>>(),
    },
  };
});

const requests = vi.hoisted(() => ({
  loginRequest: vi.fn<(email: string, password: string) => Promise<AuthResponse>>(),
  registerRequest: vi.fn<(email: string, password: string, name?: string) => Promise<AuthResponse>>(),
  logoutRequest: vi.fn<(a: string, r: string) => Promise<void>>(),
  forgotPasswordRequest: vi.fn<(email: string) => Promise<void>>(),
  getMeRequest: vi.fn<(a: string) => Promise<User>>(),
  deleteAccountRequest: vi.fn<(a: string) => Promise<void>>(),
}));

const analytics = vi.hoisted(() => ({
  track: vi.fn<(event: string, metadata?: Record<string, unknown>) => void>(),
  reconcileOptOutOnLogin: vi.fn<() => void>(),
  isEnabled: vi.fn(() => true),
}));
const product = vi.hoisted(() => ({
  identifyProductUser: vi.fn(),
  registerProductProperty: vi.fn(),
  setProductPersonProperties: vi.fn(),
  resetProductAnalytics: vi.fn(),
  setProductCaptureEnabled: vi.fn(),
}));
const reportSignupAttribution = vi.hoisted(() => vi.fn(async () => {}));

vi.mock("./api", () => api.module);
vi.mock("../telemetry", () => ({
  analytics,
  productAnalytics: product,
  analyticsPlatform: () => "desktop",
  reportSignupAttribution,
}));
vi.mock("./auth/requests", () => requests);
vi.mock("../foundation/buildEnv", () => ({ BuildEnv: { DEV: false } }));

/** Same-page broadcast channels: a message reaches every other open channel of that name. */
class FakeChannel {
  static open = new Set<FakeChannel>();
  onmessage: ((event: MessageEvent<unknown>) => void) | null = null;
  constructor(readonly name: string) {
    FakeChannel.open.add(this);
  }
  postMessage(data: unknown) {
    const copy = structuredClone(data);
    for (const other of FakeChannel.open) {
      if (other !== this && other.name === this.name) {
        queueMicrotask(() => other.onmessage?.(new MessageEvent("message", { data: copy })));
      }
    }
  }
  close() {
    FakeChannel.open.delete(this);
  }
}
const AUTH_SESSION_CHANNEL_NAME = "zuvo:auth-session";

const ACCESS = "zuvo:accessToken";
const REFRESH = "zuvo:refreshToken";
const USER = "zuvo:user";

const alice: User = {
  id: "u-1",
  email: "alice@example.com",
  role: "USER",
  createdAt: "2026-01-01T00:00:00.000Z",
};

function httpError(status: number, message = `Request failed: ${status}`) {
  return Object.assign(new Error(message), { status });
}

/** The stored session outside the shell: tokens in session storage, the user in local storage. */
function storeSession(user: User | string = alice, tokens = { access: "a-1", refresh: "r-1" }) {
  sessionStorage.setItem(ACCESS, tokens.access);
  sessionStorage.setItem(REFRESH, tokens.refresh);
  localStorage.setItem(USER, typeof user === "string" ? user : JSON.stringify(user));
}

async function loadStore() {
  const mod = await import("./authStore");
  const reload = vi.spyOn(mod.pageReload, "reload").mockImplementation(() => undefined);
  return { ...mod, reload };
}

beforeEach(() => {
  vi.resetModules();
  FakeChannel.open.clear();
  vi.stubGlobal("BroadcastChannel", FakeChannel);
  api.state.generation = 0;
  api.state.pending = null;
  api.state.resets = 0;
  api.state.handovers = 0;
  api.module.refreshAccessToken.mockReset();
  for (const fn of Object.values(requests)) fn.mockReset();
  analytics.track.mockReset();
  analytics.reconcileOptOutOnLogin.mockReset();
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("start-up restore", () => {
  it("trusts the stored user at once, then takes the fresh one from /auth/me", async () => {
    storeSession();
    const me = deferred<User>();
    requests.getMeRequest.mockReturnValue(me.promise);
    const { useAuthStore } = await loadStore();

    const run = useAuthStore.getState().initialize();
    await vi.waitFor(() => expect(requests.getMeRequest).toHaveBeenCalledWith("a-1"));
    expect(useAuthStore.getState()).toMatchObject({
      isAuthenticated: true,
      isInitialized: true,
      user: alice,
    });

    const fresh = { ...alice, name: "Alice" };
    me.resolve(fresh);
    await run;
    expect(useAuthStore.getState().user).toEqual(fresh);
    expect(JSON.parse(localStorage.getItem(USER) ?? "null")).toEqual(fresh);
  });

  it.each([
    ["no answer", new TypeError("Failed to fetch")],
    ["a time-out", Object.assign(new Error("/auth/me timeout"), { name: "TimeoutError" })],
    ["a server error", httpError(503)],
    ["a native transport failure", "error sending request for url (https://localhost:47443/auth/me)"],
  ])("keeps the stored session and every per-account key on %s", async (_case, failure) => {
    storeSession();
    localStorage.setItem("zuvo:openTabs", "[]");
    localStorage.setItem("zuvo:dashboard-layout-v14", "{}");
    requests.getMeRequest.mockRejectedValue(failure);
    const { useAuthStore, reload } = await loadStore();

    await useAuthStore.getState().initialize();
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: true, user: alice, accessToken: "a-1" });
    expect(sessionStorage.getItem(ACCESS)).toBe("a-1");
    expect(sessionStorage.getItem(REFRESH)).toBe("r-1");
    expect(localStorage.getItem(USER)).not.toBeNull();
    expect(localStorage.getItem("zuvo:openTabs")).toBe("[]");
    expect(localStorage.getItem("zuvo:dashboard-layout-v14")).toBe("{}");
    expect(api.module.refreshAccessToken).not.toHaveBeenCalled();
    expect(reload).not.toHaveBeenCalled();
  });

  it("refreshes an expired access token and stays signed in", async () => {
    storeSession();
    requests.getMeRequest.mockRejectedValue(httpError(401));
    api.module.refreshAccessToken.mockResolvedValue(true);
    const { useAuthStore } = await loadStore();
    await useAuthStore.getState().initialize();
    expect(api.module.refreshAccessToken).toHaveBeenCalledTimes(1);
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
  });

  it("keeps the session when the refresh fails for want of an answer", async () => {
    storeSession();
    requests.getMeRequest.mockRejectedValue(httpError(401));
    api.module.refreshAccessToken.mockResolvedValue(false);
    const { useAuthStore, reload } = await loadStore();
    await useAuthStore.getState().initialize();
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
    expect(sessionStorage.getItem(REFRESH)).toBe("r-1");
    expect(reload).not.toHaveBeenCalled();
  });

  it("signs out and reloads when the service refuses the refresh token", async () => {
    storeSession();
    localStorage.setItem("zuvo:watchlist", "[]");
    requests.getMeRequest.mockRejectedValue(httpError(401));
    api.module.refreshAccessToken.mockRejectedValue(httpError(401, "Invalid refresh token"));
    const { useAuthStore, reload } = await loadStore();
    (await import("../foundation/accountKeys")).addAccountLocalKeys("zuvo:watchlist");
    await useAuthStore.getState().initialize();
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, user: null, accessToken: null });
    expect(sessionStorage.getItem(ACCESS)).toBeNull();
    expect(localStorage.getItem(USER)).toBeNull();
    expect(localStorage.getItem("zuvo:watchlist")).toBeNull();
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("signs out when the refresh is refused and the client forces the sign-out", async () => {
    storeSession();
    requests.getMeRequest.mockRejectedValue(httpError(401));
    requests.logoutRequest.mockResolvedValue();
    api.module.refreshAccessToken.mockImplementation(async () => {
      window.dispatchEvent(new Event("zuvo:auth-logout"));
      api.state.hooks?.onAuthFailed();
      return false;
    });
    const { useAuthStore, reload } = await loadStore();
    await useAuthStore.getState().initialize();
    await vi.waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, refreshToken: null });
    expect(sessionStorage.getItem(REFRESH)).toBeNull();
    expect(localStorage.getItem(USER)).toBeNull();
  });

  it("clears a corrupted user cache", async () => {
    storeSession("{not json");
    localStorage.setItem("zuvo:chatTabs", "[]");
    const { useAuthStore, reload } = await loadStore();
    (await import("../foundation/accountKeys")).addAccountLocalKeys("zuvo:chatTabs");
    await useAuthStore.getState().initialize();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(localStorage.getItem(USER)).toBeNull();
    expect(sessionStorage.getItem(ACCESS)).toBeNull();
    expect(localStorage.getItem("zuvo:chatTabs")).toBeNull();
    expect(reload).toHaveBeenCalledTimes(1);
    expect(requests.getMeRequest).not.toHaveBeenCalled();
  });

  it("with only the access token stored, asks the peers for 350 ms and starts signed out", async () => {
    vi.useFakeTimers();
    const asked = vi.fn();
    const otherWindow = new FakeChannel(AUTH_SESSION_CHANNEL_NAME);
    otherWindow.onmessage = (event) => asked(event.data);
    sessionStorage.setItem(ACCESS, "a-1");
    api.module.refreshAccessToken.mockResolvedValue(false);
    const { useAuthStore, PEER_SESSION_TIMEOUT_MS } = await loadStore();
    const run = useAuthStore.getState().initialize();
    await vi.advanceTimersByTimeAsync(PEER_SESSION_TIMEOUT_MS - 1);
    expect(useAuthStore.getState().isInitialized).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await run;
    expect(useAuthStore.getState()).toMatchObject({ isInitialized: true, isAuthenticated: false });
    expect(requests.getMeRequest).not.toHaveBeenCalled();
    expect(asked).toHaveBeenCalledWith({ type: "session-request", requestId: expect.any(String) });
  });

  it("adopts the session another window answers with", async () => {
    const otherWindow = new FakeChannel(AUTH_SESSION_CHANNEL_NAME);
    otherWindow.onmessage = (event) => {
      const data = event.data as { type: string; requestId: string };
      if (data.type === "session-request") {
        otherWindow.postMessage({
          type: "session-response",
          requestId: data.requestId,
          accessToken: "peer-a",
          refreshToken: "peer-r",
          user: alice,
        });
      }
    };
    const { useAuthStore } = await loadStore();
    await useAuthStore.getState().initialize();
    expect(useAuthStore.getState()).toMatchObject({
      isAuthenticated: true,
      accessToken: "peer-a",
      user: alice,
    });
    expect(sessionStorage.getItem(REFRESH)).toBe("peer-r");
    // An adopted session is a session change: the service hears a standing opt-out again.
    expect(analytics.reconcileOptOutOnLogin).toHaveBeenCalledTimes(1);
  });

  it("runs once per page; the retry runs it again", async () => {
    requests.getMeRequest.mockResolvedValue(alice);
    api.module.refreshAccessToken.mockResolvedValue(false);
    storeSession();
    const { useAuthStore } = await loadStore();
    await Promise.all([useAuthStore.getState().initialize(), useAuthStore.getState().initialize()]);
    expect(requests.getMeRequest).toHaveBeenCalledTimes(1);
    await useAuthStore.getState().retrySessionRestore();
    expect(requests.getMeRequest).toHaveBeenCalledTimes(2);
  });
  it("restores the session a late keyring opens, but not when the keyring answered in time", async () => {
    requests.getMeRequest.mockResolvedValue(alice);
    api.module.refreshAccessToken.mockResolvedValue(false);
    const { useAuthStore } = await loadStore();
    const { useSessionKeepingStore } = await import("./sessionKeeping");
    const keeping = useSessionKeepingStore.getState();
    keeping.report({ path: "session.json", state: "sealed", reason: "" });
    await useAuthStore.getState().initialize();
    expect(useAuthStore.getState().isAuthenticated).toBe(false);

    keeping.report({ path: "session.json", state: "asking", reason: "keyringSilent" });
    storeSession(); // what the store can read once the keyring has answered
    keeping.report({ path: "session.json", state: "sealed", reason: "" });
    await vi.waitFor(() => expect(useAuthStore.getState().isAuthenticated).toBe(true));
    expect(useAuthStore.getState().accessToken).toBe("a-1");
    expect(requests.getMeRequest).toHaveBeenCalledTimes(1);
  });
});

describe("sign-in", () => {
  const answer: AuthResponse = { accessToken: "a-2", refreshToken: "r-2", user: alice };

  it("stores the session, moves the session generation on and announces the sign-in", async () => {
    requests.loginRequest.mockResolvedValue(answer);
    const { useAuthStore, AUTH_SUCCEEDED_EVENT } = await loadStore();
    const succeeded = vi.fn();
    window.addEventListener(AUTH_SUCCEEDED_EVENT, succeeded);
    const before = api.state.generation;

    await useAuthStore.getState().login("alice@example.com", "secret-pw");
    window.removeEventListener(AUTH_SUCCEEDED_EVENT, succeeded);

    expect(requests.loginRequest).toHaveBeenCalledWith("alice@example.com", "secret-pw");
    expect(useAuthStore.getState()).toMatchObject({
      isAuthenticated: true,
      isLoading: false,
      user: alice,
      accessToken: "a-2",
      refreshToken: "r-2",
    });
    expect(sessionStorage.getItem(ACCESS)).toBe("a-2");
    expect(localStorage.getItem(ACCESS)).toBeNull();
    expect(localStorage.getItem(USER)).toBe(JSON.stringify(alice));
    expect(succeeded).toHaveBeenCalledTimes(1);
    expect(api.state.generation).toBeGreaterThanOrEqual(before + 2); // the reset and the hand-over
    expect(api.state.pending).toBeNull();
    expect(analytics.track.mock.calls).toEqual([["auth_succeeded", { method: "email" }]]);
    expect(analytics.reconcileOptOutOnLogin).toHaveBeenCalledTimes(1);
    // Product analytics knows the user, and the saved session is handed to the sign-up report.
    expect(product.identifyProductUser).toHaveBeenCalledWith(alice.id, { role: alice.role });
    expect(product.registerProductProperty).toHaveBeenCalledWith("zuvo_platform", "desktop");
    expect(product.setProductPersonProperties).toHaveBeenCalledWith({ zuvo_platform: "desktop" });
    expect(reportSignupAttribution).toHaveBeenCalledWith(alice, "a-2");
  });

  it("records a registration as completed, and a failed one with its reason", async () => {
    requests.registerRequest.mockResolvedValueOnce(answer);
    const { useAuthStore } = await loadStore();
    await useAuthStore.getState().register("alice@example.com", "long-password");
    requests.registerRequest.mockRejectedValueOnce(httpError(409, "Conflict"));
    await useAuthStore.getState().register("alice@example.com", "long-password");
    expect(analytics.track.mock.calls).toEqual([
      ["registration_completed", { method: "email" }],
      ["auth_failed", { method: "email_register", reason: "Conflict" }],
    ]);
    expect(analytics.reconcileOptOutOnLogin).toHaveBeenCalledTimes(1);
  });

  it.each([
    [httpError(401, "Invalid credentials"), "Invalid email or password"],
    [httpError(429), "Too many attempts. Please try again later."],
    [
      new TypeError("Failed to fetch"),
      "Couldn't reach the server. Please check your connection and try again.",
    ],
    ["error sending request for url", "An unexpected error occurred"],
  ])("shows the failure %s as %s and stays signed out", async (failure, text) => {
    requests.loginRequest.mockRejectedValue(failure);
    const { useAuthStore } = await loadStore();
    await useAuthStore.getState().login("alice@example.com", "wrong");
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, isLoading: false, error: text });
    expect(sessionStorage.getItem(ACCESS)).toBeNull();
    const reason = typeof failure === "string" ? failure : failure.message;
    expect(analytics.track.mock.calls).toEqual([["auth_failed", { method: "email", reason }]]);
    expect(analytics.reconcileOptOutOnLogin).not.toHaveBeenCalled();
  });

  it.each([
    "login",
    "setTokens",
  ] as const)("%s runs the user-change resets only for another user, before the new session's loads", async (path) => {
    const bob: User = { ...alice, id: "u-2", email: "bob@example.com" };
    const { useAuthStore, addUserChangeReset, addSessionLoad } = await loadStore();
    const seen: string[] = [];
    const who = () => useAuthStore.getState().user?.id ?? "nobody";
    addUserChangeReset(() => seen.push(`reset while ${who()}`));
    addUserChangeReset(() => seen.push("second reset"));
    addSessionLoad(() => seen.push(`load for ${who()}`));
    const signIn = async (user: User) => {
      if (path === "setTokens") return useAuthStore.getState().setTokens(`a-${user.id}`, "r", user);
      requests.loginRequest.mockResolvedValueOnce({ accessToken: `a-${user.id}`, refreshToken: "r", user });
      await useAuthStore.getState().login(user.email, "pw");
    };

    await signIn(alice);
    await signIn(alice);
    expect(seen).toEqual(["load for u-1", "load for u-1"]);
    seen.length = 0;
    await signIn(bob);
    expect(seen).toEqual(["reset while u-1", "second reset", "load for u-2"]);
  });

  it("shows a 409 registration as already registered and passes the name", async () => {
    requests.registerRequest.mockRejectedValue(httpError(409, "Conflict"));
    const { useAuthStore } = await loadStore();
    await useAuthStore.getState().register("alice@example.com", "long-password", "Alice");
    expect(requests.registerRequest).toHaveBeenCalledWith("alice@example.com", "long-password", "Alice");
    expect(useAuthStore.getState().error).toBe("Email already registered");
  });
});

describe("sign-out", () => {
  async function signedIn() {
    requests.loginRequest.mockResolvedValue({ accessToken: "a-1", refreshToken: "r-1", user: alice });
    const loaded = await loadStore();
    await loaded.useAuthStore.getState().login("alice@example.com", "pw");
    return loaded;
  }

  it("removes the per-account keys before announcing the sign-out, then the session", async () => {
    const { useAuthStore, reload } = await signedIn();
    // Two areas' keys, as the areas add them beside their definitions.
    const { addAccountLocalKeys } = await import("../foundation/accountKeys");
    const areaKeys = ["zuvo:area-one", "zuvo:area-two"];
    addAccountLocalKeys(areaKeys[0]!);
    addAccountLocalKeys(areaKeys[1]!);
    for (const key of areaKeys) localStorage.setItem(key, "x");
    localStorage.setItem("zuvo:locale-override", "de");
    requests.logoutRequest.mockResolvedValue();
    const seenAtLogout: (string | null)[] = [];
    const onLogout = () => seenAtLogout.push(...areaKeys.map((k) => localStorage.getItem(k)));
    window.addEventListener("zuvo:auth-logout", onLogout);
    const before = api.state.generation;

    await useAuthStore.getState().logout();
    window.removeEventListener("zuvo:auth-logout", onLogout);

    expect(seenAtLogout).toEqual([null, null]);
    expect(seenAtLogout.every((v) => v === null)).toBe(true);
    expect(requests.logoutRequest).toHaveBeenCalledWith("a-1", "r-1");
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, user: null, refreshToken: null });
    expect(sessionStorage.getItem(ACCESS)).toBeNull();
    expect(localStorage.getItem(USER)).toBeNull();
    expect(localStorage.getItem("zuvo:locale-override")).toBe("de");
    expect(api.state.generation).toBeGreaterThan(before);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(product.resetProductAnalytics).toHaveBeenCalled();
  });

  it("reloads 1.5 s after the local clean-up when the service never answers", async () => {
    const { useAuthStore, reload, LOGOUT_REQUEST_WAIT_MS } = await signedIn();
    vi.useFakeTimers();
    requests.logoutRequest.mockReturnValue(new Promise(() => undefined));
    const run = useAuthStore.getState().logout();
    await vi.advanceTimersByTimeAsync(0);
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(reload).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(LOGOUT_REQUEST_WAIT_MS);
    await run;
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("awaits the service clean-up with the valid token before the sign-out request", async () => {
    const { useAuthStore, addSignOutTeardown } = await signedIn();
    vi.useFakeTimers();
    const order: string[] = [];
    const teardown = deferred<void>();
    addSignOutTeardown(async (token) => {
      order.push(`teardown ${token}`);
      await teardown.promise;
      order.push("teardown done");
    });
    requests.logoutRequest.mockImplementation(async () => {
      order.push("logout request");
    });
    const run = useAuthStore.getState().logout();
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(["teardown a-1"]);
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
    teardown.resolve();
    await run;
    expect(order).toEqual(["teardown a-1", "teardown done", "logout request"]);
  });

  it.each([
    ["fails", () => Promise.reject(new Error("401")), 0],
    ["never settles", () => new Promise<void>(() => undefined), "wait"],
  ] as const)("signs out when the service clean-up %s", async (_label, teardown, after) => {
    const { useAuthStore, reload, addSignOutTeardown, SIGN_OUT_TEARDOWN_WAIT_MS } = await signedIn();
    vi.useFakeTimers();
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    addSignOutTeardown(teardown);
    requests.logoutRequest.mockResolvedValue();
    const run = useAuthStore.getState().logout();
    await vi.advanceTimersByTimeAsync(after === "wait" ? SIGN_OUT_TEARDOWN_WAIT_MS - 1 : 0);
    if (after === "wait") {
      expect(requests.logoutRequest).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(1);
    }
    await run;
    expect(requests.logoutRequest).toHaveBeenCalledWith("a-1", "r-1");
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("clears the session in memory even when the stored keys cannot be removed", async () => {
    vi.doMock("./persistStore", () => ({
      persistGet: vi.fn(async () => null),
      persistSet: vi.fn(async () => undefined),
      persistRemove: vi.fn(async () => {
        throw "store is busy";
      }),
    }));
    try {
      const { useAuthStore, reload } = await signedIn();
      requests.logoutRequest.mockResolvedValue();
      await useAuthStore.getState().logout();
      expect(useAuthStore.getState()).toMatchObject({
        isAuthenticated: false,
        accessToken: null,
        user: null,
      });
      expect(reload).toHaveBeenCalledTimes(1);
    } finally {
      vi.doUnmock("./persistStore");
    }
  });

  it("a store reset that throws is logged; the later resets still run and the page still reloads", async () => {
    const { useAuthStore, reload, addSignOutReset } = await signedIn();
    addSignOutReset(() => {
      throw new Error("a store would not reset");
    });
    const laterReset = vi.fn();
    addSignOutReset(laterReset);
    requests.logoutRequest.mockResolvedValue();
    await useAuthStore.getState().logout();
    expect(laterReset).toHaveBeenCalledTimes(1);
    expect(console.warn).toHaveBeenCalledWith(
      "[Auth] A store reset at sign-out failed:",
      "a store would not reset",
    );
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, accessToken: null });
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("a start with no session to restore runs no sign-out reset and keeps the account's local keys", async () => {
    localStorage.setItem(USER, JSON.stringify(alice));
    localStorage.setItem("zuvo:openTabs", '["settings"]');
    // Inside the shell, with no refresh token, the refresh only announces the sign-out.
    api.module.refreshAccessToken.mockImplementation(async () => {
      window.dispatchEvent(new Event("zuvo:auth-logout"));
      api.state.hooks?.onAuthFailed();
      return false;
    });
    const { useAuthStore, reload, addSignOutReset } = await loadStore();
    (await import("../foundation/accountKeys")).addAccountLocalKeys("zuvo:openTabs");
    const reset = vi.fn();
    addSignOutReset(reset);
    await useAuthStore.getState().initialize();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(useAuthStore.getState()).toMatchObject({ isInitialized: true, isAuthenticated: false });
    expect(reset).not.toHaveBeenCalled();
    expect(localStorage.getItem("zuvo:openTabs")).toBe('["settings"]');
    expect(reload).not.toHaveBeenCalled();
  });

  it("signs out on the API client's forced sign-out only when something is signed in", async () => {
    const { useAuthStore, reload } = await loadStore();
    api.state.hooks?.onAuthFailed();
    await Promise.resolve();
    expect(reload).not.toHaveBeenCalled();

    requests.loginRequest.mockResolvedValue({ accessToken: "a-1", refreshToken: "r-1", user: alice });
    requests.logoutRequest.mockResolvedValue();
    await useAuthStore.getState().login("alice@example.com", "pw");
    api.state.hooks?.onAuthFailed();
    await vi.waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });
});

describe("windows in step", () => {
  async function signedInWith(peer: FakeChannel) {
    requests.loginRequest.mockResolvedValue({ accessToken: "a-1", refreshToken: "r-1", user: alice });
    const loaded = await loadStore();
    await loaded.useAuthStore.getState().login("alice@example.com", "pw");
    const heard: unknown[] = [];
    peer.onmessage = (event) => heard.push(event.data);
    return { ...loaded, heard };
  }

  it("signs out and reloads when another window signed out", async () => {
    const peer = new FakeChannel(AUTH_SESSION_CHANNEL_NAME);
    const { useAuthStore, reload, heard } = await signedInWith(peer);
    peer.postMessage({ type: "session-cleared" });
    await vi.waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(heard).not.toContainEqual({ type: "session-cleared" }); // told by a peer: no echo
  });

  it("tells the other windows about its own sign-out", async () => {
    const peer = new FakeChannel(AUTH_SESSION_CHANNEL_NAME);
    const { useAuthStore, heard } = await signedInWith(peer);
    requests.logoutRequest.mockResolvedValue();
    await useAuthStore.getState().logout();
    await vi.waitFor(() => expect(heard).toContainEqual({ type: "session-cleared" }));
  });

  it("takes rotated tokens from a peer, and ignores the refresh token it already holds", async () => {
    const peer = new FakeChannel(AUTH_SESSION_CHANNEL_NAME);
    const { useAuthStore } = await signedInWith(peer);
    const writes = vi.spyOn(Storage.prototype, "setItem");
    peer.postMessage({
      type: "session-token-rotated",
      userId: alice.id,
      accessToken: "a-9",
      refreshToken: "r-1",
    });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(useAuthStore.getState().accessToken).toBe("a-1");
    expect(writes).not.toHaveBeenCalled();

    peer.postMessage({
      type: "session-token-rotated",
      userId: "someone-else",
      accessToken: "a-8",
      refreshToken: "r-8",
    });
    peer.postMessage({
      type: "session-token-rotated",
      userId: alice.id,
      accessToken: "a-2",
      refreshToken: "r-2",
    });
    await vi.waitFor(() => expect(sessionStorage.getItem(REFRESH)).toBe("r-2"));
    expect(useAuthStore.getState()).toMatchObject({ accessToken: "a-2", refreshToken: "r-2" });
  });

  it("answers a peer's request with its session", async () => {
    const peer = new FakeChannel(AUTH_SESSION_CHANNEL_NAME);
    const { heard } = await signedInWith(peer);
    peer.postMessage({ type: "session-request", requestId: "req-1" });
    await vi.waitFor(() =>
      expect(heard).toContainEqual({
        type: "session-response",
        requestId: "req-1",
        accessToken: "a-1",
        refreshToken: "r-1",
        user: alice,
      }),
    );
  });
});

describe("API client hooks", () => {
  it("adopts refreshed tokens and persists them", async () => {
    requests.loginRequest.mockResolvedValue({ accessToken: "a-1", refreshToken: "r-1", user: alice });
    const { useAuthStore } = await loadStore();
    await useAuthStore.getState().login("alice@example.com", "pw");
    expect(api.state.hooks?.getAccessToken()).toBe("a-1");

    await api.state.hooks?.onTokenRefreshed("a-2", "r-2", undefined, () => undefined);
    expect(useAuthStore.getState()).toMatchObject({ accessToken: "a-2", refreshToken: "r-2", user: alice });
    expect(api.state.hooks?.getRefreshToken()).toBe("r-2");
    expect(sessionStorage.getItem(REFRESH)).toBe("r-2");
  });

  it("stores a rotated refresh token before the access token", async () => {
    // The writes reach the file one by one; a program that ends between them must not be left
    // with the new access token beside the refresh token the service has already spent.
    const written: string[] = [];
    vi.doMock("./persistStore", () => ({
      persistGet: vi.fn(async () => null),
      persistSet: vi.fn(async (key: string) => {
        written.push(key);
      }),
      persistRemove: vi.fn(async () => undefined),
    }));
    try {
      requests.loginRequest.mockResolvedValue({ accessToken: "a-1", refreshToken: "r-1", user: alice });
      const { useAuthStore } = await loadStore();
      await useAuthStore.getState().login("alice@example.com", "pw");
      written.length = 0;
      await api.state.hooks?.onTokenRefreshed("a-2", "r-2", undefined, () => undefined);
      expect(written).toEqual([REFRESH, ACCESS, USER]);
    } finally {
      vi.doUnmock("./persistStore");
    }
  });

  it("does nothing with refreshed tokens when no user is known", async () => {
    const { useAuthStore } = await loadStore();
    await api.state.hooks?.onTokenRefreshed("a-2", "r-2", null, () => undefined);
    expect(useAuthStore.getState().accessToken).toBeNull();
    expect(sessionStorage.getItem(ACCESS)).toBeNull();
  });
});

describe("authErrorMessage", () => {
  it.each([
    [httpError(401), "Invalid email or password"],
    [httpError(409), "Email already registered"],
    [httpError(429), "Too many attempts. Please try again later."],
    [Object.assign(new Error("Server unreachable"), { isNetworkError: true }), "Server unreachable"],
    [
      Object.assign(new Error("signal is aborted"), { name: "AbortError" }),
      "Couldn't reach the server. Please check your connection and try again.",
    ],
    [
      new TypeError("NetworkError when attempting to fetch resource."),
      "Couldn't reach the server. Please check your connection and try again.",
    ],
    [httpError(500, "Request failed: 500"), "Request failed: 500"],
    [new Error(""), "An unexpected error occurred"],
    ["error sending request for url", "An unexpected error occurred"],
  ])("%s → %s", async (error, text) => {
    const { authErrorMessage } = await loadStore();
    expect(authErrorMessage(error)).toBe(text);
  });
});

describe("account deletion", () => {
  it("a refused deletion keeps the session; a confirmed one whose local clean-up throws still ends signed out", async () => {
    requests.loginRequest.mockResolvedValue({ accessToken: "a-1", refreshToken: "r-1", user: alice });
    const { useAuthStore } = await loadStore();
    await useAuthStore.getState().login("alice@example.com", "pw");
    requests.deleteAccountRequest.mockRejectedValueOnce(httpError(500, "Internal error"));
    await expect(useAuthStore.getState().deleteAccount()).rejects.toThrow("Internal error");
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: true, accessToken: "a-1" });

    product.resetProductAnalytics.mockImplementationOnce(() => {
      throw new Error("analytics would not reset");
    });
    requests.deleteAccountRequest.mockResolvedValueOnce();
    await useAuthStore.getState().deleteAccount();
    expect(requests.deleteAccountRequest).toHaveBeenLastCalledWith("a-1");
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: false, accessToken: null, user: null });
    expect(sessionStorage.getItem(ACCESS)).toBeNull();
    expect(console.warn).toHaveBeenCalledWith(
      "[Auth] Local clean-up after the account deletion failed:",
      "analytics would not reset",
    );
  });
});
