import { afterEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../session/api/errors";
import { createMemoryFactsApi, type MemoryFactsHttp } from "./memoryFactsApi";

const fact = { id: "f1", type: "goal", content: "Retire at 55", symbols: ["SPY"] };
const answer = { injected: 1, reasons: { duplicate: 2, malformed: 0 } };

function setup(routes: Record<string, () => unknown>) {
  const calls: string[] = [];
  const handle = async (key: string) => {
    calls.push(key);
    const route = routes[key];
    if (!route) throw new Error(`unexpected ${key}`);
    return route();
  };
  const http: MemoryFactsHttp = {
    get: vi.fn(async (path) => handle(`GET ${path}`)) as MemoryFactsHttp["get"],
    post: vi.fn(async (path) => handle(`POST ${path}`)) as MemoryFactsHttp["post"],
    delete: vi.fn(async (path) => handle(`DELETE ${path}`)) as MemoryFactsHttp["delete"],
  };
  return { api: createMemoryFactsApi(http), http, calls };
}

const notFound = () => {
  throw new ApiError(404, "/memory/facts/replace", "POST");
};

afterEach(() => vi.restoreAllMocks());

describe("memory facts api", () => {
  it("keeps the well-formed facts of the list, recordedAt only when it is text", async () => {
    const { api } = setup({
      "GET /memory/facts": () => ({
        facts: [
          { ...fact, recordedAt: "2026-01-02T03:04:05Z", extra: 1 },
          { ...fact, id: "f2", type: "mood", recordedAt: 7 },
          { ...fact, id: 3 },
          { ...fact, symbols: "SPY" },
          { ...fact, symbols: [1] },
          null,
        ],
      }),
    });
    expect(await api.fetchMemoryFacts()).toEqual({
      facts: [
        { ...fact, recordedAt: "2026-01-02T03:04:05Z" },
        { ...fact, id: "f2", type: "mood" },
      ],
    });
  });

  it("fails a list answer without facts rather than showing none", async () => {
    const { api } = setup({ "GET /memory/facts": () => ({}) });
    await expect(api.fetchMemoryFacts()).rejects.toThrow("without a list of facts");
  });

  it("posts the facts to inject and reads the counters, zero when absent", async () => {
    const { api, http } = setup({ "POST /memory/facts": () => ({ injected: 3 }) });
    expect(await api.injectMemoryFacts([fact])).toEqual({
      injected: 3,
      reasons: { duplicate: 0, malformed: 0 },
    });
    expect(http.post).toHaveBeenCalledWith("/memory/facts", { facts: [fact] });
  });

  it("refuses an injection answer without a count", async () => {
    const { api } = setup({ "POST /memory/facts": () => ({ ok: true }) });
    await expect(api.injectMemoryFacts([fact])).rejects.toThrow("not an injection result");
  });

  it("replaces through the replace endpoint when the service knows it", async () => {
    const { api, calls, http } = setup({ "POST /memory/facts/replace": () => answer });
    expect(await api.replaceMemoryFacts([fact])).toEqual(answer);
    expect(calls).toEqual(["POST /memory/facts/replace"]);
    expect(http.post).toHaveBeenCalledWith("/memory/facts/replace", { facts: [fact] });
  });

  it.each([
    [
      "the clear succeeds",
      () => undefined,
      ["[backup] /memory/facts/replace not available, falling back to 2-step"],
    ],
    [
      "the clear fails",
      () => {
        throw new Error("down");
      },
      [
        "[backup] /memory/facts/replace not available, falling back to 2-step",
        "[backup] clearAllFacts failed before inject:",
      ],
    ],
  ])("falls back on 404 to a clear and then an injection when %s", async (_name, clear, warnings) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { api, calls } = setup({
      "POST /memory/facts/replace": notFound,
      "DELETE /memory/facts": clear,
      "POST /memory/facts": () => answer,
    });
    expect(await api.replaceMemoryFacts([fact])).toEqual(answer);
    expect(calls).toEqual(["POST /memory/facts/replace", "DELETE /memory/facts", "POST /memory/facts"]);
    expect(warn.mock.calls.map((c) => c[0])).toEqual(warnings);
  });

  it.each([
    ["a 500", new ApiError(500, "/memory/facts/replace", "POST")],
    ["a network failure", new TypeError("Failed to fetch")],
  ])("passes %s of the replace endpoint on without a fallback", async (_name, error) => {
    const { api, calls } = setup({
      "POST /memory/facts/replace": () => {
        throw error;
      },
    });
    await expect(api.replaceMemoryFacts([fact])).rejects.toBe(error);
    expect(calls).toEqual(["POST /memory/facts/replace"]);
  });

  it("deletes one fact by its URL-encoded id, and matching ones with a JSON body", async () => {
    const { api, http } = setup({
      "DELETE /memory/facts/a%2Fb%20c": () => undefined,
      "DELETE /memory/facts/bulk": () => ({ deleted: 1, attempted: 2 }),
    });
    await api.deleteMemoryFact("a/b c");
    expect(await api.deleteMemoryFactsBulk({ type: "opinion", symbol: "TSLA" })).toEqual({
      deleted: 1,
      attempted: 2,
    });
    expect(http.delete).toHaveBeenLastCalledWith("/memory/facts/bulk", {
      body: { type: "opinion", symbol: "TSLA" },
    });
  });

  it("refuses a bulk answer without its two counts", async () => {
    const { api } = setup({ "DELETE /memory/facts/bulk": () => ({ deleted: 1 }) });
    await expect(api.deleteMemoryFactsBulk({ symbol: "NVDA" })).rejects.toThrow("not a bulk-delete result");
  });
});
