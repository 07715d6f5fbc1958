import { delay, HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { useConnectivityStore } from "../../foundation/connectivity";
import { configureApiAuth } from "./authHooks";
import { isPathBlocked } from "./breaker";
import { ApiClient } from "./client";
import { API_BASE_URL } from "./config";
import { ApiError, OfflineError } from "./errors";
import { RequestLimiter } from "./limiter";
import { beginSessionHandover, captureSessionGuard, resetApiSession, SESSION_CHANGED_ERROR } from "./session";
import { resetApiStateForTests } from "./testing";
import { type FetchFn, pageFetch, TransportResolver, xClientFor } from "./transport";

const NETWORK_TEXT = "Network or server error. Try again.";
const OFFLINE_TEXT = "No internet connection. Check your network or VPN.";
const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

interface Logged {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: string;
}

const server = setupServer();
const log: Logged[] = [];
const url = (path: string) => `${API_BASE_URL}${path}`;
const requestsTo = (path: string, method?: string) =>
  log.filter((r) => r.path === path && (method === undefined || r.method === method));

let tokens = { access: "access-1", refresh: "refresh-1" };
const onAuthFailed = vi.fn();
const onTokenRefreshed = vi.fn(async (access: string, refresh: string) => {
  tokens = { access, refresh };
});
let refreshCount = 0;

/** The service's refresh: fresh tokens on every call unless a test replaces it. */
function refreshHandler() {
  return http.post(url("/auth/refresh"), () => {
    refreshCount += 1;
    return HttpResponse.json({
      accessToken: `access-${refreshCount + 1}`,
      refreshToken: `refresh-${refreshCount + 1}`,
      user: { id: "u1", email: "a@b.c", role: "USER", createdAt: "2026-01-01T00:00:00Z" },
    });
  });
}

let client: ApiClient;

beforeAll(() => {
  server.listen({ onUnhandledRequest: "error" });
  server.events.on("request:start", async ({ request }) => {
    const headers: Record<string, string> = {};
    request.headers.forEach((value, name) => {
      headers[name] = value;
    });
    const u = new URL(request.url);
    const body = request.method === "GET" ? "" : await request.clone().text();
    log.push({ method: request.method, path: u.pathname + u.search, headers, body });
  });
});
afterAll(() => server.close());

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  resetApiStateForTests();
  log.length = 0;
  refreshCount = 0;
  tokens = { access: "access-1", refresh: "refresh-1" };
  onAuthFailed.mockReset();
  onTokenRefreshed.mockClear();
  configureApiAuth({
    getAccessToken: () => tokens.access,
    getRefreshToken: () => tokens.refresh,
    onTokenRefreshed,
    onAuthFailed,
  });
  useConnectivityStore.setState({ isOnline: true });
  server.use(refreshHandler());
  client = new ApiClient(API_BASE_URL, {
    limiter: new RequestLimiter(8),
    transport: new TransportResolver(() => false),
  });
});
afterEach(() => {
  server.resetHandlers();
  vi.useRealTimers();
});

/** Answers a path from a list of responses in turn (the last one repeats). */
function script(
  method: "get" | "post" | "put" | "patch" | "delete",
  path: string,
  answers: (() => Response)[],
) {
  let i = 0;
  server.use(
    http[method](url(path), () => {
      const answer = answers[Math.min(i, answers.length - 1)]!;
      i += 1;
      return answer();
    }),
  );
}
const json =
  (body: unknown, status = 200) =>
  () =>
    HttpResponse.json(body as Record<string, unknown>, { status });
const status = (code: number, body?: unknown) => () =>
  body === undefined
    ? new HttpResponse(null, { status: code })
    : HttpResponse.json(body as object, { status: code });
const networkError = () => HttpResponse.error();

async function settle<T>(promise: Promise<T>): Promise<T | unknown> {
  const caught = promise.catch((e: unknown) => e);
  await vi.runAllTimersAsync();
  return caught;
}

describe("headers", () => {
  it.each([
    [false, false, "zuvo-desktop"],
    [false, true, "zuvo-web"],
    [true, true, "zuvo-play"],
    [true, false, "zuvo-play"],
  ])("X-Client with play store %s and web build %s is %s", (play, web, expected) => {
    expect(xClientFor(play, web)).toBe(expected);
  });

  it("a read carries the JSON type, the bearer token and the client, no idempotency key", async () => {
    script("get", "/q", [json({ ok: 1 })]);
    expect(await client.get("/q")).toEqual({ ok: 1 });
    const [request] = log;
    expect(request!.headers["content-type"]).toBe("application/json");
    expect(request!.headers.authorization).toBe("Bearer access-1");
    expect(request!.headers["x-client"]).toBe("zuvo-desktop");
    expect(request!.headers["idempotency-key"]).toBeUndefined();
  });

  it("no Authorization without a token", async () => {
    tokens.access = "";
    script("get", "/q", [json({})]);
    await client.get("/q");
    expect(log[0]!.headers.authorization).toBeUndefined();
  });

  it("a post keeps one idempotency key across network retries and the replay after a refresh", async () => {
    script("post", "/orders", [networkError, networkError, status(401), json({ id: 9 })]);
    const result = settle(client.post("/orders", { qty: 1 }));
    expect(await result).toEqual({ id: 9 });
    const posts = requestsTo("/orders");
    expect(posts).toHaveLength(4);
    const keys = new Set(posts.map((p) => p.headers["idempotency-key"]));
    expect(keys.size).toBe(1);
    expect([...keys][0]).toMatch(UUID_V4);
    // Headers are built per attempt: the replay carries the refreshed token.
    expect(posts.map((p) => p.headers.authorization)).toEqual([
      "Bearer access-1",
      "Bearer access-1",
      "Bearer access-1",
      "Bearer access-2",
    ]);
    expect(posts[0]!.body).toBe('{"qty":1}');
  });

  it("each post call gets its own key; put and patch get none", async () => {
    script("post", "/a", [json({})]);
    script("put", "/a", [json({})]);
    script("patch", "/a", [json({})]);
    await client.post("/a", { n: 1 });
    await client.post("/a", { n: 2 });
    await client.put("/a", { n: 3 });
    await client.patch("/a", { n: 4 });
    const [first, second, put, patch] = log;
    expect(first!.headers["idempotency-key"]).not.toBe(second!.headers["idempotency-key"]);
    expect(put!.headers["idempotency-key"]).toBeUndefined();
    expect(patch!.headers["idempotency-key"]).toBeUndefined();
    expect(put!.body).toBe('{"n":3}');
  });

  it("an upload leaves the content type to the form and reports progress around the answer", async () => {
    script("post", "/files", [json({ id: "f" })]);
    const progress: [number, number][] = [];
    const form = new FormData();
    form.append("file", new Blob(["abc"]), "a.txt");
    const result = await client.upload("/files", form, { onProgress: (a, b) => progress.push([a, b]) });
    expect(result).toEqual({ id: "f" });
    expect(log[0]!.headers["content-type"]).toMatch(/^multipart\/form-data/);
    expect(log[0]!.headers["x-client"]).toBe("zuvo-desktop");
    expect(progress).toEqual([
      [0, 1],
      [1, 1],
    ]);
  });
});

describe("errors", () => {
  it.each([
    [
      "a presentable 4xx detail is shown",
      400,
      { message: "That watchlist name is taken." },
      "That watchlist name is taken.",
    ],
    [
      "a list of messages is joined",
      400,
      { message: ["Name is too long.", "Pick another."] },
      "Name is too long., Pick another.",
    ],
    ["a 5xx detail is not shown", 503, { message: "Upstream busy, retry later." }, NETWORK_TEXT],
    ["an HTTP reason phrase is not shown", 404, { message: "Not Found" }, NETWORK_TEXT],
    ["a validation sentence is not shown", 400, { message: "email must be an email" }, NETWORK_TEXT],
    ["a technical detail is not shown", 400, { message: "Cannot POST /orders" }, NETWORK_TEXT],
    ["no body", 400, undefined, NETWORK_TEXT],
    [
      "a vendor name is scrubbed",
      400,
      { message: "Finnhub has no quote for this symbol." },
      "market data has no quote for this symbol.",
    ],
    ["a vendor's own error is the generic text", 400, { message: "Polygon error: 503" }, NETWORK_TEXT],
  ])("post: %s", async (_label, code, body, message) => {
    script("post", "/x", [status(code, body)]);
    const error = (await settle(client.post("/x", { a: 1 }))) as ApiError;
    expect(error).toBeInstanceOf(ApiError);
    expect(error.name).toBe("ApiError");
    expect(error.status).toBe(code);
    expect(error.method).toBe("POST");
    expect(error.path).toBe("/x");
    expect(error.message).toBe(message);
    const expectedDetail =
      body === undefined ? undefined : Array.isArray(body.message) ? body.message.join(", ") : body.message;
    expect(error.detail).toBe(expectedDetail);
    expect(error.code).toBeUndefined();
  });

  it.each([
    ["get", () => client.get("/x"), "get", "GET"],
    ["put", () => client.put("/x", { a: 1 }), "put", "PUT"],
    ["patch", () => client.patch("/x", { a: 1 }), "patch", "PATCH"],
    ["delete", () => client.delete("/x"), "delete", "DELETE"],
  ] as const)("%s errors carry no detail", async (_label, call, method, upper) => {
    script(method, "/x", [status(409, { message: "Already exists here." })]);
    const error = (await settle(call())) as ApiError;
    expect([error.status, error.method, error.detail]).toEqual([409, upper, undefined]);
    expect(error.message).toBe(NETWORK_TEXT);
  });

  it("postOnce reads the detail, sends one attempt and runs beforeSend just before sending", async () => {
    script("post", "/once", [status(422, { message: "Symbol is not supported." })]);
    const order: string[] = [];
    const error = (await settle(
      client.postOnce("/once", { s: 1 }, undefined, () => order.push(`before:${log.length}`)),
    )) as ApiError;
    expect(order).toEqual(["before:0"]);
    expect(error.detail).toBe("Symbol is not supported.");
    expect(error.message).toBe("Symbol is not supported.");
    expect(requestsTo("/once")).toHaveLength(1);
  });

  it("postOnce neither retries a network failure nor refreshes on 401", async () => {
    script("post", "/once", [status(401)]);
    expect(((await settle(client.postOnce("/once", {}))) as ApiError).status).toBe(401);
    script("post", "/once2", [networkError]);
    expect(await settle(client.postOnce("/once2", {}))).toBeInstanceOf(TypeError);
    expect(log.filter((r) => r.path !== "/auth/refresh")).toHaveLength(2);
    expect(refreshCount).toBe(0);
  });

  it("an upload error's detail is the message in plain text form", async () => {
    script("post", "/files", [status(413, { message: ["File too large.", "Max 10 MB."] })]);
    const error = (await settle(client.upload("/files", new FormData()))) as ApiError;
    expect([error.status, error.method, error.detail]).toEqual([413, "POST", "File too large.,Max 10 MB."]);
  });

  it("offline: OfflineError with the offline text and nothing sent", async () => {
    useConnectivityStore.setState({ isOnline: false });
    for (const call of [
      () => client.get("/x"),
      () => client.post("/x"),
      () => client.put("/x"),
      () => client.patch("/x"),
      () => client.delete("/x"),
      () => client.upload("/x", new FormData()),
      () => client.postOnce("/x", {}),
    ]) {
      const error = (await settle(call())) as Error;
      expect(error).toBeInstanceOf(OfflineError);
      expect(error.name).toBe("OfflineError");
      expect(error.message).toBe(OFFLINE_TEXT);
    }
    expect(log).toEqual([]);
  });

  it("an answer that is not JSON passes the decoding error on", async () => {
    script("get", "/x", [() => new HttpResponse("<html>", { status: 200 })]);
    expect(await settle(client.get("/x"))).toBeInstanceOf(SyntaxError);
  });
});

describe("network retries", () => {
  it("retries the page fetch's network failures after 500 and 1,000 ms", async () => {
    script("get", "/x", [networkError, networkError, json({ n: 1 })]);
    const result = client.get("/x");
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(499);
    expect(log).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(log).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(999);
    expect(log).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(await result).toEqual({ n: 1 });
    expect(log).toHaveLength(3);
  });

  it("after three failures throws the network text with the last TypeError as cause", async () => {
    script("get", "/x", [networkError]);
    const error = (await settle(client.get("/x"))) as Error;
    expect(error.message).toBe(NETWORK_TEXT);
    expect(error.cause).toBeInstanceOf(TypeError);
    expect(log).toHaveLength(3);
  });

  it.each([
    ["a native failure text", "error sending request for url (https://localhost:47443/x)"],
    ["an abort", new DOMException("The operation was aborted.", "AbortError")],
    ["another error", new RangeError("bad")],
  ])("passes %s on after one attempt", async (_label, failure) => {
    const nativeFetch = vi.fn<FetchFn>(() => Promise.reject(failure));
    const native = new ApiClient(API_BASE_URL, {
      limiter: new RequestLimiter(8),
      transport: new TransportResolver(
        () => true,
        async () => nativeFetch,
      ),
    });
    expect(await settle(native.get("/x"))).toBe(failure);
    expect(nativeFetch).toHaveBeenCalledTimes(1);
  });

  it("keeps the page's fetch when the native transport cannot be loaded", async () => {
    script("get", "/x", [json({ via: "page" })]);
    const fallback = new ApiClient(API_BASE_URL, {
      limiter: new RequestLimiter(8),
      transport: new TransportResolver(
        () => true,
        () => Promise.reject(new Error("chunk missing")),
      ),
    });
    expect(await fallback.get("/x")).toEqual({ via: "page" });
  });

  it("calls made while the native transport loads use the page's fetch; later ones the native", async () => {
    let finishLoad: (f: FetchFn) => void = () => {};
    const nativeFetch = vi.fn<FetchFn>(async () => Response.json({ via: "native" }));
    const native = new ApiClient(API_BASE_URL, {
      limiter: new RequestLimiter(8),
      transport: new TransportResolver(
        () => true,
        () =>
          new Promise<FetchFn>((resolve) => {
            finishLoad = resolve;
          }),
      ),
    });
    script("get", "/page", [json({ via: "page" })]);
    const first = native.get("/first", { noStore: true });
    const during = native.get("/page", { noStore: true });
    expect(await during).toEqual({ via: "page" });
    finishLoad(nativeFetch);
    expect(await first).toEqual({ via: "native" });
    expect(await native.get("/later")).toEqual({ via: "native" });
    expect(nativeFetch).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["the native fetch once it has loaded", true],
    ["the page's fetch when the load fails", false],
  ])("settled, asked while the native transport loads, waits and gives %s", async (_label, loads) => {
    let finishLoad: () => void = () => {};
    const nativeFetch: FetchFn = async () => Response.json({});
    const resolver = new TransportResolver(
      () => true,
      () =>
        new Promise<FetchFn>((resolve, reject) => {
          finishLoad = () => (loads ? resolve(nativeFetch) : reject(new Error("chunk missing")));
        }),
    );
    const first = resolver.resolve();
    const meanwhile = await resolver.resolve();
    const settled = resolver.settled();
    finishLoad();
    expect(meanwhile).toBe(pageFetch);
    expect(await settled).toBe(loads ? nativeFetch : pageFetch);
    expect(await first).toBe(await settled);
  });
});

describe("401, refresh and replay", () => {
  it("a read refused once is refreshed and replayed once", async () => {
    script("get", "/x", [status(401), json({ n: 1 })]);
    expect(await settle(client.get("/x"))).toEqual({ n: 1 });
    expect(requestsTo("/x")).toHaveLength(2);
    expect(refreshCount).toBe(1);
    expect(onTokenRefreshed).toHaveBeenCalledWith(
      "access-2",
      "refresh-2",
      expect.objectContaining({ id: "u1" }),
      expect.any(Function),
    );
    expect(requestsTo("/auth/refresh")[0]!.body).toBe('{"refreshToken":"refresh-1"}');
    expect(onAuthFailed).not.toHaveBeenCalled();
  });

  it.each([
    ["get", true, "get", () => client.get("/x")],
    ["upload", true, "post", () => client.upload("/x", new FormData())],
    ["post", false, "post", () => client.post("/x", {})],
    ["put", false, "put", () => client.put("/x", {})],
    ["delete", false, "delete", () => client.delete("/x")],
  ] as const)("%s refused again after a refresh (signs out: %s)", async (_label, signsOut, method, call) => {
    const logouts = vi.fn();
    window.addEventListener("zuvo:auth-logout", logouts);
    script(method, "/x", [status(401)]);
    const error = (await settle(call())) as ApiError;
    window.removeEventListener("zuvo:auth-logout", logouts);
    expect(error.status).toBe(401);
    expect(requestsTo("/x")).toHaveLength(2);
    expect(onAuthFailed).toHaveBeenCalledTimes(signsOut ? 1 : 0);
    expect(logouts).toHaveBeenCalledTimes(signsOut ? 1 : 0);
  });

  it("two 401 answers within 5 s in one generation cause one refresh", async () => {
    script("get", "/a", [status(401), json({ a: 1 })]);
    script("get", "/b", [status(401), json({ b: 1 })]);
    const both = Promise.all([client.get("/a"), client.get("/b")]);
    expect(await settle(both)).toEqual([{ a: 1 }, { b: 1 }]);
    script("get", "/c", [status(401), json({ c: 1 })]);
    await vi.advanceTimersByTimeAsync(4_000);
    expect(await settle(client.get("/c"))).toEqual({ c: 1 });
    expect(refreshCount).toBe(1);
  });

  it("after the debounce, or in a new generation, a 401 refreshes again", async () => {
    script("get", "/a", [
      status(401),
      json({ a: 1 }),
      status(401),
      json({ a: 2 }),
      status(401),
      json({ a: 3 }),
    ]);
    await settle(client.get("/a", { noStore: true }));
    await vi.advanceTimersByTimeAsync(5_000);
    await settle(client.get("/a", { noStore: true }));
    resetApiSession();
    await settle(client.get("/a", { noStore: true }));
    expect(refreshCount).toBe(3);
  });

  it("a refresh refused after another window rotated the token retries once with the newer one", async () => {
    server.use(
      http.post(url("/auth/refresh"), async ({ request }) => {
        const body = (await request.json()) as { refreshToken: string };
        if (body.refreshToken === "refresh-1") {
          tokens.refresh = "refresh-rotated";
          return HttpResponse.json({ message: "Refresh token reused" }, { status: 401 });
        }
        return HttpResponse.json({
          accessToken: "access-9",
          refreshToken: "refresh-9",
          user: { id: "u1", email: "a@b.c", role: "USER", createdAt: "2026-01-01T00:00:00Z" },
        });
      }),
    );
    script("get", "/x", [status(401), json({ ok: true })]);
    expect(await settle(client.get("/x"))).toEqual({ ok: true });
    expect(requestsTo("/auth/refresh").map((r) => r.body)).toEqual([
      '{"refreshToken":"refresh-1"}',
      '{"refreshToken":"refresh-rotated"}',
    ]);
    expect(onAuthFailed).not.toHaveBeenCalled();
    expect(requestsTo("/x")[1]!.headers.authorization).toBe("Bearer access-9");
  });

  it("a refresh refused with 401 signs out and the request fails with 401", async () => {
    server.use(http.post(url("/auth/refresh"), () => HttpResponse.json({}, { status: 401 })));
    script("get", "/x", [status(401)]);
    expect(((await settle(client.get("/x"))) as ApiError).status).toBe(401);
    expect(onAuthFailed).toHaveBeenCalledTimes(1);
    expect(requestsTo("/x")).toHaveLength(1);
  });

  it("a refresh that times out leaves the user signed in; the request fails with 401", async () => {
    server.use(
      http.post(url("/auth/refresh"), async () => {
        await delay("infinite");
        return HttpResponse.json({});
      }),
    );
    script("get", "/x", [status(401)]);
    const result = client.get("/x").catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(((await result) as ApiError).status).toBe(401);
    expect(onAuthFailed).not.toHaveBeenCalled();
  });

  it("a refresh that fails with 5xx leaves the user signed in", async () => {
    server.use(http.post(url("/auth/refresh"), () => HttpResponse.json({}, { status: 502 })));
    script("get", "/x", [status(401)]);
    expect(((await settle(client.get("/x"))) as ApiError).status).toBe(401);
    expect(onAuthFailed).not.toHaveBeenCalled();
  });

  it("without a refresh token outside the web build: sign-out, no refresh request", async () => {
    tokens.refresh = "";
    script("get", "/x", [status(401)]);
    expect(((await settle(client.get("/x"))) as ApiError).status).toBe(401);
    expect(onAuthFailed).toHaveBeenCalledTimes(1);
    expect(requestsTo("/auth/refresh")).toHaveLength(0);
  });

  it("a session change during the refresh cancels the request with the session-changed error", async () => {
    server.use(
      http.post(url("/auth/refresh"), async () => {
        resetApiSession();
        return HttpResponse.json({
          accessToken: "x",
          refreshToken: "y",
          user: { id: "u1", email: "a@b.c", role: "USER", createdAt: "2026-01-01T00:00:00Z" },
        });
      }),
    );
    script("get", "/x", [status(401), json({})]);
    expect(await settle(client.get("/x"))).toBe(SESSION_CHANGED_ERROR);
    expect(onTokenRefreshed).not.toHaveBeenCalled();
    expect(requestsTo("/x")).toHaveLength(1);
  });
});

describe("circuit breaker in requests", () => {
  it("within the refresh debounce, three posts refused twice each block the path for 30 s", async () => {
    script("get", "/warm", [status(401), json({})]);
    await settle(client.get("/warm"));
    expect(refreshCount).toBe(1);
    script("post", "/p", [status(401)]);
    for (let i = 0; i < 3; i += 1) {
      expect(((await settle(client.post("/p", { i }))) as ApiError).status).toBe(401);
    }
    expect(requestsTo("/p")).toHaveLength(6);
    expect(refreshCount).toBe(1);
    const blocked = (await settle(client.post("/p", { i: 4 }))) as ApiError;
    expect([blocked.status, blocked.method, blocked.path]).toEqual([401, "POST", "/p"]);
    expect(requestsTo("/p")).toHaveLength(6);
    expect(onAuthFailed).not.toHaveBeenCalled();
  });

  it("while refreshes fail on the network, blocks last 30, 60, 120 s and the fourth signs out", async () => {
    server.use(http.post(url("/auth/refresh"), () => HttpResponse.error()));
    script("get", "/p", [status(401)]);
    const blockLengths: number[] = [];
    for (let block = 0; block < 4; block += 1) {
      for (let i = 0; i < 3; i += 1) await settle(client.get("/p", { noStore: true }));
      const blockedAt = Date.now();
      const sent = requestsTo("/p").length;
      expect(((await settle(client.get("/p"))) as ApiError).status).toBe(401);
      expect(requestsTo("/p")).toHaveLength(sent);
      while (isPathBlocked("/p")) await vi.advanceTimersByTimeAsync(1_000);
      blockLengths.push(Math.round((Date.now() - blockedAt) / 1_000) * 1_000);
      if (block < 3) expect(onAuthFailed).not.toHaveBeenCalled();
    }
    expect(blockLengths).toEqual([30_000, 60_000, 120_000, 240_000]);
    expect(onAuthFailed).toHaveBeenCalledTimes(1);
  });

  it("a successful refresh empties every breaker table", async () => {
    server.use(http.post(url("/auth/refresh"), () => HttpResponse.error()));
    script("get", "/p", [status(401)]);
    for (let i = 0; i < 3; i += 1) await settle(client.get("/p", { noStore: true }));
    expect(isPathBlocked("/p")).toBe(true);
    server.use(refreshHandler());
    script("get", "/other", [status(401), json({})]);
    await settle(client.get("/other"));
    expect(isPathBlocked("/p")).toBe(false);
  });

  it("a blocked stream gets the 401 through its error callback, nothing sent", async () => {
    server.use(http.post(url("/auth/refresh"), () => HttpResponse.error()));
    script("post", "/chat/stream", [status(401)]);
    for (let i = 0; i < 3; i += 1) {
      const onError = vi.fn();
      client.streamSSE("/chat/stream", {}, () => {}, onError);
      await vi.runAllTimersAsync();
      expect(onError).toHaveBeenCalledTimes(1);
    }
    const sent = log.length;
    const onError = vi.fn();
    client.streamSSE("/chat/stream", {}, () => {}, onError);
    expect(onError).toHaveBeenCalledWith(
      expect.objectContaining({ status: 401, method: "SSE", path: "/chat/stream" }),
    );
    expect(log).toHaveLength(sent);
  });
});

describe("limiter", () => {
  it("keeps at most 8 requests in flight, a slot held through retries and the replay", async () => {
    let inFlight = 0;
    let peak = 0;
    let calls = 0;
    server.use(
      http.get(url("/burst/:id"), async () => {
        calls += 1;
        inFlight += 1;
        peak = Math.max(peak, inFlight);
        await delay(100);
        inFlight -= 1;
        // Every third request is refused once (refresh and replay) or fails on the network once.
        if (calls % 3 === 0) return new HttpResponse(null, { status: 401 });
        if (calls % 3 === 1 && calls < 20) return HttpResponse.error();
        return HttpResponse.json({ calls });
      }),
    );
    const all = Promise.allSettled(Array.from({ length: 30 }, (_, i) => client.get(`/burst/${i}`)));
    await vi.runAllTimersAsync();
    const results = await all;
    expect(results.every((r) => r.status === "fulfilled")).toBe(true);
    expect(peak).toBe(8);
  });

  it("a sign-out while a read waits in the queue fails it with the session-changed error", async () => {
    server.use(
      http.get(url("/slow/:id"), async () => {
        await delay(1_000);
        return HttpResponse.json({});
      }),
    );
    const running = Array.from({ length: 8 }, (_, i) => client.get(`/slow/${i}`).catch((e: unknown) => e));
    const queued = client.get("/slow/queued").catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(10);
    resetApiSession();
    await vi.runAllTimersAsync();
    expect(await queued).toBe(SESSION_CHANGED_ERROR);
    expect(requestsTo("/slow/queued")).toHaveLength(0);
    // The eight on the wire resume into a new session: their answers are dropped.
    for (const result of await Promise.all(running)) expect(result).toBe(SESSION_CHANGED_ERROR);
  });
});

describe("sharing", () => {
  it("two identical reads made together send one request and get the same data", async () => {
    script("get", "/s", [json({ n: 1 }), json({ n: 2 })]);
    const [a, b] = await Promise.all([client.get("/s"), client.get("/s")]);
    expect(a).toEqual({ n: 1 });
    expect(b).toBe(a);
    expect(requestsTo("/s")).toHaveLength(1);
  });

  it("with noStore they send two", async () => {
    script("get", "/s", [json({ n: 1 }), json({ n: 2 })]);
    const [a, b] = await Promise.all([
      client.get("/s", { noStore: true }),
      client.get("/s", { noStore: true }),
    ]);
    expect([a, b]).toEqual([{ n: 1 }, { n: 2 }]);
  });

  it("identical posts without a scope share one request and one key; with a scope they do not", async () => {
    script("post", "/p", [json({ n: 1 })]);
    await Promise.all([client.post("/p", { a: 1 }), client.post("/p", { a: 1 })]);
    expect(requestsTo("/p")).toHaveLength(1);
    await Promise.all([client.post("/p", { a: 1 }, () => {}), client.post("/p", { a: 1 }, () => {})]);
    expect(requestsTo("/p")).toHaveLength(3);
    await Promise.all([client.post("/p", { a: 1 }), client.post("/p", { a: 2 })]);
    expect(requestsTo("/p")).toHaveLength(5);
  });

  it("a shared read runs with the first caller's signal: aborting it fails them all", async () => {
    server.use(
      http.get(url("/s"), async () => {
        await delay(1_000);
        return HttpResponse.json({});
      }),
    );
    const controller = new AbortController();
    const first = client.get("/s", { signal: controller.signal }).catch((e: unknown) => e);
    const second = client.get("/s").catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(10);
    controller.abort();
    expect(((await first) as Error).name).toBe("AbortError");
    expect(((await second) as Error).name).toBe("AbortError");
    await vi.runAllTimersAsync();
  });

  it("a failed shared request leaves no unhandled rejection and the next call starts afresh", async () => {
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    script("get", "/s", [status(500), json({ ok: 1 })]);
    expect(((await settle(client.get("/s"))) as ApiError).status).toBe(500);
    expect(await settle(client.get("/s"))).toEqual({ ok: 1 });
    await vi.runAllTimersAsync();
    process.off("unhandledRejection", unhandled);
    expect(unhandled).not.toHaveBeenCalled();
  });
});

describe("last-good cache on 429", () => {
  it("serves data of 30 s ago and re-fetches exactly once 7.5 s later", async () => {
    script("get", "/m", [json({ v: 1 }), status(429), status(429), status(429), json({ v: 2 })]);
    expect(await client.get("/m")).toEqual({ v: 1 });
    await vi.advanceTimersByTimeAsync(30_000);
    expect(await client.get("/m")).toEqual({ v: 1 });
    await vi.advanceTimersByTimeAsync(2_000);
    expect(await client.get("/m")).toEqual({ v: 1 });
    await vi.advanceTimersByTimeAsync(2_000);
    expect(await client.get("/m")).toEqual({ v: 1 });
    expect(requestsTo("/m")).toHaveLength(4);
    await vi.advanceTimersByTimeAsync(3_499);
    expect(requestsTo("/m")).toHaveLength(4);
    await vi.advanceTimersByTimeAsync(1);
    expect(requestsTo("/m")).toHaveLength(5);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(requestsTo("/m")).toHaveLength(5);
    // The re-fetch's success refreshed the cache.
    script("get", "/m", [status(429)]);
    expect(await client.get("/m")).toEqual({ v: 2 });
  });

  it("data older than 45 s is not served: ApiError 429", async () => {
    script("get", "/m", [json({ v: 1 }), status(429)]);
    await client.get("/m");
    await vi.advanceTimersByTimeAsync(50_000);
    const error = (await settle(client.get("/m"))) as ApiError;
    expect([error.status, error.method]).toEqual([429, "GET"]);
  });

  it.each([
    ["noStore", { noStore: true }],
    ["no earlier success", {}],
  ])("429 with %s throws ApiError 429", async (_label, options) => {
    script("get", "/m", [status(429)]);
    if (_label === "noStore") {
      script("get", "/m", [json({ v: 1 }), status(429)]);
      await client.get("/m");
    }
    expect(((await settle(client.get("/m", options))) as ApiError).status).toBe(429);
  });

  it("no re-fetch when the caller's signal was aborted meanwhile", async () => {
    script("get", "/m", [json({ v: 1 }), status(429)]);
    await client.get("/m");
    const controller = new AbortController();
    expect(await client.get("/m", { signal: controller.signal })).toEqual({ v: 1 });
    controller.abort();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(requestsTo("/m")).toHaveLength(2);
  });

  it.each([
    ["a sign-out or sign-in", () => resetApiSession()],
    ["a session hand-over", () => beginSessionHandover().settle()],
  ])("a scheduled re-fetch is cancelled by %s: no request leaves for the previous session", async (_label, change) => {
    script("get", "/m", [json({ v: 1 }), status(429), json({ v: 2 })]);
    await client.get("/m");
    expect(await client.get("/m")).toEqual({ v: 1 });
    change();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(requestsTo("/m")).toHaveLength(2);
    // A later 429 of the new session schedules its own.
    script("get", "/m", [json({ v: 3 }), status(429), json({ v: 4 })]);
    await client.get("/m");
    await client.get("/m");
    await vi.advanceTimersByTimeAsync(7_500);
    expect(requestsTo("/m")).toHaveLength(5);
  });

  it("a 429 right after a session reset never shows the previous account's data", async () => {
    script("get", "/portfolio", [json({ owner: "first" }), status(429)]);
    await client.get("/portfolio");
    resetApiSession();
    const error = (await settle(client.get("/portfolio"))) as ApiError;
    expect(error.status).toBe(429);
  });

  it("posts are never served from the cache", async () => {
    script("post", "/p", [json({ v: 1 }), status(429)]);
    await client.post("/p");
    expect(((await settle(client.post("/p"))) as ApiError).status).toBe(429);
  });
});

describe("session guards in requests", () => {
  it("an answer that arrives after a sign-out is dropped: session-changed error, nothing cached", async () => {
    server.use(
      http.get(url("/late"), async () => {
        await delay(500);
        return HttpResponse.json({ owner: "old" });
      }),
    );
    const late = client.get("/late").catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(10);
    resetApiSession();
    await vi.runAllTimersAsync();
    expect(await late).toBe(SESSION_CHANGED_ERROR);
    script("get", "/late", [status(429)]);
    expect(((await settle(client.get("/late"))) as ApiError).status).toBe(429);
  });

  it("requests begun during a hand-over are cancelled; the hand-over's own guard passes", async () => {
    script("get", "/x", [json({})]);
    const handover = beginSessionHandover();
    expect(await settle(client.get("/x"))).toBe(SESSION_CHANGED_ERROR);
    expect(await settle(client.get("/x", { assertScope: handover.assertSession }))).toBe(
      SESSION_CHANGED_ERROR,
    );
    handover.settle();
    expect(await client.get("/x")).toEqual({});
    expect(requestsTo("/x")).toHaveLength(1);
  });

  it("the caller's scope runs at every checkpoint and cancels when it throws", async () => {
    let open = true;
    server.use(
      http.get(url("/x"), async () => {
        await delay(100);
        return HttpResponse.json({});
      }),
    );
    const scope = vi.fn(() => {
      if (!open) throw new Error("tab closed");
    });
    const pending = client.get("/x", { assertScope: scope }).catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(10);
    open = false;
    await vi.runAllTimersAsync();
    expect(((await pending) as Error).message).toBe("tab closed");
    expect(scope.mock.calls.length).toBeGreaterThanOrEqual(3);
  });

  it("captureSessionGuard guards work of other modules", async () => {
    const guard = captureSessionGuard();
    resetApiSession();
    expect(guard).toThrow("Authentication session changed");
  });
});

describe("delete and requireStatus200", () => {
  it.each([
    ["no body option, 200 with JSON", undefined, () => HttpResponse.json({ gone: 1 }), undefined],
    ["body option, 200 with JSON", { body: { id: 1 } }, () => HttpResponse.json({ gone: 1 }), { gone: 1 }],
    ["body option, 204", { body: { id: 1 } }, () => new HttpResponse(null, { status: 204 }), undefined],
    ["body option, empty 200", { body: { id: 1 } }, () => new HttpResponse("", { status: 200 }), undefined],
    [
      "body option, 200 not JSON",
      { body: { id: 1 } },
      () => new HttpResponse("ok", { status: 200 }),
      undefined,
    ],
  ])("delete with %s", async (_label, options, answer, expected) => {
    script("delete", "/d", [answer]);
    expect(await client.delete("/d", options)).toEqual(expected);
    expect(requestsTo("/d")[0]!.body).toBe(options ? JSON.stringify(options.body) : "");
  });

  it("a delete replay builds fresh headers", async () => {
    script("delete", "/d", [status(401), status(204)]);
    await settle(client.delete("/d"));
    expect(requestsTo("/d").map((r) => r.headers.authorization)).toEqual([
      "Bearer access-1",
      "Bearer access-2",
    ]);
  });

  it.each([
    [200, true],
    [201, false],
    [204, false],
  ])("requireStatus200 with status %i succeeds: %s", async (code, ok) => {
    script("get", "/r", [code === 204 ? status(204) : json({ v: 1 }, code)]);
    const result = await settle(client.get("/r", { noStore: true, requireStatus200: true }));
    if (ok) expect(result).toEqual({ v: 1 });
    else expect((result as ApiError).status).toBe(code);
  });

  it("requireStatus200 without noStore is refused before sending", async () => {
    const error = (await settle(client.get("/r", { requireStatus200: true }))) as Error;
    expect(error.message).toBe("requireStatus200 requires noStore");
    expect(log).toHaveLength(0);
  });
});
