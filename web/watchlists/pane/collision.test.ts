// @vitest-environment node
import type { Active, ClientRect, DroppableContainer } from "@dnd-kit/core";
import { describe, expect, it } from "vitest";
import { ROOT_DROP_ID, smallestUnderPointer } from "./WatchlistPane";

const rect = (left: number, top: number, width: number, height: number): ClientRect => ({
  left,
  top,
  width,
  height,
  right: left + width,
  bottom: top + height,
});

// The pane, an outer folder box and a nested folder inside it.
const RECTS: [string, ClientRect][] = [
  [ROOT_DROP_ID, rect(0, 0, 200, 400)],
  ["folderdrop::outer", rect(0, 20, 200, 100)],
  ["folderdrop::inner", rect(12, 40, 188, 20)],
];

function hits(x: number, y: number) {
  const droppableRects = new Map(RECTS);
  const droppableContainers = RECTS.map(([id]) => ({ id, disabled: false }) as unknown as DroppableContainer);
  return smallestUnderPointer({
    active: { id: "asset::__loose__::AAPL" } as unknown as Active,
    collisionRect: rect(x, y, 1, 1),
    droppableRects,
    droppableContainers,
    pointerCoordinates: { x, y },
  }).map((c) => c.id);
}

describe("drop target under the pointer", () => {
  it.each([
    [
      "the nested folder over its parent and the pane",
      50,
      50,
      ["folderdrop::inner", "folderdrop::outer", ROOT_DROP_ID],
    ],
    ["the outer folder over the pane", 50, 100, ["folderdrop::outer", ROOT_DROP_ID]],
    ["the pane alone", 50, 300, [ROOT_DROP_ID]],
    ["nothing outside the pane", 300, 50, []],
  ])("%s", (_label, x, y, expected) => {
    expect(hits(x, y)).toEqual(expected);
  });
});
