// The page's tracker as wired: the page's transport outside the shell, the session's token, the
// online state of the connectivity store, and the envelope of this page.
import { afterEach, expect, it, vi } from "vitest";
import { useConnectivityStore } from "../foundation/connectivity";
import { API_BASE_URL, configureApiAuth, X_CLIENT } from "../session/api";
import { analytics, DEVICE_ID_KEY, pingSession, SESSION_ID } from ".";

afterEach(() => {
  useConnectivityStore.setState({ isOnline: true });
  vi.unstubAllGlobals();
});

it("holds events while the connectivity store is offline and posts them with the session once online", async () => {
  const fetch = vi.fn(async (_url: string, _init: RequestInit) => new Response("{}"));
  vi.stubGlobal("fetch", fetch);
  configureApiAuth({
    getAccessToken: () => "access-9",
    getRefreshToken: () => null,
    onTokenRefreshed: async () => {},
    onAuthFailed: () => {},
  });
  useConnectivityStore.getState().setOnline(false);

  analytics.track("watchlist_asset_added", { asset_type: "STOCK", symbol: "AAPL" });
  analytics.flushSync();
  await Promise.resolve();
  expect(fetch).not.toHaveBeenCalled();

  useConnectivityStore.getState().setOnline(true);
  await vi.waitFor(() => expect(fetch).toHaveBeenCalledTimes(1));
  const [url, init] = fetch.mock.calls[0]!;
  expect(url).toBe(`${API_BASE_URL}/analytics/event`);
  expect(init.headers).toEqual({
    "Content-Type": "application/json",
    "X-Client": X_CLIENT,
    Authorization: "Bearer access-9",
  });
  const [event] = JSON.parse(String(init.body)).events;
  expect(event.event).toBe("watchlist_asset_added");
  expect(event.metadata).toMatchObject({
    app: "zuvo",
    platform: "web",
    channel: "direct",
    sessionId: SESSION_ID,
    deviceId: localStorage.getItem(DEVICE_ID_KEY),
    asset_type: "STOCK",
  });
  expect(event.metadata).not.toHaveProperty("symbol");
});

it("in a browser the session ping goes by the page's fetch, with the session's bearer", async () => {
  const fetch = vi.fn(async (_url: string, _init: RequestInit) => new Response("{}"));
  vi.stubGlobal("fetch", fetch);
  configureApiAuth({
    getAccessToken: () => "access-3",
    getRefreshToken: () => null,
    onTokenRefreshed: async () => {},
    onAuthFailed: () => {},
  });
  await pingSession();
  expect(fetch).toHaveBeenCalledTimes(1);
  const [url, init] = fetch.mock.calls[0]!;
  expect(url).toBe(`${API_BASE_URL}/sessions/ping`);
  expect(init.headers).toEqual({ "Content-Type": "application/json", Authorization: "Bearer access-3" });
  expect(JSON.parse(String(init.body))).toEqual({
    deviceId: expect.any(String),
    app: "zuvo_terminal",
    platform: "web",
  });
});
