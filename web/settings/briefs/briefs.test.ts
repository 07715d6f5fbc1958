import { describe, expect, it, vi } from "vitest";
import { agentPresetsFrom, briefSwitchesFrom, createBriefsApi, currentPresetFrom } from "./briefs";

describe("briefSwitchesFrom", () => {
  it.each([
    [
      { briefingTypes: ["premarket", "weekly"] },
      { morning: false, premarket: true, postclose: false, weekly: true },
    ],
    [
      { briefingTypes: [], briefingEnabled: true },
      { morning: true, premarket: false, postclose: false, weekly: false },
    ],
    [
      { briefingTypes: [], briefingEnabled: false },
      { morning: false, premarket: false, postclose: false, weekly: false },
    ],
    [
      { briefingTypes: ["postclose"], briefingEnabled: true },
      { morning: false, premarket: false, postclose: true, weekly: false },
    ],
    [
      { briefingTypes: ["morning", "evening", 7] },
      { morning: true, premarket: false, postclose: false, weekly: false },
    ],
    [{ briefingEnabled: true }, null],
    [{ briefingTypes: "morning" }, null],
    [null, null],
  ])("%j reads as %j", (answer, expected) => {
    expect(briefSwitchesFrom(answer)).toEqual(expected);
  });
});

describe("currentPresetFrom", () => {
  it.each([
    [[{ preset: "swing" }, { preset: "scalper" }], "swing"],
    [[], null],
    [{ preset: "swing" }, null],
    [{ jobs: [{ preset: "swing" }] }, null],
    [[{ preset: 3 }], null],
    [["swing"], null],
  ])("%j gives %j", (answer, expected) => {
    expect(currentPresetFrom(answer)).toBe(expected);
  });
});

it("presets keep the service's order and drop entries without an id or labels; no list is none", () => {
  const good = { id: "a", labelEn: "A", labelEs: "A es" };
  expect(
    agentPresetsFrom({ presets: [{ id: "z" }, good, { ...good, id: "" }, { ...good, id: "b" }] }),
  ).toEqual([good, { ...good, id: "b" }]);
  expect(agentPresetsFrom({})).toEqual([]);
});

it("the switches are read with an empty-object PUT and saved under `enabled`", async () => {
  const http = { get: vi.fn(), post: vi.fn(), put: vi.fn(async () => ({ briefingTypes: ["weekly"] })) };
  const api = createBriefsApi(http as never);
  expect((await api.readSwitches())?.weekly).toBe(true);
  const switches = { morning: true, premarket: false, postclose: false, weekly: true };
  await api.saveSwitches(switches);
  expect(http.put.mock.calls).toEqual([
    ["/briefing/morning/config", {}],
    ["/briefing/morning/config", { enabled: switches }],
  ]);
  expect(http.get).not.toHaveBeenCalled();
});
