// @vitest-environment node
// The start-up configuration: the usual answer, the scripted ones, and dismissals.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as appConfig from "./appConfig";

let t: TestStandin;
beforeAll(async () => {
  t = await startTestStandin([appConfig]);
});
afterAll(() => t.close());
beforeEach(() => t.call("/__standin/app-config", { method: "DELETE" }));

const config = async () => t.call("/app/config?app=zuvo_terminal&platform=web&version=0.0.0&locale=en");
const script = (body: unknown) => t.call("/__standin/app-config", { method: "POST", body });

describe("app config route", () => {
  it("answers ok with a dismissible once-forever announcement, and takes its dismissal", async () => {
    const { status, json } = await config();
    expect(status).toBe(200);
    expect(json).toMatchObject({
      versionStatus: "ok",
      forceUpdate: null,
      optionsFlowEnabled: true,
      announcement: { id: appConfig.WELCOME_ANNOUNCEMENT_ID, mode: "once_forever", dismissible: true },
    });
    expect((json as { announcement: { bodyMarkdown: string } }).announcement.bodyMarkdown).toMatch(
      /- \*\*.+\*\*[\s\S]*\]\(https:\/\//,
    );
    const dismissed = await t.call(`/app/announcement/${encodeURIComponent("a b/c")}/dismiss`, {
      method: "POST",
    });
    expect(dismissed.status).toBe(204);
  });

  it.each([
    [
      { scenario: "forced-update", dismissible: false },
      { forceUpdate: { dismissible: false }, announcement: null },
    ],
    [
      { scenario: "forced-update", ctaUrl: "https://zuvo.example/get" },
      { forceUpdate: { dismissible: true, ctaUrl: "https://zuvo.example/get" } },
    ],
    [{ scenario: "hero" }, { announcement: { presentation: "hero", mode: "every_open" } }],
    [{ scenario: "update-required" }, { announcement: { type: "update_required" } }],
    [{ scenario: "options-flow-off" }, { optionsFlowEnabled: false, announcement: null }],
    [{ scenario: "slow", delayMs: 1 }, { versionStatus: "ok" }],
  ])("scripted %j", async (body, expected) => {
    expect((await script(body)).status).toBe(204);
    const { status, json } = await config();
    expect(status).toBe(200);
    expect(json).toMatchObject(expected);
  });

  it("keeps a quiet base across resets", async () => {
    appConfig.setAppConfigBase(t.standin.router, "quiet");
    await script({ scenario: "error" });
    t.standin.reset();
    const { status, json } = await config();
    expect([status, (json as { announcement: unknown }).announcement]).toEqual([200, null]);
    appConfig.setAppConfigBase(t.standin.router, "ok");
  });

  it("fails with 500 when asked, and refuses an unknown scenario", async () => {
    await script({ scenario: "error" });
    expect((await config()).status).toBe(500);
    expect((await script({ scenario: "party" })).status).toBe(400);
  });
});
