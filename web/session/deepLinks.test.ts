// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { parseBrokerageCallback } from "../portfolio/brokerageCallback";
import {
  AUTH_DEEPLINK_COMPLETE_EVENT,
  createDeepLinkHandler,
  type DeepLinkDeps,
  deepLinkKind,
} from "./deepLinks";

const USER = { id: "u1", email: "a@example.com", name: "A" };
const SECRET = "tok-SECRET-1234";
const authLink = (parts: { access?: boolean; refresh?: boolean; user?: string | null } = {}) => {
  const q = new URLSearchParams();
  if (parts.access !== false) q.set("accessToken", SECRET);
  if (parts.refresh !== false) q.set("refreshToken", `${SECRET}-r`);
  if (parts.user !== null) q.set("user", parts.user ?? JSON.stringify(USER));
  return `zuvo://auth-callback?${q}`;
};

function setup(overrides: Partial<DeepLinkDeps> = {}) {
  const handlers: ((payload: unknown) => void)[] = [];
  const base = {
    isNativeShell: () => true,
    listen: vi.fn(async (_event: string, handler: (payload: unknown) => void) => {
      handlers.push(handler);
    }),
    focusWindow: vi.fn(async () => undefined),
    isSignInPending: () => true,
    setTokens: vi.fn(async () => undefined),
    track: vi.fn(),
    storeAttributionToken: vi.fn(),
    parseBrokerageCallback,
    dispatch: vi.fn(),
    warn: vi.fn(),
    debug: vi.fn(),
  } satisfies DeepLinkDeps;
  const deps = { ...base, ...overrides } as typeof base;
  return { deps, handlers, links: createDeepLinkHandler(deps) };
}

/** Every text any log call was given, as one string. */
const logged = (deps: { warn: ReturnType<typeof vi.fn>; debug: ReturnType<typeof vi.fn> }) =>
  JSON.stringify([...deps.warn.mock.calls, ...deps.debug.mock.calls], (_k, v) =>
    v instanceof Error ? v.message : v,
  );

describe("deepLinkKind", () => {
  it.each([
    ["zuvo://auth-callback?accessToken=a", "auth-callback"],
    ["zuvo://attribution?token=t", "attribution"],
    ["zuvo://brokerage/callback?status=ERROR", "brokerage"],
    ["zuvo://brokerage/other", null],
    ["zuvo://settings", null],
  ])("%s -> %s", (text, kind) => {
    expect(deepLinkKind(new URL(text))).toBe(kind);
  });

  it("reads the opaque form by its path", () => {
    const opaque = { hostname: "", pathname: "//auth-callback" } as URL;
    expect(deepLinkKind(opaque)).toBe("auth-callback");
    expect(deepLinkKind({ hostname: "", pathname: "//brokerage/callback" } as URL)).toBe("brokerage");
  });
});

describe("deep links", () => {
  it("signs in with a whole sign-in link while a sign-in is awaited, and logs no token", async () => {
    const { deps, links } = setup();
    await links.handleUrls([authLink()]);
    expect(deps.focusWindow).toHaveBeenCalled();
    expect(deps.setTokens).toHaveBeenCalledWith(SECRET, `${SECRET}-r`, USER);
    expect(deps.track).toHaveBeenCalledWith("auth_succeeded", { method: "oauth_deeplink" });
    expect(deps.dispatch.mock.calls[0]?.[0]).toMatchObject({ type: AUTH_DEEPLINK_COMPLETE_EVENT });
    expect(deps.debug).toHaveBeenCalledWith("[AUTH-DEBUG][deep-link] auth-callback received", {
      hasAccess: true,
      hasRefresh: true,
      hasUser: true,
    });
    expect(logged(deps)).not.toContain("SECRET");
  });

  it.each([
    ["without user", authLink({ user: null }), true],
    ["while no sign-in is awaited", authLink(), false],
    ["whose user is not a user record", authLink({ user: JSON.stringify({ name: "no id" }) }), true],
  ])("a sign-in link %s changes nothing", async (_what, link, pending) => {
    const { deps, links } = setup({ isSignInPending: () => pending });
    await links.handleUrls([link]);
    expect(deps.setTokens).not.toHaveBeenCalled();
    expect(deps.dispatch).not.toHaveBeenCalled();
  });

  it("logs a broken link and its failures by scheme and host only, and goes on with the next", async () => {
    const { deps, links } = setup({
      setTokens: vi.fn(async () => Promise.reject(new Error(`bad ${SECRET}`))),
    });
    await links.handleUrls([
      "not a url",
      authLink({ user: `{"id": "${SECRET}"` }),
      authLink(),
      "https://example.test/?token=x",
      "zuvo://attribution?token=att-1",
    ]);
    expect(deps.warn).toHaveBeenCalledWith("[deep-link] failed to parse URL", "(not a URL)", "TypeError");
    expect(deps.warn).toHaveBeenCalledWith(
      "[deep-link] failed to parse URL",
      "zuvo://auth-callback",
      "SyntaxError",
    );
    expect(deps.warn).toHaveBeenCalledWith(
      "[deep-link] failed to parse URL",
      "zuvo://auth-callback",
      "Error",
    );
    expect(logged(deps)).not.toContain("SECRET");
    expect(deps.storeAttributionToken).toHaveBeenCalledWith("att-1");
    expect(deps.focusWindow).toHaveBeenCalledTimes(3);
  });

  it("stores an attribution token, and not an empty one", async () => {
    const { deps, links } = setup();
    await links.handleUrls(["zuvo://attribution", "zuvo://attribution?token="]);
    expect(deps.storeAttributionToken).not.toHaveBeenCalled();
    await links.handleUrls(["zuvo://attribution?token=abc"]);
    expect(deps.storeAttributionToken).toHaveBeenCalledWith("abc");
    expect(deps.track).toHaveBeenCalledWith("deep_link_attribution_token");
  });

  it("hands the broker's return on with its outcome", async () => {
    const { deps, links } = setup();
    await links.handleUrls(["zuvo://brokerage/callback?status=ERROR&error_code=E1"]);
    const event = deps.dispatch.mock.calls[0]?.[0] as CustomEvent;
    expect(event.type).toBe("brokerage-connect-callback");
    expect(event.detail).toEqual({ status: "ERROR", errorCode: "E1" });
    expect(deps.track).toHaveBeenCalledWith("deep_link_brokerage_callback");
  });

  it("focuses even when the focus is refused", async () => {
    const { deps, links } = setup({ focusWindow: vi.fn(async () => Promise.reject("not allowed")) });
    await links.handleUrls(["zuvo://attribution?token=abc"]);
    expect(deps.storeAttributionToken).toHaveBeenCalledWith("abc");
  });

  it("listens once, only inside the shell, and takes the links from the shell's delivery", async () => {
    const outside = setup({ isNativeShell: () => false });
    await outside.links.init();
    expect(outside.deps.listen).not.toHaveBeenCalled();

    const { deps, handlers, links } = setup();
    await links.init();
    await links.init();
    expect(deps.listen).toHaveBeenCalledTimes(1);
    expect(deps.listen).toHaveBeenCalledWith("deep-link://new-url", expect.any(Function));
    handlers[0]?.({ event: "deep-link://new-url", id: 1, payload: ["zuvo://attribution?token=t9"] });
    await vi.waitFor(() => expect(deps.storeAttributionToken).toHaveBeenCalledWith("t9"));
  });

  it("says so when the listener cannot be registered", async () => {
    const { deps, links } = setup({ listen: vi.fn(async () => Promise.reject("Command not allowed")) });
    await links.init();
    expect(deps.warn).toHaveBeenCalledWith(
      "[deep-link] init failed (likely web/dev target):",
      "Command not allowed",
    );
  });
});

describe("parseBrokerageCallback", () => {
  it.each([
    ["zuvo://brokerage/callback?status=ERROR&error_code=E1", { status: "ERROR", errorCode: "E1" }],
    ["zuvo://brokerage/callback?status=abandoned", { status: "ABANDONED" }],
    ["zuvo://brokerage/callback", { status: "SUCCESS" }],
    ["zuvo://brokerage/callback?status=weird&status_code=200", { status: "SUCCESS", statusCode: "200" }],
    ["https://x.test/#brokerage-callback?status=ERROR&error_code=", { status: "ERROR" }],
    ["https://x.test/?status=ERROR#x?status=ABANDONED", { status: "ABANDONED" }],
  ])("%s", (url, outcome) => {
    expect(parseBrokerageCallback(url)).toEqual(outcome);
  });
});
