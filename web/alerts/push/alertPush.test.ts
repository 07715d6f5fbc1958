// @vitest-environment node
import vm from "node:vm";
import { describe, expect, it } from "vitest";
import { alertRulePushUrl, parseAlertRulePush } from "./alertPush";
import { alertPushRulesScript } from "./messagingWorkerBuild";

const valid = { type: "alert_rule_triggered", version: "1", ruleId: "r-1_A", occurrenceId: "r-1_A:42" };

// The page's module and the copy compiled into the worker answer alike.
const workerCopy = vm.runInNewContext(
  `${alertPushRulesScript()}\n({ parseAlertRulePush, alertRulePushUrl })`,
  {
    URL,
  },
) as { parseAlertRulePush: typeof parseAlertRulePush; alertRulePushUrl: typeof alertRulePushUrl };

describe.each([
  ["page", { parseAlertRulePush, alertRulePushUrl }],
  ["worker", workerCopy],
])("alert push rules (%s copy)", (_copy, rules) => {
  it.each<[string, unknown, boolean]>([
    ["a valid payload", valid, true],
    ["the largest count", { ...valid, occurrenceId: "r-1_A:2147483647" }, true],
    ["a ten-digit count past the limit", { ...valid, occurrenceId: "r-1_A:2147483648" }, false],
    ["a count of 0", { ...valid, occurrenceId: "r-1_A:0" }, false],
    ["a leading zero", { ...valid, occurrenceId: "r-1_A:01" }, false],
    ["eleven digits", { ...valid, occurrenceId: "r-1_A:10000000000" }, false],
    ["another rule's key", { ...valid, occurrenceId: "r-1_AB:1" }, false],
    ["no count", { ...valid, occurrenceId: "r-1_A:" }, false],
    ["a fifth key", { ...valid, symbol: "AAPL" }, false],
    ["a missing key", { type: valid.type, version: "1", ruleId: "r-1_A" }, false],
    ["version as a number", { ...valid, version: 1 }, false],
    ["another type", { ...valid, type: "brief" }, false],
    ["a rule id with a dot", { ...valid, ruleId: "r.1", occurrenceId: "r.1:1" }, false],
    ["an empty rule id", { ...valid, ruleId: "", occurrenceId: ":1" }, false],
    [
      "a 128-character rule id",
      { ...valid, ruleId: "a".repeat(128), occurrenceId: `${"a".repeat(128)}:1` },
      true,
    ],
    [
      "a 129-character rule id",
      { ...valid, ruleId: "a".repeat(129), occurrenceId: `${"a".repeat(129)}:1` },
      false,
    ],
    ["a list", [valid], false],
    ["null", null, false],
    ["a text", JSON.stringify(valid), false],
  ])("%s", (_case, value, accepted) => {
    const parsed = rules.parseAlertRulePush(value);
    if (!accepted) {
      expect(parsed).toBeNull();
      return;
    }
    expect(parsed).toEqual(value);
    expect(parsed).not.toBe(value);
  });

  it("addresses an alert on the given origin only", () => {
    expect(rules.alertRulePushUrl({ ...valid, ruleId: "r", occurrenceId: "r:7" }, "https://app.test")).toBe(
      "https://app.test/?zuvo_alert=r&zuvo_occurrence=r%3A7",
    );
    expect(rules.alertRulePushUrl({ ...valid, occurrenceId: "x:1" }, "https://app.test")).toBeNull();
  });
});
