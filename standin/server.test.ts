// @vitest-environment node
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Router } from "./router";
import { SHELL_ORIGIN, type Standin, startStandin, WEB_ORIGIN } from "./server";

interface Reply {
  status: number;
  headers: Record<string, string | string[] | undefined>;
  body: string;
  chunks: string[];
}

let dir: string;
let ca: Buffer;
let standin: Standin;

function call(
  path: string,
  init: { method?: string; headers?: Record<string, string>; body?: string } = {},
): Promise<Reply> {
  return new Promise((resolve, reject) => {
    const req = httpsRequest(
      `${standin.url}${path}`,
      { method: init.method ?? "GET", headers: init.headers, ca },
      (res) => {
        const chunks: string[] = [];
        res.setEncoding("latin1");
        res.on("data", (chunk: string) => chunks.push(chunk));
        res.on("end", () =>
          resolve({
            status: res.statusCode ?? 0,
            headers: res.headers,
            body: Buffer.from(chunks.join(""), "latin1").toString("utf8"),
            chunks,
          }),
        );
        res.on("error", reject);
      },
    );
    req.on("error", reject);
    req.end(init.body);
  });
}

const testRoutes = {
  register(router: Router) {
    router.get("/items/:id", (c) => c.sendJson(200, { id: c.params.id, q: c.query.get("q") }));
    router.post("/echo", (c) => c.sendJson(201, { got: c.json() }));
    router.onControl("POST", "echo", (body) => ({ status: 200, value: { got: body ?? null } }));
    router.get("/stream", async (c) => {
      const sse = c.sse();
      await sse.write("data: héllo\n\n", { splitAt: [8, 9] });
      sse.end();
    });
    // The first slow read is held until the second arrives, so both are on the wire together
    // however slow the machine.
    let held: (() => void) | undefined;
    router.get("/slow", async (c) => {
      if (held) {
        held();
        held = undefined;
      } else {
        await new Promise<void>((release) => {
          held = release;
        });
      }
      c.send(200, "slow");
    });
  },
};

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), "standin-test-"));
  execFileSync("bash", [join(import.meta.dirname, "make-ca.sh"), join(dir, "ca")], { stdio: "ignore" });
  ca = readFileSync(join(dir, "ca", "ca.pem"));
  standin = await startStandin({
    port: 0,
    caDir: join(dir, "ca"),
    dataDir: join(dir, "data"),
    routes: [testRoutes],
  });
});

afterAll(async () => {
  await standin.close();
  rmSync(dir, { recursive: true, force: true });
});

beforeEach(() => standin.reset());

describe("stand-in", () => {
  it("serves routes with parameters over TLS trusted through the test CA", async () => {
    const reply = await call("/items/a%20b?q=1");
    expect(reply.status).toBe(200);
    expect(JSON.parse(reply.body)).toEqual({ id: "a b", q: "1" });
    expect((await call("/items")).status).toBe(404);
    expect((await call("/items/1", { method: "DELETE" })).status).toBe(405);
  });

  it("answers preflights for exactly the web build's origin and the shell's", async () => {
    const preflight = (origin: string) =>
      call("/echo", { method: "OPTIONS", headers: { origin, "access-control-request-method": "POST" } });
    const web = await preflight(WEB_ORIGIN);
    expect(web.status).toBe(204);
    expect(web.headers["access-control-allow-origin"]).toBe(WEB_ORIGIN);
    expect(web.headers["access-control-allow-credentials"]).toBe("true");
    expect(web.headers["access-control-allow-headers"]).toContain("Idempotency-Key");
    const shell = await preflight(SHELL_ORIGIN);
    expect(shell.headers["access-control-allow-origin"]).toBe(SHELL_ORIGIN);
    expect(shell.headers["access-control-allow-credentials"]).toBeUndefined();
    const other = await preflight("https://evil.example");
    expect(other.headers["access-control-allow-origin"]).toBeUndefined();
    const answer = await call("/echo", { method: "POST", headers: { origin: WEB_ORIGIN }, body: '{"a":1}' });
    expect(answer.headers["access-control-allow-origin"]).toBe(WEB_ORIGIN);
  });

  it("lets both origins read the retry delay of a scripted 429", async () => {
    standin.script({ method: "POST", path: "/echo", status: 429, headers: { "Retry-After": "2" } });
    const limited = await call("/echo", { method: "POST", headers: { origin: SHELL_ORIGIN }, body: "{}" });
    expect(limited.status).toBe(429);
    expect(limited.headers["retry-after"]).toBe("2");
    const exposed = String(limited.headers["access-control-expose-headers"]).split(/,\s*/);
    expect(exposed).toEqual(expect.arrayContaining(["Retry-After", "Content-Type"]));
    const other = await call("/echo", {
      method: "POST",
      headers: { origin: "https://evil.example" },
      body: "{}",
    });
    expect(other.headers["access-control-expose-headers"]).toBeUndefined();
  });

  it("splits stream frames at the chosen bytes, even inside a character", async () => {
    const reply = await call("/stream");
    expect(reply.headers["content-type"]).toContain("text/event-stream");
    expect(reply.body).toBe("data: héllo\n\n");
    expect(reply.chunks.length).toBeGreaterThanOrEqual(3);
  });

  it("logs requests with body, headers and the count in flight at arrival", async () => {
    await Promise.all([
      call("/slow"),
      call("/slow"),
      call("/echo", { method: "POST", body: '{"x":2}', headers: { "x-client": "t" } }),
    ]);
    const log = standin.log();
    expect(log.map((r) => r.path).sort()).toEqual(["/echo", "/slow", "/slow"]);
    const echo = log.find((r) => r.path === "/echo")!;
    expect(echo).toMatchObject({ method: "POST", body: '{"x":2}' });
    expect(echo.headers["x-client"]).toBe("t");
    expect(Math.max(...log.map((r) => r.inFlight))).toBeGreaterThan(0);
  });

  it("applies scripted answers before the routes, for the given number of times", async () => {
    standin.script({
      method: "GET",
      path: "/items/:id",
      status: 503,
      body: { message: "down" },
      headers: { "retry-after": "1" },
      times: 1,
    });
    const first = await call("/items/7");
    expect(first.status).toBe(503);
    expect(first.headers["retry-after"]).toBe("1");
    expect(JSON.parse(first.body)).toEqual({ message: "down" });
    expect((await call("/items/7")).status).toBe(200);
  });

  it("scripts broken streams and cut connections", async () => {
    standin.script({
      method: "GET",
      path: "/stream",
      stream: { frames: [{ event: "delta", data: { t: "a" } }], after: "break" },
    });
    await expect(call("/stream")).rejects.toThrow();
    standin.script({ method: "*", path: "/items/*", fault: "reset" });
    await expect(call("/items/1")).rejects.toThrow();
  });

  it("holds the break of a scripted stream until it is released", async () => {
    let release = () => {};
    const until = new Promise<void>((resolve) => {
      release = resolve;
    });
    standin.script({
      method: "GET",
      path: "/stream",
      times: 1,
      stream: { frames: [{ data: "a" }], after: "break", until },
    });
    let closed = false;
    const opened = new Promise<{ first: string; completed: Promise<boolean> }>((resolve, reject) => {
      const req = httpsRequest(`${standin.url}/stream`, { ca }, (res) => {
        const completed = new Promise<boolean>((done) =>
          res.on("close", () => {
            closed = true;
            done(res.complete);
          }),
        );
        res.on("error", () => {});
        res.setEncoding("utf8");
        res.once("data", (first: string) => resolve({ first, completed }));
      });
      req.on("error", reject);
      req.end();
    });
    const { first, completed } = await opened;
    expect(first).toBe("data: a\n\n");
    // A whole other exchange later the stream is still open: the break waits for its release.
    await call("/items/1");
    expect(closed).toBe(false);
    release();
    expect(await completed).toBe(false);
  });

  it("is steered over its control endpoints", async () => {
    const scripted = await call("/__standin/script", {
      method: "POST",
      body: JSON.stringify([{ method: "POST", path: "/echo", status: 429, body: "slow down", times: 2 }]),
    });
    expect(scripted.status).toBe(204);
    expect((await call("/__standin/script", { method: "POST", body: '{"path":"x"}' })).status).toBe(400);
    // A route's control action gets the body read once, and a body that is not JSON is refused as such.
    expect(await call("/__standin/echo", { method: "POST", body: '{"a":1}' })).toMatchObject({
      status: 200,
      body: '{"got":{"a":1}}',
    });
    expect(await call("/__standin/echo", { method: "POST", body: "{" })).toMatchObject({
      status: 400,
      body: '{"message":"body is not JSON"}',
    });
    const refused = await call("/echo", { method: "POST", body: "{}" });
    expect(refused).toMatchObject({ status: 429, body: "slow down" });
    const log = JSON.parse((await call("/__standin/log")).body) as { requests: { path: string }[] };
    expect(log.requests.map((r) => r.path)).toEqual(["/echo"]);
    expect((await call("/__standin/reset", { method: "POST" })).status).toBe(204);
    expect((await call("/echo", { method: "POST", body: "{}" })).status).toBe(201);
  });
});
