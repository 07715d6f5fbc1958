// @vitest-environment node
// The stand-in's analytics routes over TLS: batches and single reports are accepted, malformed
// bodies refused, and each user's opt-out is kept across a restart.
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as analytics from "./analytics";
import { ANALYTICS_DATA_FILE, AnalyticsData, ATTRIBUTION_DATA_FILE, AttributionData } from "./analytics";
import * as auth from "./auth";

let env: TestStandin;

beforeAll(async () => {
  env = await startTestStandin([auth, analytics]);
});

afterAll(() => env.close());

const userId = async (token: string) => ((await env.call("/auth/me", { token })).json as { id: string }).id;
const stored = () => new AnalyticsData(join(env.standin.router.dataDir, ANALYTICS_DATA_FILE));

describe("analytics stand-in", () => {
  it.each([
    [
      { events: [{ eventId: "1", event: "app_open", metadata: {}, timestamp: "2025-01-01T00:00:00.000Z" }] },
      1,
    ],
    [{ events: [] }, 0],
    [{ event: "ai_content_reported", metadata: { messageId: "m1" } }, 1],
  ])("accepts %j, signed in or not, and keeps the body in the log", async (body, accepted) => {
    expect(await env.call("/analytics/event", { method: "POST", body })).toEqual({
      status: 200,
      json: { accepted },
    });
    const last = env.standin.log().at(-1)!;
    expect(JSON.parse(last.body)).toEqual(body);
  });

  it.each([
    [{ events: [{ metadata: {} }] }],
    [{ events: "x" }],
    [[]],
    ["text"],
  ])("refuses the body %j", async (body) => {
    const answer = await env.call("/analytics/event", { method: "POST", body });
    expect(answer).toEqual({
      status: 400,
      json: { message: "events must be a list of events with a name each", statusCode: 400 },
    });
  });

  it("keeps each user's opt-out apart and across a restart", async () => {
    const alice = await env.signUp("alice@example.com");
    const bob = await env.signUp("bob@example.com");
    expect((await env.call("/analytics/opt-out", { method: "POST", body: { optedOut: true } })).status).toBe(
      401,
    );
    expect(
      (await env.call("/analytics/opt-out", { method: "POST", token: alice, body: { optedOut: "yes" } }))
        .json,
    ).toEqual({ message: "optedOut must be true or false", statusCode: 400 });
    expect(
      await env.call("/analytics/opt-out", { method: "POST", token: alice, body: { optedOut: true } }),
    ).toEqual({ status: 200, json: { optedOut: true } });
    const [aliceId, bobId] = [await userId(alice), await userId(bob)];

    await env.restart();
    expect(stored().optedOut(aliceId)).toBe(true);
    expect(stored().optedOut(bobId)).toBe(false);
    // The restarted stand-in writes the whole file again: Alice's choice must still be in it.
    const bobAgain = await env.signIn("bob@example.com", "password-1");
    await env.call("/analytics/opt-out", { method: "POST", token: bobAgain, body: { optedOut: true } });
    expect([stored().optedOut(aliceId), stored().optedOut(bobId)]).toEqual([true, true]);
    const aliceAgain = await env.signIn("alice@example.com", "password-1");
    await env.call("/analytics/opt-out", { method: "POST", token: aliceAgain, body: { optedOut: false } });
    expect([stored().optedOut(aliceId), stored().optedOut(bobId)]).toEqual([false, true]);
  });

  it("accepts a session ping with a device id, signed in or not", async () => {
    const body = { deviceId: "dev-1", app: "zuvo_terminal", platform: "linux" };
    expect(await env.call("/sessions/ping", { method: "POST", body })).toEqual({
      status: 200,
      json: { ok: true },
    });
    expect(
      (await env.call("/sessions/ping", { method: "POST", body: { app: "zuvo_terminal" } })).status,
    ).toBe(400);
  });

  it("keeps a user's first sign-up report across a restart and the installation ids per platform", async () => {
    const carol = await env.signUp("carol@example.com");
    const report = { acquisitionSource: "newsletter", utmSource: "newsletter" };
    expect((await env.call("/attribution/signup", { method: "POST", body: report })).status).toBe(401);
    expect((await env.call("/attribution/signup", { method: "POST", token: carol, body: {} })).status).toBe(
      400,
    );
    const first = await env.call("/attribution/signup", { method: "POST", token: carol, body: report });
    expect(first).toEqual({ status: 200, json: { recorded: true } });
    const again = { acquisitionSource: "x", twclid: "t1" };
    expect(
      (await env.call("/attribution/signup", { method: "POST", token: carol, body: again })).json,
    ).toEqual({
      recorded: false,
    });
    const instance = { appInstanceId: "inst-1", platform: "windows" };
    expect(
      (await env.call("/analytics/firebase-instance-id", { method: "POST", token: carol, body: instance }))
        .status,
    ).toBe(200);
    const id = await userId(carol);
    await env.restart();
    expect(new AttributionData(join(env.standin.router.dataDir, ATTRIBUTION_DATA_FILE)).of(id)).toEqual({
      signup: report,
      instanceIds: { windows: "inst-1" },
    });
  });

  it("answers a claim with a summary that matches only with a token", async () => {
    const dave = await env.signUp("dave@example.com");
    const fingerprint = { os: "windows", locale: "en-US", timezone: "UTC", screen: "1920x1080" };
    const claim = (body: unknown) => env.call("/attribution/claim", { method: "POST", token: dave, body });
    expect((await claim({ token: "camp-spring", fingerprint })).json).toEqual({
      matched: true,
      acquisitionSource: "download_page",
      acquisitionMedium: "website",
      acquisitionCampaign: "spring",
    });
    expect((await claim({ fingerprint })).json).toEqual({ matched: false, acquisitionSource: null });
    expect((await claim({ token: "t" })).status).toBe(400);
  });
});
