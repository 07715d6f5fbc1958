// DELETE /users/me over TLS: the account, its tokens and what each module keeps of it go; other
// accounts keep theirs; the demo account is seeded again on the next start.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as alerts from "./alerts";
import * as auth from "./auth";
import * as briefing from "./briefing";
import { PRICE_ALERTS_DATA_FILE } from "./priceAlertsData";

let t: TestStandin;

beforeAll(async () => {
  t = await startTestStandin([auth, alerts, briefing]);
});
afterAll(() => t.close());

const storedUsers = (file: string) =>
  Object.keys(
    (JSON.parse(readFileSync(join(t.standin.router.dataDir, file), "utf8")) as { users: object }).users,
  );

it("removes the account, its tokens and its files; another account keeps its data", async () => {
  expect((await t.call("/users/me", { method: "DELETE" })).status).toBe(401);
  const gone = await t.signUp("gone@example.com");
  const kept = await t.signUp("kept@example.com");
  for (const token of [gone, kept]) {
    await t.call("/price-alerts", { token });
    await t.call("/agents/cron", { method: "POST", token, body: { preset: "balanced" } });
  }
  const goneId = ((await t.call("/auth/me", { token: gone })).json as { id: string }).id;
  expect(storedUsers(PRICE_ALERTS_DATA_FILE)).toContain(goneId);

  expect((await t.call("/users/me", { method: "DELETE", token: gone })).status).toBe(204);
  expect((await t.call("/price-alerts", { token: gone })).status).toBe(401);
  expect(
    (
      await t.call("/auth/login", {
        method: "POST",
        body: { email: "gone@example.com", password: "password-1" },
      })
    ).status,
  ).toBe(401);
  expect(storedUsers(PRICE_ALERTS_DATA_FILE)).not.toContain(goneId);
  expect(storedUsers(briefing.BRIEFING_DATA_FILE)).not.toContain(goneId);
  expect((await t.call("/agents/cron", { token: kept })).json).toEqual([{ preset: "balanced" }]);
});

it("a deleted demo account is there again after a restart", async () => {
  const demo = await t.signInDemo();
  expect((await t.call("/users/me", { method: "DELETE", token: demo })).status).toBe(204);
  await t.restart();
  expect((await t.call("/auth/me", { token: await t.signInDemo() })).status).toBe(200);
});
