import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ATTRIBUTION_SUMMARY_KEY, readAcquisition, SIGNUP_SENT_KEY } from "./acquisition";
import { fakeAcquisitionEnv } from "./acquisitionTesting";
import {
  ATTRIBUTION_CLAIMED_KEY,
  type AttributionClaimerDeps,
  type ClaimPlatform,
  createAttributionClaimer,
  createSignupReporter,
} from "./attribution";
import { ANALYTICS_OPT_OUT_KEY } from "./constants";

const BASE = "https://api.test";
const posts: { path: string; body: Record<string, unknown>; authorization: string | null }[] = [];
let status = 200;
const server = setupServer(
  http.post(`${BASE}/:area/:what`, async ({ request, params }) => {
    posts.push({
      path: `/${params.area}/${params.what}`,
      body: (await request.json()) as Record<string, unknown>,
      authorization: request.headers.get("authorization"),
    });
    return status === 200
      ? HttpResponse.json({ acquisitionSource: "download_page", matched: true })
      : HttpResponse.json({ message: "no" }, { status });
  }),
);
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => {
  posts.length = 0;
  status = 200;
});
afterAll(() => server.close());

const http$ = { transport: async () => fetch, baseUrl: BASE };

describe("sign-up report", () => {
  function reporter(page = fakeAcquisitionEnv("?utm_source=news%20letter")) {
    return {
      page,
      report: createSignupReporter({
        ...http$,
        env: page.env,
        readAcquisition: () => readAcquisition(page.env),
      }),
    };
  }

  it("reports a new user once per device, never a guest, and tries again on the next load after a failure", async () => {
    const { page, report } = reporter();
    page.store.set(
      "zuvo:acquisition-v1",
      JSON.stringify({ v: 1, first: { utm_source: "newsletter" }, last: {} }),
    );
    await report({ id: "g1", role: "GUEST" }, "tok-g");
    expect(posts).toEqual([]);

    status = 503;
    await report({ id: "u1", role: "USER" }, "tok-1");
    await report({ id: "u1", role: "USER" }, "tok-1");
    expect(posts).toHaveLength(1);
    expect(page.store.get(SIGNUP_SENT_KEY)).toBeUndefined();

    // The next page load: a fresh reporter on the same device.
    status = 200;
    const nextLoad = createSignupReporter({
      ...http$,
      env: page.env,
      readAcquisition: () => readAcquisition(page.env),
    });
    await nextLoad({ id: "u1", role: "USER" }, "tok-1");
    expect(posts[1]).toEqual({
      path: "/attribution/signup",
      body: { acquisitionSource: "newsletter", utmSource: "newsletter" },
      authorization: "Bearer tok-1",
    });
    expect(page.store.get(SIGNUP_SENT_KEY)).toBe("u1");
    await createSignupReporter({ ...http$, env: page.env, readAcquisition: () => readAcquisition(page.env) })(
      { id: "u1" },
      "tok-1",
    );
    expect(posts).toHaveLength(2);
  });

  it("sends nothing while opted out or without a known source", async () => {
    const { page, report } = reporter();
    page.store.set("zuvo:acquisition-v1", JSON.stringify({ v: 1, first: { utm_source: "a" }, last: {} }));
    page.store.set(ANALYTICS_OPT_OUT_KEY, "true");
    await report({ id: "u1" }, "t");
    const bare = reporter(fakeAcquisitionEnv());
    await bare.report({ id: "u2" }, "t");
    expect(posts).toEqual([]);
  });
});

describe("attribution claim", () => {
  function claimer(over: Partial<AttributionClaimerDeps> = {}, platform: ClaimPlatform = "windows") {
    const page = fakeAcquisitionEnv();
    let pending: string | null = "tok-secret";
    const claimerDeps: AttributionClaimerDeps = {
      ...http$,
      env: page.env,
      platform: () => platform,
      accessToken: () => "access-1",
      takeToken: () => {
        const token = pending;
        pending = null;
        return token;
      },
      appVersion: async () => "1.1.23",
      locale: () => "en-US",
      timezone: () => "Europe/Berlin",
      screen: () => "1920x1080",
      distribution: "win_exe",
      appInstanceId: async () => "inst-1",
      now: () => 1_700_000_000_000,
      ...over,
    };
    return { page, claimer: createAttributionClaimer(claimerDeps) };
  }

  it("posts once when asked twice at once, and keeps the answer", async () => {
    const { page, claimer: c } = claimer();
    await Promise.all([c.claimAttribution(), c.claimAttribution()]);
    expect(posts).toEqual([
      {
        path: "/attribution/claim",
        body: {
          token: "tok-secret",
          fingerprint: {
            os: "windows",
            locale: "en-US",
            timezone: "Europe/Berlin",
            screen: "1920x1080",
            appVersion: "1.1.23",
            distribution: "win_exe",
          },
        },
        authorization: "Bearer access-1",
      },
    ]);
    expect(JSON.parse(page.store.get(ATTRIBUTION_SUMMARY_KEY) ?? "")).toMatchObject({ matched: true });
    expect(page.store.get(ATTRIBUTION_CLAIMED_KEY)).toBe("1700000000000");
    await c.claimAttribution();
    expect(posts).toHaveLength(1);
  });

  it("after an error status tries again at the next sign-in, without the token the first try took", async () => {
    const log = vi.spyOn(console, "log");
    const warn = vi.spyOn(console, "warn");
    const { page, claimer: c } = claimer();
    status = 500;
    await c.claimAttribution();
    expect(page.store.has(ATTRIBUTION_CLAIMED_KEY)).toBe(false);
    status = 200;
    await c.claimAttribution();
    expect(posts.map((p) => "token" in p.body)).toEqual([true, false]);
    expect(page.store.has(ATTRIBUTION_CLAIMED_KEY)).toBe(true);
    expect(JSON.stringify([...log.mock.calls, ...warn.mock.calls])).not.toContain("tok-secret");
  });

  it("clears its in-flight mark when a sign-in has no token yet, or the transport fails", async () => {
    let access: string | null = null;
    let broken = true;
    const { claimer: c } = claimer({
      accessToken: () => access,
      transport: async () => {
        if (broken) throw new Error("down");
        return fetch;
      },
    });
    await c.claimAttribution();
    access = "access-2";
    await c.claimAttribution();
    broken = false;
    await c.claimAttribution();
    expect(posts).toHaveLength(1);
  });

  it("on Linux marks itself done and sends neither the claim nor the installation id", async () => {
    const { page, claimer: c } = claimer({}, "linux");
    await c.claimAttribution();
    await c.registerFirebaseInstanceId();
    expect(posts).toEqual([]);
    expect(page.store.get(ATTRIBUTION_CLAIMED_KEY)).toBe("1700000000000");
  });

  it("registers the installation id once per page load, whatever the status", async () => {
    status = 500;
    const { claimer: c } = claimer({}, "macos");
    await c.registerFirebaseInstanceId();
    await c.registerFirebaseInstanceId();
    expect(posts).toEqual([
      {
        path: "/analytics/firebase-instance-id",
        body: { appInstanceId: "inst-1", platform: "macos" },
        authorization: "Bearer access-1",
      },
    ]);
    const none = claimer({ appInstanceId: async () => null }, "windows").claimer;
    await none.registerFirebaseInstanceId();
    expect(posts).toHaveLength(1);
  });
});
