// @vitest-environment node
import { existsSync, readFileSync } from "node:fs";
import { request } from "node:https";
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { INGEST_ENVELOPES_PATH, parseEnvelope, startIngestStub } from "./ingest";
import { DEFAULT_CA_DIR, WEB_ORIGIN } from "./server";

describe("crash ingestion stub", () => {
  it("splits an envelope into its header and item lines", () => {
    const body = '{"event_id":"abc","dsn":"x"}\n{"type":"event"}\n{"message":"boom"}\n';
    expect(parseEnvelope(body)).toEqual({
      header: { event_id: "abc", dsn: "x" },
      items: ['{"type":"event"}', '{"message":"boom"}'],
    });
    expect(parseEnvelope("not json").header).toBeNull();
  });

  it.runIf(existsSync(resolve(DEFAULT_CA_DIR, "ca.pem")))(
    "accepts an envelope over TLS and refuses other paths",
    async () => {
      const stub = await startIngestStub({ port: 0 });
      const ca = readFileSync(resolve(DEFAULT_CA_DIR, "ca.pem"));
      const send = (method: string, path: string, origin = "https://elsewhere.test") =>
        new Promise<{ status: number; allowed: string | undefined; body: string }>((done, fail) => {
          const req = request(`${stub.url}${path}`, { method, ca, headers: { origin } }, (res) => {
            const chunks: Buffer[] = [];
            res.on("data", (chunk: Buffer) => chunks.push(chunk));
            res.on("end", () =>
              done({
                status: res.statusCode ?? 0,
                allowed: res.headers["access-control-allow-origin"] as string | undefined,
                body: Buffer.concat(chunks).toString("utf8"),
              }),
            );
          });
          req.on("error", fail);
          req.end(method === "POST" ? '{"event_id":"e1"}\n{"type":"event"}\n{}\n' : undefined);
        });
      try {
        expect((await send("POST", "/api/2/envelope/")).status).toBe(200);
        // The page's SDK names its key in the query and posts from the page's origin.
        const fromPage = await send("POST", "/api/1/envelope/?sentry_key=abc&sentry_version=7", WEB_ORIGIN);
        expect(fromPage).toMatchObject({ status: 200, allowed: WEB_ORIGIN });
        expect((await send("OPTIONS", "/api/1/envelope/?sentry_key=abc", WEB_ORIGIN)).allowed).toBe(
          WEB_ORIGIN,
        );
        expect((await send("POST", "/api/1/envelope/")).allowed).toBeUndefined();
        expect((await send("POST", "/elsewhere")).status).toBe(404);
        expect(stub.envelopes.map((e) => e.project)).toEqual(["2", "1", "1"]);
        expect(stub.envelopes[0]).toMatchObject({ project: "2", header: { event_id: "e1" } });
        const listed = await send("GET", INGEST_ENVELOPES_PATH);
        expect(JSON.parse(listed.body)).toEqual(stub.envelopes);
      } finally {
        await stub.close();
      }
    },
  );
});
