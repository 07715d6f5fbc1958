// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { type AlertRulesHttp, createAlertRulesApi, MalformedAlertAnswerError } from "./api";
import { rule } from "./testing";

function http(answer: unknown) {
  const fake = {
    get: vi.fn(async () => answer),
    post: vi.fn(async () => answer),
    patch: vi.fn(async () => answer),
    delete: vi.fn(async () => undefined),
  };
  return { fake, api: createAlertRulesApi(fake as unknown as AlertRulesHttp) };
}

describe("alertRulesApi", () => {
  it.each([
    [{}, "/alert-rules"],
    [{ status: "TRIGGERED" }, "/alert-rules?status=TRIGGERED"],
    [{ status: "ACTIVE", symbol: "BTC-USD" }, "/alert-rules?status=ACTIVE&symbol=BTC-USD"],
  ] as const)("lists %o at %s", async (query, path) => {
    const { fake, api } = http({ rules: [] });
    await api.list(query);
    expect(fake.get).toHaveBeenCalledWith(path);
  });

  it.each([
    [{ rules: [rule("a"), { id: "b" }, rule("c", { operator: "NEAR" as never }), null] }, ["a"]],
    [{}, []],
    [{ rules: "nope" }, []],
    [null, []],
  ])("keeps only whole rules of %j", async (answer, ids) => {
    const { api } = http(answer);
    expect((await api.list()).map((r) => r.id)).toEqual(ids);
  });

  it("unwraps a write's rule and refuses an answer without one", async () => {
    expect(await http({ rule: rule("r1") }).api.update("r 1", { status: "PAUSED" })).toEqual(rule("r1"));
    const { fake, api } = http({ ok: true });
    await expect(api.create({ symbol: "NVDA", operator: "GT", threshold: 1 })).rejects.toBeInstanceOf(
      MalformedAlertAnswerError,
    );
    await api.delete("a/b");
    expect(fake.delete).toHaveBeenCalledWith("/alert-rules/a%2Fb");
  });
});
