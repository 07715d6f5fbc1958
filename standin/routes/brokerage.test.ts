// @vitest-environment node
// The stand-in's brokerage routes over TLS: nothing linked answers 404, the consent page links the
// user and names the way back, the link survives a restart, and a disconnect removes it.
import { request as httpsRequest } from "node:https";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as auth from "./auth";
import * as brokerage from "./brokerage";

let env: TestStandin;

beforeAll(async () => {
  env = await startTestStandin([auth, brokerage]);
});
afterAll(() => env.close());

/** A plain GET of a page or image (not JSON): its status and headers. */
const rawGet = (url: string) =>
  new Promise<{ status: number; headers: Record<string, unknown> }>((resolve, reject) => {
    const req = httpsRequest(url, { ca: env.ca }, (res) => {
      res.resume();
      res.on("end", () => resolve({ status: res.statusCode ?? 0, headers: res.headers }));
    });
    req.on("error", reject);
    req.end();
  });

/** Opens the consent page as the browser would. */
const openConsent = async (url: string) => {
  const page = await rawGet(url);
  expect(page.status).toBe(200);
  expect(page.headers["x-brokerage-return"]).toBe("zuvo://brokerage/callback?status=SUCCESS");
};

describe("brokerage stand-in", () => {
  it("links through the consent page, keeps the link across a restart and forgets it on disconnect", async () => {
    const token = await env.signUp("linker@example.com");
    expect((await env.call("/brokerage/feature", { token })).json).toEqual({ enabled: true });
    for (const path of ["/brokerage/status", "/brokerage/accounts", "/brokerage/holdings"]) {
      expect((await env.call(path, { token })).status).toBe(404);
    }
    const { redirectURI } = (
      await env.call("/brokerage/connect-url", { method: "POST", token, body: { platform: "desktop" } })
    ).json as { redirectURI: string };
    expect(redirectURI).toMatch(/^https:\/\/.+\/brokerage\/consent\?token=/);
    await openConsent(redirectURI);

    await env.restart();
    const status = (await env.call("/brokerage/status", { token })).json as {
      connected: boolean;
      connectionId: string;
    };
    expect(status.connected).toBe(true);
    const holdings = (await env.call("/brokerage/holdings", { token })).json as {
      connected: { accounts: { brokerName: string }[]; byAccount: unknown[] };
      duplicates: string[];
    };
    expect(new Set(holdings.connected.accounts.map((a) => a.brokerName)).size).toBe(2);
    expect(holdings.connected.byAccount).toHaveLength(3);
    expect(holdings.duplicates).toEqual(["AAPL"]);

    const removed = await env.call(`/brokerage/connections/${status.connectionId}`, {
      method: "DELETE",
      token,
      body: {},
    });
    expect(removed.status).toBe(204);
    expect((await env.call("/brokerage/status", { token })).status).toBe(404);
  });

  it("a consent link works once and only for the user who asked", async () => {
    const alice = await env.signUp("alice-b@example.com");
    const bob = await env.signUp("bob-b@example.com");
    const { redirectURI } = (
      await env.call("/brokerage/connect-url", { method: "POST", token: alice, body: {} })
    ).json as { redirectURI: string };
    await openConsent(redirectURI);
    expect((await env.call("/brokerage/status", { token: alice })).status).toBe(200);
    expect((await env.call("/brokerage/status", { token: bob })).status).toBe(404);
    expect((await rawGet(redirectURI)).status).toBe(404);
  });

  it("serves logos but one, and partner offers with a landing address", async () => {
    const token = await env.signUp("logos@example.com");
    const { brokerages } = (await env.call("/brokerage/brokerages", { token })).json as {
      brokerages: { slug: string; squareLogoUrl: string }[];
    };
    const statuses = await Promise.all(brokerages.map(async (b) => (await rawGet(b.squareLogoUrl)).status));
    expect(statuses.filter((s) => s === 404)).toHaveLength(1);
    const click = await env.call("/affiliate/click", {
      method: "POST",
      token,
      body: { slug: "alpaca", surface: "desktop" },
    });
    expect((click.json as { url: string }).url).toMatch(/^https:\/\//);
  });
});
