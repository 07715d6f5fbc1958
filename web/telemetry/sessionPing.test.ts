// @vitest-environment node
import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { createSessionPing, SESSION_PING_INTERVAL_MS, type SessionPingDeps } from "./sessionPing";

const pings: { body: unknown; authorization: string | null }[] = [];
const server = setupServer(
  http.post("https://api.test/sessions/ping", async ({ request }) => {
    pings.push({ body: await request.json(), authorization: request.headers.get("authorization") });
    return HttpResponse.json({ ok: true });
  }),
);
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  pings.length = 0;
  vi.useRealTimers();
});
afterAll(() => server.close());

const settle = () => new Promise((resolve) => setImmediate(resolve));

// Waits on the real event loop only: the fake interval must not move while the request settles.
async function pingsReach(count: number) {
  for (let turn = 0; turn < 200 && pings.length < count; turn++) await settle();
  expect(pings).toHaveLength(count);
}

function ping(over: Partial<SessionPingDeps> = {}) {
  return createSessionPing({
    transport: async () => fetch,
    baseUrl: "https://api.test",
    deviceId: () => "dev-1",
    platform: "linux",
    accessToken: async () => null,
    isHidden: () => false,
    ...over,
  });
}

describe("session ping", () => {
  it("pings at once and every five minutes, with the bearer only when signed in", async () => {
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    let token: string | null = null;
    const stop = ping({ accessToken: async () => token }).startSessionPing();
    await pingsReach(1);
    expect(pings[0]).toEqual({
      body: { deviceId: "dev-1", app: "zuvo_terminal", platform: "linux" },
      authorization: null,
    });
    token = "tok-1";
    vi.advanceTimersByTime(SESSION_PING_INTERVAL_MS - 1);
    await settle();
    expect(pings).toHaveLength(1);
    vi.advanceTimersByTime(1);
    await pingsReach(2);
    expect(pings[1]?.authorization).toBe("Bearer tok-1");
    stop();
    vi.advanceTimersByTime(SESSION_PING_INTERVAL_MS * 3);
    await settle();
    expect(pings).toHaveLength(2);
  });

  it("sends nothing for an hour hidden, and one ping at the first tick after that", async () => {
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    let hidden = true;
    const stop = ping({ isHidden: () => hidden }).startSessionPing();
    vi.advanceTimersByTime(60 * 60_000);
    await settle();
    expect(pings).toHaveLength(0);
    hidden = false;
    vi.advanceTimersByTime(SESSION_PING_INTERVAL_MS);
    await pingsReach(1);
    await settle();
    expect(pings).toHaveLength(1);
    stop();
  });

  it("skips without a device id and swallows a failing transport or token", async () => {
    await ping({ deviceId: () => null }).pingSession();
    expect(pings).toHaveLength(0);
    await expect(
      ping({
        transport: async () => {
          throw new Error("down");
        },
      }).pingSession(),
    ).resolves.toBeUndefined();
    await ping({
      accessToken: async () => {
        throw new Error("store gone");
      },
    }).pingSession();
    expect(pings).toEqual([{ body: expect.objectContaining({ deviceId: "dev-1" }), authorization: null }]);
  });
});
