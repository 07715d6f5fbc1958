// @vitest-environment node
import { describe, expect, it } from "vitest";
import { issueAfterSave, type LayoutSaveIssue, tabRecords } from "./dockLayout";

describe("tab records", () => {
  it("keep the dock's order, default title and params, and leave out ids without descriptor", () => {
    expect(
      tabRecords([
        { id: "settings", title: "", params: undefined },
        { id: "news-1", title: "News" },
        { id: "STOCK-AAPL", title: "AAPL", params: { asset: { symbol: "AAPL" } } },
      ]),
    ).toEqual([
      { id: "settings", component: "settings", tabComponent: "settingsTab", title: "settings", params: {} },
      {
        id: "STOCK-AAPL",
        component: "asset",
        tabComponent: "assetTab",
        title: "AAPL",
        params: { asset: { symbol: "AAPL" } },
      },
    ]);
  });
});

describe("the save report", () => {
  it.each([
    [null, false, "failed"],
    [null, true, null],
    ["failed", true, null],
    ["failed", false, "failed"],
    ["kept", true, "kept"],
  ] as [
    LayoutSaveIssue,
    boolean,
    LayoutSaveIssue,
  ][])("%s after a save that succeeded: %s → %s", (issue, ok, next) => {
    expect(issueAfterSave(issue, ok)).toBe(next);
  });
});
