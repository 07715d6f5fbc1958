// @vitest-environment node
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { type Standin, startStandin, WEB_ORIGIN } from "../server";
import * as apiProbe from "./api-probe";

let dir: string;
let ca: Buffer;
let standin: Standin;

function call(
  path: string,
  init: { method?: string; headers?: Record<string, string>; body?: string } = {},
  onChunk?: (chunks: number) => Promise<unknown>,
) {
  return new Promise<{ status: number; headers: Record<string, unknown>; body: string; chunks: number }>(
    (resolve, reject) => {
      const req = httpsRequest(
        `${standin.url}${path}`,
        { method: init.method ?? "GET", headers: init.headers, ca },
        (res) => {
          const parts: Buffer[] = [];
          res.on("data", (chunk: Buffer) => {
            parts.push(chunk);
            onChunk?.(parts.length).catch(reject);
          });
          res.on("end", () =>
            resolve({
              status: res.statusCode ?? 0,
              headers: res.headers,
              body: Buffer.concat(parts).toString("utf8"),
              chunks: parts.length,
            }),
          );
          res.on("error", reject);
        },
      );
      req.on("error", reject);
      req.end(init.body);
    },
  );
}

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), "standin-probe-"));
  execFileSync("bash", [join(import.meta.dirname, "..", "make-ca.sh"), join(dir, "ca")], { stdio: "ignore" });
  ca = readFileSync(join(dir, "ca", "ca.pem"));
  standin = await startStandin({
    port: 0,
    caDir: join(dir, "ca"),
    dataDir: join(dir, "data"),
    routes: [apiProbe],
  });
});
afterAll(async () => {
  await standin.close();
  rmSync(dir, { recursive: true, force: true });
});
beforeEach(() => standin.reset());

describe("API probe routes", () => {
  it("counts the slow reads on the wire at once, and a reset forgets them", async () => {
    await Promise.all(Array.from({ length: 5 }, (_, i) => call(`/api-probe/slow/${i}?until=5`)));
    expect(JSON.parse((await call("/api-probe/stats")).body)).toEqual({ inFlight: 0, peak: 5, count: 5 });
    await call("/api-probe/slow/a?ms=10");
    await call("/api-probe/slow/b?ms=10");
    expect(JSON.parse((await call("/api-probe/stats")).body).peak).toBe(5);
    standin.reset();
    expect(JSON.parse((await call("/api-probe/stats")).body)).toEqual({ inFlight: 0, peak: 0, count: 0 });
  });

  it("echoes the client's headers and body, with CORS for the web build", async () => {
    const reply = await call("/api-probe/echo", {
      method: "POST",
      headers: {
        origin: WEB_ORIGIN,
        authorization: "Bearer t",
        "content-type": "application/json",
        "x-client": "zuvo-web",
        "idempotency-key": "k-1",
      },
      body: '{"a":1}',
    });
    expect(reply.headers["access-control-allow-origin"]).toBe(WEB_ORIGIN);
    expect(JSON.parse(reply.body)).toEqual({
      method: "POST",
      headers: {
        authorization: "Bearer t",
        contentType: "application/json",
        xClient: "zuvo-web",
        idempotencyKey: "k-1",
      },
      body: { a: 1 },
    });
  });

  it("streams the sample in several chunks cut inside characters", async () => {
    const reply = await call("/api-probe/stream", { method: "POST" });
    expect(reply.headers["content-type"]).toContain("text/event-stream");
    expect(reply.body).toBe(apiProbe.SAMPLE_STREAM);
    expect(reply.chunks).toBeGreaterThanOrEqual(3);
  });

  it("a paced stream writes each piece once the reader said it took the one before", async () => {
    const next = standin.router.controlAction("POST api-probe/stream-next");
    expect(next).toBeDefined();
    const reply = await call("/api-probe/stream?paced=1", { method: "POST" }, async () => next?.(undefined));
    expect(reply.body).toBe(apiProbe.SAMPLE_STREAM);
    // The pieces never pile up into one read: one chunk per piece.
    expect(reply.chunks).toBe(5);
  });

  it("scripted answers take precedence: 401 once, then the route", async () => {
    standin.script({ method: "GET", path: "/api-probe/echo", status: 401, times: 1 });
    expect((await call("/api-probe/echo")).status).toBe(401);
    expect((await call("/api-probe/echo")).status).toBe(200);
  });
});
