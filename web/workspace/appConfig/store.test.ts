// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { X_CLIENT } from "../../session/api/transport";
import { deferred } from "../../test/deferred";
import { type ConfigFetch, createAppConfigStore, DISMISSED_ANNOUNCEMENTS_KEY } from "./store";

const BASE = "https://api.test";
const QUERY = { app: "zuvo_terminal", platform: "linux", version: "1.2.3", locale: "en", deviceId: "dev-1" };

const announcement = (id: string, mode: string) => ({
  id,
  type: "announcement",
  mode,
  title: "News",
  dismissible: true,
});

function memoryStorage(initial: Record<string, string> = {}): Storage {
  const data = new Map(Object.entries(initial));
  return {
    get length() {
      return data.size;
    },
    clear: () => data.clear(),
    getItem: (key) => data.get(key) ?? null,
    key: (index) => [...data.keys()][index] ?? null,
    removeItem: (key) => void data.delete(key),
    setItem: (key, value) => void data.set(key, String(value)),
  };
}

function setup(answer: () => Promise<Response>, storage: Storage = memoryStorage()) {
  const fetch = vi.fn<ConfigFetch>((input) =>
    String(input).includes("/dismiss") ? Promise.resolve(new Response(null, { status: 204 })) : answer(),
  );
  const store = createAppConfigStore({ baseUrl: BASE, transport: async () => fetch, storage: () => storage });
  return { store, fetch, storage };
}

const json =
  (value: unknown, status = 200) =>
  async () =>
    new Response(JSON.stringify(value), { status });

describe("app config store", () => {
  it("asks once with the query in order, the device id and no token, and shares a running request", async () => {
    const gate = deferred<Response>();
    const { store, fetch } = setup(() => gate.promise);
    const first = store.getState().fetchConfig(QUERY);
    const second = store.getState().fetchConfig(QUERY);
    expect(store.getState().loading).toBe(true);
    gate.resolve(new Response(JSON.stringify({ versionStatus: "ok" })));
    await Promise.all([first, second]);
    expect(fetch).toHaveBeenCalledTimes(1);
    const [url, init] = fetch.mock.calls[0] ?? [];
    expect(url).toBe(`${BASE}/app/config?app=zuvo_terminal&platform=linux&version=1.2.3&locale=en`);
    expect(init?.headers).toEqual({
      "Content-Type": "application/json",
      "X-Client": X_CLIENT,
      "X-Device-Id": "dev-1",
    });
    expect(store.getState()).toMatchObject({ loading: false, fetched: true, error: null });
  });

  it("keeps the previous values and shows nothing when the request fails", async () => {
    let answer = json({
      versionStatus: "outdated",
      optionsFlowEnabled: false,
      announcement: announcement("a1", "every_open"),
    });
    const { store } = setup(() => answer());
    await store.getState().fetchConfig(QUERY);
    store.getState().dismissAnnouncement("a1", "every_open");
    answer = json({ message: "down" }, 500);
    await store.getState().fetchConfig(QUERY);
    expect(store.getState()).toMatchObject({
      error: "GET /app/config: 500",
      fetched: true,
      versionStatus: "outdated",
      optionsFlowEnabled: false,
      announcement: null,
    });
  });

  it.each([
    [{}, true],
    [{ optionsFlowEnabled: null }, true],
    [{ optionsFlowEnabled: "false" }, true],
    [{ optionsFlowEnabled: false }, false],
  ])("options flow from %j is %s", async (answer, enabled) => {
    const { store } = setup(json(answer));
    await store.getState().fetchConfig(QUERY);
    expect(store.getState().optionsFlowEnabled).toBe(enabled);
  });

  it.each([
    // mode, shown again in this page load, shown after a restart, persisted, reported
    ["every_open", true, true, false, false],
    ["once_per_load", false, true, false, false],
    ["", false, true, false, false],
    ["once_forever", false, false, true, true],
  ])("a %s dismissal: again now %s, after a restart %s", async (mode, againNow, afterRestart, persisted, reported) => {
    const id = "news/1 ü";
    const storage = memoryStorage();
    const { store, fetch } = setup(json({ announcement: announcement(id, mode) }), storage);
    await store.getState().fetchConfig(QUERY);
    store.getState().dismissAnnouncement(id, mode);
    expect(store.getState().announcement).toBeNull();
    await store.getState().fetchConfig(QUERY);
    expect(store.getState().announcement !== null).toBe(againNow);

    const stored = storage.getItem(DISMISSED_ANNOUNCEMENTS_KEY);
    expect(stored === null ? [] : JSON.parse(stored)).toEqual(persisted ? [id] : []);
    const dismissCalls = fetch.mock.calls.filter(([url]) => String(url).includes("/dismiss"));
    expect(dismissCalls.map(([url, init]) => [url, init?.method, init?.headers])).toEqual(
      reported
        ? [
            [
              `${BASE}/app/announcement/${encodeURIComponent(id)}/dismiss`,
              "POST",
              { "Content-Type": "application/json", "X-Client": X_CLIENT },
            ],
          ]
        : [],
    );

    const restarted = setup(json({ announcement: announcement(id, mode) }), storage);
    await restarted.store.getState().fetchConfig(QUERY);
    expect(restarted.store.getState().announcement !== null).toBe(afterRestart);
  });

  it("holds a dismissal when the report fails, and reads corrupt storage as nothing dismissed", async () => {
    const storage = memoryStorage({ [DISMISSED_ANNOUNCEMENTS_KEY]: "{not json" });
    const fetch = vi.fn<ConfigFetch>(async (input) => {
      if (String(input).includes("/dismiss")) throw new TypeError("offline");
      return new Response(JSON.stringify({ announcement: announcement("a2", "once_forever") }));
    });
    const store = createAppConfigStore({
      baseUrl: BASE,
      transport: async () => fetch,
      storage: () => storage,
    });
    await store.getState().fetchConfig(QUERY);
    expect(store.getState().announcement?.id).toBe("a2");
    store.getState().dismissAnnouncement("a2", "once_forever");
    await vi.waitFor(() => expect(fetch).toHaveBeenCalledTimes(2));
    expect(JSON.parse(storage.getItem(DISMISSED_ANNOUNCEMENTS_KEY) ?? "")).toEqual(["a2"]);
  });

  it("drops a forced update for this page load only; reset keeps the dismissals", async () => {
    const { store } = setup(
      json({
        forceUpdate: { title: "Update", dismissible: true },
        announcement: announcement("a3", "session"),
      }),
    );
    await store.getState().fetchConfig(QUERY);
    expect(store.getState().forceUpdate?.title).toBe("Update");
    store.getState().dismissForceUpdate();
    store.getState().dismissAnnouncement("a3", "session");
    expect(store.getState().forceUpdate).toBeNull();
    store.getState().reset();
    expect(store.getState()).toMatchObject({ fetched: false, versionStatus: "ok", optionsFlowEnabled: true });
    expect(store.getState().dismissedThisSession.has("a3")).toBe(true);
    await store.getState().fetchConfig(QUERY);
    expect(store.getState().forceUpdate?.title).toBe("Update");
    expect(store.getState().announcement).toBeNull();
  });
});
