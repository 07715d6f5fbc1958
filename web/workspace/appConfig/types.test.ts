// @vitest-environment node
import { describe, expect, it } from "vitest";
import { appConfigPath, parseAnnouncement, parseAppConfig, safeColour } from "./types";

describe("app config answer", () => {
  it.each([
    ["#ffcc00", "#ffcc00"],
    ["gold", "gold"],
    ["rgb(10, 20, 30)", "rgb(10, 20, 30)"],
    ["hsl(40deg 90% 50% / 0.5)", "hsl(40deg 90% 50% / 0.5)"],
    ["red; background: url(https://evil.test/x)", null],
    ["url(https://evil.test/x)", null],
    ["var(--secret)", null],
    ["expression(alert(1))", null],
    ["rgb(1,2,3) url(x)", null],
    [42, null],
  ])("colour %j becomes %j", (value, expected) => {
    expect(safeColour(value)).toBe(expected);
    expect(parseAnnouncement({ id: "a", accentColor: value })?.accentColor).toBe(expected ?? undefined);
  });

  it("takes defaults for missing or mistyped fields and drops an announcement without an id", () => {
    expect(parseAppConfig({ versionStatus: 3, forceUpdate: "yes", announcement: { title: "x" } })).toEqual({
      versionStatus: "ok",
      latestVersion: null,
      forceUpdate: null,
      announcement: null,
      optionsFlowEnabled: true,
    });
    expect(
      parseAnnouncement({ id: "a", type: "party", illustration: "bomb", dismissible: "yes" }),
    ).toMatchObject({
      type: "announcement",
      illustration: "rocket",
      dismissible: false,
    });
  });

  it("leaves the locale out when none is given", () => {
    expect(appConfigPath({ app: "z t", platform: "web", version: "0.0.0" })).toBe(
      "/app/config?app=z+t&platform=web&version=0.0.0",
    );
  });
});
