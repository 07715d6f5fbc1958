// @vitest-environment node
// Device tokens per user, and the messaging cloud's emulation in its own shapes.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as auth from "./auth";
import * as deviceTokens from "./deviceTokens";
import * as messaging from "./messaging";

let s: TestStandin;
beforeAll(async () => {
  s = await startTestStandin([auth, deviceTokens, messaging]);
});
afterAll(() => s.close());

const stored = async () =>
  (await s.call("/__standin/device-tokens")).json as Record<string, Array<{ token: string }>>;

describe("device tokens", () => {
  it("keeps each user's tokens, deletes only the bearer's, and refuses bad bodies", async () => {
    const a = await s.signUp("push-a@zuvo.test");
    const b = await s.signUp("push-b@zuvo.test");
    const post = (token: string, body: unknown) =>
      s.call("/users/me/device-tokens", { method: "POST", token, body });
    expect((await post(a, { token: "t1", platform: "desktop_web" })).status).toBe(201);
    expect((await post(a, { token: "t1", platform: "desktop_web" })).status).toBe(201);
    expect((await post(b, { token: "t2", platform: "web" })).status).toBe(201);
    expect((await post(a, { token: "t3", platform: "ios" })).status).toBe(400);
    expect((await post(a, { token: "", platform: "web" })).status).toBe(400);
    expect(
      (await s.call("/users/me/device-tokens", { method: "POST", body: { token: "x", platform: "web" } }))
        .status,
    ).toBe(401);
    expect(Object.values(await stored()).map((list) => list.map((entry) => entry.token))).toEqual([
      ["t1"],
      ["t2"],
    ]);

    expect(
      (await s.call("/users/me/device-tokens", { method: "DELETE", token: b, body: { token: "t1" } })).status,
    ).toBe(204);
    expect(
      (await s.call("/users/me/device-tokens", { method: "DELETE", token: a, body: { token: "t1" } })).status,
    ).toBe(204);
    expect(Object.values(await stored()).map((list) => list.map((entry) => entry.token))).toEqual([
      [],
      ["t2"],
    ]);
    await s.restart();
    expect(Object.values(await stored()).map((list) => list.map((entry) => entry.token))).toEqual([
      [],
      ["t2"],
    ]);
  });
});

describe("the messaging cloud emulation", () => {
  it("makes an installation, turns a subscription into a token and deletes it", async () => {
    const noKey = await s.call("/v1/projects/p/installations", { method: "POST", body: { fid: "f1" } });
    expect(noKey.status).toBe(403);
    const call = async (path: string, method: string, body?: unknown) =>
      (await s.call(path, { method, body, headers: { "x-goog-api-key": "k" } })).json;
    const installation = await call("/v1/projects/p/installations", "POST", { fid: "f1", appId: "a" });
    expect(installation).toMatchObject({ fid: "f1", authToken: { expiresIn: "604800s" } });
    const { token } = (await call("/v1/projects/p/registrations", "POST", {
      web: { endpoint: "https://push.test/1", auth: "a", p256dh: "p" },
    })) as { token: string };
    expect(token).toMatch(/^fcm-/);
    const listed = (await s.call("/__standin/messaging-registrations")).json as Array<{ token: string }>;
    expect(listed.map((entry) => entry.token)).toEqual([token]);
    await call(`/v1/projects/p/registrations/${token}`, "DELETE");
    expect((await s.call("/__standin/messaging-registrations")).json).toEqual([]);
  });
});
