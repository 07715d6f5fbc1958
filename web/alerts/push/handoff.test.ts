// @vitest-environment node
import { describe, expect, it } from "vitest";
import { isOwnWebWorker, readHandoffMessage } from "./handoff";

const alert = { type: "alert_rule_triggered", version: "1", ruleId: "r1", occurrenceId: "r1:1" };
const port = { postMessage() {} } as unknown as MessagePort;

describe("hand-off messages from the worker", () => {
  it.each<[string, unknown, readonly MessagePort[], boolean]>([
    ["the hand-off with a port", { type: "zuvo:alert-rule-open", data: alert }, [port], true],
    ["no reply port", { type: "zuvo:alert-rule-open", data: alert }, [], false],
    ["a third key", { type: "zuvo:alert-rule-open", data: alert, extra: 1 }, [port], false],
    ["another type", { type: "zuvo:other", data: alert }, [port], false],
    ["an invalid alert", { type: "zuvo:alert-rule-open", data: { ...alert, symbol: "X" } }, [port], false],
    ["a list", [{ type: "zuvo:alert-rule-open", data: alert }], [port], false],
    ["a text", "zuvo:alert-rule-open", [port], false],
  ])("%s", (_case, data, ports, accepted) => {
    const message = readHandoffMessage({ data, ports });
    expect(message).toEqual(accepted ? { payload: alert, port } : null);
  });
});

describe("the page's own worker", () => {
  const origin = "https://app.test";
  const active = { scriptURL: `${origin}/zuvo-sw.js` };
  it.each<[string, unknown, unknown, boolean]>([
    ["its active web worker", { scope: `${origin}/`, active }, active, true],
    ["another source", { scope: `${origin}/`, active }, { scriptURL: active.scriptURL }, false],
    [
      "the messaging worker",
      { scope: `${origin}/`, active: { scriptURL: `${origin}/firebase-messaging-sw.js` } },
      null,
      false,
    ],
    ["another scope", { scope: `${origin}/app/`, active }, active, false],
    ["no registration", undefined, active, false],
  ])("%s", (_case, registration, source, own) => {
    const reg = registration as Pick<ServiceWorkerRegistration, "active" | "scope"> | undefined;
    const from = source === null ? reg?.active : source;
    expect(isOwnWebWorker(reg, from, origin)).toBe(own);
  });
});
