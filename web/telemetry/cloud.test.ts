import { describe, expect, it, vi } from "vitest";
import { type CloudSdk, cleanEventParams, createCloudAnalytics, loadCloudSdk } from "./cloud";
import { ANALYTICS_OPT_OUT_KEY } from "./constants";

const OPTIONS = { apiKey: "k", appId: "1:2:web:3", projectId: "p", measurementId: "G-TEST" };

function fakeSdk(over: Partial<CloudSdk> = {}) {
  const logged: unknown[][] = [];
  const sdk: CloudSdk = {
    getApps: () => [],
    initializeApp: () => ({ app: true }),
    getAnalytics: () => ({ analytics: true }),
    isSupported: async () => true,
    logEvent: (_a, name, params) => void logged.push(["logEvent", name, params]),
    setUserId: (_a, id) => void logged.push(["setUserId", id]),
    setUserProperties: (_a, props) => void logged.push(["setUserProperties", props]),
    setAnalyticsCollectionEnabled: (_a, on) => void logged.push(["collect", on]),
    getGoogleAnalyticsClientId: async () => "client-1",
    ...over,
  };
  return { sdk, logged };
}

const cloud = (
  load: () => Promise<CloudSdk>,
  flags: Record<string, unknown> = {},
  options: typeof OPTIONS | null = OPTIONS,
) => createCloudAnalytics({ options, load, storage: () => localStorage, flags: () => flags });

describe("cloud analytics", () => {
  it("drops a value that cannot be serialised", () => {
    const loop: Record<string, unknown> = {};
    loop.self = loop;
    expect(cleanEventParams({ loop, keep: "k" } as never)).toEqual({ keep: "k" });
  });

  it.each([
    [
      { a: null, b: undefined, c: 1, d: false },
      { c: 1, d: false },
    ],
    [{ ["n".repeat(50)]: "v" }, { ["n".repeat(40)]: "v" }],
    [{ text: "t".repeat(150) }, { text: "t".repeat(100) }],
    [
      { list: [1, 2], obj: { deep: "x".repeat(200) } },
      { list: "[1,2]", obj: `{"deep":"${"x".repeat(91)}` },
    ],
  ])("cleans %j", (params, cleaned) => {
    expect(cleanEventParams(params as never)).toEqual(cleaned);
  });

  it("is unavailable where the real SDK says it is not supported, and drops calls", async () => {
    const load = vi.fn(loadCloudSdk);
    const c = cloud(load);
    c.init();
    await vi.waitFor(() => expect(c.isUnavailable()).toBe(true));
    c.logEvent("app_open", {});
    expect(await c.getAppInstanceId()).toBeNull();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("is unavailable when loading fails or nothing is configured", async () => {
    const failing = cloud(() => Promise.reject(new Error("chunk gone")));
    failing.logEvent("x");
    await vi.waitFor(() => expect(failing.isUnavailable()).toBe(true));
    const load = vi.fn(async () => fakeSdk().sdk);
    const bare = cloud(load, {}, null);
    bare.init();
    bare.logEvent("x");
    expect(bare.isUnavailable()).toBe(true);
    expect(load).not.toHaveBeenCalled();
  });

  it("loads once for concurrent callers and sends cleaned events", async () => {
    const { sdk, logged } = fakeSdk();
    const load = vi.fn(async () => sdk);
    const c = cloud(load);
    c.trackViewChart("AAPL", "STOCK");
    c.logScreenView("dashboard");
    c.setFirebaseUserId("u1");
    await vi.waitFor(() => expect(logged).toHaveLength(3));
    expect(load).toHaveBeenCalledTimes(1);
    expect(logged).toEqual([
      ["logEvent", "view_chart", { symbol: "AAPL", asset_type: "STOCK" }],
      ["logEvent", "screen_view", { screen_name: "dashboard" }],
      ["setUserId", "u1"],
    ]);
    expect(await c.getAppInstanceId()).toBe("client-1");
  });

  it("is stopped by the opt-out: the window flag is set and nothing loads", async () => {
    localStorage.setItem(ANALYTICS_OPT_OUT_KEY, "true");
    const flags: Record<string, unknown> = {};
    const { sdk, logged } = fakeSdk();
    const load = vi.fn(async () => sdk);
    const c = cloud(load, flags);
    c.init();
    c.logEvent("app_open");
    expect(flags["ga-disable-G-TEST"]).toBe(true);
    expect(load).not.toHaveBeenCalled();
    localStorage.removeItem(ANALYTICS_OPT_OUT_KEY);
    c.setCollectionEnabled(true);
    await vi.waitFor(() => expect(logged).toEqual([["collect", true]]));
    expect(flags["ga-disable-G-TEST"]).toBe(false);
  });
});
