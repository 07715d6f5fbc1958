import { afterEach, describe, expect, it, vi } from "vitest";
import { fetch as nativeFetch } from "../../shell/http";
import { installFakeShell, removeFakeShell } from "../../shell/testing";
import {
  fetchServiceStatus,
  type GroupState,
  overallCounts,
  overallVerdict,
  STATUS_TIMEOUT_MS,
} from "./serviceStatus";

const report = { ok: 2, total: 2, services: [{ name: "Quotes", path: "/quotes", ok: true, latencyMs: 40 }] };
const base = "https://api.test";

function withFetch(answer: (url: string, init?: RequestInit) => Promise<Response>) {
  const doFetch = vi.fn(answer);
  return { doFetch, deps: { baseUrl: base, transport: async () => doFetch } };
}

afterEach(() => {
  vi.useRealTimers();
  removeFakeShell();
});

describe("fetchServiceStatus", () => {
  it("asks the group's endpoint with no headers and no body", async () => {
    const { doFetch, deps } = withFetch(async () => Response.json(report));
    expect(await fetchServiceStatus("movers", deps)).toEqual(report);
    const [url, init] = doFetch.mock.calls[0]!;
    expect(url).toBe("https://api.test/status/movers");
    expect(init).toEqual({ method: "GET", signal: expect.any(AbortSignal) });
  });

  it.each<[string, () => Response, string | RegExp]>([
    ["a 500", () => new Response("boom", { status: 500 }), "HTTP 500"],
    ["a 304", () => new Response(null, { status: 304 }), "HTTP 304"],
    ["a body that is not JSON", () => new Response("<html>", { status: 200 }), /JSON/],
    ["an empty object", () => Response.json({}), "The answer is not a status report"],
    [
      "a service without its latency",
      () => Response.json({ ...report, services: [{ name: "Q", path: "/q", ok: true }] }),
      "The answer is not a status report",
    ],
  ])("fails on %s", async (_name, answer, message) => {
    const { deps } = withFetch(async () => answer());
    await expect(fetchServiceStatus("macro", deps)).rejects.toThrow(message);
  });

  it("cancels the native request when no answer comes within 12 s", async () => {
    vi.useFakeTimers();
    const fake = installFakeShell((cmd) =>
      cmd === "plugin:http|fetch" ? 7 : cmd === "plugin:http|fetch_send" ? new Promise(() => {}) : null,
    );
    const pending = fetchServiceStatus("dashboard", { baseUrl: base, transport: async () => nativeFetch });
    const outcome = pending.catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(STATUS_TIMEOUT_MS - 1);
    expect(fake.calls.map((c) => c.cmd)).toEqual(["plugin:http|fetch", "plugin:http|fetch_send"]);
    await vi.advanceTimersByTimeAsync(1);
    expect(await outcome).toEqual(new Error("No answer within 12 s"));
    expect(fake.calls.at(-1)).toEqual({ cmd: "plugin:http|fetch_cancel", args: { rid: 7 } });
    const config = fake.calls[0]!.args.clientConfig as { headers: [string, string][] };
    expect(config.headers).toEqual([]);
  });
});

describe("overall verdict", () => {
  const ok = (up: number, total: number): GroupState => ({
    state: "ok",
    report: { ok: up, total, services: [] },
  });
  it.each<[GroupState[], string, { ok: number; total: number }]>([
    [[ok(2, 2), { state: "pending" }, { state: "error", message: "x" }], "pending", { ok: 2, total: 2 }],
    [[ok(2, 2), ok(3, 3), { state: "error", message: "x" }], "degraded", { ok: 5, total: 5 }],
    [[ok(2, 2), ok(3, 4)], "degraded", { ok: 5, total: 6 }],
    [[ok(2, 2), ok(4, 4)], "ok", { ok: 6, total: 6 }],
  ])("%j → %s", (groups, verdict, counts) => {
    expect(overallVerdict(groups)).toBe(verdict);
    expect(overallCounts(groups)).toEqual(counts);
  });
});
