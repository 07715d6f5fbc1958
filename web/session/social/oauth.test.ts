// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SocialSignInDeps } from "./flow";
import { createSocialSignIn } from "./flow";
import {
  AUTH_DEEPLINK_COMPLETE,
  authorizationUrl,
  classifySignInOutcome,
  MANUAL_CHECK_WAITS_MS,
  OUTCOME_SIGNED_IN,
  oauthState,
  pollOAuthCompletion,
} from "./oauth";
import { clearSocialSignIn, useSocialSignInStore } from "./state";

const AUTH = {
  accessToken: "acc-SECRET",
  refreshToken: "ref-SECRET",
  user: { id: "u1", email: "g@x.test", name: "G" },
};
const SETTINGS = {
  apiBaseUrl: "https://api.test",
  googleAuthorizeUrl: "https://consent.test/google",
  googleClientId: "gid",
  appleAuthorizeUrl: "https://consent.test/apple",
  appleClientId: "aid",
};

const respond = (status: number, body?: unknown) =>
  new Response(body === undefined ? null : JSON.stringify(body), { status });

/** A service whose poll answers follow `script` (the last one repeats). */
function service(script: (() => Response)[]) {
  let n = 0;
  const poll = vi.fn(async (_path: string) =>
    (script[Math.min(n++, script.length - 1)] ?? (() => respond(204)))(),
  );
  return poll;
}

let target: EventTarget;
let signedInListeners: (() => void)[];
let authenticated: boolean;
beforeEach(() => {
  vi.useFakeTimers();
  target = new EventTarget();
  signedInListeners = [];
  authenticated = false;
  clearSocialSignIn();
});
afterEach(() => vi.useRealTimers());

const pollDeps = () => ({
  now: () => Date.now(),
  target: target as unknown as Window,
  onSignedIn: (listener: () => void) => {
    signedInListeners.push(listener);
    return () => {
      signedInListeners = signedInListeners.filter((l) => l !== listener);
    };
  },
  isIos: false,
});

function flow(poll: ReturnType<typeof service>, overrides: Partial<SocialSignInDeps> = {}) {
  const base = {
    settings: SETTINGS,
    texts: {
      failed: (p: string) => `${p} failed`,
      notCompleted: (p: string) => `${p} not completed`,
      timedOut: (p: string) => `${p} timed out. Try again.`,
    },
    openUrl: vi.fn(async (_url: string) => undefined),
    poll,
    pollDeps: pollDeps(),
    isLoading: () => false,
    isAuthenticated: () => authenticated,
    setTokens: vi.fn(async () => {
      authenticated = true;
      for (const l of [...signedInListeners]) l();
    }),
    setError: vi.fn(),
    focusMainWindow: vi.fn(async () => undefined),
    track: vi.fn(),
    newId: vi.fn(() => "11111111-2222-4333-8444-555555555555"),
    sleep: (ms: number) => new Promise<void>((r) => setTimeout(r, ms)),
    debug: vi.fn(),
  };
  const deps = { ...base, ...overrides } as typeof base;
  return { deps, sign: createSocialSignIn(deps) };
}

describe("authorization pages", () => {
  it("carry the provider's parameters and the desktop state", () => {
    const state = oauthState("sid", false);
    expect(state).toBe("sid|desktop|zuvo://auth-callback");
    const google = new URL(authorizationUrl("google", state, "n", SETTINGS));
    expect(google.origin + google.pathname).toBe("https://consent.test/google");
    expect(Object.fromEntries(google.searchParams)).toEqual({
      client_id: "gid",
      redirect_uri: "https://api.test/auth/google/callback",
      response_type: "code",
      scope: "openid email profile",
      state,
      prompt: "select_account",
      access_type: "offline",
    });
    const apple = new URL(authorizationUrl("apple", state, "nonce-1", SETTINGS));
    expect(apple.searchParams.get("response_mode")).toBe("form_post");
    expect(apple.searchParams.get("response_type")).toBe("code id_token");
    expect(apple.searchParams.get("nonce")).toBe("nonce-1");
  });
});

describe("classifySignInOutcome", () => {
  it.each([
    [new Error("flow_completed_by_deeplink"), null],
    [new Error("popup_closed_by_user"), { event: "auth_cancelled", reason: "dismissed" }],
    [
      { code: 1001, message: "x" },
      { event: "auth_cancelled", reason: "dismissed" },
    ],
    [new Error("flow_not_completed"), { event: "auth_cancelled", reason: "abandoned" }],
    [new Error("Google Sign-In failed timed out"), { event: "auth_cancelled", reason: "timeout" }],
    [
      Object.assign(new Error("no"), { code: "account_disabled" }),
      { event: "auth_failed", reason: "account_disabled" },
    ],
    [Object.assign(new Error("no"), { code: "Bad Code!" }), { event: "auth_failed", reason: "unknown" }],
    ["boom", { event: "auth_failed", reason: "unknown" }],
  ])("%s", (error, outcome) => {
    expect(classifySignInOutcome(error)).toEqual(outcome);
  });
});

describe("pollOAuthCompletion", () => {
  it("times out after 90 s, polling every 1.5 s, and leaves nothing running", async () => {
    const poll = service([() => respond(204)]);
    const wait = pollOAuthCompletion(
      "/p",
      "Google Sign-In failed",
      { skipFocusHeuristic: true },
      { ...pollDeps(), poll },
    );
    const settled = expect(wait).rejects.toThrow("Google Sign-In failed timed out");
    await vi.advanceTimersByTimeAsync(92_000);
    await settled;
    expect(poll.mock.calls.length).toBeGreaterThanOrEqual(59);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("ends with the deep link's outcome and settles silently when signed in elsewhere", async () => {
    const poll = service([() => respond(204)]);
    const first = pollOAuthCompletion("/p", "L", {}, { ...pollDeps(), poll });
    target.dispatchEvent(new Event(AUTH_DEEPLINK_COMPLETE));
    await expect(first).rejects.toThrow("flow_completed_by_deeplink");
    const second = pollOAuthCompletion("/p", "L", {}, { ...pollDeps(), poll });
    for (const l of [...signedInListeners]) l();
    await expect(second).rejects.toThrow(OUTCOME_SIGNED_IN);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("rejects with the service's error on a failed poll", async () => {
    const wait = pollOAuthCompletion(
      "/p",
      "L",
      {},
      { ...pollDeps(), poll: service([() => respond(400, { error: "account_disabled" })]) },
    );
    const settled = expect(wait).rejects.toThrow("account_disabled");
    await vi.advanceTimersByTimeAsync(1_500);
    await settled;
  });
});

describe("social sign-in", () => {
  it("Google: the browser opens, the automatic poll finds the tokens, the user is signed in once", async () => {
    const poll = service([() => respond(204), () => respond(204), () => respond(200, AUTH)]);
    const { deps, sign } = flow(poll);
    const started = sign.start("google", "login");
    await vi.advanceTimersByTimeAsync(0);
    const url = new URL(deps.openUrl.mock.calls[0]?.[0] ?? "");
    expect(url.searchParams.get("state")).toBe(
      "11111111-2222-4333-8444-555555555555|desktop|zuvo://auth-callback",
    );
    expect(useSocialSignInStore.getState()).toMatchObject({ awaiting: "google", busy: null });
    const stop = sign.startAutoPoll("google", "11111111-2222-4333-8444-555555555555");
    await vi.advanceTimersByTimeAsync(3_100);
    await started;
    stop();
    expect(deps.setTokens).toHaveBeenCalledTimes(1);
    expect(deps.setTokens).toHaveBeenCalledWith("acc-SECRET", "ref-SECRET", AUTH.user);
    expect(deps.focusMainWindow).toHaveBeenCalled();
    expect(useSocialSignInStore.getState()).toMatchObject({ awaiting: null, pendingSessionId: null });
    expect(deps.track).toHaveBeenCalledWith("auth_method_selected", { method: "google", mode: "login" });
    expect(deps.track.mock.calls.map((c) => c[0])).not.toContain("auth_failed");
    expect(deps.track.mock.calls.map((c) => c[0])).not.toContain("auth_cancelled");
    expect(deps.setError).not.toHaveBeenCalledWith(expect.stringContaining("timed out"));
    const logs = JSON.stringify(deps.debug.mock.calls);
    expect(logs).not.toContain("SECRET");
    expect(logs).not.toContain("11111111");
  });

  it("Apple: an abandoned browser ends the wait silently, then the manual check signs in", async () => {
    const poll = service([() => respond(204)]);
    const { deps, sign } = flow(poll);
    const started = sign.start("apple", "register");
    await vi.advanceTimersByTimeAsync(0);
    target.dispatchEvent(new Event("blur"));
    await vi.advanceTimersByTimeAsync(5_000);
    target.dispatchEvent(new Event("focus"));
    await vi.advanceTimersByTimeAsync(5_000);
    await started;
    expect(deps.track).toHaveBeenCalledWith("auth_cancelled", { method: "apple", reason: "abandoned" });
    expect(deps.setError).not.toHaveBeenCalledWith(expect.any(String));
    expect(useSocialSignInStore.getState().awaiting).toBe("apple");
    poll.mockImplementation(async () => respond(200, AUTH));
    await sign.manualCheck("apple", "register");
    expect(deps.setTokens).toHaveBeenCalledTimes(1);
    expect(useSocialSignInStore.getState().pendingSessionId).toBeNull();
  });

  it("a 400 shows the service's text and ends the attempt", async () => {
    const { deps, sign } = flow(service([() => respond(400, { error: "account_disabled" })]));
    const started = sign.start("google", "login");
    await vi.advanceTimersByTimeAsync(1_600);
    await started;
    expect(deps.setError).toHaveBeenLastCalledWith("account_disabled");
    expect(useSocialSignInStore.getState().awaiting).toBeNull();
  });

  it("a deep link ending the wait shows nothing and counts nothing", async () => {
    const { deps, sign } = flow(service([() => respond(204)]));
    const started = sign.start("google", "login");
    await vi.advanceTimersByTimeAsync(0);
    target.dispatchEvent(new Event(AUTH_DEEPLINK_COMPLETE));
    await started;
    expect(deps.setError).not.toHaveBeenCalledWith(expect.any(String));
    expect(deps.track).toHaveBeenCalledTimes(1);
  });

  it("the manual check gives up after eight tries, about 38.8 s", async () => {
    const poll = service([() => respond(204)]);
    const { deps, sign } = flow(poll);
    useSocialSignInStore.setState({ awaiting: "google", pendingSessionId: "sid" });
    const checking = sign.manualCheck("google", "login");
    await vi.advanceTimersByTimeAsync(MANUAL_CHECK_WAITS_MS.reduce((a, b) => a + b, 0));
    await checking;
    expect(poll).toHaveBeenCalledTimes(8);
    expect(deps.setError).toHaveBeenLastCalledWith("google timed out. Try again.");
    expect(useSocialSignInStore.getState().pendingSessionId).toBeNull();
  });

  it("a failure to open the browser is shown, and the busy mark goes", async () => {
    const { deps, sign } = flow(service([() => respond(204)]), {
      openUrl: vi.fn(async () => Promise.reject(new Error("no browser"))),
    });
    await sign.start("google", "login");
    expect(deps.setError).toHaveBeenLastCalledWith("no browser");
    expect(useSocialSignInStore.getState().busy).toBeNull();
  });
});
