// Runs the web end-to-end tests (e2e/web/*.e2e.ts) one file at a time with node's test runner (the
// web origin and the stand-in's port are fixed; the harness also makes other runs wait their turn).
import { spawn } from "node:child_process";
import { readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const files = readdirSync(here)
  .filter((name) => name.endsWith(".e2e.ts"))
  .sort()
  .map((name) => join(here, name));

if (files.length === 0) {
  console.error("[e2e-web] no *.e2e.ts files");
  process.exit(1);
}

const child = spawn(
  process.execPath,
  ["--import", "tsx", "--test", "--test-concurrency=1", "--test-reporter=spec", ...files],
  { stdio: "inherit", env: process.env },
);
const code: number = await new Promise((resolveExit) => {
  child.on("exit", (exitCode, signal) => resolveExit(exitCode ?? (signal ? 1 : 0)));
});
process.exit(code);
