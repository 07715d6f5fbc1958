// @vitest-environment node
// The access check: who is asked about, what is cached for whom and for how long, and which
// answers are dropped.
import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../../session/api";
import { deferred } from "../../test/deferred";
import {
  type AccessSession,
  accessResult,
  BOT_ACCESS_STORAGE_KEY,
  BOT_ACCESS_TTL_MS,
  createBotAccess,
} from "./access";

function memoryStorage(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  return {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
    items,
  };
}

const ADMIN: AccessSession = { signedIn: true, userId: "u-admin", role: "ADMIN" };
const USER: AccessSession = { signedIn: true, userId: "u-1", role: "USER" };
const OUT: AccessSession = { signedIn: false, userId: null, role: null };

function setup(options: { stored?: Record<string, string>; now?: number } = {}) {
  const storage = memoryStorage(options.stored);
  let clock = options.now ?? 1_000_000;
  const probes: ReturnType<typeof deferred<unknown>>[] = [];
  const probe = vi.fn(() => {
    const d = deferred<unknown>();
    probes.push(d);
    return d.promise;
  });
  const access = createBotAccess({ probe, storage: () => storage, now: () => clock });
  const result = (session: AccessSession) =>
    accessResult(access.recordFor(session, access.useAccessStore.getState().record));
  return {
    access,
    storage,
    probe,
    probes,
    result,
    tick: (ms: number) => {
      clock += ms;
    },
    cachedRecord: () => JSON.parse(storage.items.get(BOT_ACCESS_STORAGE_KEY) ?? "null"),
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("bot dashboard access", () => {
  it("decides a signed-out page and a non-admin without a request; only the refusal of the user is cached", () => {
    const env = setup();
    env.access.evaluate(OUT);
    expect(env.result(OUT)).toEqual({ canAccess: false, isLoaded: true });
    expect(env.cachedRecord()).toBeNull();
    env.access.evaluate(USER);
    expect(env.result(USER)).toEqual({ canAccess: false, isLoaded: true });
    expect(env.cachedRecord()).toMatchObject({ canAccess: false, userId: "u-1" });
    expect(env.probe).not.toHaveBeenCalled();
  });

  it.each([
    [
      "success",
      (d: ReturnType<typeof deferred<unknown>>) => d.resolve([]),
      { canAccess: true, isLoaded: true },
      true,
    ],
    [
      "404",
      (d: ReturnType<typeof deferred<unknown>>) => d.reject(new ApiError(404, "/bot/portfolios", "GET")),
      { canAccess: false, isLoaded: true },
      false,
    ],
    [
      "403",
      (d: ReturnType<typeof deferred<unknown>>) => d.reject(new ApiError(403, "/bot/portfolios", "GET")),
      { canAccess: false, isLoaded: true },
      false,
    ],
  ] as const)("caches the admin's probe answer on %s", async (_name, answer, expected, canAccess) => {
    const env = setup();
    env.access.evaluate(ADMIN);
    expect(env.result(ADMIN)).toEqual({ canAccess: false, isLoaded: false });
    answer(env.probes[0]!);
    await settle();
    expect(env.result(ADMIN)).toEqual(expected);
    expect(env.cachedRecord()).toEqual({ canAccess, checkedAt: 1_000_000, userId: "u-admin" });
  });

  it.each([
    ["a cut connection", new TypeError("Failed to fetch")],
    ["a server error", new ApiError(500, "/bot/portfolios", "GET")],
    ["a 401", new ApiError(401, "/bot/portfolios", "GET")],
  ])("stays undecided and uncached after %s; the next change probes again", async (_name, error) => {
    const env = setup();
    env.access.evaluate(ADMIN);
    env.probes[0]!.reject(error);
    await settle();
    expect(env.result(ADMIN)).toEqual({ canAccess: false, isLoaded: false });
    expect(env.cachedRecord()).toBeNull();
    env.access.evaluate(ADMIN);
    expect(env.probe).toHaveBeenCalledTimes(2);
  });

  it("uses a valid cached record of the same user without a request, and probes once it is 15 minutes old", () => {
    const stored = {
      [BOT_ACCESS_STORAGE_KEY]: JSON.stringify({ canAccess: true, checkedAt: 1_000_000, userId: "u-admin" }),
    };
    const env = setup({ stored, now: 1_000_000 + BOT_ACCESS_TTL_MS - 1 });
    expect(env.result(ADMIN)).toEqual({ canAccess: true, isLoaded: true });
    env.access.evaluate(ADMIN);
    expect(env.probe).not.toHaveBeenCalled();

    const late = setup({ stored, now: 1_000_000 + BOT_ACCESS_TTL_MS });
    expect(late.result(ADMIN)).toEqual({ canAccess: false, isLoaded: false });
    late.access.evaluate(ADMIN);
    expect(late.probe).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["another user's", JSON.stringify({ canAccess: true, checkedAt: 1_000_000, userId: "u-other" })],
    ["a malformed", JSON.stringify({ canAccess: "yes", checkedAt: 1_000_000, userId: "u-admin" })],
    ["an unreadable", "{not json"],
  ])("ignores %s cached record", (_name, raw) => {
    const env = setup({ stored: { [BOT_ACCESS_STORAGE_KEY]: raw } });
    expect(env.result(ADMIN).isLoaded).toBe(false);
    env.access.evaluate(ADMIN);
    expect(env.probe).toHaveBeenCalledTimes(1);
  });

  it("drops a probe answer that arrives after the role or the user changed", async () => {
    const env = setup();
    env.access.evaluate(ADMIN);
    env.access.evaluate({ ...ADMIN, role: "USER" });
    env.probes[0]!.resolve([]);
    await settle();
    expect(env.result({ ...ADMIN, role: "USER" })).toEqual({ canAccess: false, isLoaded: true });
    expect(env.cachedRecord()).toMatchObject({ canAccess: false });

    const other = setup();
    other.access.evaluate(ADMIN);
    other.access.evaluate({ ...ADMIN, userId: "u-admin-2" });
    other.probes[0]!.resolve([]);
    await settle();
    expect(other.result({ ...ADMIN, userId: "u-admin-2" })).toEqual({ canAccess: false, isLoaded: false });
    other.probes[1]!.reject(new ApiError(404, "/bot/portfolios", "GET"));
    await settle();
    expect(other.result({ ...ADMIN, userId: "u-admin-2" })).toEqual({ canAccess: false, isLoaded: true });
    expect(other.result(ADMIN).canAccess).toBe(false);
  });
});
