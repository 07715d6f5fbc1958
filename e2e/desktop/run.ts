// Runs the desktop end-to-end tests (e2e/desktop/*.e2e.ts) with node's test runner against the
// built executable (build/zuvo-terminal, or ZUVO_EXE). Each test file starts its own Xvfb and
// WebKitWebDriver; a failing test makes the exit code non-zero.
import { spawn } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { executable } from "./harness";

const here = dirname(fileURLToPath(import.meta.url));
const files = readdirSync(here)
  .filter((name) => name.endsWith(".e2e.ts"))
  .sort()
  .map((name) => join(here, name));

if (!existsSync(executable)) {
  console.error(`[e2e-desktop] no executable at ${executable}`);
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
