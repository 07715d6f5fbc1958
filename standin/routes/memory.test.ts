// The stand-in's AI memory: per user, seeded for the demo account, injection counters, replace,
// clear, and the facts kept across a restart.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as auth from "./auth";
import * as memory from "./memory";

let t: TestStandin;

beforeAll(async () => {
  t = await startTestStandin([auth, memory]);
});

afterAll(async () => {
  await t.close();
});

type Fact = { id: string; type: string; content: string; symbols: string[]; recordedAt: string };
const facts = async (token: string) =>
  ((await t.call("/memory/facts", { token })).json as { facts: Fact[] }).facts;
const post = (path: string, token: string, body: unknown) => t.call(path, { method: "POST", token, body });

describe("memory stand-in", () => {
  it("refuses every route without a signed-in user", async () => {
    for (const [path, method] of [
      ["/memory/facts", "GET"],
      ["/memory/facts", "POST"],
      ["/memory/facts", "DELETE"],
      ["/memory/facts/replace", "POST"],
    ] as const) {
      expect((await t.call(path, { method, body: { facts: [] } })).status, `${method} ${path}`).toBe(401);
    }
  });

  it("seeds the demo account with one fact per type and a new account with none", async () => {
    const demo = await facts(await t.signInDemo());
    expect(demo.map((f) => f.type)).toEqual([
      "position",
      "goal",
      "preference",
      "opinion",
      "decision",
      "context",
    ]);
    expect(await facts(await t.signUp("empty@example.com"))).toEqual([]);
  });

  it("injects well-formed new facts and counts duplicates and malformed ones", async () => {
    const token = await t.signUp("inject@example.com");
    const good = { id: "f1", type: "goal", content: "Retire at 55", symbols: [] };
    const answer = await post("/memory/facts", token, {
      facts: [
        good,
        { ...good, id: "f2" },
        { id: "f3", type: "goal", content: "Retire at 60", symbols: ["SPY"] },
        { id: "f4", type: "mood", content: "x", symbols: [] },
        { id: "f5", type: "goal", content: "  ", symbols: [] },
        { id: "f6", type: "goal", content: "y", symbols: [1] },
        "not a fact",
      ],
    });
    expect(answer).toEqual({ status: 200, json: { injected: 2, reasons: { duplicate: 1, malformed: 4 } } });
    expect((await facts(token)).map((f) => [f.id, f.content])).toEqual([
      ["f1", "Retire at 55"],
      ["f3", "Retire at 60"],
    ]);
    const again = await post("/memory/facts", token, { facts: [good] });
    expect(again.json).toEqual({ injected: 0, reasons: { duplicate: 1, malformed: 0 } });
    expect((await post("/memory/facts", token, { facts: "no" })).status).toBe(400);
  });

  it("replaces all facts, clears them, and keeps them across a restart", async () => {
    const token = await t.signUp("replace@example.com");
    await post("/memory/facts", token, {
      facts: [{ id: "a", type: "context", content: "Old", symbols: [] }],
    });
    const replaced = await post("/memory/facts/replace", token, {
      facts: [{ id: "b", type: "context", content: "Old", symbols: [] }],
    });
    expect(replaced.json).toEqual({ injected: 1, reasons: { duplicate: 0, malformed: 0 } });
    await t.restart();
    expect((await facts(token)).map((f) => f.id)).toEqual(["b"]);
    expect((await t.call("/memory/facts", { method: "DELETE", token })).status).toBe(204);
    await t.restart();
    expect(await facts(token)).toEqual([]);
  });
});

describe("forgetting facts", () => {
  it("one by id (404 when unknown) and by type and symbol; a scripted partial bulk leaves one", async () => {
    const token = await t.signUp("forget@example.com");
    const seed = [
      { type: "opinion", content: "NVDA is rich", symbols: ["NVDA"] },
      { type: "decision", content: "Trim NVDA", symbols: ["nvda"] },
      { type: "opinion", content: "TSLA is cheap", symbols: ["TSLA"] },
      { type: "goal", content: "Retire early", symbols: [] },
      { type: "position", content: "Holds NVDA", symbols: ["NVDA"] },
    ];
    await post("/memory/facts", token, { facts: seed });
    const del = (path: string, body?: unknown) => t.call(path, { method: "DELETE", token, body });
    const goal = (await facts(token)).find((f) => f.type === "goal")!;
    expect((await del(`/memory/facts/${encodeURIComponent(goal.id)}`)).status).toBe(204);
    expect((await del(`/memory/facts/${encodeURIComponent(goal.id)}`)).status).toBe(404);

    for (const bad of [{}, { type: "mood" }, { symbol: " " }])
      expect((await del("/memory/facts/bulk", bad)).status).toBe(400);
    expect((await del("/memory/facts/bulk", { type: "opinion", symbol: "NVDA" })).json).toEqual({
      deleted: 1,
      attempted: 1,
    });
    await t.call("/__standin/memory/partial-bulk", { method: "POST" });
    expect((await del("/memory/facts/bulk", { symbol: "nvda" })).json).toEqual({ deleted: 1, attempted: 2 });
    expect((await facts(token)).map((f) => f.content)).toEqual(["TSLA is cheap", "Holds NVDA"]);
    expect((await del("/memory/facts/bulk", { symbol: "NVDA" })).json).toEqual({ deleted: 1, attempted: 1 });
  });
});
