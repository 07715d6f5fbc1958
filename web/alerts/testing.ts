// Test support: alert rules with defaults, and a fake service whose calls wait for the test.
import { deferred } from "../test/deferred";
import type { AlertRulesApi } from "./api";
import type { AlertRule } from "./types";

export function rule(id: string, fields: Partial<AlertRule> = {}): AlertRule {
  return {
    id,
    userId: "u1",
    symbol: "NVDA",
    operator: "GT",
    threshold: 100,
    message: null,
    status: "ACTIVE",
    lastPrice: null,
    triggeredAt: null,
    triggerCount: 0,
    deliverPush: true,
    deliverEmail: false,
    createdAt: "2026-01-05T10:00:00.000Z",
    updatedAt: "2026-01-05T10:00:00.000Z",
    ...fields,
  };
}

export const fired = (id: string, triggerCount: number, fields: Partial<AlertRule> = {}) =>
  rule(id, { status: "TRIGGERED", triggerCount, triggeredAt: "2026-01-05T11:00:00.000Z", ...fields });

type CallName = keyof AlertRulesApi;

export interface PendingCall {
  name: CallName;
  args: unknown[];
  answer(value: unknown): void;
  fail(error: unknown): void;
}

/** Every call waits until the test answers or fails it (`next(name)` takes the oldest of a name). */
export function fakeAlertRulesApi() {
  const pending: PendingCall[] = [];
  const calls: { name: CallName; args: unknown[] }[] = [];
  const call =
    (name: CallName) =>
    (...args: unknown[]) => {
      calls.push({ name, args });
      const d = deferred<unknown>();
      pending.push({ name, args, answer: d.resolve, fail: d.reject });
      return d.promise;
    };
  const api = {
    list: call("list"),
    get: call("get"),
    create: call("create"),
    update: call("update"),
    delete: call("delete"),
    limits: call("limits"),
  } as unknown as AlertRulesApi;
  return {
    api,
    calls,
    next(name: CallName): PendingCall {
      const index = pending.findIndex((p) => p.name === name);
      if (index < 0) throw new Error(`no pending ${name} call`);
      return pending.splice(index, 1)[0]!;
    },
  };
}

/** Lets promise callbacks run. */
export const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
