// DELETE /users/me over TLS: the account, its tokens and what each module keeps of it go; other
// accounts keep theirs; the demo account is seeded again on the next start.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect, it, vi } from "vitest";
import { Router } from "../router";
import { startTestStandin, type TestStandin } from "../testing";
import * as activity from "./activity";
import { activityBookOf } from "./activityData";
import * as alerts from "./alerts";
import * as attachments from "./attachments";
import { attachmentBookOf } from "./attachments";
import * as auth from "./auth";
import * as briefing from "./briefing";
import { PRICE_ALERTS_DATA_FILE } from "./priceAlertsData";

let t: TestStandin;

beforeAll(async () => {
  t = await startTestStandin([auth, alerts, briefing, activity, attachments]);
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
  const activityBefore = activityBookOf(t.standin.router).itemsOf(goneId);
  const documents = attachmentBookOf(t.standin.router);
  documents.add(goneId, false, { name: "a.png", type: "image/png", size: 10 });
  expect(documents.docsOf(goneId, false)).toHaveLength(1);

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
  expect(activityBookOf(t.standin.router).itemsOf(goneId)).not.toBe(activityBefore);
  expect(documents.docsOf(goneId, false)).toEqual([]);
  expect((await t.call("/agents/cron", { token: kept })).json).toEqual([{ preset: "balanced" }]);
});

it("a module whose deletion hook throws is logged and the later modules still drop the user", () => {
  const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
  const router = new Router(t.standin.router.dataDir);
  const dropped: string[] = [];
  router.onUserDeleted(() => {
    throw new Error("disk full");
  });
  router.onUserDeleted((id) => dropped.push(id));
  router.runUserDeletedHooks("u-1");
  expect(dropped).toEqual(["u-1"]);
  expect(warn).toHaveBeenCalledWith("[standin] Dropping a deleted user's data failed:", "disk full");
  warn.mockRestore();
});

it("a deleted demo account is there again after a restart", async () => {
  const demo = await t.signInDemo();
  expect((await t.call("/users/me", { method: "DELETE", token: demo })).status).toBe(204);
  await t.restart();
  expect((await t.call("/auth/me", { token: await t.signInDemo() })).status).toBe(200);
});
