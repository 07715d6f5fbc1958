// @vitest-environment node
import { describe, expect, it } from "vitest";
import { deleteFolder, displayOrder, folderEntryCount, moveFolder } from "./folders";
import type { WatchlistFolder } from "./types";

const folder = (id: string, parentId: string | null, items: string[], expanded = true): WatchlistFolder => ({
  id,
  name: id,
  parentId,
  items,
  expanded,
});

// A: [a1] with child B: [b1, X] and folded C: [c1]; D: [X, d1]; loose: L1, L2.
const TREE = [
  folder("A", null, ["a1"]),
  folder("B", "A", ["b1", "X", "gone"]),
  folder("C", "A", ["c1"], false),
  folder("D", null, ["X", "d1"]),
];
const SYMBOLS = ["L1", "a1", "b1", "c1", "X", "d1", "L2"];

describe("folder tree", () => {
  it.each([
    [
      "subfolders before own symbols, folded out, first place of a repeated symbol",
      TREE,
      ["b1", "X", "a1", "d1", "L1", "L2"],
    ],
    ["no folders: the list order", [], SYMBOLS],
    [
      "a folded top folder hides its subtree",
      [folder("A", null, ["a1"], false), folder("B", "A", ["b1"])],
      ["L1", "c1", "X", "d1", "L2"],
    ],
  ])("display order: %s", (_label, folders, expected) => {
    expect(displayOrder(folders, SYMBOLS)).toEqual(expected);
  });

  it("deletes a folder with its whole subtree", () => {
    expect(deleteFolder(TREE, "A").map((f) => f.id)).toEqual(["D"]);
  });

  it.each([
    ["into its own child", "A", "B", null],
    ["into itself", "A", "A", null],
    ["under a sibling", "D", "B", "B"],
    ["to the top level", "B", null, null],
  ])("moving a folder %s", (_label, id, parent, expectedParent) => {
    const moved = moveFolder(TREE, id, parent);
    if (parent !== null && expectedParent === null) expect(moved).toBeNull();
    else expect(moved?.find((f) => f.id === id)?.parentId).toBe(expectedParent);
  });

  it("counts distinct watchlist entries in a folder and below it", () => {
    expect(folderEntryCount(TREE, "A", SYMBOLS)).toBe(4);
    expect(folderEntryCount(TREE, "D", SYMBOLS)).toBe(2);
  });
});
