// Which arrangement is shown and where saves go, and the "NEW" badge dates.
import { describe, expect, it, vi } from "vitest";
import { chooseArrangement, saveArrangement } from "./arrangement";
import { buildDefaultLayouts, type DashboardLayouts, type LayoutWidget, visibleIds } from "./layouts";
import {
  isNewWidget,
  LAYOUT_SOURCE_KEY,
  LAYOUT_STORAGE_KEY,
  markShippedSeen,
  readShippedSeen,
  SHIPPED_SEEN_KEY,
} from "./storage";
import { type DashboardWorkspace, NO_WORKSPACE } from "./workspace";

const widgets: LayoutWidget[] = ["a", "b", "c"].map((id, index) => ({
  id,
  defaultLayout: { x: index * 4, y: 0, w: 4, h: 3, minW: 2, minH: 2 },
}));
const onlyA: DashboardLayouts = {
  lg: [{ i: "a", x: 0, y: 0, w: 4, h: 3 }],
  md: [{ i: "a", x: 0, y: 0, w: 5, h: 3 }],
  sm: [{ i: "a", x: 0, y: 0, w: 6, h: 3 }],
};

function workspace(layout: unknown) {
  const updateSnapshot = vi.fn<DashboardWorkspace["updateSnapshot"]>();
  const ws: DashboardWorkspace = {
    activeId: () => "ws-1",
    dashboardLayout: () => layout,
    updateSnapshot,
    subscribe: () => () => {},
  };
  return Object.assign(ws, { updateSnapshot });
}

function storageWith(entries: Record<string, string>) {
  localStorage.clear();
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  return localStorage;
}

describe("chooseArrangement", () => {
  it.each([
    ["a workspace's snapshot, merged", workspace(onlyA), {}, ["a", "b", "c"]],
    ["a workspace without a snapshot: the defaults", workspace(undefined), {}, ["a", "b", "c"]],
    ["stored, merged", NO_WORKSPACE, { [LAYOUT_STORAGE_KEY]: JSON.stringify(onlyA) }, ["a", "b", "c"]],
    [
      "stored by a template: exactly as stored",
      NO_WORKSPACE,
      { [LAYOUT_STORAGE_KEY]: JSON.stringify(onlyA), [LAYOUT_SOURCE_KEY]: "template" },
      ["a"],
    ],
    ["unreadable JSON: the defaults", NO_WORKSPACE, { [LAYOUT_STORAGE_KEY]: "{nope" }, ["a", "b", "c"]],
    [
      "stored with a removal: the removed widget stays away",
      NO_WORKSPACE,
      { [LAYOUT_STORAGE_KEY]: JSON.stringify({ ...onlyA, hidden: ["b"] }) },
      ["a", "c"],
    ],
  ])("%s", (_name, ws, stored, ids) => {
    expect(visibleIds(chooseArrangement(ws, storageWith(stored), widgets))).toEqual(ids);
  });

  it("prefers the workspace's snapshot over the stored arrangement", () => {
    const storage = storageWith({
      [LAYOUT_STORAGE_KEY]: JSON.stringify(buildDefaultLayouts(widgets.slice(1))),
    });
    expect(chooseArrangement(workspace(onlyA), storage, widgets).lg[0]?.i).toBe("a");
  });
});

describe("saveArrangement", () => {
  it("without a workspace stores the arrangement and drops the template mark", () => {
    const storage = storageWith({ [LAYOUT_SOURCE_KEY]: "template" });
    saveArrangement(NO_WORKSPACE, storage, onlyA);
    expect(JSON.parse(storage.getItem(LAYOUT_STORAGE_KEY) ?? "null")).toEqual(onlyA);
    expect(storage.getItem(LAYOUT_SOURCE_KEY)).toBeNull();
  });

  it("with a workspace writes its snapshot and the stored copy too", () => {
    const ws = workspace(undefined);
    const storage = storageWith({});
    saveArrangement(ws, storage, onlyA);
    expect(ws.updateSnapshot).toHaveBeenCalledWith({ dashboardLayout: onlyA });
    expect(JSON.parse(storage.getItem(LAYOUT_STORAGE_KEY) ?? "null")).toEqual(onlyA);
  });
});

describe("NEW badge", () => {
  const day = (date: string) => Date.parse(`${date}T00:00:00Z`);

  it.each([
    ["2026-05-21", "", day("2026-05-22"), true],
    ["2026-05-21", "", day("2026-06-04"), true],
    ["2026-05-21", "", day("2026-06-05"), false],
    ["2026-05-21", "2026-05-21", day("2026-05-22"), false],
    ["2026-05-14", "2026-05-21", day("2026-05-22"), false],
    ["2026-05-21", "2026-05-14", day("2026-05-22"), true],
    [undefined, "", day("2026-05-22"), false],
    ["not-a-date", "", day("2026-05-22"), false],
  ])("shipped %s, seen %j: %s", (shipped, seen, now, expected) => {
    expect(isNewWidget(shipped, seen, now)).toBe(expected);
  });

  it("stores an acknowledged date only when it is later", () => {
    const storage = storageWith({});
    markShippedSeen(storage, "2026-05-21");
    markShippedSeen(storage, "2026-05-14");
    expect(readShippedSeen(storage)).toBe("2026-05-21");
    expect(storage.getItem(SHIPPED_SEEN_KEY)).toBe("2026-05-21");
  });
});
