// The stand-in's status reports: open to anyone, one report per group, the movers group degraded.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as status from "./status";

let t: TestStandin;

beforeAll(async () => {
  t = await startTestStandin([status]);
});

afterAll(async () => {
  await t.close();
});

type Report = { ok: number; total: number; services: { ok: boolean; path: string }[] };

describe("status stand-in", () => {
  it.each([
    ["dashboard", 3, 3],
    ["movers", 3, 4],
    ["macro", 2, 2],
    ["markets", 2, 2],
  ])("answers /status/%s without sign-in with %i of %i up", async (group, ok, total) => {
    const { status: code, json } = await t.call(`/status/${group}`);
    expect(code).toBe(200);
    const report = json as Report;
    expect([report.ok, report.total]).toEqual([ok, total]);
    expect(report.services.filter((s) => s.ok)).toHaveLength(ok);
    expect(new Set(report.services.map((s) => s.path)).size).toBe(total);
  });

  it("answers an unknown group with 404", async () => {
    expect((await t.call("/status/crypto")).status).toBe(404);
  });
});
