// @vitest-environment node
import { existsSync, readFileSync } from "node:fs";
import { request } from "node:https";
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { parseEnvelope, startIngestStub } from "./ingest";
import { DEFAULT_CA_DIR } from "./server";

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
      const post = (path: string) =>
        new Promise<number>((done, fail) => {
          const req = request(`${stub.url}${path}`, { method: "POST", ca }, (res) => {
            res.resume();
            done(res.statusCode ?? 0);
          });
          req.on("error", fail);
          req.end('{"event_id":"e1"}\n{"type":"event"}\n{}\n');
        });
      try {
        expect(await post("/api/2/envelope/")).toBe(200);
        expect(await post("/elsewhere")).toBe(404);
        expect(stub.envelopes).toHaveLength(1);
        expect(stub.envelopes[0]).toMatchObject({ project: "2", header: { event_id: "e1" } });
      } finally {
        await stub.close();
      }
    },
  );
});
