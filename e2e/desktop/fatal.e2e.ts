// A fatal error at start-up (no display to open) ends the program within the crash client's
// shutdown time, even when the ingestion host accepts TLS and then never answers; meanwhile the
// process keeps its own name.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { createServer, type TLSSocket } from "node:tls";
import { INGEST_PORT } from "../../standin/ingest";
import { listenOnLoopback } from "../../standin/loopback";
import { acquirePortLock } from "../web/harness";
import { executable, repoRoot, waitFor } from "./harness";

const CA_DIR = join(repoRoot, "build/standin-ca");

test("a fatal error with a silent ingestion host exits 101 before 5 s, named zuvo-terminal", async () => {
  const release = await acquirePortLock();
  const held: TLSSocket[] = [];
  const silent = await listenOnLoopback(
    () =>
      // Completes the handshake, reads the report, never answers.
      createServer(
        { key: readFileSync(join(CA_DIR, "server-key.pem")), cert: readFileSync(join(CA_DIR, "server.pem")) },
        (socket) => {
          held.push(socket);
          socket.resume();
        },
      ),
    INGEST_PORT,
  );
  const folder = mkdtempSync(join(tmpdir(), "zuvo-e2e-fatal-"));
  try {
    for (const name of ["runtime", "data", "config", "cache"]) mkdirSync(join(folder, name), { mode: 0o700 });
    const env: NodeJS.ProcessEnv = {
      ...process.env,
      HOME: folder,
      XDG_RUNTIME_DIR: join(folder, "runtime"),
      XDG_DATA_HOME: join(folder, "data"),
      XDG_CONFIG_HOME: join(folder, "config"),
      XDG_CACHE_HOME: join(folder, "cache"),
    };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;

    const startedAt = Date.now();
    const child = spawn(executable, [], { env, stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (chunk: Buffer) => {
      stderr += chunk.toString();
    });
    const exited = new Promise<number | null>((done) => child.on("exit", (code) => done(code)));

    // While the report hangs on the silent host, the process is still running: read its name.
    await waitFor(
      "the report to reach the silent host",
      async () => (held.length > 0 ? true : undefined),
      5000,
    );
    const name = readFileSync(`/proc/${child.pid}/comm`, "utf8").trim();
    const code = await exited;
    const elapsed = Date.now() - startedAt;

    assert.equal(code, 101, stderr);
    assert.match(stderr, /^\[zuvo-\w+-panic\] at .+: error while running zuvo-shell application: /m);
    assert.ok(elapsed < 5000, `took ${elapsed} ms to exit`);
    assert.equal(name, "zuvo-terminal");
  } finally {
    for (const socket of held) socket.destroy();
    await silent.close();
    release();
    rmSync(folder, { recursive: true, force: true });
  }
});
