// @vitest-environment node
// The stand-in's alert-rule routes over TLS: per-user rules that survive a restart, the limit, the
// demo rules on their seeded price path, and the control action that fires a rule now.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { AlertRule } from "../../web/alerts/types";
import { startTestStandin, type TestStandin } from "../testing";
import * as alerts from "./alerts";
import { ALERT_RULE_LIMIT, AlertRulesData, conditionHolds } from "./alertsData";
import * as auth from "./auth";

let t: TestStandin;
let badToken: string | undefined;

beforeAll(async () => {
  t = await startTestStandin([auth, alerts]);
});
afterAll(async () => {
  await t.close();
});

const rulesOf = (json: unknown) => (json as { rules: AlertRule[] }).rules;
const ruleOf = (json: unknown) => (json as { rule: AlertRule }).rule;
const nvda = { symbol: "nvda", operator: "GT", threshold: 1_000_000, message: "  far away " };

describe("alert-rule routes", () => {
  it("refuses a request without a signed-in user", async () => {
    expect((await t.call("/alert-rules")).status).toBe(401);
  });

  it("creates, reads, changes, archives and deletes a user's rules, apart from other users", async () => {
    const alice = await t.signUp("alice@example.com");
    const bob = await t.signUp("bob@example.com");
    const created = await t.call("/alert-rules", { method: "POST", body: nvda, token: alice });
    expect(created.status).toBe(201);
    const rule = ruleOf(created.json);
    expect(rule).toMatchObject({
      symbol: "NVDA",
      operator: "GT",
      message: "far away",
      status: "ACTIVE",
      triggerCount: 0,
      deliverPush: true,
      deliverEmail: false,
    });
    expect(rulesOf((await t.call("/alert-rules", { token: bob })).json)).toEqual([]);
    expect((await t.call(`/alert-rules/${rule.id}`, { token: bob })).status).toBe(404);
    expect(ruleOf((await t.call(`/alert-rules/${rule.id}`, { token: alice })).json).id).toBe(rule.id);

    const paused = await t.call(`/alert-rules/${rule.id}`, {
      method: "PATCH",
      body: { status: "PAUSED", threshold: null, message: "" },
      token: alice,
    });
    expect(ruleOf(paused.json)).toMatchObject({ status: "PAUSED", threshold: 1_000_000, message: null });
    expect(
      rulesOf((await t.call("/alert-rules?status=PAUSED&symbol=nvda", { token: alice })).json),
    ).toHaveLength(1);
    expect(rulesOf((await t.call("/alert-rules?symbol=AAPL", { token: alice })).json)).toEqual([]);

    await t.call(`/alert-rules/${rule.id}`, { method: "PATCH", body: { status: "ARCHIVED" }, token: alice });
    expect(rulesOf((await t.call("/alert-rules", { token: alice })).json)).toEqual([]);
    expect(rulesOf((await t.call("/alert-rules?status=ARCHIVED", { token: alice })).json)).toHaveLength(1);
    expect((await t.call(`/alert-rules/${rule.id}`, { method: "DELETE", token: alice })).status).toBe(204);
    expect((await t.call(`/alert-rules/${rule.id}`, { method: "DELETE", token: alice })).status).toBe(404);
  });

  it.each([
    [{ ...nvda, symbol: "" }, "symbol is required"],
    [{ ...nvda, operator: "NEAR" }, "operator must be one of"],
    [{ ...nvda, threshold: "12" }, "threshold must be a number"],
    [{ ...nvda, message: "m".repeat(501) }, "message must be at most 500 characters"],
    [{ ...nvda, deliverPush: "yes" }, "deliverPush must be true or false"],
    [[1, 2], "body must be an alert rule"],
  ])("refuses the rule %j", async (body, message) => {
    badToken ??= await t.signUp("bad@example.com");
    const token = badToken;
    const answer = await t.call("/alert-rules", { method: "POST", body, token });
    expect(answer.status).toBe(400);
    expect((answer.json as { message: string }).message).toContain(message);
  });

  it("holds to the limit and counts it in the limits answer", async () => {
    const token = await t.signUp("full@example.com");
    for (let n = 0; n < ALERT_RULE_LIMIT; n++) {
      expect((await t.call("/alert-rules", { method: "POST", body: nvda, token })).status).toBe(201);
    }
    const refused = await t.call("/alert-rules", { method: "POST", body: nvda, token });
    expect(refused.status).toBe(403);
    expect((await t.call("/alert-rules/limits", { token })).json).toEqual({
      isUnlimited: false,
      remaining: 0,
      activeCount: ALERT_RULE_LIMIT,
      limit: ALERT_RULE_LIMIT,
    });
  });

  it("fires a rule on the control action, and keeps it across a restart", async () => {
    const token = await t.signUp("fire@example.com");
    const rule = ruleOf((await t.call("/alert-rules", { method: "POST", body: nvda, token })).json);
    const fire = () => t.call("/__standin/alerts/fire", { method: "POST", body: { ruleId: rule.id } });
    expect(ruleOf((await fire()).json)).toMatchObject({ status: "TRIGGERED", triggerCount: 1 });
    expect(
      (await t.call("/__standin/alerts/fire", { method: "POST", body: { ruleId: "nope" } })).status,
    ).toBe(404);
    expect((await t.call("/__standin/alerts/fire", { method: "POST" })).status).toBe(400);

    await t.restart();
    const again = await t.signIn("fire@example.com", "password-1");
    const triggered = rulesOf((await t.call("/alert-rules?status=TRIGGERED", { token: again })).json);
    expect(triggered.map((r) => [r.id, r.triggerCount])).toEqual([[rule.id, 1]]);
    expect(ruleOf((await fire()).json).triggerCount).toBe(2);
  });

  it("seeds the demo account's four rules", async () => {
    const token = await t.signInDemo();
    const rules = rulesOf((await t.call("/alert-rules", { token })).json);
    expect(rules.map((r) => [r.symbol, r.operator, r.status])).toEqual([
      ["NVDA", "GT", "ACTIVE"],
      ["AAPL", "LT", "ACTIVE"],
      ["BTC-USD", "CHANGE_GT", "ACTIVE"],
      ["MSFT", "GT", "PAUSED"],
    ]);
    expect(rules[1]!.message).not.toBeNull();
  });
});

describe("the price path", () => {
  it("fires the demo's NVDA rule within four checks, and only that one", () => {
    const dir = mkdtempSync(join(tmpdir(), "standin-alerts-"));
    try {
      const data = new AlertRulesData(join(dir, "alert-rules.json"), () => 0);
      for (let n = 0; n < 7; n++) data.check();
      const demo = { id: "demo-user", demo: true };
      const [first] = (data.list(demo, null, null) as { ok: true; value: { rules: AlertRule[] } }).value
        .rules;
      const fired: string[][] = [];
      for (let n = 0; n < 4; n++) fired.push(data.check());
      expect(fired.flat()).toEqual([first!.id]);
      // The same seed fires at the same step again.
      const replay = new AlertRulesData(join(dir, "other.json"), () => 0);
      for (let n = 0; n < 7; n++) replay.check();
      replay.list(demo, null, null);
      const again: string[][] = [];
      for (let n = 0; n < 4; n++) again.push(replay.check());
      expect(again.map((ids) => ids.length)).toEqual(fired.map((ids) => ids.length));
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  it.each([
    ["GT", 100, 101, 99, true],
    ["GT", 100, 100, 99, false],
    ["LT", 100, 99, 101, true],
    ["CROSSES_UP", 100, 100, 99, true],
    ["CROSSES_UP", 100, 101, 100.5, false],
    ["CROSSES_DN", 100, 99, 101, true],
    ["CROSSES_DN", 100, 99, 99.5, false],
  ] as const)("%s %s at %s after %s -> %s", (operator, threshold, price, previous, holds) => {
    expect(conditionHolds({ symbol: "NVDA", operator, threshold }, price, previous)).toBe(holds);
  });
});
