import { describe, expect, it, vi } from "vitest";
import { deleteMatching, factMatches, matchingDeletePlan, NO_FILTER_ACTIVE } from "./forgetPlan";

describe("matchingDeletePlan", () => {
  it.each([
    ["all", "NVDA", [{ symbol: "NVDA" }]],
    ["preferences", "", [{ type: "preference" }]],
    ["positions", "AAPL", [{ type: "position", symbol: "AAPL" }]],
    ["goals", "", [{ type: "goal" }]],
    [
      "insights",
      "TSLA",
      [
        { type: "opinion", symbol: "TSLA" },
        { type: "decision", symbol: "TSLA" },
        { type: "context", symbol: "TSLA" },
      ],
    ],
    ["insights", "", [{ type: "opinion" }, { type: "decision" }, { type: "context" }]],
  ] as const)("%s with symbol %j", (category, q, calls) => {
    expect(matchingDeletePlan(category, q)).toEqual(calls);
  });

  it("All without a symbol has no filter to delete by", () => {
    expect(() => matchingDeletePlan("all", "")).toThrow(NO_FILTER_ACTIVE);
  });
});

it("sums deleted and attempted over the calls, made one after another", async () => {
  const order: string[] = [];
  const api = {
    deleteMemoryFactsBulk: vi.fn(async (filter: { type?: string }) => {
      order.push(filter.type ?? "");
      return filter.type === "decision" ? { deleted: 0, attempted: 2 } : { deleted: 1, attempted: 1 };
    }),
  };
  expect(await deleteMatching(api, "insights", "TSLA")).toEqual({ deleted: 2, attempted: 4 });
  expect(order).toEqual(["opinion", "decision", "context"]);
});

it.each([
  ["insights", "", "opinion", ["TSLA"], true],
  ["insights", "", "position", ["TSLA"], false],
  ["all", "NVDA", "goal", ["nvda"], true],
  ["all", "NVDA", "goal", ["NVDAX"], false],
  ["positions", "AAPL", "position", [], false],
] as const)("%s / %j shows a %s fact on %j: %s", (category, q, type, symbols, shown) => {
  expect(factMatches({ id: "f", type, content: "c", symbols: [...symbols] }, category, q)).toBe(shown);
});
