// @vitest-environment node
// The update feed over TLS: 204 without an offer; an offer's entry and its package, signed by the
// tool with the given key, with or without Content-Length, and altered after signing when asked.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as updater from "./updater";

let t: TestStandin;
let dir: string;
let ca: Buffer;

function rawGet(url: string): Promise<{ status: number; headers: Record<string, unknown>; body: Buffer }> {
  return new Promise((resolve, reject) => {
    httpsRequest(url, { ca }, (res) => {
      const chunks: Buffer[] = [];
      res.on("data", (c: Buffer) => chunks.push(c));
      res.on("end", () =>
        resolve({ status: res.statusCode ?? 0, headers: res.headers, body: Buffer.concat(chunks) }),
      );
    })
      .on("error", reject)
      .end();
  });
}

interface Entry {
  version: string;
  url: string;
  signature: string;
}

beforeAll(async () => {
  t = await startTestStandin([updater]);
  dir = mkdtempSync(join(tmpdir(), "zuvo-feed-test-"));
  execFileSync("minisign", ["-G", "-W", "-f", "-p", join(dir, "k.pub"), "-s", join(dir, "k.key")], {
    stdio: "ignore",
  });
  writeFileSync(join(dir, "package"), Buffer.concat([Buffer.from("\x7fELF"), Buffer.alloc(5000, 7)]));
  ca = readFileSync(join(t.standin.router.dataDir, "..", "ca", "ca.pem"));
});
afterAll(async () => {
  await t.close();
  rmSync(dir, { recursive: true, force: true });
});
beforeEach(() => updater.updateFeedFor(t.standin.router)?.withdraw());

const offer = (extra: Record<string, unknown> = {}) =>
  t.call("/__standin/updater/offer", {
    method: "POST",
    body: {
      version: "1.1.24",
      packageFile: join(dir, "package"),
      secretKeyFile: join(dir, "k.key"),
      ...extra,
    },
  });

/** Whether the tool accepts the package with the entry's signature and the test key. */
function toolVerifies(packageBytes: Buffer, entry: Entry): boolean {
  writeFileSync(join(dir, "got"), packageBytes);
  writeFileSync(join(dir, "got.minisig"), Buffer.from(entry.signature, "base64"));
  try {
    execFileSync("minisign", ["-V", "-p", join(dir, "k.pub"), "-m", join(dir, "got")], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

describe("update feed", () => {
  it("answers 204 while nothing is offered", async () => {
    expect((await t.call("/updater/latest")).status).toBe(204);
  });

  it.each<[{ withoutContentLength?: boolean; fault?: string }, boolean, boolean]>([
    [{}, true, true],
    [{ withoutContentLength: true }, false, true],
    [{ fault: "tampered-package" }, true, false],
    [{ fault: "edited-comment" }, true, false],
  ])("offers %j: Content-Length sent %s, signature holds %s", async (extra, withLength, holds) => {
    expect((await offer(extra)).status).toBe(204);
    const latest = await t.call("/updater/latest");
    expect(latest.status).toBe(200);
    const entry = latest.json as Entry;
    expect(entry.version).toBe("1.1.24");
    expect(entry.url).toMatch(/^https:\/\/localhost:\d+\/updater\/packages\/1\.1\.24$/);
    const got = await rawGet(entry.url);
    expect(got.status).toBe(200);
    expect("content-length" in got.headers).toBe(withLength);
    expect(got.body.equals(readFileSync(join(dir, "package")))).toBe(extra.fault !== "tampered-package");
    expect(toolVerifies(got.body, entry)).toBe(holds);
  });

  it("offers a package once, then nothing", async () => {
    await offer({ once: true });
    const entry = (await t.call("/updater/latest")).json as Entry;
    expect((await rawGet(entry.url)).status).toBe(200);
    expect((await t.call("/updater/latest")).status).toBe(204);
  });

  it("refuses an offer without its parts", async () => {
    const answer = await t.call("/__standin/updater/offer", { method: "POST", body: { version: "1.1.24" } });
    expect(answer.status).toBe(400);
  });
});
