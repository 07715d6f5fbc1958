import { describe, expect, it, vi } from "vitest";
import { routeForegroundPush } from "./index";

const alert = { type: "alert_rule_triggered", version: "1", ruleId: "r1", occurrenceId: "r1:1" };

describe("foreground pushes", () => {
  it.each<[string, Record<string, unknown>, number, number]>([
    ["a valid alert polls once and makes no card", alert, 1, 0],
    ["an alert with a fifth key does nothing", { ...alert, symbol: "AAPL" }, 0, 0],
    ["any other push becomes a card", { type: "brief" }, 0, 1],
  ])("%s", (_case, data, polls, cards) => {
    const targets = { pollOnce: vi.fn(), enqueue: vi.fn() };
    routeForegroundPush({ title: "t", body: "", data }, targets);
    expect(targets.pollOnce).toHaveBeenCalledTimes(polls);
    expect(targets.enqueue).toHaveBeenCalledTimes(cards);
  });
});
