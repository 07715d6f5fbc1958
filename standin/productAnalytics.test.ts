// @vitest-environment node
import { existsSync, readFileSync } from "node:fs";
import { request } from "node:https";
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { decodeProductBody, PRODUCT_REQUESTS_PATH, startProductAnalyticsStub } from "./productAnalytics";
import { DEFAULT_CA_DIR, SHELL_ORIGIN } from "./server";

const canServe = existsSync(resolve(DEFAULT_CA_DIR, "ca.pem"));

/** A request to the stub as the page would send it, with the stub's reply. */
function sender(url: string) {
  const ca = canServe ? readFileSync(resolve(DEFAULT_CA_DIR, "ca.pem")) : undefined;
  return (method: string, path: string, body?: string) =>
    new Promise<{ status: number; text: string; allowed: unknown }>((done, fail) => {
      const req = request(`${url}${path}`, { method, ca, headers: { origin: SHELL_ORIGIN } }, (res) => {
        const chunks: Buffer[] = [];
        res.on("data", (c: Buffer) => chunks.push(c));
        res.on("end", () =>
          done({
            status: res.statusCode ?? 0,
            text: Buffer.concat(chunks).toString("utf8"),
            allowed: res.headers["access-control-allow-origin"],
          }),
        );
      });
      req.on("error", fail);
      req.end(body);
    });
}

describe("product-analytics stand-in", () => {
  it.each([
    ['{"batch":[]}', { batch: [] }],
    [`data=${encodeURIComponent(Buffer.from('{"event":"e"}').toString("base64"))}`, { event: "e" }],
    ["plain", "plain"],
  ])("decodes %s", (text, decoded) => {
    expect(decodeProductBody(text)).toEqual(decoded);
  });

  it.runIf(canServe)(
    "answers the start-up configuration with recording on, serves the library's files and keeps the posts",
    async () => {
      const stub = await startProductAnalyticsStub({ port: 0, quiet: true });
      const send = sender(stub.url);
      try {
        const config = await send("GET", "/array/phc_k/config");
        expect(JSON.parse(config.text).sessionRecording).toMatchObject({ endpoint: "/s/" });
        expect(config.allowed).toBe(SHELL_ORIGIN);
        expect((await send("GET", "/array/phc_k/config.js")).text).toContain('["phc_k"]');
        const recorder = await send("GET", "/static/recorder.js?v=1");
        expect(recorder.status).toBe(200);
        expect(recorder.text.length).toBeGreaterThan(1000);
        expect((await send("GET", "/static/..%2Fpackage.json")).status).toBe(404);
        expect((await send("POST", "/e/?ip=0", '{"batch":[{"event":"x"}]}')).status).toBe(200);
        const kept = JSON.parse((await send("GET", PRODUCT_REQUESTS_PATH)).text);
        expect(kept).toEqual([{ method: "POST", path: "/e/", body: { batch: [{ event: "x" }] } }]);
      } finally {
        await stub.close();
      }
    },
  );

  it.runIf(canServe)(
    "started without recording, answers every configuration with recording off",
    async () => {
      const stub = await startProductAnalyticsStub({ port: 0, quiet: true, recording: false });
      const send = sender(stub.url);
      try {
        expect(JSON.parse((await send("GET", "/array/phc_k/config")).text).sessionRecording).toBe(false);
        expect((await send("GET", "/array/phc_k/config.js")).text).toContain('"sessionRecording":false');
        expect(JSON.parse((await send("POST", "/flags/?v=2", "{}")).text).sessionRecording).toBe(false);
      } finally {
        await stub.close();
      }
    },
  );
});
