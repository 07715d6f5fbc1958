// The web build: cookies on every request of the client, its own X-Client, and the refresh rules
// without a stored refresh token.
import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { useConnectivityStore } from "../../foundation/connectivity";
import { configureApiAuth } from "./authHooks";
import { ApiClient } from "./client";
import { API_BASE_URL } from "./config";
import { RequestLimiter } from "./limiter";
import { refreshAccessToken } from "./refresh";
import { resetApiStateForTests } from "./testing";
import { type FetchFn, TransportResolver } from "./transport";

vi.mock("../../foundation/platform", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../foundation/platform")>()),
  IS_WEB_BUILD: true,
  IS_PLAY_STORE_BUILD: false,
}));

const server = setupServer();
const onAuthFailed = vi.fn();
let refreshToken: string | null = "r1";

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());
beforeEach(() => {
  resetApiStateForTests();
  refreshToken = "r1";
  onAuthFailed.mockReset();
  configureApiAuth({
    getAccessToken: () => "a1",
    getRefreshToken: () => refreshToken,
    onTokenRefreshed: async () => {},
    onAuthFailed,
  });
  useConnectivityStore.setState({ isOnline: true });
});
afterEach(() => server.resetHandlers());

describe("web build", () => {
  it("every request of the client asks for cookies and says zuvo-web", async () => {
    const seen: RequestInit[] = [];
    const fetch = vi.fn<FetchFn>(async (_url, init) => {
      seen.push(init ?? {});
      return init?.method === "POST" && String(_url).endsWith("/s")
        ? new Response('data: {"content":"x"}\n\n', { status: 200 })
        : Response.json({ ok: true });
    });
    const client = new ApiClient(API_BASE_URL, {
      pageFetch: fetch,
      limiter: new RequestLimiter(8),
      transport: new TransportResolver(
        () => true,
        async () => fetch,
      ),
    });
    await client.get("/g");
    await client.post("/p", { a: 1 });
    await client.put("/p", { a: 1 });
    await client.patch("/p", { a: 1 });
    await client.delete("/p");
    await client.postOnce("/p", {});
    await client.upload("/u", new FormData());
    await new Promise<void>((resolve) => client.streamSSE("/s", {}, () => {}, undefined, resolve));
    expect(seen).toHaveLength(8);
    for (const init of seen) {
      expect(init.credentials).toBe("include");
      expect((init.headers as Record<string, string>)["X-Client"]).toBe("zuvo-web");
    }
  });

  it("the default transport stays the page's fetch on the web build, even inside the shell", async () => {
    window.__ZUVO_INTERNALS__ = {} as NonNullable<Window["__ZUVO_INTERNALS__"]>;
    try {
      server.use(http.get(`${API_BASE_URL}/g`, () => HttpResponse.json({ via: "page" })));
      const client = new ApiClient(API_BASE_URL, {
        limiter: new RequestLimiter(8),
        transport: new TransportResolver(),
      });
      expect(await client.get("/g")).toEqual({ via: "page" });
    } finally {
      delete window.__ZUVO_INTERNALS__;
    }
  });

  it("without a refresh token over plain http: no refresh request and no sign-out", async () => {
    refreshToken = null;
    const refreshes = vi.fn(() => HttpResponse.json({}));
    server.use(http.post(`${API_BASE_URL}/auth/refresh`, refreshes));
    expect(await refreshAccessToken()).toBe(false);
    expect(refreshes).not.toHaveBeenCalled();
    expect(onAuthFailed).not.toHaveBeenCalled();
  });
});
