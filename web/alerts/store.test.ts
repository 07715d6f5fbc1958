// @vitest-environment node
// The alert-rules store against a fake service that answers when the test says: which firings a
// poll reports, how answers merge, and what a failed or outlived write leaves behind.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { captureSessionGuard, resetApiSession, SESSION_CHANGED_MESSAGE } from "../session/api";
import { resetApiStateForTests } from "../session/api/testing";
import { createAlertRulesStore } from "./store";
import { fakeAlertRulesApi, fired, rule, settle } from "./testing";
import type { AlertRule } from "./types";

function setup(options: { rules?: AlertRule[]; isLoaded?: boolean; isWebBuild?: boolean } = {}) {
  const service = fakeAlertRulesApi();
  const log: string[] = [];
  const handle = createAlertRulesStore({
    api: service.api,
    captureSessionGuard: () => captureSessionGuard(),
    announce: (r) => log.push(`event ${r.id}`),
    notify: async (r) => log.push(`notify ${r.id}`),
    isWebBuild: options.isWebBuild ?? false,
    now: () => 1_700_000_000_000,
    page: () => undefined,
  });
  const store = handle.useAlertRulesStore;
  store.setState({ rules: options.rules ?? [], isLoaded: options.isLoaded ?? true });
  const ids = () => store.getState().rules.map((r) => r.id);
  return { service, log, store, ids, handle };
}

beforeEach(() => resetApiStateForTests());
afterEach(() => resetApiStateForTests());

describe("pollOnce", () => {
  it.each([
    {
      name: "a firing already seen at the last look",
      rules: [fired("r1", 3)],
      answer: [fired("r1", 3)],
      fresh: [],
      log: [],
      after: ["r1"],
    },
    {
      name: "a re-armed rule firing again",
      rules: [rule("r1", { triggerCount: 3 }), rule("r2")],
      answer: [fired("r1", 4)],
      fresh: ["r1"],
      log: ["event r1", "notify r1"],
      after: ["r1", "r2"],
    },
    {
      name: "a triggered rule the store never saw",
      rules: [rule("r2")],
      answer: [fired("r9", 1)],
      fresh: ["r9"],
      log: ["event r9", "notify r9"],
      after: ["r2", "r9"],
    },
    {
      name: "a firing that is not to be pushed",
      rules: [rule("r1", { triggerCount: 3 })],
      answer: [fired("r1", 4, { deliverPush: false })],
      fresh: ["r1"],
      log: ["event r1"],
      after: ["r1"],
    },
    {
      name: "a firing in the web build",
      rules: [rule("r1")],
      answer: [fired("r1", 1)],
      isWebBuild: true,
      fresh: ["r1"],
      log: ["event r1"],
      after: ["r1"],
    },
    {
      name: "a failed request",
      rules: [rule("r1")],
      answer: new Error("offline"),
      fresh: [],
      log: [],
      after: ["r1"],
    },
  ])("$name", async ({ rules, answer, isWebBuild, fresh, log, after }) => {
    const { service, store, ids, log: seen } = setup({ rules, isWebBuild });
    const before = store.getState();
    const poll = store.getState().pollOnce();
    const call = service.next("list");
    expect(call.args).toEqual([{ status: "TRIGGERED" }]);
    if (answer instanceof Error) call.fail(answer);
    else call.answer(answer);
    expect((await poll).map((r) => r.id)).toEqual(fresh);
    await settle();
    expect(seen).toEqual(log);
    expect(ids()).toEqual(after);
    expect([...store.getState().unreadTriggeredIds]).toEqual(fresh);
    if (answer instanceof Error) expect(store.getState()).toEqual(before);
  });

  it("sends no request before the first load has finished", async () => {
    const { service, store } = setup({ isLoaded: false });
    expect(await store.getState().pollOnce()).toEqual([]);
    expect(service.calls).toEqual([]);
  });

  it("changes nothing when the session changed while the answer was on its way", async () => {
    const { service, store, log } = setup({ rules: [rule("r1")] });
    const poll = store.getState().pollOnce();
    resetApiSession();
    service.next("list").answer([fired("r1", 1)]);
    expect(await poll).toEqual([]);
    expect(store.getState().rules).toEqual([rule("r1")]);
    expect(log).toEqual([]);
  });

  it("reports a firing once when two polls overlap", async () => {
    const { service, store, log } = setup({ rules: [rule("r1", { triggerCount: 2 })] });
    const first = store.getState().pollOnce();
    const second = store.getState().pollOnce();
    service.next("list").answer([fired("r1", 3)]);
    service.next("list").answer([fired("r1", 3)]);
    const results = await Promise.all([first, second]);
    await settle();
    expect(results.map((r) => r.length)).toEqual([1, 0]);
    expect(log).toEqual(["event r1", "notify r1"]);
  });

  it("announces every firing before the first notification", async () => {
    const { service, store, log } = setup({ rules: [] });
    const poll = store.getState().pollOnce();
    service.next("list").answer([fired("a", 1), fired("b", 1)]);
    await poll;
    await settle();
    expect(log).toEqual(["event a", "event b", "notify a", "notify b"]);
  });

  it("merges in place, appends new rules and drops archived ones", async () => {
    const { service, store, ids } = setup({ rules: [rule("a"), fired("b", 1), rule("c"), rule("d")] });
    const poll = store.getState().pollOnce();
    service.next("list").answer([fired("b", 2), rule("c", { status: "ARCHIVED" }), fired("e", 1)]);
    await poll;
    expect(ids()).toEqual(["a", "b", "d", "e"]);
    expect(store.getState().rules[1]!.triggerCount).toBe(2);
  });
});

describe("reads", () => {
  it("stores the first load without archived rules and marks nothing unread", async () => {
    const { service, store, ids } = setup({ isLoaded: false });
    const load = store.getState().load();
    service.next("list").answer([fired("a", 3), rule("b", { status: "ARCHIVED" }), rule("c")]);
    await load;
    expect(ids()).toEqual(["a", "c"]);
    expect(store.getState().isLoaded).toBe(true);
    expect(store.getState().unreadTriggeredIds.size).toBe(0);
    await store.getState().load();
    expect(service.calls.filter((c) => c.name === "list")).toHaveLength(1);
  });

  it("keeps the old rules when a refresh fails, yet counts as loaded", async () => {
    const { service, store, ids } = setup({ rules: [rule("a")], isLoaded: false });
    const refresh = store.getState().refresh();
    service.next("list").fail(new Error("offline"));
    await refresh;
    expect(ids()).toEqual(["a"]);
    expect(store.getState().isLoaded).toBe(true);
  });

  it("after a failed first load, takes the next poll's firings as known and announces only later ones", async () => {
    const { service, store, log, ids } = setup({ isLoaded: false });
    const refresh = store.getState().refresh();
    service.next("list").fail(new Error("offline"));
    await refresh;
    const first = store.getState().pollOnce();
    service.next("list").answer([fired("old", 2)]);
    expect(await first).toEqual([]);
    expect(ids()).toEqual(["old"]);
    const second = store.getState().pollOnce();
    service.next("list").answer([fired("old", 3)]);
    expect((await second).map((r) => r.id)).toEqual(["old"]);
    expect(log).toEqual(["event old", "notify old"]);
  });
});

describe("writes", () => {
  it("puts back only the failed write's rule while another write is in flight", async () => {
    const { service, store, ids } = setup({ rules: [rule("r1", { threshold: 100 }), rule("r2")] });
    const update = store.getState().update("r1", { threshold: 150, message: "  take profit " });
    expect(store.getState().rules[0]).toMatchObject({ threshold: 150, message: "take profit" });
    const create = store.getState().create({ symbol: "aapl", operator: "LT", threshold: 90 });
    expect(ids()).toEqual(["tmp-1700000000000", "r1", "r2"]);

    service.next("update").fail(new Error("refused"));
    await expect(update).rejects.toThrow("refused");
    expect(ids()).toEqual(["tmp-1700000000000", "r1", "r2"]);
    expect(store.getState().rules[1]).toEqual(rule("r1", { threshold: 100 }));

    service.next("create").answer(rule("r3", { symbol: "AAPL", operator: "LT", threshold: 90 }));
    await expect(create).resolves.toMatchObject({ id: "r3" });
    expect(ids()).toEqual(["r3", "r1", "r2"]);
    expect(service.calls.some((c) => c.name === "limits")).toBe(true);
  });

  it("drops only its temporary rule when a create fails beside an update", async () => {
    const { service, store, ids } = setup({ rules: [rule("r1", { status: "ACTIVE" })] });
    const create = store.getState().create({ symbol: "btc-usd", operator: "CHANGE_GT", threshold: 5 });
    const pause = store.getState().pause("r1");
    service.next("create").fail(new Error("Limit reached"));
    await expect(create).rejects.toThrow("Limit reached");
    expect(ids()).toEqual(["r1"]);
    expect(store.getState().rules[0]!.status).toBe("PAUSED");
    service.next("update").answer(rule("r1", { status: "PAUSED" }));
    await pause;
    expect(store.getState().rules).toEqual([rule("r1", { status: "PAUSED" })]);
  });

  it("sends the create body normalised and gives each temporary rule its own id", async () => {
    const { service, store, ids } = setup();
    void store.getState().create({ symbol: " nvda ", operator: "GT", threshold: 1, message: "   " });
    void store.getState().create({ symbol: "msft", operator: "GT", threshold: 2, message: " hi " });
    expect(service.next("create").args).toEqual([
      { symbol: "NVDA", operator: "GT", threshold: 1, deliverPush: true, deliverEmail: false },
    ]);
    expect(service.next("create").args[0]).toMatchObject({ symbol: "MSFT", message: "hi" });
    expect(new Set(ids()).size).toBe(2);
  });

  it("never lets an answer duplicate a rule id", async () => {
    const { service, store, ids } = setup({ rules: [rule("r1")] });
    const create = store.getState().create({ symbol: "NVDA", operator: "GT", threshold: 1 });
    // A refresh has already brought the new rule in before the create's answer.
    store.setState({ rules: [...store.getState().rules, rule("r7")] });
    service.next("create").answer(rule("r7", { threshold: 1 }));
    await create;
    expect(ids()).toEqual(["r7", "r1"]);
  });

  it.each([
    ["archive", "update"],
    ["remove", "delete"],
  ] as const)("%s removes at once and puts the rule back at its place on failure", async (action, call) => {
    const { service, store, ids } = setup({ rules: [rule("a"), rule("b"), rule("c")] });
    const pending = store.getState()[action]("b");
    expect(ids()).toEqual(["a", "c"]);
    service.next(call).fail(new Error("refused"));
    await expect(pending).rejects.toThrow("refused");
    expect(ids()).toEqual(["a", "b", "c"]);
  });

  it("refuses to change a rule it does not hold before any request", async () => {
    const { service, store } = setup();
    await expect(store.getState().update("r404", { threshold: 1 })).rejects.toThrow(
      "AlertRule r404 not found in store",
    );
    expect(service.calls).toEqual([]);
  });

  it.each([
    "answer",
    "fail",
  ] as const)("a sign-out during a create raises the session change and leaves the store empty (%s)", async (outcome) => {
    const { service, store } = setup({ rules: [rule("r1")] });
    const create = store.getState().create({ symbol: "NVDA", operator: "GT", threshold: 1 });
    store.getState().reset();
    resetApiSession();
    const call = service.next("create");
    if (outcome === "answer") call.answer(rule("r2"));
    else call.fail(new Error("offline"));
    await expect(create).rejects.toThrow(SESSION_CHANGED_MESSAGE);
    expect(store.getState()).toMatchObject({ rules: [], isLoaded: false, limits: null });
  });
});

describe("unread marks", () => {
  it("acknowledges one or all", async () => {
    const { service, store } = setup();
    const poll = store.getState().pollOnce();
    service.next("list").answer([fired("a", 1), fired("b", 1)]);
    await poll;
    store.getState().acknowledge("a");
    expect([...store.getState().unreadTriggeredIds]).toEqual(["b"]);
    store.getState().acknowledgeAll();
    expect(store.getState().unreadTriggeredIds.size).toBe(0);
  });
});
