// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { loadTrackRecord } from "./load";

const BASE = "https://api.test";

describe("loading the track record", () => {
  it("sends one plain request: the URL alone, no headers, no credentials", async () => {
    const fetchFn = vi.fn(
      async (..._args: unknown[]) => new Response(JSON.stringify({ portfolios: [] }), { status: 200 }),
    );
    const state = await loadTrackRecord(fetchFn, BASE);
    expect(state).toEqual({ phase: "ready", record: { portfolios: [] } });
    expect(fetchFn).toHaveBeenCalledTimes(1);
    expect(fetchFn.mock.calls[0]).toEqual([`${BASE}/public/bot/track-record`]);
  });

  it.each([
    ["404", async () => new Response("{}", { status: 404 }), "dark"],
    ["500", async () => new Response("{}", { status: 500 }), "error"],
    ["a body that is no JSON", async () => new Response("<html>", { status: 200 }), "error"],
    ["a JSON list", async () => new Response("[]", { status: 200 }), "error"],
    ["a network failure", async () => Promise.reject(new TypeError("Failed to fetch")), "error"],
  ])("reads %s as %s", async (_name, fetchFn, phase) => {
    expect((await loadTrackRecord(fetchFn, BASE)).phase).toBe(phase);
  });
});
