// @vitest-environment node
// The stand-in's price alerts and notification inbox over TLS: the four every user starts with,
// the triggered-unread read, single and bulk cancels, the inbox's read mark, the price path's
// firings, and the seed of rules fired at chosen times.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { AlertRule, InboxAnswer, PriceAlert } from "../../web/alerts/types";
import { startTestStandin, type TestStandin } from "../testing";
import * as alerts from "./alerts";
import * as auth from "./auth";
import { authServiceFor } from "./auth";
import { DEMO_EMAIL } from "./authData";
import { PRICE_ALERT_LIMIT, PRICE_ALERTS_DATA_FILE, PriceAlertsData } from "./priceAlertsData";

let t: TestStandin;

beforeAll(async () => {
  t = await startTestStandin([auth, alerts]);
});
afterAll(async () => {
  await t.close();
});

const alertsOf = (json: unknown) => (json as { alerts: (PriceAlert & { status: string })[] }).alerts;
const fire = (alertId: string) =>
  t.call("/__standin/price-alerts/fire", { method: "POST", body: { alertId } });

describe("price-alert routes", () => {
  it("refuses a request without a signed-in user", async () => {
    expect((await t.call("/price-alerts")).status).toBe(401);
    expect((await t.call("/notifications/inbox")).status).toBe(401);
  });

  it("starts every user with five alerts; a fired one is read as triggered and unread", async () => {
    const token = await t.signUp("pa-list@example.com");
    const all = alertsOf((await t.call("/price-alerts", { token })).json);
    expect(all.map((a) => [a.symbol, a.condition, a.threshold, a.note ?? null])).toEqual([
      ["AAPL", "ABOVE", 200.5, null],
      ["AAPL", "BELOW", 150, null],
      ["TSLA", "BELOW", 150, "Watch for a support break"],
      ["NVDA", "CHANGE_PCT_ABOVE", 3, null],
      ["BTC-USD", "CHANGE_PCT_BELOW", -5, null],
    ]);
    expect(alertsOf((await t.call("/price-alerts?status=triggered_unread", { token })).json)).toEqual([]);
    expect((await fire(all[1]!.id)).status).toBe(200);
    const triggered = alertsOf((await t.call("/price-alerts?status=triggered_unread", { token })).json);
    expect(triggered.map((a) => [a.id, a.status])).toEqual([[all[1]!.id, "TRIGGERED"]]);
    expect((await t.call("/price-alerts/limits", { token })).json).toEqual({
      isUnlimited: false,
      activeCount: 4,
      limit: PRICE_ALERT_LIMIT,
    });
    expect((await t.call("/price-alerts?status=ACTIVE", { token })).status).toBe(400);
    expect((await fire("pa_nope")).status).toBe(404);
  });

  it("cancels one alert, and others by each bulk body; any other body is refused", async () => {
    const token = await t.signUp("pa-delete@example.com");
    const symbols = async () =>
      alertsOf((await t.call("/price-alerts", { token })).json).map((a) => a.symbol);
    const [aapl, , tsla] = alertsOf((await t.call("/price-alerts", { token })).json);
    expect((await t.call(`/price-alerts/${aapl!.id}`, { method: "DELETE", token })).status).toBe(204);
    expect((await t.call(`/price-alerts/${aapl!.id}`, { method: "DELETE", token })).status).toBe(404);

    for (const body of [{ status: "ACTIVE" }, { symbol: "" }, { symbol: "NVDA", status: "TRIGGERED" }, [1]]) {
      const refused = await t.call("/price-alerts/bulk", { method: "DELETE", body, token });
      expect([JSON.stringify(body), refused.status]).toEqual([JSON.stringify(body), 400]);
    }
    expect((await t.call("/price-alerts/bulk", { method: "DELETE", token })).status).toBe(400);

    await fire(tsla!.id);
    const bulk = (body: unknown) => t.call("/price-alerts/bulk", { method: "DELETE", body, token });
    expect((await bulk({ status: "TRIGGERED" })).json).toEqual({ deleted: 1 });
    expect(await symbols()).toEqual(["AAPL", "NVDA", "BTC-USD"]);
    expect((await bulk({ symbol: "nvda" })).json).toEqual({ deleted: 1 });
    expect(await symbols()).toEqual(["AAPL", "BTC-USD"]);
    expect((await bulk({})).json).toEqual({ deleted: 2 });
    expect(await symbols()).toEqual([]);
  });

  it("reads the inbox of five, two read, and marks the rest read keeping the earlier times", async () => {
    const token = await t.signUp("inbox@example.com");
    const first = (await t.call("/notifications/inbox", { token })).json as InboxAnswer;
    expect(first.items).toHaveLength(5);
    expect(new Set(first.items.map((i) => i.category)).size).toBe(3);
    expect(first.unreadCount).toBe(3);
    const earlier = first.items.filter((i) => i.readAt !== null).map((i) => [i.id, i.readAt]);
    expect(earlier).toHaveLength(2);

    expect(
      (await t.call("/notifications/inbox/read", { method: "POST", body: { ids: [] }, token })).status,
    ).toBe(400);
    expect(
      (await t.call("/notifications/inbox/read", { method: "POST", body: { all: true }, token })).json,
    ).toEqual({ updated: 3 });
    const after = (await t.call("/notifications/inbox", { token })).json as InboxAnswer;
    expect(after.unreadCount).toBe(0);
    expect(after.items.every((i) => i.readAt !== null)).toBe(true);
    for (const [id, readAt] of earlier) expect(after.items.find((i) => i.id === id)?.readAt).toBe(readAt);
  });

  it("seeds a user's rules fired yesterday, twice at one time today and at a time that does not parse", async () => {
    const token = await t.signUp("seeded@example.com");
    const seeded = await t.call("/__standin/alerts/seed-fired", {
      method: "POST",
      body: { email: "seeded@example.com" },
    });
    expect(seeded.status).toBe(200);
    const rules = ((await t.call("/alert-rules?status=TRIGGERED", { token })).json as { rules: AlertRule[] })
      .rules;
    const times = rules.map((r) => r.triggeredAt!);
    expect(rules).toHaveLength(4);
    const day = 86_400_000;
    const now = Date.now();
    expect(now - Date.parse(times[0]!)).toBeGreaterThanOrEqual(day - 5_000);
    expect(times[1]).toBe(times[2]);
    expect(Date.parse(times[1]!)).toBeGreaterThan(Math.floor(now / day) * day);
    expect(Number.isNaN(Date.parse(times[3]!))).toBe(true);
    expect(
      (
        await t.call("/__standin/alerts/seed-fired", {
          method: "POST",
          body: { email: "nobody@example.com" },
        })
      ).status,
    ).toBe(404);
  });
});

describe("price alerts on the price path", () => {
  it("the demo account's are on the path from the start, before any request", () => {
    const demo = authServiceFor(t.standin.router)?.data.findByEmail(DEMO_EMAIL);
    const file = join(t.standin.router.dataDir, PRICE_ALERTS_DATA_FILE);
    const stored = JSON.parse(readFileSync(file, "utf8")) as { users: Record<string, PriceAlert[]> };
    expect(stored.users[demo!.id]?.map((alert) => alert.symbol)).toEqual([
      "AAPL",
      "AAPL",
      "TSLA",
      "NVDA",
      "BTC-USD",
    ]);
  });

  it("fire when their condition becomes true from one step to the next, once", () => {
    const dir = mkdtempSync(join(tmpdir(), "standin-price-alerts-"));
    try {
      const data = new PriceAlertsData(join(dir, "price-alerts.json"), () => 0);
      const listed = data.list("u1", null);
      if (!listed.ok) throw new Error("no list");
      const ids = Object.fromEntries(listed.value.alerts.map((a) => [a.symbol, a.id]));
      // Already above at the start, AAPL never crosses; NVDA's day change rises past 3 % at step 1.
      expect(data.check(1)).toEqual([ids.NVDA]);
      const fired = [2, 3, 4, 5, 6, 7, 8].flatMap((step) => data.check(step));
      expect(fired).toEqual([]);
      const triggered = data.list("u1", "triggered_unread");
      expect(triggered.ok && triggered.value.alerts.map((a) => a.symbol)).toEqual(["NVDA"]);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
