// @vitest-environment node
// The web build's worker file itself, run in a worker-like global: its fetch rule, cache and kill file.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import vm from "node:vm";
import { describe, expect, it, vi } from "vitest";

const ORIGIN = "https://app.test";
const SOURCE = readFileSync(resolve(import.meta.dirname, "../../public/zuvo-sw.js"), "utf8");

interface FakeRequest {
  url: string;
  method: string;
  mode: string;
  destination: string;
}

function startWorker(
  network: (url: string) => Response | Promise<Response>,
  options: { importFails?: boolean } = {},
) {
  const listeners = new Map<string, (event: unknown) => void>();
  const stores = new Map<string, Map<string, Response>>([
    ["zuvo-shell-v2", new Map()],
    ["other", new Map()],
  ]);
  const cacheOf = (name: string) => {
    if (!stores.has(name)) stores.set(name, new Map());
    const store = stores.get(name)!;
    return {
      match: async (request: FakeRequest) => store.get(request.url)?.clone(),
      put: async (request: FakeRequest, response: Response) => void store.set(request.url, response),
    };
  };
  const imported: string[] = [];
  const fetches: string[] = [];
  const context: Record<string, unknown> = {
    console,
    URL,
    location: new URL(`${ORIGIN}/zuvo-sw.js`),
    importScripts: (url: string) => {
      imported.push(url);
      if (options.importFails) throw new Error("NetworkError");
    },
    fetch: vi.fn(async (input: string | FakeRequest) => {
      const url = typeof input === "string" ? input : input.url;
      fetches.push(url);
      return network(url);
    }),
    caches: {
      keys: async () => [...stores.keys()],
      has: async (name: string) => stores.has(name),
      delete: async (name: string) => stores.delete(name),
      open: async (name: string) => cacheOf(name),
    },
    registration: { unregister: vi.fn(async () => true) },
    clients: { claim: vi.fn(async () => {}) },
    skipWaiting: vi.fn(async () => {}),
    addEventListener: (type: string, listener: (event: unknown) => void) => listeners.set(type, listener),
  };
  context.self = context;
  vm.createContext(context);
  vm.runInContext(SOURCE, context, { filename: "zuvo-sw.js" });

  const dispatch = async (type: string, fields: Record<string, unknown>) => {
    const pending: Promise<unknown>[] = [];
    let answer: Promise<Response> | undefined;
    listeners.get(type)?.({
      ...fields,
      waitUntil: (promise: Promise<unknown>) => pending.push(promise),
      respondWith: (response: Promise<Response>) => {
        answer = response;
      },
    });
    const response = answer ? await answer : undefined;
    await Promise.all(pending);
    return response;
  };
  const request = (path: string, over: Partial<FakeRequest> = {}): FakeRequest => ({
    url: path.startsWith("http") ? path : `${ORIGIN}${path}`,
    method: "GET",
    mode: "cors",
    destination: "script",
    ...over,
  });
  return {
    context,
    stores,
    imported,
    fetches,
    request,
    dispatch,
    decides: (req: FakeRequest) =>
      (context.zuvoCachesRequest as (r: FakeRequest, l: URL) => boolean)(req, context.location as URL),
    fetch: (req: FakeRequest) => dispatch("fetch", { request: req }),
  };
}

const okScript = () => new Response("ok", { headers: { "content-type": "text/javascript" } });
const asServed = () => Response.json({ kill: false, version: "zuvo-shell-v3" });
const network =
  (kill: () => Response = asServed) =>
  (url: string) =>
    url.includes("zuvo-sw-kill.json")
      ? kill()
      : Object.defineProperty(okScript(), "type", { value: "basic" });

describe("the fetch rule", () => {
  const worker = startWorker(network());
  const hashed = "/assets/index-BxY12_a-.js";
  it.each<[string, Partial<FakeRequest> & { path: string }, boolean]>([
    ["a hashed script", { path: hashed }, true],
    ["a hashed font, HEAD", { path: "/assets/inter-AbCdEfGh.woff2", method: "HEAD" }, true],
    ["each extension", { path: "/assets/logo-12345678.webp" }, true],
    ["a hash of seven", { path: "/assets/index-1234567.js" }, false],
    ["no dash before the hash", { path: "/assets/index12345678.js" }, false],
    ["another extension", { path: "/assets/data-12345678.json" }, false],
    ["outside /assets/", { path: "/static/index-12345678.js" }, false],
    ["a sub-folder of /assets/", { path: "/assets/x/index-12345678.js" }, false],
    ["POST", { path: hashed, method: "POST" }, false],
    ["another origin", { path: `https://cdn.test${hashed}` }, false],
    ["a document request", { path: hashed, mode: "navigate", destination: "document" }, false],
    ["the root", { path: "/" }, false],
    ["index.html", { path: "/app/index.html" }, false],
    ["the worker", { path: "/zuvo-sw.js" }, false],
    ["the push worker", { path: "/firebase-messaging-sw.js" }, false],
    ["the kill file", { path: "/zuvo-sw-kill.json" }, false],
    ["the manifest", { path: "/manifest.webmanifest" }, false],
    ["a token in the query", { path: `${hashed}?Access_Token=x` }, false],
    ["a session id in the query", { path: `${hashed}?session_id=1` }, false],
    ["a segment beginning auth", { path: "/assets/auth-12345678.js" }, false],
    ["a segment beginning me", { path: "/assets/menu-12345678.js" }, false],
    ["a chat path", { path: "/chat/assets/index-12345678.js" }, false],
    ["a portfolio segment", { path: "/portfolios/index-12345678.js" }, false],
    ["a delete-account segment", { path: "/delete-account/x-12345678.js" }, false],
  ])("%s", (_case, { path, ...over }, cached) => {
    expect(worker.decides(worker.request(path, over))).toBe(cached);
  });
});

describe("the web build's worker", () => {
  it("loads the push handlers and keeps working when they are missing", () => {
    expect(startWorker(network()).imported).toEqual(["/firebase-messaging-sw.js"]);
    expect(() => startWorker(network(), { importFails: true })).not.toThrow();
  });

  it("answers a hashed asset from its cache the second time, never index.html", async () => {
    const worker = startWorker(network());
    await worker.dispatch("activate", {});
    const asset = worker.request("/assets/index-12345678.js");
    expect(await (await worker.fetch(asset))?.text()).toBe("ok");
    expect(await (await worker.fetch(asset))?.text()).toBe("ok");
    expect(worker.fetches.filter((url) => url.endsWith(".js"))).toHaveLength(1);
    expect(await worker.fetch(worker.request("/index.html", { destination: "document" }))).toBeUndefined();
    expect([...(worker.stores.get("zuvo-shell-v3")?.keys() ?? [])]).toEqual([
      `${ORIGIN}/assets/index-12345678.js`,
    ]);
  });

  it("on activation drops older generations, then claims the pages", async () => {
    const worker = startWorker(network());
    await worker.dispatch("activate", {});
    expect([...worker.stores.keys()]).toEqual(["other", "zuvo-shell-v3"]);
    expect(worker.context.clients).toMatchObject({ claim: expect.any(Function) });
    expect((worker.context.clients as { claim: ReturnType<typeof vi.fn> }).claim).toHaveBeenCalled();
  });

  it.each<[string, () => Response, boolean]>([
    ["kill true", () => Response.json({ kill: true }), true],
    ["version kill", () => Response.json({ version: "kill" }), true],
    [
      "served as text/html",
      () => new Response('{"kill":true}', { headers: { "content-type": "text/html" } }),
      false,
    ],
    ["a 404", () => Response.json({ kill: true }, { status: 404 }), false],
  ])("the kill file %s", async (_case, kill, removes) => {
    const worker = startWorker(network(kill));
    await worker.dispatch("activate", {});
    const unregister = (worker.context.registration as { unregister: ReturnType<typeof vi.fn> }).unregister;
    expect(unregister).toHaveBeenCalledTimes(removes ? 1 : 0);
    expect([...worker.stores.keys()]).toEqual(removes ? ["other"] : ["other", "zuvo-shell-v3"]);
    // A request for the kill file checks it again.
    await worker.fetch(worker.request("/zuvo-sw-kill.json"));
    expect(unregister).toHaveBeenCalledTimes(removes ? 2 : 0);
  });

  it("never makes its cache again once a removal deleted it, though it still answers the page", async () => {
    let answer: (response: Response) => void = () => {};
    const slow = new Promise<Response>((resolve) => {
      answer = resolve;
    });
    let sent: () => void = () => {};
    const onNetwork = new Promise<void>((resolve) => {
      sent = resolve;
    });
    const worker = startWorker((url) => {
      if (!url.includes("late-")) return network()(url);
      sent();
      return slow;
    });
    await worker.dispatch("activate", {});
    const late = worker.fetch(worker.request("/assets/late-12345678.js"));
    // The page removes the worker while that request is on the network, then loads another chunk.
    await onNetwork;
    await (worker.context.caches as CacheStorage).delete("zuvo-shell-v3");
    answer(Object.defineProperty(okScript(), "type", { value: "basic" }));
    expect(await (await late)?.text()).toBe("ok");
    expect(await (await worker.fetch(worker.request("/assets/next-12345678.js")))?.text()).toBe("ok");
    expect([...worker.stores.keys()]).toEqual(["other"]);
  });

  it("makes no cache once told of a removal, though the cache was there when a request looked", async () => {
    let looked: () => void = () => {};
    const hasLooked = new Promise<void>((resolve) => {
      looked = resolve;
    });
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    const worker = startWorker(network());
    await worker.dispatch("activate", {});
    const caches = worker.context.caches as { has: (name: string) => Promise<boolean> };
    const has = caches.has;
    caches.has = async (name) => {
      const there = await has(name);
      looked();
      await held;
      return there;
    };
    const request = worker.fetch(worker.request("/assets/late-12345678.js"));
    await hasLooked;
    await worker.dispatch("message", { data: { type: "ZUVO_SW_KILL" } });
    release();
    expect(await (await request)?.text()).toBe("ok");
    expect([...worker.stores.keys()]).toEqual(["other"]);
  });

  it("takes the two messages", async () => {
    const worker = startWorker(network());
    await worker.dispatch("message", { data: { type: "SKIP_WAITING" } });
    expect(worker.context.skipWaiting).toHaveBeenCalled();
    await worker.dispatch("message", { data: { type: "ZUVO_SW_KILL" } });
    expect(
      (worker.context.registration as { unregister: ReturnType<typeof vi.fn> }).unregister,
    ).toHaveBeenCalled();
  });
});
