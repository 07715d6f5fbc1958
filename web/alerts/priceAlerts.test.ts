import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useConnectivityStore } from "../foundation/connectivity";
import { ApiClient, configureApiAuth } from "../session/api";
import { RequestLimiter } from "../session/api/limiter";
import { resetApiStateForTests } from "../session/api/testing";
import { TransportResolver } from "../session/api/transport";
import { installFakeShell, removeFakeShell } from "../shell/testing";
import { createPriceAlertsApi, type PriceAlertsHttp, priceAlertNotificationText } from "./priceAlerts";
import type { PriceAlert } from "./types";

const alert = (fields: Partial<PriceAlert> = {}): PriceAlert => ({
  id: "pa1",
  symbol: "AAPL",
  assetType: "stock",
  condition: "ABOVE",
  threshold: 200.5,
  ...fields,
});

describe("price-alert requests", () => {
  it.each([
    ["fetchPriceAlerts", "/price-alerts"],
    ["fetchTriggeredUnreadAlerts", "/price-alerts?status=triggered_unread"],
  ] as const)("%s reads %s and keeps only whole alerts", async (name, path) => {
    const get = vi.fn(async () => ({
      alerts: [alert(), { id: "x" }, alert({ condition: "NEAR" as never })],
    }));
    const api = createPriceAlertsApi({ get, delete: vi.fn() } as unknown as PriceAlertsHttp);
    expect(await api[name]()).toEqual([alert()]);
    expect(get).toHaveBeenCalledWith(path);
    get.mockResolvedValueOnce({} as never);
    expect(await api[name]()).toEqual([]);
  });

  it("cancels one alert by its escaped id, and many with the body given or {}", async () => {
    const del = vi.fn(async () => ({ deleted: 2 }));
    const api = createPriceAlertsApi({ get: vi.fn(), delete: del } as unknown as PriceAlertsHttp);
    await api.deletePriceAlert("a/b");
    expect(await api.deletePriceAlertsBulk({ symbol: "NVDA" })).toEqual({ deleted: 2 });
    await api.deletePriceAlertsBulk();
    expect(del.mock.calls).toEqual([
      ["/price-alerts/a%2Fb"],
      ["/price-alerts/bulk", { body: { symbol: "NVDA" } }],
      ["/price-alerts/bulk", { body: {} }],
    ]);
  });
});

describe("the bulk cancel's body on both transports", () => {
  beforeEach(() => {
    resetApiStateForTests();
    configureApiAuth({
      getAccessToken: () => "a1",
      getRefreshToken: () => "r1",
      onTokenRefreshed: async () => {},
      onAuthFailed: () => {},
    });
    useConnectivityStore.setState({ isOnline: true });
  });
  afterEach(() => {
    removeFakeShell();
    vi.unstubAllGlobals();
  });
  const client = (native: boolean) =>
    new ApiClient("https://api.test", {
      limiter: new RequestLimiter(8),
      transport: new TransportResolver(() => native),
    });

  it("the page's fetch sends the JSON body", async () => {
    const fetch = vi.fn(async (_url: string, _init?: RequestInit) => Response.json({ deleted: 1 }));
    vi.stubGlobal("fetch", fetch);
    const answer = await createPriceAlertsApi(client(false)).deletePriceAlertsBulk({ status: "TRIGGERED" });
    expect(answer).toEqual({ deleted: 1 });
    expect(fetch.mock.calls[0]![1]).toMatchObject({ method: "DELETE", body: '{"status":"TRIGGERED"}' });
  });

  it("the shell's HTTP commands carry the same bytes", async () => {
    const reply = new TextEncoder().encode('{"deleted":1}');
    let read = false;
    const { calls } = installFakeShell((cmd) => {
      if (cmd === "plugin:http|fetch") return 3;
      if (cmd === "plugin:http|fetch_send")
        return { status: 200, statusText: "", url: "", headers: [], rid: 4 };
      if (cmd === "plugin:http|fetch_read_body") {
        const flag = read ? 1 : 0;
        const bytes = read ? new Uint8Array() : reply;
        read = true;
        return Uint8Array.from([...bytes, flag]).buffer;
      }
      return null;
    });
    expect(await createPriceAlertsApi(client(true)).deletePriceAlertsBulk({ symbol: "NVDA" })).toEqual({
      deleted: 1,
    });
    const config = calls[0]!.args.clientConfig as { method: string; data: number[] };
    expect(config.method).toBe("DELETE");
    expect(new TextDecoder().decode(Uint8Array.from(config.data))).toBe('{"symbol":"NVDA"}');
  });
});

describe("priceAlertNotificationText", () => {
  it.each([
    ["ABOVE", 200.5, "AAPL up — alert triggered", "AAPL crossed above $200.5"],
    ["BELOW", 150, "AAPL down — alert triggered", "AAPL dropped below $150"],
    ["CHANGE_PCT_ABOVE", 3.125, "AAPL up — alert triggered", "AAPL up more than 3.125% on the day"],
    ["CHANGE_PCT_BELOW", -5, "AAPL down — alert triggered", "AAPL down more than -5% on the day"],
  ] as const)("%s %s", (condition, threshold, title, body) => {
    expect(priceAlertNotificationText(alert({ condition, threshold }))).toEqual({ title, body });
    expect(priceAlertNotificationText(alert({ condition, threshold, note: "Take profit" }))).toEqual({
      title,
      body: "Take profit",
    });
  });
});
