import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  createServiceWorkerManager,
  isJsonContentType,
  isServiceWorkerKill,
  KILL_CHECK_INTERVAL_MS,
  type ServiceWorkerEnv,
  SW_DISABLED_KEY,
  shouldRegisterServiceWorker,
} from "./serviceWorker";
import { chooseWorkerScript } from "./workerScript";

describe("the kill file", () => {
  it.each<[string, unknown, boolean]>([
    ["kill true", { kill: true, version: "zuvo-shell-v3" }, true],
    ["version kill", { kill: false, version: "kill" }, true],
    ["as served", { kill: false, version: "zuvo-shell-v3" }, false],
    ["kill as text", { kill: "true" }, false],
    ["a list", [{ kill: true }], false],
    ["null", null, false],
  ])("%s", (_case, body, kill) => expect(isServiceWorkerKill(body)).toBe(kill));

  it.each<[string | null, boolean]>([
    ["application/json", true],
    ["application/json; charset=utf-8", true],
    ["Application/Problem+JSON", true],
    ["text/html", false],
    ["text/plain; x=application/json", false],
    [null, false],
  ])("content type %s", (type, json) => expect(isJsonContentType(type)).toBe(json));
});

describe("which worker is registered", () => {
  const facts = {
    disabled: false,
    hasServiceWorker: true,
    isWebBuild: true,
    isNativeShell: false,
    userAgent: "Chrome/140",
  };
  it.each<[string, Partial<typeof facts>, boolean]>([
    ["the web build in a browser", {}, true],
    ["switched off", { disabled: true }, false],
    ["no service workers", { hasServiceWorker: false }, false],
    ["the desktop build", { isWebBuild: false }, false],
    ["inside the native shell", { isNativeShell: true }, false],
    ["an Electron agent", { userAgent: "Mozilla/5.0 Electron/30.0" }, false],
  ])("%s", (_case, over, register) =>
    expect(shouldRegisterServiceWorker({ ...facts, ...over })).toBe(register));

  it.each<[boolean, string | null, boolean, string]>([
    [true, "https://app.test/zuvo-sw.js", true, "zuvo-sw.js"],
    [true, "https://app.test/firebase-messaging-sw.js", false, "zuvo-sw.js"],
    [false, "app://localhost/firebase-messaging-sw.js", true, "firebase-messaging-sw.js"],
    [false, null, false, "firebase-messaging-sw.js"],
  ])("web %s with %s", (isWeb, existingScriptUrl, reuse, script) =>
    expect(chooseWorkerScript({ isWeb, existingScriptUrl })).toEqual({ reuse, script }));
});

function page(
  search = "",
  killAnswer: () => Response = () => Response.json({ kill: false, version: "zuvo-shell-v3" }),
  controllerScript = "https://app.test/zuvo-sw.js",
) {
  const storage = new Map<string, string>();
  const registrations = [
    { active: { scriptURL: "https://app.test/zuvo-sw.js" }, unregister: vi.fn(async () => true) },
    { active: { scriptURL: "https://app.test/other-sw.js" }, unregister: vi.fn(async () => true) },
  ];
  const cacheNames = ["zuvo-shell-v2", "zuvo-shell-v3", "someone-else"];
  const docListeners = new Map<string, () => void>();
  const doc = {
    visibilityState: "visible",
    addEventListener: (type: string, fn: () => void) => docListeners.set(type, fn),
    removeEventListener: (type: string) => docListeners.delete(type),
  };
  const win = {
    location: { search },
    navigator: {
      userAgent: "Chrome/140",
      serviceWorker: {
        register: vi.fn(async () => ({})),
        getRegistrations: async () => registrations,
        controller: { scriptURL: controllerScript, postMessage: vi.fn() },
      },
    },
    caches: {
      keys: async () => [...cacheNames],
      delete: vi.fn(async (name: string) => {
        cacheNames.splice(cacheNames.indexOf(name), 1);
        return true;
      }),
    },
    fetch: vi.fn(async () => killAnswer()),
    document: doc,
    addEventListener: vi.fn(),
    removeEventListener: vi.fn(),
  };
  let clock = 0;
  const env: ServiceWorkerEnv = {
    window: win as unknown as Window,
    isWebBuild: true,
    isNativeShell: false,
    isAndroid: false,
    configDisabled: undefined,
    storage: () => ({
      getItem: (key) => storage.get(key) ?? null,
      setItem: (key, value) => void storage.set(key, value),
    }),
    now: () => clock,
    track: vi.fn(),
  };
  return {
    env,
    win,
    storage,
    registrations,
    cacheNames,
    show: () => docListeners.get("visibilitychange")?.(),
    advance: (ms: number) => {
      clock += ms;
    },
  };
}

const settle = () => vi.waitFor(() => Promise.resolve());

describe("manageServiceWorker", () => {
  beforeEach(() => vi.useRealTimers());
  afterEach(() => vi.restoreAllMocks());

  it("registers at boot after a kill file that asks nothing, and checks again at most hourly", async () => {
    const p = page();
    createServiceWorkerManager(p.env).manageServiceWorker();
    await vi.waitFor(() =>
      expect(p.win.navigator.serviceWorker.register).toHaveBeenCalledWith("/zuvo-sw.js", { scope: "/" }),
    );
    expect(p.win.fetch).toHaveBeenCalledWith("/zuvo-sw-kill.json", { cache: "no-store" });
    p.advance(KILL_CHECK_INTERVAL_MS - 1);
    p.show();
    expect(p.win.fetch).toHaveBeenCalledTimes(1);
    p.advance(1);
    p.show();
    await settle();
    expect(p.win.fetch).toHaveBeenCalledTimes(2);
    expect(p.win.navigator.serviceWorker.register).toHaveBeenCalledTimes(1);
  });

  it.each<[string, () => Response, boolean]>([
    ["kill true as JSON", () => Response.json({ kill: true }), true],
    [
      "kill as problem+json",
      () => new Response('{"version":"kill"}', { headers: { "content-type": "application/problem+json" } }),
      true,
    ],
    [
      "the page's HTML fallback",
      () => new Response('{"kill":true}', { headers: { "content-type": "text/html" } }),
      false,
    ],
    [
      "a missing file",
      () => new Response("{}", { status: 404, headers: { "content-type": "application/json" } }),
      false,
    ],
  ])("%s", async (_case, answer, removes) => {
    const p = page("", answer);
    createServiceWorkerManager(p.env).manageServiceWorker();
    await vi.waitFor(() =>
      removes
        ? expect(p.cacheNames).toEqual(["someone-else"])
        : expect(p.win.navigator.serviceWorker.register).toHaveBeenCalled(),
    );
    expect(p.registrations[0]?.unregister).toHaveBeenCalledTimes(removes ? 1 : 0);
    expect(p.registrations[1]?.unregister).not.toHaveBeenCalled();
    expect(p.cacheNames).toEqual(
      removes ? ["someone-else"] : ["zuvo-shell-v2", "zuvo-shell-v3", "someone-else"],
    );
    expect(p.win.navigator.serviceWorker.register).toHaveBeenCalledTimes(removes ? 0 : 1);
  });

  it("?zuvo_sw=0 removes the worker and sticks for later loads", async () => {
    const first = page("?zuvo_sw=0");
    createServiceWorkerManager(first.env).manageServiceWorker();
    await vi.waitFor(() => expect(first.cacheNames).toEqual(["someone-else"]));
    expect(first.registrations[0]?.unregister).toHaveBeenCalled();
    // The worker answering this page is told too, so it makes no cache again meanwhile.
    expect(first.win.navigator.serviceWorker.controller.postMessage).toHaveBeenCalledWith({
      type: "ZUVO_SW_KILL",
    });
    expect(first.storage.get(SW_DISABLED_KEY)).toBe("1");
    expect(first.win.fetch).not.toHaveBeenCalled();

    const later = page("");
    later.storage.set(SW_DISABLED_KEY, "1");
    createServiceWorkerManager(later.env).manageServiceWorker();
    await vi.waitFor(() => expect(later.registrations[0]?.unregister).toHaveBeenCalled());
    expect(later.win.navigator.serviceWorker.register).not.toHaveBeenCalled();

    const foreign = page("?zuvo_sw=0", undefined, "https://app.test/other-sw.js");
    createServiceWorkerManager(foreign.env).manageServiceWorker();
    await vi.waitFor(() => expect(foreign.cacheNames).toEqual(["someone-else"]));
    expect(foreign.win.navigator.serviceWorker.controller.postMessage).not.toHaveBeenCalled();
  });

  it("does nothing in the desktop program", async () => {
    const p = page();
    createServiceWorkerManager({ ...p.env, isWebBuild: false, isNativeShell: true }).manageServiceWorker();
    await settle();
    expect(p.win.fetch).not.toHaveBeenCalled();
    expect(p.win.navigator.serviceWorker.register).not.toHaveBeenCalled();
    expect(p.win.addEventListener).not.toHaveBeenCalled();
  });
});
