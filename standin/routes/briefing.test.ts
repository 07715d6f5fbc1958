// The stand-in's morning brief over TLS: the demo account's first brief, the configuration read
// and write, and "generate now" on the caller's watchlist.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as auth from "./auth";
import * as briefing from "./briefing";
import * as watchlists from "./watchlists";

let t: TestStandin;

beforeAll(async () => {
  t = await startTestStandin([auth, watchlists, briefing]);
});
afterAll(() => t.close());

const fullBody = {
  time: "06:30",
  timezone: "America/New_York",
  locale: "es",
  channels: ["push"],
  enabled: { morning: true, premarket: false, postclose: true, weekly: false },
};

describe("morning brief stand-in", () => {
  it("refuses a caller who is not signed in", async () => {
    expect((await t.call("/briefing/morning/latest")).status).toBe(401);
  });

  it("the demo account starts switched on with no brief, and generating writes one on its watchlist", async () => {
    const token = await t.signInDemo();
    expect((await t.call("/briefing/morning/latest", { token })).json).toEqual({ empty: true });
    const config = await t.call("/briefing/morning/config", { method: "PUT", token });
    expect(config.json).toMatchObject({ briefingTypes: ["morning", "weekly"], briefingTime: "07:00" });
    expect((await t.call("/briefing/morning/generate?type=evening", { method: "POST", token })).status).toBe(
      400,
    );
    const generated = await t.call("/briefing/morning/generate?type=morning", { method: "POST", token });
    expect(generated).toEqual({ status: 200, json: {} });
    const brief = (await t.call("/briefing/morning/latest", { token })).json as briefing.StoredBrief;
    expect(brief.bullets.length).toBeGreaterThan(0);
    expect(brief.holdingsSnapshot.map((h) => h.symbol)).toEqual(brief.bullets.map((b) => b.split(":")[0]));
  });

  it("an empty watchlist gives empty_watchlist and writes nothing", async () => {
    const token = await t.signUp("nobody@example.com");
    const generated = await t.call("/briefing/morning/generate?type=morning", { method: "POST", token });
    expect(generated.json).toEqual({ reason: "empty_watchlist" });
    expect((await t.call("/briefing/morning/latest", { token })).json).toEqual({ empty: true });
  });

  it("a full configuration is checked and stored across a restart; an empty one reads it", async () => {
    const token = await t.signUp("config@example.com");
    expect((await t.call("/briefing/morning/config", { method: "PUT", token, body: {} })).json).toMatchObject(
      {
        briefingTypes: [],
      },
    );
    for (const bad of [
      { ...fullBody, time: "7am" },
      { ...fullBody, locale: "fr" },
      { ...fullBody, enabled: { morning: true } },
    ]) {
      expect((await t.call("/briefing/morning/config", { method: "PUT", token, body: bad })).status).toBe(
        400,
      );
    }
    const saved = await t.call("/briefing/morning/config", { method: "PUT", token, body: fullBody });
    expect(saved.json).toEqual({
      briefingTypes: ["morning", "postclose"],
      briefingTime: "06:30",
      briefingTimezone: "America/New_York",
      locale: "es",
      channels: ["push"],
    });
    await t.restart();
    const again = await t.signIn("config@example.com", "password-1");
    expect((await t.call("/briefing/morning/config", { method: "PUT", token: again })).json).toEqual(
      saved.json,
    );
  });
});

describe("brief switches and agent presets", () => {
  it("the switches alone change only the kinds; a preset choice is kept across a restart", async () => {
    const token = await t.signUp("switches@example.com");
    const enabled = { morning: false, premarket: true, postclose: false, weekly: true };
    const saved = await t.call("/briefing/morning/config", { method: "PUT", token, body: { enabled } });
    expect(saved.json).toMatchObject({ briefingTypes: ["premarket", "weekly"], briefingTime: "07:00" });
    const half = { enabled: { morning: true } };
    expect((await t.call("/briefing/morning/config", { method: "PUT", token, body: half })).status).toBe(400);

    const presets = (await t.call("/agents/presets", { token })).json as {
      presets: briefing.AgentPresetRow[];
    };
    expect(presets.presets.map((p) => p.labelEs)).toEqual(["Conservador", "Equilibrado", "Agresivo"]);
    expect((await t.call("/agents/cron", { token })).json).toEqual([]);
    expect((await t.call("/agents/cron", { method: "POST", token, body: { preset: "yolo" } })).status).toBe(
      400,
    );
    await t.call("/agents/cron", { method: "POST", token, body: { preset: "balanced" } });
    await t.restart();
    const again = await t.signIn("switches@example.com", "password-1");
    expect((await t.call("/agents/cron", { token: again })).json).toEqual([{ preset: "balanced" }]);
    expect((await t.call("/briefing/morning/config", { method: "PUT", token: again })).json).toMatchObject({
      briefingTypes: ["premarket", "weekly"],
    });
  });
});
