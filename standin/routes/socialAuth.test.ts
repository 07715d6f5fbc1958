// @vitest-environment node
// Google and Apple sign-in on the stand-in: the poll answers 204 until the consent page completed
// the session of its state, then the tokens once; a failed consent answers 400 with its error.
import { readFileSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as auth from "./auth";

let t: TestStandin;
beforeAll(async () => {
  t = await startTestStandin([auth]);
});
/** The consent page is HTML, not JSON: its status and text. */
function consent(path: string): Promise<{ status: number; text: string }> {
  const ca = readFileSync(join(t.standin.router.dataDir, "..", "ca", "ca.pem"));
  return new Promise((resolve, reject) => {
    httpsRequest(`${t.standin.url}${path}`, { ca }, (res) => {
      let text = "";
      res.on("data", (c: Buffer) => {
        text += c.toString();
      });
      res.on("end", () => resolve({ status: res.statusCode ?? 0, text }));
    })
      .on("error", reject)
      .end();
  });
}

afterAll(async () => {
  await t.close();
});

describe("social sign-in", () => {
  it.each(["google", "apple"])("%s: pending, then the tokens once, then pending again", async (provider) => {
    const poll = () => t.call(`/auth/${provider}/poll?session=s-${provider}`);
    expect((await poll()).status).toBe(204);
    const state = encodeURIComponent(`s-${provider}|desktop|zuvo://auth-callback`);
    const page = await consent(`/auth/consent/${provider}?state=${state}&login_hint=${provider}@x.test`);
    expect(page.status).toBe(200);
    expect(page.text).toContain("Signed in");
    const done = await poll();
    expect(done.status).toBe(200);
    const body = done.json as { accessToken: string; refreshToken: string; user: { email: string } };
    expect(body.user.email).toBe(`${provider}@x.test`);
    expect((await t.call("/auth/me", { token: body.accessToken })).status).toBe(200);
    expect((await poll()).status).toBe(204);
  });

  it("a failed consent answers 400 with its error; a consent without state is refused", async () => {
    await consent("/auth/consent/google?state=s-bad%7Cdesktop&error=account_disabled");
    const answer = await t.call("/auth/google/poll?session=s-bad");
    expect(answer).toEqual({ status: 400, json: { error: "account_disabled" } });
    expect((await consent("/auth/consent/google")).status).toBe(400);
  });
});
